/*
 * Scales what is inside an element after its box was resized, so that text, borders and outlines
 * keep pace with the box. The entry point checks the two ratios, reduces them to one factor and
 * applies it inside a single element change. The element's kind decides which keys are multiplied.
 */
#include "model/label_content_scaling.h"

#include "model/element_change.h"
#include "model/element_kinds.h"
#include "model/element_map.h"
#include "model/text_label_text_metrics.h"

#include <cmath>

namespace {

// A missing key is written too, as the scaled fallback: an absent fontSize of a text doubles from
// 14 to 28.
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

void scaleElementInnerByRatio(Json &element, ElementKind kind, double factor, const TextEngine &engine)
{
    switch (kind) {
    case ElementKind::Text:
    case ElementKind::TextBox: scaleTextLikeTypography(element, factor); break;
    case ElementKind::Time:
        scaleTextLikeTypography(element, factor);
        // Measuring comes after the typography is scaled, since the bounds depend on the new
        // sizes.
        recalcTimeLabelElementBounds(element, engine);
        break;
    case ElementKind::SerialNumber:
        scaleTextLikeTypography(element, factor);
        recalcSerialNumberLabelElementBounds(element, engine);
        break;
    case ElementKind::Barcode:
    case ElementKind::QrCode: scaleNumber(element, "fontSize", 9.0, factor); break;
    case ElementKind::Shape:
        scaleNumber(element, "strokeWidth", 2.0, factor);
        // The radius has no fallback here: a shape without the key stays without it.
        if (const auto radius = readOptionalNumber(element, "cornerRadius"))
            writeNumber(element, "cornerRadius", *radius * factor);
        break;
    case ElementKind::Image:
    case ElementKind::Table:
    case ElementKind::Unknown: break;
    }
}

} // namespace

void scaleElementContentWhenToolbarWOrHResized(Json &element, double widthRatio, double heightRatio,
                                               const TextEngine &engine)
{
    // A ratio from a box of size 0 (infinite) is refused like one of 0: it would write sizes JSON cannot hold.
    if (!(widthRatio > 0.0) || !(heightRatio > 0.0) || !std::isfinite(widthRatio) || !std::isfinite(heightRatio))
        return;
    // The tolerance keeps rounding noise in the ratios from rewriting the element.
    if (std::abs(widthRatio - 1.0) <= 1e-9 && std::abs(heightRatio - 1.0) <= 1e-9)
        return;
    // Four times the width at the same height gives a factor of 2, not 4.
    const double factor = std::sqrt(widthRatio * heightRatio);
    changeElementWholly(element, [&](Json &changed) {
        const ElementKind kind = labelElementKind(changed);
        // Tables are handled here because the switch in scaleElementInnerByRatio leaves them
        // unchanged.
        if (kind == ElementKind::Table) {
            scaleNumber(changed, "tableBorderWidth", 2.0, factor);
            scaleTextLikeTypography(changed, factor);
        } else {
            scaleElementInnerByRatio(changed, kind, factor, engine);
        }
    });
}
