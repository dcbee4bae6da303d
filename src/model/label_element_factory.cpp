/*
 * Makes the JSON map of a newly inserted element. The insert kind is mapped to an element kind, a
 * starting box is chosen, and the common keys are written before the kind's defaults and the
 * values of this insertion. Time, serial-number and text elements are then measured, because their
 * size depends on their content. The steps build on one another: the kind's keys read the box
 * already written, and measuring needs the kind's keys.
 */
#include "model/label_element_factory.h"

#include "model/element_kind_defaults.h"
#include "model/element_map.h"
#include "model/label_map.h"
#include "model/map_readers.h"
#include "model/text_label_text_metrics.h"
#include "platform/translations.h"

#include <algorithm>

namespace {

// Treats a missing, zero or negative size alike, so that callers test once whether a size is
// usable.
std::optional<double> positive(std::optional<double> value)
{
    return value && *value > 0.0 ? value : std::nullopt;
}

// The element kind an insert kind makes; stickers and anything unknown make a text.
ElementKind elementKindFor(LabelEditAddType kind)
{
    switch (kind) {
    case LabelEditAddType::image: return ElementKind::Image;
    case LabelEditAddType::qrcode: return ElementKind::QrCode;
    case LabelEditAddType::barcode: return ElementKind::Barcode;
    case LabelEditAddType::rect: return ElementKind::TextBox;
    case LabelEditAddType::time: return ElementKind::Time;
    case LabelEditAddType::form: return ElementKind::Table;
    case LabelEditAddType::serial_number: return ElementKind::SerialNumber;
    case LabelEditAddType::shape_line:
    case LabelEditAddType::shape_rect:
    case LabelEditAddType::shape_circle:
    case LabelEditAddType::shape_ellipse:
    case LabelEditAddType::shape_triangle: return ElementKind::Shape;
    case LabelEditAddType::text:
    case LabelEditAddType::stickers: break;
    }
    return ElementKind::Text;
}

// The shape kind starts as a rectangle; the other outlines differ in box and in the keys they go without.
struct ShapeInsert {
    LabelEditAddType kind;
    const char *shapeType;
    QSizeF box;
    // False here and in the next flag means the new element goes without that key, not that it
    // holds zero.
    bool cornerRadius;
    bool rotation;
};

constexpr ShapeInsert shapeInserts[] = {
    {LabelEditAddType::shape_line, "line", {160, 16}, false, true},
    {LabelEditAddType::shape_rect, "rect", {160, 120}, true, true},
    {LabelEditAddType::shape_circle, "circle", {120, 120}, false, false},
    {LabelEditAddType::shape_ellipse, "ellipse", {160, 120}, false, false},
    {LabelEditAddType::shape_triangle, "triangle", {120, 120}, false, true},
};

// Null for kinds that are not shapes; boxFor relies on this to tell them apart.
const ShapeInsert *shapeInsertFor(LabelEditAddType kind)
{
    for (const ShapeInsert &shape : shapeInserts) {
        if (shape.kind == kind)
            return &shape;
    }
    return nullptr;
}

QSizeF boxFor(LabelEditAddType kind, const NewLabelElementOptions &options)
{
    const QSizeF box = elementKindDefaults(elementKindFor(kind)).newBox;
    if (kind == LabelEditAddType::image) {
        const auto width = positive(options.imageInitialWidth);
        const auto height = positive(options.imageInitialHeight);
        // The picture's own size counts only when both sides are usable; with one alone, or for a
        // sticker, the default box is kept so the proportions are not mixed.
        if (!options.isSticker && width && height)
            return {*width, *height};
    } else if (kind == LabelEditAddType::form) {
        const auto width = positive(options.canvasWidth);
        const auto height = positive(options.canvasHeight);
        // Each axis falls back on its own: a canvas 400 wide with unknown height gives a width of
        // 200 and the default height.
        return {width ? 0.5 * *width : box.width(), height ? 0.5 * *height : box.height()};
    } else if (const ShapeInsert *shape = shapeInsertFor(kind)) {
        return shape->box;
    }
    return box;
}

// The id, type, position and box every new element starts with, in this key order.
Json buildElement(LabelEditAddType kind, const Json &elements, const NewLabelElementOptions &options, const QSizeF &box)
{
    // The list may be null here, which counts as size 0. Height comes before width in this call,
    // both for the canvas and for the box.
    const QPointF position = computeNewElementPosition(elements.size(), elements, options.canvasHeight,
                                                       options.canvasWidth, box.height(), box.width());
    Json element = Json::object();
    element["id"] = toStdString(newLabelElementId());
    element["type"] = std::string(elementKindType(elementKindFor(kind)));
    element["x"] = position.x();
    element["y"] = position.y();
    element["column"] = 0;
    element["width"] = box.width();
    element["height"] = box.height();
    element["locked"] = false;
    return element;
}

// The kind's keys, with the values that depend on this insertion in their places.
void addKindKeys(Json &element, LabelEditAddType kind, const NewLabelElementOptions &options)
{
    const ElementKind elementKind = elementKindFor(kind);
    // The defaults go in first, so that the switch below can overwrite or remove them.
    for (const auto &[key, value] : elementKindDefaults(elementKind).newKeys)
        element[key] = value; // a copy: a list default is never shared between elements
    switch (elementKind) {
    case ElementKind::Text:
    // The hint is translated at insertion and stored as ordinary content, so a later change of
    // language leaves it as it is.
    case ElementKind::TextBox: element["content"] = toStdString(trKey(QStringLiteral("text_label_edit_hint"))); break;
    case ElementKind::Image:
        element["imagePath"] = toStdString(options.picturePath.value_or(QString()));
        if (options.isSticker)
            element["isSticker"] = true;
        break;
    case ElementKind::Table:
        // Needs the width and height that buildElement wrote: a table 200 wide gets cells 100
        // wide.
        element["tableCellWidth"] = element["width"].get<double>() / 2.0;
        element["tableCellHeight"] = element["height"].get<double>() / 2.0;
        break;
    case ElementKind::Shape:
        if (const ShapeInsert *shape = shapeInsertFor(kind)) {
            element["shapeType"] = shape->shapeType;
            if (!shape->cornerRadius)
                element.erase("cornerRadius");
            if (!shape->rotation)
                element.erase("rotation");
        }
        break;
    default: break;
    }
}

} // namespace

