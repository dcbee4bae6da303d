/*
 * Reads a label's element list and applies a change to the chosen, unlocked elements as one
 * all-or-nothing step.
 */
#include "editor/label_element_patch.h"

#include "model/element_map.h"
#include "model/map_readers.h"
#include "model/selected_element_style_provider.h"

const Json &labelElementList(const Json &label)
{
    // The answer is a reference, so the empty list has to outlive the call.
    static const Json none = Json::array();
    const Json *elements = findMapValue(label, "elements");
    if (!elements)
        return none;
    if (!elements->is_array())
        throw LabelDataTypeError("elements", "a list");
    return *elements;
}

bool patchUnlockedElements(Json &label, const ElementIdSet &ids, const std::function<void(Json &element)> &change)
{
    // The changes go to a copy of the list, which replaces the label's only once every change completed.
    Json elements = labelElementList(label);
    bool changed = false;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        Json &item = elements[i];
        if (!item.is_object())
            throw LabelDataTypeError("elements", "a list of maps");
        // The position serves as the id of an element without one, so it must be counted in this
        // same list.
        if (!ids.contains(labelElementId(item, qsizetype(i))) || labelElementIsLocked(&item))
            continue;
        change(item);
        changed = true;
    }
    if (changed)
        label["elements"] = std::move(elements);
    return changed;
}
