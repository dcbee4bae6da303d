/*
 * Reduces a label to a digest that ignores key order and number kind, and hands out the save state
 * of a page id. The digest comes from rebuilding the label recursively in a sorted JSON type and
 * hashing its text.
 */
#include "model/label_save_running.h"

#include "platform/holder_family.h"

#include <QCryptographicHash>

#include <nlohmann/json.hpp>

namespace {

// Keys in order (nlohmann::json keeps its members sorted) and every number as a double.
nlohmann::json canonical(const Json &value)
{
    if (value.is_object()) {
        nlohmann::json object = nlohmann::json::object();
        for (const auto &[name, member] : value.items())
            object[name] = canonical(member);
        return object;
    }
    if (value.is_array()) {
        nlohmann::json list = nlohmann::json::array();
        for (const Json &member : value)
            list.push_back(canonical(member));
        return list;
    }
    // 40 and 40.0 both become the double 40.0 and so give the same text.
    if (value.is_number())
        return value.get<double>();
    // Strings, booleans and null cross into the sorted type through their JSON text.
    return nlohmann::json::parse(value.dump());
}

} // namespace

QByteArray cloudLabelDigest(const Json &label)
{
    const std::string text = canonical(label).dump();
    return QCryptographicHash::hash(QByteArrayView(text.data(), qsizetype(text.size())), QCryptographicHash::Sha256)
        .toHex();
}

LabelSaveRunningHolder &labelSaveRunningProvider(const QString &pageId)
{
    static HolderFamily<QString, LabelSaveRunningHolder> family;
    return family.get(pageId);
}
