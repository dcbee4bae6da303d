/*
 * Reads an image element's path, size, opacity and colour matrix, and leaves the drawing to
 * paintLabelImageContent.
 */
#include "elements/label_image_element.h"

#include "elements/label_image_color_adjust.h"
#include "elements/label_image_content.h"
#include "model/element_map.h"
#include "model/map_readers.h"

#include <QPainter>

void paintLabelImageElement(QPainter &painter, const Json &element, const std::optional<ImageBcsLiveThumb> &live)
{
    const QString path = readText(element, "imagePath");
    const QRectF box = QRectF(QPointF(0, 0), labelElementDrawBox(element).size());
    const double opacity = labelElementOpacity(element) / 100;
    // An image without a picture is a plain grey box, never coloured by its filter.
    const std::optional<ColorMatrix> matrix =
        path.isEmpty() ? std::nullopt : LabelImageColorAdjust::matrixFor(element, live);
    // Multiplied in, so an outer opacity of 0.5 and an element at 40 percent give 0.2. It is not
    // restored here: a caller that paints on must save and restore the painter.
    if (opacity < 1)
        painter.setOpacity(painter.opacity() * opacity);
    paintLabelImageContent(painter, box, LabelImageFit::Cover, path, matrix);
}
