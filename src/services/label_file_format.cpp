#include "services/label_file_format.h"

#include "model/label_picture_path.h"
#include "services/service_answer_readers.h"

#include <QFileInfo>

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

std::optional<OpenedLabelFile> decodeLabelFile(const QByteArray &content, const QString &filePath)
{
    // The JSON reader refuses malformed UTF-8 inside texts, and any non-ASCII byte outside them.
    Json map = Json::parse(content.constBegin(), content.constEnd(), nullptr, false);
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
    // Pictures named relative to the file are found beside it, wherever the program was started.
    resolveLabelPicturePaths(map, QFileInfo(filePath).absolutePath());
    file.data = std::move(map);
    file.title = QFileInfo(filePath).completeBaseName();
    file.filePath = filePath;
    return file;
}
