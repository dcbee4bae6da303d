#pragma once

#include "platform/observable.h"

#include <QHash>
#include <QString>

#include <optional>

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
class LabelCanvasStateNotifier : public Observable<QHash<QString, LabelCanvasState>> {
public:
    void setPageState(const QString &pageId, const LabelCanvasState &canvasState);
    // None for a page whose view never changed.
    std::optional<LabelCanvasState> pageState(const QString &pageId) const;
};

LabelCanvasStateNotifier &labelCanvasStateByPageProvider();
