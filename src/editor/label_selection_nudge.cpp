/*
 * Shifts the selected elements of a label in two passes, one that works out the new positions and
 * one that writes them, and lends a label the editor fit of the canvas's copy.
 */
#include "editor/label_selection_nudge.h"

#include "canvas/canvas_view_geometry.h"
#include "model/element_map.h"
#include "model/label_canvas_state.h"
#include "model/map_readers.h"
#include "model/selected_element_style_provider.h"

#include <vector>

bool nudgeSelectedElements(Json &label, const ElementIdSet &selectedIds, double dxMm, double dyMm, double pixelsPerMm)
{
    Json *elements = label.is_object() && label.contains("elements") ? &label["elements"] : nullptr;
    if (selectedIds.isEmpty() || !elements || !elements->is_array())
        return false;
    struct Move {
        Json *element;
        double x;
        double y;
    };
    // Reading can raise on a key of the wrong kind, so all positions are worked out before the
    // first write; otherwise some elements would have moved and others not. At 15 pixels per
    // millimetre, x 10 moved by 2 mm becomes 40.
    std::vector<Move> moves;
    bool anySelected = false;
    for (std::size_t i = 0; i < elements->size(); ++i) {
        Json &element = (*elements)[i];
        if (!element.is_object() || !selectedIds.contains(labelElementId(element, qsizetype(i))))
            continue;
        // Set before the lock is tested: a selection of locked elements alone returns true, though
        // nothing moves.
        anySelected = true;
        if (!labelElementIsLocked(&element))
            moves.push_back({&element, readNumber(element, "x", 0) + dxMm * pixelsPerMm,
                             readNumber(element, "y", 0) + dyMm * pixelsPerMm});
    }
    for (const Move &move : moves) {
        writeNumber(*move.element, "x", move.x);
        writeNumber(*move.element, "y", move.y);
    }
    return anySelected;
}

Json withEditorFitOf(Json label, const Json &canvasLabel)
{
    if (!labelNeedsEditorFit(label) || labelNeedsEditorFit(canvasLabel))
        return label;
    writeLabelEditorFit(label, labelEditorFitScaleW(canvasLabel), labelEditorFitScaleH(canvasLabel));
    return label;
}
