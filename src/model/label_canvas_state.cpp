/*
 * Moves a label's view and editor fit between its JSON map and plain numbers, and holds the shared
 * store of views by page. The view is repaired on reading but written as given, while the fit is
 * returned as stored.
 */
#include "model/label_canvas_state.h"

#include "model/map_readers.h"

#include <algorithm>

LabelCanvasStateNotifier &labelCanvasStateByPageProvider()
{
    static LabelCanvasStateNotifier notifier;
    return notifier;
}

LabelCanvasState readLabelCanvasState(const Json &label)
{
    LabelCanvasState view;
    view.panX = readNumber(label, "panX", 0);
    view.panY = readNumber(label, "panY", 0);
    view.panX_mm = readNumber(label, "panX_mm", 0);
    view.panY_mm = readNumber(label, "panY_mm", 0);
    const double scale = readNumber(label, "scale", 1);
    // Zero and negative zooms become 1 instead of being clamped to the minimum; 0.05 becomes 0.1
    // and 50 becomes 30.
    view.scale = scale > 0 ? std::clamp(scale, canvasMinZoom, canvasMaxZoom) : 1.0;
    return view;
}

void writeLabelCanvasState(Json &label, const LabelCanvasState &view)
{
    label["panX"] = view.panX;
    label["panY"] = view.panY;
    label["panX_mm"] = view.panX_mm;
    label["panY_mm"] = view.panY_mm;
    label["scale"] = view.scale;
}

double labelEditorFitScale(const Json &label)
{
    return readNumber(label, "_editorFitScale", 1);
}

double labelEditorFitScaleW(const Json &label)
{
    return readOptionalNumber(label, "_editorFitScaleW").value_or(labelEditorFitScale(label));
}

double labelEditorFitScaleH(const Json &label)
{
    return readOptionalNumber(label, "_editorFitScaleH").value_or(labelEditorFitScale(label));
}

bool labelNeedsEditorFit(const Json &label)
{
    const std::optional<double> recorded = readOptionalNumber(label, "_editorFitScale");
    // The comparison is negated so that a value that is not a number also counts as unusable.
    return !recorded || !(*recorded > 0.01);
}

void writeLabelEditorFit(Json &label, double fitW, double fitH)
{
    reserveMembers(label, 3);
    writeNumber(label, "_editorFitScaleW", fitW);
    writeNumber(label, "_editorFitScaleH", fitH);
    // With fits of 0.8 and 0.5 the common fit is 0.5.
    writeNumber(label, "_editorFitScale", std::min(fitW, fitH));
}
