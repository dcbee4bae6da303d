/*
 * Builds a new label map from a payload: first the label keys, then the background picture, the
 * shape and the elements. Label keys that are not asked for here are left behind, while each
 * element is copied whole and then completed. The finished map goes through the shared readers,
 * has its sides held in range and its elements tested against the limit. A caller therefore gets
 * either a complete label or an exception, not a half-filled map.
 */
#include "model/ai_label_payload.h"

#include "model/element_kind_defaults.h"
#include "model/label_limits.h"
#include "model/label_map.h"
#include "model/label_picture_path.h"
#include "model/map_readers.h"

#include <vector>

namespace {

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
    // Passed on without a check of its kind; the finished label goes through
    // requireReadableLabelKeys afterwards.
    if (row.read == LabelKeyRead::asIs)
        return *value;
    if (!value->is_number())
        throw LabelDataTypeError(row.key, "a number");
    // A whole number such as 40 is stored as 40.0, so a real key holds a double whether it was
    // sent or took its fallback.
    return value->get<double>();
}

// Only a web or data address may name a picture the service chose.
void emptyLocalPicture(Json &element)
{
    const Json *path = findMapValue(element, "imagePath");
    if (!path || !path->is_string())
        return;
    const QString text = toQString(path->get<std::string>());
    // The key stays in the element with an empty text instead of being removed.
    if (!labelImagePathIsRemote(text) && !labelImagePathIsDataAddress(text))
        element["imagePath"] = "";
}

Json completedElements(const Json &payload)
{
    Json elements = Json::array();
    const Json *given = findMapValue(payload, "elements");
    // A payload without elements is a valid empty label, whereas a value that is not a list raises
    // an error.
    if (!given)
        return elements;
    if (!given->is_array())
        throw LabelDataTypeError("elements", "a list");
    for (const Json &entry : *given) {
        if (!entry.is_object())
            throw LabelDataTypeError("elements", "a list of maps");
        // Completed on a copy, because the payload must stay as it was sent.
        Json element = entry;
        setWhenMissing(element, "locked", false);
        setWhenMissing(element, "column", 0);
        fillAiElementDefaults(element);
        // Runs after the defaults are filled in, so a path that came from them passes the same
        // test.
        emptyLocalPicture(element);
        elements.push_back(std::move(element));
    }
    return elements;
}

} // namespace

void fillAiElementDefaults(Json &element)
{
    const Json *type = findMapValue(element, "type");
    // Without a type there is no set of defaults to choose from, so the element is left as it is.
    if (!type)
        return;
    if (!type->is_string())
        throw LabelDataTypeError("type", "a text");
    // Each key is tested on its own, so values already in the element win and only the gaps are
    // filled.
    for (const auto &[key, value] : elementKindDefaults(elementKindOfValue(type)).generatedKeys)
        setWhenMissing(element, key, value);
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
    // Comes before the sides are held and the limit is tested, so that both steps work on a label
    // whose keys have been read once.
    requireReadableLabelKeys(label);
    // The service's sizes are held to the range every label keeps, as the new-label dialog holds typed ones.
    holdLabelSidesWithinRange(label);
    if (const std::optional<QString> why = labelElementsPastLimit(label))
        throw LabelError(why->toStdString());
    return label;
}
