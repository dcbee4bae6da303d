/*
 * Reads and writes the toolbar's size and position fields on an element's map. A new side is
 * clamped, the content is scaled by the ratio of new to old, and the box is stored last. The kind
 * of box decides whether the other side follows.
 */
#include "editor/label_toolbar_geometry.h"

#include "canvas/element_resize.h"
#include "model/element_kinds.h"
#include "model/label_content_scaling.h"
#include "model/map_readers.h"

#include <algorithm>

namespace {

// How the toolbar's size fields keep an element's box: as the canvas's corner drag keeps it, except that a
// text-like element changes the edited side alone.
enum class ToolbarBoxShape { threeToOne, square, free };

ToolbarBoxShape toolbarBoxShape(const Json &element)
{
    switch (labelElementTraits(element).resize) {
    case ElementResize::WideBarcode: return ToolbarBoxShape::threeToOne;
    case ElementResize::Proportional: return ToolbarBoxShape::square;
    case ElementResize::Free:
    case ElementResize::TextLike: break;
    }
    return ToolbarBoxShape::free;
}

double clampSide(double px, double max = resizeMaxSide)
{
    return std::clamp(px, resizeMinSide, max);
}

void writeSize(Json &element, double width, double height)
{
    writeNumber(element, "width", width);
    writeNumber(element, "height", height);
}

// An image or 2-D code becomes a square of the edited side.
void writeSquare(Json &element, double value, double w, double h, const TextEngine &engine)
{
    // With an 80 × 40 box and 60 typed, the content scales by 0.75 across and 1.5 down, and the
    // box becomes 60 × 60. An old side of zero or less gives no ratio, so then only the box is
    // written.
    const double side = clampSide(value);
    if (w > 0 && h > 0)
        scaleElementContentWhenToolbarWOrHResized(element, side / w, side / h, engine);
    writeSize(element, side, side);
}

void writeWidth(Json &element, ToolbarBoxShape shape, double value, double w, double h, const TextEngine &engine)
{
    const double width = clampSide(value);
    if (shape == ToolbarBoxShape::threeToOne) {
        // Both ratios come from the new 3:1 box: 120 typed for a 90 × 30 barcode makes it 120 ×
        // 40, a factor of 4/3 each way.
        if (w > 0 && h > 0)
            scaleElementContentWhenToolbarWOrHResized(element, width / w, width / 3 / h, engine);
        writeSize(element, width, width / 3);
        return;
    }
    // The factor 1 leaves the other direction alone, and the stored height is not touched.
    if (w > 0)
        scaleElementContentWhenToolbarWOrHResized(element, width / w, 1, engine);
    writeNumber(element, "width", width);
}

void writeHeight(Json &element, ToolbarBoxShape shape, double value, double w, double h, const TextEngine &engine)
{
    if (shape == ToolbarBoxShape::threeToOne) {
        // The lower limit for a barcode's height, 3333, keeps the width of three times as much at
        // 9999.
        const double height = clampSide(value, barcodeMaxHeight);
        if (w > 0 && h > 0)
            scaleElementContentWhenToolbarWOrHResized(element, 3 * height / w, height / h, engine);
        // Tests the typed value, since `height` is already cut: 5000 is stored as the integers
        // 9999 and 3333, while exactly 3333 goes through writeSize.
        if (value > barcodeMaxHeight) {
            element["width"] = std::int64_t(3 * barcodeMaxHeight);
            element["height"] = std::int64_t(barcodeMaxHeight);
        } else {
            writeSize(element, 3 * height, height);
        }
        return;
    }
    const double height = clampSide(value);
    if (h > 0)
        scaleElementContentWhenToolbarWOrHResized(element, 1, height / h, engine);
    writeNumber(element, "height", height);
}

} // namespace

double clampLabelPosition(double px)
{
    return std::clamp(px, -labelPositionLimit, labelPositionLimit);
}

double labelToolbarFieldValue(const Json &element, LabelToolbarMmField field)
{
    switch (field) {
    case LabelToolbarMmField::width: return readNumber(element, "width", 80);
    case LabelToolbarMmField::height: return readNumber(element, "height", 24);
    case LabelToolbarMmField::x: return readNumber(element, "x", 0);
    case LabelToolbarMmField::y: return readNumber(element, "y", 0);
    }
    return 0;
}

void writeLabelToolbarFieldValue(Json &element, LabelToolbarMmField field, double value, const TextEngine &engine)
{
    // The old box is read before anything is written, with the defaults for missing keys: an
    // element without a width counts as 80, so typing 160 scales its content by 2.
    const double w = labelToolbarFieldValue(element, LabelToolbarMmField::width);
    const double h = labelToolbarFieldValue(element, LabelToolbarMmField::height);
    const ToolbarBoxShape shape = toolbarBoxShape(element);
    // A square treats width and height alike, so it is dealt with before the switch; its x and y
    // still go through the switch.
    const bool side = field == LabelToolbarMmField::width || field == LabelToolbarMmField::height;
    if (side && shape == ToolbarBoxShape::square) {
        writeSquare(element, value, w, h, engine);
        return;
    }
    switch (field) {
    case LabelToolbarMmField::width: writeWidth(element, shape, value, w, h, engine); return;
    case LabelToolbarMmField::height: writeHeight(element, shape, value, w, h, engine); return;
    case LabelToolbarMmField::x: writeNumber(element, "x", clampLabelPosition(value)); return;
    case LabelToolbarMmField::y: writeNumber(element, "y", clampLabelPosition(value)); return;
    }
}
