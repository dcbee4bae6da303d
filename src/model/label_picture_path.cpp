#include "model/label_picture_path.h"

#include "model/element_kinds.h"
#include "model/map_readers.h"

#include <QDir>

namespace {

void resolveTextKey(Json &map, const char *key, const QDir &folder)
{
    const auto it = map.find(key);
    if (it == map.end() || !it->is_string())
        return;
    const QString path = toQString(it->get_ref<const std::string &>());
    if (labelImagePathIsRelativeFile(path))
        *it = toStdString(QDir::cleanPath(folder.absoluteFilePath(path.trimmed())));
}

void addTextKey(QSet<QString> &paths, const Json &map, const char *key)
{
    const auto it = map.find(key);
    if (it == map.end() || !it->is_string())
        return;
    const QString path = toQString(it->get_ref<const std::string &>()).trimmed();
    if (!path.isEmpty())
        paths.insert(path);
}

} // namespace

// Data addresses can be long: their kind is told from the start without copying or lower-casing them.
bool labelImagePathIsRemote(const QString &path)
{
    const QStringView text = QStringView(path).trimmed();
    return text.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
           || text.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

bool labelImagePathIsDataAddress(const QString &path)
{
    return QStringView(path).trimmed().startsWith(QLatin1String("data:image"), Qt::CaseInsensitive);
}

bool labelImagePathIsRelativeFile(const QString &path)
{
    const QString trimmed = path.trimmed();
    return !trimmed.isEmpty() && !labelImagePathIsRemote(trimmed) && !labelImagePathIsDataAddress(trimmed)
           && QDir::isRelativePath(trimmed);
}

void resolveLabelPicturePaths(Json &label, const QString &folder)
{
    if (!label.is_object())
        return;
    const QDir base(folder);
    resolveTextKey(label, "bgImagePath", base);
    const auto elements = label.find("elements");
    if (elements == label.end() || !elements->is_array())
        return;
    for (Json &element : *elements) {
        if (element.is_object() && elementKindOfValue(findMapValue(element, "type")) == ElementKind::Image)
            resolveTextKey(element, "imagePath", base);
    }
}

QSet<QString> labelPicturePaths(const Json &label)
{
    QSet<QString> paths;
    if (!label.is_object())
        return paths;
    addTextKey(paths, label, "bgImagePath");
    const auto elements = label.find("elements");
    if (elements == label.end() || !elements->is_array())
        return paths;
    for (const Json &element : *elements) {
        if (element.is_object() && elementKindOfValue(findMapValue(element, "type")) == ElementKind::Image)
            addTextKey(paths, element, "imagePath");
    }
    return paths;
}
