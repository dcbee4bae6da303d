#include "elements/label_image_element.h"

#include "elements/label_image_color_adjust.h"
#include "elements/label_image_content.h"
#include "model/map_readers.h"

#include <QPainter>

#include <algorithm>

void paintLabelImageElement(QPainter &painter, const Json &element, const std::optional<ImageBcsLiveThumb> &live)
{
    const QString path = readText(element, "imagePath");
    const QRectF box(0, 0, readNumber(element, "width", 120), readNumber(element, "height", 120));
    const double opacity = std::clamp(readNumber(element, "opacity", 100), 0.0, 100.0) / 100;
    const std::optional<QString> id = readOptionalText(element, "id");
    const bool liveApplies = live && id && live->id() == *id;
    // An image without a picture is a plain grey box, never coloured by its filter.
    const std::optional<ColorMatrix> matrix = path.isEmpty()
        ? std::nullopt
        : LabelImageColorAdjust::matrixFor(element, liveApplies ? live : std::nullopt);
    if (opacity < 1)
        painter.setOpacity(painter.opacity() * opacity);
    paintLabelImageContent(painter, box, LabelImageFit::Cover, path, matrix);
}
