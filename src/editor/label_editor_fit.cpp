#include "editor/label_editor_fit.h"

#include "canvas/canvas_view_geometry.h"
#include "model/map_readers.h"

Json withEditorFitOf(Json label, const Json &canvasLabel)
{
    if (!labelNeedsEditorFit(label) || labelNeedsEditorFit(canvasLabel))
        return label;
    for (const char *key : {"_editorFitScaleW", "_editorFitScaleH", "_editorFitScale"}) {
        if (const Json *value = findMapValue(canvasLabel, key))
            label[key] = *value;
    }
    return label;
}
