#include "print/label_element_placement.h"

#include "model/element_map.h"
#include "model/label_map.h"
#include "print/label_export_canvas.h"

namespace {

QTransform placementTransform(const Json &element, double columnX, double sx, double sy)
{
    const QRectF box = labelElementDrawBox(element);
    const double rotation = labelElementRotation(element);
    QTransform transform;
    transform.translate(columnX + box.x() * sx, box.y() * sy);
    transform.scale(sx, sy);
    if (rotation != 0.0) {
        const QPointF centre(box.width() / 2, box.height() / 2);
        transform.translate(centre.x(), centre.y());
        transform.rotate(rotation);
        transform.translate(-centre.x(), -centre.y());
    }
    return transform;
}

} // namespace

QList<LabelElementPlacement> placeLabelElements(const Json &labelData)
{
    const int columns = labelColumns(labelData);
    const double columnPitch = LabelExportCanvas::columnPitchPx(labelData);
    // The editor shrank large labels by its fit when it stored element geometry; export undoes it.
    const double sx = 1.0 / effectiveEditorFit(labelEditorFitScaleW(labelData));
    const double sy = 1.0 / effectiveEditorFit(labelEditorFitScaleH(labelData));

    QList<LabelElementPlacement> placements;
    qsizetype index = 0;
    for (const Json *element : labelElementMaps(labelData)) {
        // A type or id of the wrong kind spoils the element's identity: the strip cannot be built.
        labelElementType(*element);
        labelElementId(*element, index++);
        const std::int64_t column = labelElementColumn(*element);
        if (columns >= 2) {
            if (column != 0)
                continue;
            for (int j = 0; j < columns; ++j)
                placements.append({element, placementTransform(*element, j * columnPitch, sx, sy)});
        } else if (column < 1) {
            placements.append({element, placementTransform(*element, column * columnPitch, sx, sy)});
        }
    }
    return placements;
}
