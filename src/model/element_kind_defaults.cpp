/*
 * Holds the starting box and key lists of the element kinds in one static table, built on the
 * first call of elementKindDefaults and read by reference afterwards. Building runs defaultsOf
 * over the kinds, which puts a row together from small groups of keys. join strings these groups
 * into one list, so the order of the groups becomes the order in which keys are written. A row has
 * separate lists for the editor and for generated labels, because the two differ in values, in key
 * order or in both for most kinds.
 */
#include "model/element_kind_defaults.h"

#include "model/code_symbology.h"
#include "model/serial_number_content.h"

#include <array>
#include <initializer_list>

namespace {

// Appends the parts in the order given and does not look for repeated keys: a key in two parts
// would stand twice in the result. Groups passed to one join therefore have to be disjoint, which
// is why the font size, different in nearly every row, is kept out of fontKeys.
ElementKeyDefaults join(std::initializer_list<ElementKeyDefaults> parts)
{
    ElementKeyDefaults keys;
    for (const ElementKeyDefaults &part : parts)
        keys.insert(keys.end(), part.begin(), part.end());
    return keys;
}

// The font keys every kind with text shares after its font size.
ElementKeyDefaults fontKeys()
{
    return {{"fontFamily", "simsun"}, {"fontColor", "000000"}, {"lineSpacing", 2.0}, {"letterSpacing", 0.0}};
}

// The symbology name comes from defaultSymbologyName, so a new barcode stores the same name that a
// reader assumes when the key is missing. Only the caption's font size differs between the
// callers: 36 in the editor, 9 in generated labels.
ElementKeyDefaults barcodeKeys(double fontSize)
{
    return {{"content", "123456"},     {"barcodeType", defaultSymbologyName(ElementKind::Barcode).toStdString()},
            {"textPosition", "below"}, {"opacity", 100},
            {"fontFamily", "simsun"},  {"fontSize", fontSize},
            {"textAlign", 1}};
}

// The caption position is a parameter because the editor starts a code with "none" while generated
// labels start it with "below".
ElementKeyDefaults qrCodeKeys(const char *textPosition, double fontSize)
{
    return {{"content", "123456"},
            {"qrCodeType", defaultSymbologyName(ElementKind::QrCode).toStdString()},
            {"textPosition", textPosition},
            {"errorCorrectionLevel", "M"},
            {"opacity", 100},
            {"fontFamily", "simsun"},
            {"fontSize", fontSize},
            {"textAlign", 1}};
}

ElementKeyDefaults stampKeys()
{
    return {{"dateFormat", "YYYY-MM-DD"}, {"yearDelta", 0}, {"monthDelta", 0}, {"dayDelta", 0}};
}

ElementKeyDefaults sequenceKeys()
{
    const SerialNumberSettings &serial = serialNumberDefaults();
    const auto text = [](const QString &value) { return Json(value.toStdString()); };
    // The settings are stored as JSON text, interval and repeat count included, so a reader must
    // expect strings here and not numbers. The content starts as the prefix alone.
    return {{"prefixCode", text(serial.prefixCode)}, {"startCode", text(serial.startCode)},
            {"endCode", text(serial.endCode)},       {"suffixCode", text(serial.suffixCode)},
            {"interval", text(serial.interval)},     {"repeatCount", text(serial.repeatCount)},
            {"padZero", text(serial.padZero)},       {"content", text(serial.prefixCode)}};
}

ElementKeyDefaults imageKeys()
{
    return {{"imagePath", ""},        {"opacity", 100},         {"imageSimpleFilter", "none"},
            {"imageBrightness", 0.5}, {"imageContrast", 0.5},   {"imageSaturation", 0.5},
            {"imageBcsOffsetB", 0.0}, {"imageBcsOffsetC", 0.0}, {"imageBcsOffsetS", 0.0}};
}

ElementKeyDefaults outlineKeys()
{
    return {{"shapeType", "rect"}, {"strokeColor", "000000"}, {"strokeWidth", 2.0}};
}

ElementKeyDefaults strokeStyleKeys()
{
    return {{"lineStyle", "solid"}, {"fillMode", "none"}};
}

// Kept apart from strokeStyleKeys because the two lists of a shape place these keys differently:
// before the line style in the editor's list, after it in the generated one.
ElementKeyDefaults rectangleKeys()
{
    return {{"cornerRadius", 0.0}, {"rotation", 0.0}};
}

// A 2 × 2 grid of empty cells.
ElementKeyDefaults gridKeys(double borderWidth, double cellWidth, double cellHeight)
{
    // The array sizes must agree with the row and column counts below: two weights per axis, and 2
    // × 2 entries for contents and spans. Equal weights give equal shares, and a span of 1 means
    // that no cell is merged.
    const Json pair = Json::array({1.0, 1.0});
    const Json ones = Json::array({Json::array({1, 1}), Json::array({1, 1})});
    return {{"tableRows", 2},
            {"tableCols", 2},
            {"tableBorderWidth", borderWidth},
            {"tableCellWidth", cellWidth},
            {"tableCellHeight", cellHeight},
            {"tableColWeights", pair},
            {"tableRowWeights", pair},
            {"tableCellContents", Json::array({Json::array({"", ""}), Json::array({"", ""})})},
            {"tableCellRowSpan", ones},
            {"tableCellColSpan", ones},
            {"tableCellSelection", Json::array()}};
}

// The text keys of a generated text-like element after its own ones.
ElementKeyDefaults generatedTextKeys()
{
    return join({{{"fontSize", 14.0}},
                 fontKeys(),
                 {{"textAlign", 3}, {"scaleMode", false}, {"textReversed", false}, {"opacity", 100}}});
}

ElementKindDefaults defaultsOf(ElementKind kind)
{
    switch (kind) {
    case ElementKind::Text:
        return {{210, 60},
                join({{{"content", ""}, {"fontSize", 48.0}}, fontKeys(), {{"textAlign", 1}, {"scaleMode", true}}}),
                join({{{"content", "text"}}, generatedTextKeys()})};
    case ElementKind::TextBox:
        // The empty second list means that a generated text box gets no keys filled in.
        return {{160, 44},
                join({{{"content", ""}, {"fontSize", 14.0}}, fontKeys(), {{"textAlign", 0}, {"scaleMode", false}}}),
                {}};
    case ElementKind::Time:
        return {{200, 44},
                join({stampKeys(),
                      {{"fontSize", 48.0}},
                      fontKeys(),
                      {{"textAlign", 1}, {"scaleMode", true}, {"opacity", 100}}}),
                join({stampKeys(), generatedTextKeys()})};
    case ElementKind::SerialNumber:
        return {{200, 24},
                join({sequenceKeys(),
                      {{"fontSize", 48.0}},
                      fontKeys(),
                      {{"textAlign", 1}, {"scaleMode", true}, {"textReversed", false}, {"opacity", 100}}}),
                join({sequenceKeys(), generatedTextKeys()})};
    case ElementKind::Barcode: return {{240, 80}, barcodeKeys(36.0), barcodeKeys(9.0)};
    case ElementKind::QrCode: return {{200, 200}, qrCodeKeys("none", 36.0), qrCodeKeys("below", 9.0)};
    case ElementKind::Image: return {{180, 180}, imageKeys(), imageKeys()};
    case ElementKind::Shape:
        return {{160, 120},
                join({outlineKeys(), rectangleKeys(), strokeStyleKeys()}),
                join({outlineKeys(), strokeStyleKeys(), rectangleKeys()})};
    case ElementKind::Table: {
        const ElementKeyDefaults style =
            join({fontKeys(), {{"textAlign", 1}, {"scaleMode", false}, {"textReversed", false}}});
        // The editor's cell size is half the new box: 240 / 2 = 120 wide and 180 / 2 = 90 high.
        // Changing the box means changing these two numbers as well.
        return {{240, 180},
                join({{{"fontSize", 24.0}}, style, gridKeys(3.0, 120.0, 90.0)}),
                join({{{"fontSize", 14.0}}, style, gridKeys(2.0, 40.0, 30.0)})};
    }
    case ElementKind::Unknown: break;
    }
    // Reached for Unknown: both key lists are empty and the box is a default QSizeF, which Qt
    // treats as invalid (-1 × -1), not as 0 × 0.
    return {};
}

} // namespace

const ElementKindDefaults &elementKindDefaults(ElementKind kind)
{
    // A function-local static is initialised once, even when several threads make the first call,
    // and the returned references stay valid until the program ends. The array size counts on
    // Unknown being the last enumerator.
    static const auto rows = [] {
        std::array<ElementKindDefaults, std::size_t(ElementKind::Unknown) + 1> all;
        for (std::size_t i = 0; i < all.size(); ++i)
            all[i] = defaultsOf(ElementKind(i));
        return all;
    }();
    return rows[std::size_t(kind)];
}
