#pragma once

#include "platform/keyed_state.h"

#include <QString>

// The view of one label canvas. The field names are also the label-map keys under which a label's view
// travels in saved files and print jobs.
struct LabelCanvasState {
    double panX = 0;    // logical pixels
    double panY = 0;    // logical pixels
    double panX_mm = 0; // millimetres
    double panY_mm = 0; // millimetres
    double scale = 1;   // 1 is 100 %

    bool operator==(const LabelCanvasState &) const = default;
};

// The last canvas view of every label tab that changed its view, by page id. Entries of closed tabs stay.
// A page whose view never changed has no entry.
class LabelCanvasStateNotifier : public KeyedState<QString, LabelCanvasState> {
public:
    void setPageState(const QString &pageId, const LabelCanvasState &canvasState) { setEntry(pageId, canvasState); }
};

LabelCanvasStateNotifier &labelCanvasStateByPageProvider();
