#include "app/label_selection_nudge.h"

#include "model/map_readers.h"

double labelCanvasPixelsPerMm(const Json &label)
{
    const double fit = readNumber(label, "_editorFitScale", 1);
    return 15.0 * (fit <= 0.01 ? 1.0 : fit);
}

bool nudgeSelectedElements(Json &label, const QSet<QString> &selectedIds, double dxMm, double dyMm)
{
    Json *elements = label.is_object() && label.contains("elements") ? &label["elements"] : nullptr;
    if (selectedIds.isEmpty() || !elements || !elements->is_array())
        return false;
    const double pixelsPerMm = labelCanvasPixelsPerMm(label);
    bool anySelected = false;
    for (Json &element : *elements) {
        if (!selectedIds.contains(readText(element, "id")))
            continue;
        anySelected = true;
        if (readBool(element, "locked"))
            continue;
        writeNumber(element, "x", readNumber(element, "x", 0) + dxMm * pixelsPerMm);
        writeNumber(element, "y", readNumber(element, "y", 0) + dyMm * pixelsPerMm);
    }
    return anySelected;
}
