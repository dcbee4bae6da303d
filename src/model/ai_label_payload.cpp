#include "model/ai_label_payload.h"

#include "model/label_map.h"
#include "model/label_picture_path.h"
#include "model/map_readers.h"

#include <utility>
#include <vector>

namespace {

using KeyDefaults = std::vector<std::pair<const char *, Json>>;

const KeyDefaults &textLikeDefaults()
{
    static const KeyDefaults keys = {
        {"fontSize", 14.0},   {"fontFamily", "simsun"}, {"fontColor", "000000"},
        {"lineSpacing", 2.0}, {"letterSpacing", 0.0},   {"textAlign", 3},
        {"scaleMode", false}, {"textReversed", false},  {"opacity", 100},
    };
    return keys;
}

KeyDefaults concat(KeyDefaults head, const KeyDefaults &tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

struct ElementDefaults {
    const char *type;
    KeyDefaults keys;
};

// One row per element type the service may send; the defaults are this completion's own, not the editor's.
const std::vector<ElementDefaults> &elementDefaults()
{
    static const std::vector<ElementDefaults> table = {
        {"text", concat({{"content", "text"}}, textLikeDefaults())},
        {"barcode",
         {{"content", "123456"},
          {"barcodeType", "code128"},
          {"textPosition", "below"},
          {"opacity", 100},
          {"fontFamily", "simsun"},
          {"fontSize", 9.0},
          {"textAlign", 1}}},
        {"qrcode",
         {{"content", "123456"},
          {"qrCodeType", "qr_code"},
          {"textPosition", "below"},
          {"errorCorrectionLevel", "M"},
          {"opacity", 100},
          {"fontFamily", "simsun"},
          {"fontSize", 9.0},
          {"textAlign", 1}}},
        {"time", concat({{"dateFormat", "YYYY-MM-DD"}, {"yearDelta", 0}, {"monthDelta", 0}, {"dayDelta", 0}},
                        textLikeDefaults())},
        {"shape",
         {{"shapeType", "rect"},
          {"strokeColor", "000000"},
          {"strokeWidth", 2.0},
          {"lineStyle", "solid"},
          {"fillMode", "none"},
          {"cornerRadius", 0.0},
          {"rotation", 0.0}}},
        {"image",
         {{"imagePath", ""},
          {"opacity", 100},
          {"imageSimpleFilter", "none"},
          {"imageBrightness", 0.5},
          {"imageContrast", 0.5},
          {"imageSaturation", 0.5},
          {"imageBcsOffsetB", 0.0},
          {"imageBcsOffsetC", 0.0},
          {"imageBcsOffsetS", 0.0}}},
        {"serial_number", concat({{"prefixCode", "123456"},
                                  {"startCode", "1"},
                                  {"endCode", "10"},
                                  {"suffixCode", "7"},
                                  {"interval", "1"},
                                  {"repeatCount", "1"},
                                  {"padZero", "yes"},
                                  {"content", "123456"}},
                                 textLikeDefaults())},
        {"table",
         {{"fontSize", 14.0},
          {"fontFamily", "simsun"},
          {"fontColor", "000000"},
          {"lineSpacing", 2.0},
          {"letterSpacing", 0.0},
          {"textAlign", 1},
          {"scaleMode", false},
          {"textReversed", false},
          {"tableRows", 2},
          {"tableCols", 2},
          {"tableBorderWidth", 2.0},
          {"tableCellWidth", 40.0},
          {"tableCellHeight", 30.0},
          {"tableColWeights", Json::array({1.0, 1.0})},
          {"tableRowWeights", Json::array({1.0, 1.0})},
          {"tableCellContents", Json::array({Json::array({"", ""}), Json::array({"", ""})})},
          {"tableCellRowSpan", Json::array({Json::array({1, 1}), Json::array({1, 1})})},
          {"tableCellColSpan", Json::array({Json::array({1, 1}), Json::array({1, 1})})},
          {"tableCellSelection", Json::array()}}},
    };
    return table;
}

bool missing(const Json &map, const char *key)
{
    return findMapValue(map, key) == nullptr;
}

void setWhenMissing(Json &map, const char *key, const Json &value)
{
    if (missing(map, key))
        map[key] = value; // a copy: a list default is never shared between elements
}

// The label keys in their order: how each is read from the payload and what stands in when it is missing.
enum class LabelKeyRead { asIs, real };
struct LabelKeyDefault {
    const char *key;
    LabelKeyRead read;
    Json fallback;
};

const std::vector<LabelKeyDefault> &labelKeyDefaults()
{
    static const std::vector<LabelKeyDefault> table = {
        {"width", LabelKeyRead::real, 40.0},       {"height", LabelKeyRead::real, 30.0},
        {"paper", LabelKeyRead::asIs, "gap"},      {"sizePreset", LabelKeyRead::asIs, "40x30mm"},
        {"columns", LabelKeyRead::asIs, 1},        {"columnSpacing", LabelKeyRead::real, 2.0},
        {"hOffset", LabelKeyRead::real, 0.0},      {"vOffset", LabelKeyRead::real, 0.0},
        {"bgColor", LabelKeyRead::asIs, "ffffff"}, {"bgAlpha", LabelKeyRead::real, 1.0},
    };
    return table;
}

Json labelKeyValue(const Json &payload, const LabelKeyDefault &row)
{
    const Json *value = findMapValue(payload, row.key);
    if (!value)
        return row.fallback;
    if (row.read == LabelKeyRead::asIs)
        return *value;
    if (!value->is_number())
        throw LabelDataTypeError(row.key, "a number");
    return value->get<double>();
}

// Only a web or data address may name a picture the service chose.
void emptyLocalPicture(Json &element)
{
    const Json *path = findMapValue(element, "imagePath");
    if (!path || !path->is_string())
        return;
    const QString text = toQString(path->get<std::string>());
    if (!labelImagePathIsRemote(text) && !labelImagePathIsDataAddress(text))
        element["imagePath"] = "";
}

Json completedElements(const Json &payload)
{
    Json elements = Json::array();
    const Json *given = findMapValue(payload, "elements");
    if (!given)
        return elements;
    if (!given->is_array())
        throw LabelDataTypeError("elements", "a list");
    for (const Json &entry : *given) {
        if (!entry.is_object())
            throw LabelDataTypeError("elements", "a list of maps");
        Json element = entry;
        setWhenMissing(element, "locked", false);
        setWhenMissing(element, "column", 0);
        fillAiElementDefaults(element);
        emptyLocalPicture(element);
        elements.push_back(std::move(element));
    }
    return elements;
}

} // namespace

void fillAiElementDefaults(Json &element)
{
    const Json *type = findMapValue(element, "type");
    if (!type)
        return;
    if (!type->is_string())
        throw LabelDataTypeError("type", "a text");
    const std::string name = type->get<std::string>();
    for (const ElementDefaults &row : elementDefaults()) {
        if (name != row.type)
            continue;
        for (const auto &[key, value] : row.keys)
            setWhenMissing(element, key, value);
        return;
    }
}

Json completeAiLabelPayload(const Json &payload)
{
    Json label = Json::object();
    for (const LabelKeyDefault &row : labelKeyDefaults())
        label[row.key] = labelKeyValue(payload, row);
    label["bgImagePath"] = nullptr;
    const Json *shape = findMapValue(payload, "shape");
    label["shape"] = shape ? *shape : Json(0);
    label["elements"] = completedElements(payload);
    requireReadableLabelKeys(label);
    return label;
}
