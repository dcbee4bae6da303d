/*
 * Lends a label the fit scales of the canvas's copy when it lacks them and the canvas has them.
 */
#include "editor/label_editor_fit.h"

#include "canvas/canvas_view_geometry.h"
#include "model/label_canvas_state.h"
#include "model/label_map.h"

Json withEditorFitOf(Json label, const Json &canvasLabel)
{
    if (!labelNeedsEditorFit(label) || labelNeedsEditorFit(canvasLabel))
        return label;
    writeLabelEditorFit(label, labelEditorFitScaleW(canvasLabel), labelEditorFitScaleH(canvasLabel));
    return label;
}