// The label's stored size is turned into canvas pixels with its stored editor fit, the space in
// which new elements are placed. Without both dimensions there is no size, and placement then does
// without centring.
std::optional<QSizeF> labelCanvasSizeForNewElement(const Json &labelData)
{
    const auto width = readOptionalNumber(labelData, "width");
    const auto height = readOptionalNumber(labelData, "height");
    if (!width || !height)
        return std::nullopt;
    return labelStoredEditorFit(labelData).canvasPixels({*width, *height});
}

QPointF computeNewElementPosition(qsizetype count, const Json &elements, std::optional<double> canvasHeight,
                                  std::optional<double> canvasWidth, double boxHeight, double boxWidth)
{
    const auto width = positive(canvasWidth);
    const auto height = positive(canvasHeight);
    // The first element is centred on a known canvas; one larger than the canvas starts at 0
    // instead of a negative position.
    if (count == 0 && width && height)
        return {std::max((*width - boxWidth) / 2.0, 0.0), std::max((*height - boxHeight) / 2.0, 0.0)};
    // Other elements cascade in columns of three. With a count of 4, group and place are both 1: x
    // is 130 + 15 + 8 = 153, and y is 15 plus the height of element 3 plus 10, so 49 for a height
    // of 24.
    const qsizetype group = count / 3;
    const qsizetype place = count % 3;
    double y = 15.0;
    for (qsizetype i = 0; i < place; ++i) {
        const std::size_t index = static_cast<std::size_t>(3 * group + i);
        // The count is a separate argument and may run past the list, so the index is checked. The
        // conditional yields a temporary, which the reference keeps alive for this pass.
        const Json &earlier = elements.is_array() && index < elements.size() ? elements[index] : Json();
        y += readNumber(earlier, "height", 24.0) + 10.0;
    }
    return {130.0 * group + 15.0 + 8.0 * place, y};
}

Json createLabelElement(LabelEditAddType kind, const Json &elements, const NewLabelElementOptions &options,
                        const TextEngine &engine)
{
    // A null list is accepted as an empty one; any other value that is not a list is refused
    // before anything is built.
    if (!elements.is_null() && !elements.is_array())
        throw LabelDataTypeError("elements", "a list");
    Json element = buildElement(kind, elements, options, boxFor(kind, options));
    addKindKeys(element, kind, options);
    // Time and serial-number elements are measured after placing, and their position is not
    // computed again here.
    if (kind == LabelEditAddType::time) {
        recalcTimeLabelElementBounds(element, engine);
    } else if (kind == LabelEditAddType::serial_number) {
        recalcSerialNumberLabelElementBounds(element, engine);
    } else if (elementKindFor(kind) == ElementKind::Text) {
        // The default text is shown whole: the box is measured to it, and placed by its measured size.
        applyTextLabelContentChange(element, readText(element, "content"), engine);
        // The box size matters only to the centred first element: on a canvas 400 wide, a text
        // measured at 100 moves to x 150. In the cascade the result is the same as before.
        const QPointF position =
            computeNewElementPosition(elements.size(), elements, options.canvasHeight, options.canvasWidth,
                                      element["height"].get<double>(), element["width"].get<double>());
        element["x"] = position.x();
        element["y"] = position.y();
    }
    return element;
}
