#include "services/label_file_format.h"

#include "model/label_map.h"
#include "model/label_picture_path.h"
#include "model/map_readers.h"
#include "services/service_answer_readers.h"

#include <QFileInfo>

namespace {

std::optional<OpenedLabelFile> readLabelFile(const QByteArray &content, const QString &filePath, QString *failure)
{
    // The JSON reader refuses malformed UTF-8 inside texts, any non-ASCII byte outside them and nesting
    // past the limit. A number too large for a double reads as infinity, which no label can hold.
    Json map;
    try {
        map = decodeLabelJson(std::string_view(content.constData(), std::size_t(content.size())));
    } catch (const LabelJsonError &) {
        if (failure)
            *failure = QStringLiteral("label_file_not_json");
        return std::nullopt;
    }
    // From here on, whatever is refused is JSON that is no label.
    if (failure)
        *failure = QStringLiteral("label_file_not_label");
    requireFiniteNumbers(map);
    if (!map.is_object())
        return std::nullopt;
    OpenedLabelFile file;
    if (const auto it = map.find("_cloudId"); it != map.end() && !it->is_null()) {
        if (!it->is_string())
            return std::nullopt;
        file.cloudId = toQString(it->get_ref<const std::string &>());
    }
    file.cloudVersion = readServiceInteger(map, "_cloudVersion");
    file.sources = readServiceInteger(map, "_sources");
    map.erase("_cloudId");
    map.erase("_cloudVersion");
    map.erase("_sources");
    // A label whose own keys cannot be read, or that has no area, would open as a blank tab.
    requireReadableLabelKeys(map);
    if (!(labelWidthMm(map) > 0 && labelHeightMm(map) > 0))
        return std::nullopt;
    // Pictures named relative to the file are found beside it, wherever the program was started.
    resolveLabelPicturePaths(map, QFileInfo(filePath).absolutePath());
    file.data = std::move(map);
    file.title = QFileInfo(filePath).completeBaseName();
    file.filePath = filePath;
    if (failure)
        failure->clear();
    return file;
}

} // namespace

QByteArray encodeLabelFile(const Json &map, const LabelFileBookkeeping &bookkeeping)
{
    if (!map.is_object())
        throw LabelJsonError("a label file holds a label map");
    Json content = map;
    if (bookkeeping.cloudId && !bookkeeping.cloudId->isEmpty())
        content["_cloudId"] = toStdString(*bookkeeping.cloudId);
    if (bookkeeping.cloudVersion)
        content["_cloudVersion"] = *bookkeeping.cloudVersion;
    content["_sources"] = bookkeeping.sources;
    return QByteArray::fromStdString(encodeLabelJson(content));
}

std::optional<OpenedLabelFile> decodeLabelFile(const QByteArray &content, const QString &filePath, QString *failure)
{
    try {
        return readLabelFile(content, filePath, failure);
    } catch (const LabelError &) {
        // Bad JSON, nesting past the limit, a number too large for a double, a label key of the wrong kind.
        return std::nullopt;
    }
}
