/*
 * Fills or clears the shared selected-element style from a label and a set of ids: the first id
 * supplies the style and the layer order, while the lock flag depends on every id.
 */
#include "canvas/selection_style_publish.h"

#include "model/element_map.h"
#include "model/label_canvas_state.h"
#include "model/map_readers.h"
#include "model/selected_element_style_provider.h"

namespace {

bool allSelectedLocked(const Json &label, const ElementIdSet &ids)
{
    for (const QString &id : ids) {
        if (!labelElementIsLocked(labelElementInLabel(label, id)))
            return false;
    }
    // An empty set passes the loop untested, so it is ruled out here.
    return !ids.isEmpty();
}

} // namespace

void publishSelectionStyle(const Json &label, const ElementIdSet &ids)
{
    const auto style = selectedElementStyleProvider().read();
    // The empty test comes first because first() needs an entry.
    const Json *first = ids.isEmpty() ? nullptr : labelElementInLabel(label, ids.first());
    if (!first) {
        style->clearSelection();
        return;
    }
    // The first element was found, so the list exists.
    const LayerOrderAbility layers = layerOrderAbilityForElementId(*findMapValue(label, "elements"), ids.first());
    style->setSelection(first, layers.canBringForward, layers.canSendBackward, allSelectedLocked(label, ids),
                        int(ids.size()), labelEditorFitScale(label));
}
