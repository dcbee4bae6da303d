#pragma once

#include "model/label_json.h"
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

inline constexpr double canvasMinZoom = 0.1;
inline constexpr double canvasMaxZoom = 30;

// The one reader and writer of a label's view keys (`panX`, `panY`, `panX_mm`, `panY_mm`, `scale`): the
// view a label carries into saved files and print jobs. A zoom that is not a positive number reads as 1, any
// other is clamped to 0.1..30. Readers raise LabelDataTypeError for keys of the wrong kind.
LabelCanvasState readLabelCanvasState(const Json &label);
void writeLabelCanvasState(Json &label, const LabelCanvasState &view);

// The one reader and writer of the editor fit keys (`_editorFitScale`, `_editorFitScaleW`,
// `_editorFitScaleH`): the fit element geometry was laid out at. As stored, 1 when absent; the two axes
// default to `_editorFitScale`.
double labelEditorFitScale(const Json &label);
double labelEditorFitScaleW(const Json &label);
double labelEditorFitScaleH(const Json &label);
// Whether the label has no usable recorded fit yet (none, or 0.01 and below).
bool labelNeedsEditorFit(const Json &label);
// Writes both axes and `_editorFitScale`, the smaller of the two.
void writeLabelEditorFit(Json &label, double fitW, double fitH);

// The last canvas view of every label tab that changed its view, by page id. Entries of closed tabs stay.
// A page whose view never changed has no entry.
class LabelCanvasStateNotifier : public KeyedState<QString, LabelCanvasState> {
public:
    void setPageState(const QString &pageId, const LabelCanvasState &canvasState) { setEntry(pageId, canvasState); }
};

LabelCanvasStateNotifier &labelCanvasStateByPageProvider();
