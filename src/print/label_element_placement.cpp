#include "print/label_element_placement.h"

#include "elements/label_element_paint.h"
#include "model/map_readers.h"
#include "print/label_export_canvas.h"

namespace {

// The editor shrank large labels by this fit when it stored element geometry; export undoes it.
double elementScale(const Json &labelData, const char *axisKey)
{
    const double overall = readNumber(labelData, "_editorFitScale", 1.0);
    const double fit = readNumber(labelData, axisKey, overall);
    return fit > 0.01 ? 1.0 / fit : 1.0;
}

QTransform placementTransform(const Json &element, double columnX, double sx, double sy)
{
    const double x = readNumber(element, "x", 0.0);
    const double y = readNumber(element, "y", 0.0);
    const double rotation = readNumber(element, "rotation", 0.0);
    QTransform transform;
    transform.translate(columnX + x * sx, y * sy);
    transform.scale(sx, sy);
    if (rotation != 0.0) {
        const QPointF centre = QRectF(QPointF(), labelElementBoxSize(element)).center();
        transform.translate(centre.x(), centre.y());
        transform.rotate(rotation);
        transform.translate(-centre.x(), -centre.y());
    }
    return transform;
}

} // namespace

QList<LabelElementPlacement> placeLabelElements(const Json &labelData)
{
    const Json *elements = findMapValue(labelData, "elements");
    if (!elements)
        return {};
    if (!elements->is_array())
        throw LabelDataTypeError("elements", "a list");

    const int columns = LabelExportCanvas::columnCount(labelData);
    const double columnPitch = LabelExportCanvas::columnPitchPx(labelData);
    const double sx = elementScale(labelData, "_editorFitScaleW");
    const double sy = elementScale(labelData, "_editorFitScaleH");

    QList<LabelElementPlacement> placements;
    for (const Json &element : *elements) {
        if (element.is_null())
            continue;
        if (!element.is_object())
            throw LabelDataTypeError("elements", "a list of maps");
        // A type or id of the wrong kind spoils the element's identity: the strip cannot be built.
        readOptionalText(element, "type");
        readOptionalText(element, "id");
        const std::int64_t column = readInteger(element, "column", 0);
        if (columns >= 2) {
            if (column != 0)
                continue;
            for (int j = 0; j < columns; ++j)
                placements.append({&element, placementTransform(element, j * columnPitch, sx, sy)});
        } else if (column < 1) {
            placements.append({&element, placementTransform(element, column * columnPitch, sx, sy)});
        }
    }
    return placements;
}
