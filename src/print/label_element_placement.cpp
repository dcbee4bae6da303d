/*
 * Works out where the element drawings land on the export strip, then replays them on a painter.
 * Placement reads the map and yields a list of transforms without drawing; the second step takes
 * that list with a callback, so one list can serve several walks. The placements point into the
 * label map rather than copying elements, so the map must outlive them and stay unmodified while
 * they are used.
 */
#include "print/label_element_placement.h"

#include "model/element_map.h"
#include "model/label_guard.h"
#include "model/label_map.h"
#include "model/map_readers.h"
#include "print/label_export_canvas.h"

#include <QPainter>

namespace {

// QTransform applies the last call first: a point is rotated about the box's centre, then scaled,
// then moved. With columnX 100, x 20 and sx 2, an unrotated box's left edge lands at 140.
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

QList<LabelElementPlacement> placeLabelElements(const Json &labelData, LabelColumnsDrawn drawn)
{
    const bool firstLabel = drawn == LabelColumnsDrawn::FirstLabel;
    const int columns = firstLabel ? 1 : labelColumns(labelData);
    const double columnPitch = LabelExportCanvas::columnPitchPx(labelData);
    // The editor shrank large labels by its fit when it stored element geometry; export undoes it.
    const LabelEditorFit fit = labelEffectiveEditorFit(labelData);
    const double sx = 1.0 / fit.w;
    const double sy = 1.0 / fit.h;

    QList<LabelElementPlacement> placements;
    const Json *elements = findMapValue(labelData, "elements");
    if (!elements)
        return placements;
    if (!elements->is_array())
        throw LabelDataTypeError("elements", "a list");
    // A damaged element is left out with one console line, as the canvas leaves it out: what prints is
    // what the editor shows.
    for (std::size_t index = 0; index < elements->size(); ++index) {
        const Json &element = (*elements)[index];
        if (!element.is_object())
            continue;
        guardedLabelStep(QStringLiteral("LabelExport"), QStringLiteral("element %1 skipped").arg(index), [&] {
            labelElementType(element);
            labelElementId(element, qsizetype(index));
            const std::int64_t column = labelElementColumn(element);
            // Gathered apart and appended last, so an element whose reading throws halfway leaves
            // none of its copies behind.
            QList<LabelElementPlacement> own;
            if (columns >= 2) {
                if (column != 0)
                    return;
                for (int j = 0; j < columns; ++j)
                    own.append({&element, placementTransform(element, j * columnPitch, sx, sy)});
            } else if (column < 1) {
                const double columnX = firstLabel ? 0.0 : column * columnPitch;
                own.append({&element, placementTransform(element, columnX, sx, sy)});
            }
            placements.append(own);
        });
    }
    return placements;
}

void forEachPlacedElement(QPainter &painter, const QRectF &area, double contentScale,
                          const QList<LabelElementPlacement> &placements,
                          const std::function<void(QPainter &, const Json &element)> &step)
{
    painter.save();
    // Clipped before scaling, so the cut stays at the unscaled edge; at scale 0.5 an area 100 wide
    // shows x 0 at 25.
    painter.setClipRect(area, Qt::IntersectClip);
    painter.translate(area.center());
    painter.scale(contentScale, contentScale);
    painter.translate(-area.center());
    for (const LabelElementPlacement &placement : placements) {
        painter.save();
        // True multiplies onto the current transform; replacing it would lose the scaling above
        // and the caller's own placement.
        painter.setTransform(placement.transform, true);
        step(painter, *placement.element);
        painter.restore();
    }
    painter.restore();
}
