#include "model/label_element_factory.h"

#include "model/element_map.h"
#include "model/label_map.h"
#include "model/map_readers.h"
#include "model/text_label_text_metrics.h"
#include "platform/translations.h"

#include <algorithm>

namespace {

std::optional<double> positive(std::optional<double> value)
{
    return value && *value > 0.0 ? value : std::nullopt;
}

// The text keys every text-like kind shares.
void addTextKeys(Json &element)
{
    element["fontFamily"] = "simsun";
    element["fontColor"] = "000000";
    element["lineSpacing"] = 2.0;
    element["letterSpacing"] = 0.0;
}

void addShapeKeys(Json &element, const char *shapeType, bool cornerRadius, bool rotation)
{
    element["shapeType"] = shapeType;
    element["strokeColor"] = "000000";
    element["strokeWidth"] = 2.0;
    if (cornerRadius)
        element["cornerRadius"] = 0.0;
    if (rotation)
        element["rotation"] = 0.0;
    element["lineStyle"] = "solid";
    element["fillMode"] = "none";
}

QSizeF boxFor(LabelEditAddType kind, const NewLabelElementOptions &options)
{
    switch (kind) {
    case LabelEditAddType::image: {
        const auto width = positive(options.imageInitialWidth);
        const auto height = positive(options.imageInitialHeight);
        if (!options.isSticker && width && height)
            return {*width, *height};
        return {180.0, 180.0};
    }
    case LabelEditAddType::qrcode: return {200.0, 200.0};
    case LabelEditAddType::barcode: return {240.0, 80.0};
    case LabelEditAddType::rect: return {160.0, 44.0};
    case LabelEditAddType::time: return {200.0, 44.0};
    case LabelEditAddType::form: {
        const auto width = positive(options.canvasWidth);
        const auto height = positive(options.canvasHeight);
        return {width ? 0.5 * *width : 240.0, height ? 0.5 * *height : 180.0};
    }
    case LabelEditAddType::serial_number: return {200.0, 24.0};
    case LabelEditAddType::shape_line: return {160.0, 16.0};
    case LabelEditAddType::shape_rect:
    case LabelEditAddType::shape_ellipse: return {160.0, 120.0};
    case LabelEditAddType::shape_circle:
    case LabelEditAddType::shape_triangle: return {120.0, 120.0};
    case LabelEditAddType::text:
    case LabelEditAddType::stickers: break;
    }
    return {210.0, 60.0};
}

const char *typeFor(LabelEditAddType kind)
{
    switch (kind) {
    case LabelEditAddType::image: return "image";
    case LabelEditAddType::qrcode: return "qrcode";
    case LabelEditAddType::barcode: return "barcode";
    case LabelEditAddType::rect: return "rect";
    case LabelEditAddType::time: return "time";
    case LabelEditAddType::form: return "table";
    case LabelEditAddType::serial_number: return "serial_number";
    case LabelEditAddType::shape_line:
    case LabelEditAddType::shape_rect:
    case LabelEditAddType::shape_circle:
    case LabelEditAddType::shape_ellipse:
    case LabelEditAddType::shape_triangle: return "shape";
    case LabelEditAddType::text:
    case LabelEditAddType::stickers: break;
    }
    return "text";
}

// The id, type, position and box every new element starts with, in this key order.
Json buildElement(LabelEditAddType kind, const Json &elements, const NewLabelElementOptions &options, const QSizeF &box)
{
    const QPointF position = computeNewElementPosition(elements.size(), elements, options.canvasHeight,
                                                       options.canvasWidth, box.height(), box.width());
    Json element = Json::object();
    element["id"] = toStdString(newLabelElementId());
    element["type"] = typeFor(kind);
    element["x"] = position.x();
    element["y"] = position.y();
    element["column"] = 0;
    element["width"] = box.width();
    element["height"] = box.height();
    element["locked"] = false;
    return element;
}

void addKindKeys(Json &element, LabelEditAddType kind, const NewLabelElementOptions &options)
{
    const std::string hint = toStdString(trKey(QStringLiteral("text_label_edit_hint")));
    switch (kind) {
    case LabelEditAddType::image:
        element["imagePath"] = toStdString(options.picturePath.value_or(QString()));
        element["opacity"] = 100;
        element["imageSimpleFilter"] = "none";
        element["imageBrightness"] = 0.5;
        element["imageContrast"] = 0.5;
        element["imageSaturation"] = 0.5;
        element["imageBcsOffsetB"] = 0.0;
        element["imageBcsOffsetC"] = 0.0;
        element["imageBcsOffsetS"] = 0.0;
        if (options.isSticker)
            element["isSticker"] = true;
        return;
    case LabelEditAddType::qrcode:
        element["content"] = "123456";
        element["qrCodeType"] = "qr_code";
        element["textPosition"] = "none";
        element["errorCorrectionLevel"] = "M";
        element["opacity"] = 100;
        element["fontFamily"] = "simsun";
        element["fontSize"] = 36.0;
        element["textAlign"] = 1;
        return;
    case LabelEditAddType::barcode:
        element["content"] = "123456";
        element["barcodeType"] = "code128";
        element["textPosition"] = "below";
        element["opacity"] = 100;
        element["fontFamily"] = "simsun";
        element["fontSize"] = 36.0;
        element["textAlign"] = 1;
        return;
    case LabelEditAddType::rect:
        element["content"] = hint;
        element["fontSize"] = 14.0;
        addTextKeys(element);
        element["textAlign"] = 0;
        element["scaleMode"] = false;
        return;
    case LabelEditAddType::time:
        element["dateFormat"] = "YYYY-MM-DD";
        element["yearDelta"] = 0;
        element["monthDelta"] = 0;
        element["dayDelta"] = 0;
        element["fontSize"] = 48.0;
        addTextKeys(element);
        element["textAlign"] = 1;
        element["scaleMode"] = true;
        element["opacity"] = 100;
        return;
    case LabelEditAddType::form: {
        const double width = element["width"].get<double>();
        const double height = element["height"].get<double>();
        element["fontSize"] = 24.0;
        addTextKeys(element);
        element["textAlign"] = 1;
        element["scaleMode"] = false;
        element["textReversed"] = false;
        element["tableRows"] = 2;
        element["tableCols"] = 2;
        element["tableBorderWidth"] = 3.0;
        element["tableCellWidth"] = width / 2.0;
        element["tableCellHeight"] = height / 2.0;
        element["tableColWeights"] = Json::array({1.0, 1.0});
        element["tableRowWeights"] = Json::array({1.0, 1.0});
        element["tableCellContents"] = Json::array({Json::array({"", ""}), Json::array({"", ""})});
        element["tableCellRowSpan"] = Json::array({Json::array({1, 1}), Json::array({1, 1})});
        element["tableCellColSpan"] = Json::array({Json::array({1, 1}), Json::array({1, 1})});
        element["tableCellSelection"] = Json::array();
        return;
    }
    case LabelEditAddType::serial_number:
        element["prefixCode"] = "123456";
        element["startCode"] = "1";
        element["endCode"] = "10";
        element["suffixCode"] = "7";
        element["interval"] = "1";
        element["repeatCount"] = "1";
        element["padZero"] = "yes";
        element["content"] = "123456";
        element["fontSize"] = 48.0;
        addTextKeys(element);
        element["textAlign"] = 1;
        element["scaleMode"] = true;
        element["textReversed"] = false;
        element["opacity"] = 100;
        return;
    case LabelEditAddType::shape_line: addShapeKeys(element, "line", false, true); return;
    case LabelEditAddType::shape_rect: addShapeKeys(element, "rect", true, true); return;
    case LabelEditAddType::shape_circle: addShapeKeys(element, "circle", false, false); return;
    case LabelEditAddType::shape_ellipse: addShapeKeys(element, "ellipse", false, false); return;
    case LabelEditAddType::shape_triangle: addShapeKeys(element, "triangle", false, true); return;
    case LabelEditAddType::text:
    case LabelEditAddType::stickers: break;
    }
    element["content"] = hint;
    element["fontSize"] = 48.0;
    addTextKeys(element);
    element["textAlign"] = 1;
    element["scaleMode"] = true;
}

} // namespace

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
    if (count == 0 && width && height)
        return {std::max((*width - boxWidth) / 2.0, 0.0), std::max((*height - boxHeight) / 2.0, 0.0)};
    const qsizetype group = count / 3;
    const qsizetype place = count % 3;
    double y = 15.0;
    for (qsizetype i = 0; i < place; ++i) {
        const std::size_t index = static_cast<std::size_t>(3 * group + i);
        const Json &earlier = elements.is_array() && index < elements.size() ? elements[index] : Json();
        y += readNumber(earlier, "height", 24.0) + 10.0;
    }
    return {130.0 * group + 15.0 + 8.0 * place, y};
}

Json createLabelElement(LabelEditAddType kind, const Json &elements, const NewLabelElementOptions &options,
                        const TextEngine &engine)
{
    if (!elements.is_null() && !elements.is_array())
        throw LabelDataTypeError("elements", "a list");
    Json element = buildElement(kind, elements, options, boxFor(kind, options));
    addKindKeys(element, kind, options);
    if (kind == LabelEditAddType::time) {
        recalcTimeLabelElementBounds(element, engine);
    } else if (kind == LabelEditAddType::serial_number) {
        recalcSerialNumberLabelElementBounds(element, engine);
    } else if (element["type"] == "text") {
        // The default text is shown whole: the box is measured to it, and placed by its measured size.
        applyTextLabelContentChange(element, readText(element, "content"), engine);
        const QPointF position =
            computeNewElementPosition(elements.size(), elements, options.canvasHeight, options.canvasWidth,
                                      element["height"].get<double>(), element["width"].get<double>());
        element["x"] = position.x();
        element["y"] = position.y();
    }
    return element;
}
