#include "model/label_content_scaling.h"

#include "model/element_change.h"
#include "model/element_map.h"
#include "model/text_label_text_metrics.h"

#include <cmath>

namespace {

void scaleNumber(Json &element, const char *key, double fallback, double factor)
{
    writeNumber(element, key, readNumber(element, key, fallback) * factor);
}

void scaleTextLikeTypography(Json &element, double factor)
{
    scaleNumber(element, "fontSize", 14.0, factor);
    scaleNumber(element, "lineSpacing", 2.0, factor);
    scaleNumber(element, "letterSpacing", 0.0, factor);
}

void scaleElementInnerByRatio(Json &element, const QString &type, double factor, const TextEngine &engine)
{
    if (type == QLatin1String("text") || type == QLatin1String("rect")) {
        scaleTextLikeTypography(element, factor);
    } else if (type == QLatin1String("time")) {
        scaleTextLikeTypography(element, factor);
        recalcTimeLabelElementBounds(element, engine);
    } else if (type == QLatin1String("serial_number")) {
        scaleTextLikeTypography(element, factor);
        recalcSerialNumberLabelElementBounds(element, engine);
    } else if (type == QLatin1String("barcode") || type == QLatin1String("qrcode")) {
        scaleNumber(element, "fontSize", 9.0, factor);
    } else if (type == QLatin1String("shape")) {
        scaleNumber(element, "strokeWidth", 2.0, factor);
        if (const auto radius = readOptionalNumber(element, "cornerRadius"))
            writeNumber(element, "cornerRadius", *radius * factor);
    }
}

} // namespace

void scaleElementContentWhenToolbarWOrHResized(Json &element, double widthRatio, double heightRatio, const TextEngine &engine)
{
    // A ratio from a box of size 0 (infinite) is refused like one of 0: it would write sizes JSON cannot hold.
    if (!(widthRatio > 0.0) || !(heightRatio > 0.0) || !std::isfinite(widthRatio) || !std::isfinite(heightRatio))
        return;
    if (std::abs(widthRatio - 1.0) <= 1e-9 && std::abs(heightRatio - 1.0) <= 1e-9)
        return;
    const double factor = std::sqrt(widthRatio * heightRatio);
    changeElementWholly(element, [&](Json &changed) {
        const QString type = labelElementType(changed);
        if (type == QLatin1String("table")) {
            scaleNumber(changed, "tableBorderWidth", 2.0, factor);
            scaleTextLikeTypography(changed, factor);
        } else {
            scaleElementInnerByRatio(changed, type, factor, engine);
        }
    });
}
