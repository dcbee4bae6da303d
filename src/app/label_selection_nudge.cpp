/*
 * Shifts the selected elements in place within the label's JSON, converting millimetres to its
 * pixels once for the whole pass.
 */
#include "app/label_selection_nudge.h"

#include "model/label_map.h"
#include "model/map_readers.h"
#include "model/selected_element_style_provider.h"

bool nudgeSelectedElements(Json &label, const QSet<QString> &selectedIds, double dxMm, double dyMm)
{
    // contains() comes first because operator[] on a mutable object would insert a missing key.
    Json *elements = label.is_object() && label.contains("elements") ? &label["elements"] : nullptr;
    if (selectedIds.isEmpty() || !elements || !elements->is_array())
        return false;
    const double pixelsPerMm = labelPixelsPerMillimetre(label);
    bool anySelected = false;
    for (Json &element : *elements) {
        if (!selectedIds.contains(readText(element, "id")))
            continue;
        // Set before the lock check, so a selection of only locked elements still answers true.
        anySelected = true;
        if (labelElementIsLocked(&element))
            continue;
        writeNumber(element, "x", readNumber(element, "x", 0) + dxMm * pixelsPerMm);
        writeNumber(element, "y", readNumber(element, "y", 0) + dyMm * pixelsPerMm);
    }
    return anySelected;
}
