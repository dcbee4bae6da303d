#include "services/label_file_format.h"

#include "model/label_limits.h"
#include "model/label_map.h"
#include "model/label_picture_path.h"
#include "model/map_readers.h"
#include "platform/translations.h"
#include "services/service_answer_readers.h"

#include "services/atomic_file_write.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cstring>

namespace {

LabelFileRead notALabel(const QString &why, const QString &reasonKey = QStringLiteral("label_file_not_label"))
{
    return LabelFileRead::failure(reasonKey, QStringLiteral("not a label file: %1").arg(why));
}

// The keys a file keeps after the label's own, read into OpenedLabelFile and never left in its map.
constexpr const char *bookkeepingKeys[] = {"_cloudId",   "_cloudVersion", "_sources",    "_cloudUnconfirmed",
                                           "_cloudBehind", "_keptLocal",  "_labelTitle", "_cloudCopyUnconfirmed"};

// An unknown cloud state a file keeps under `key`; nothing when it has none or it cannot be read (the file is no less
// a label).
std::optional<UnconfirmedCloudSave> readUnconfirmed(const Json &map, const char *key)
{
    const Json *kept = findMapValue(map, key);
    if (!kept || !kept->is_object())
        return std::nullopt;
    const std::optional<QString> title = readServiceText(*kept, "title");
    const std::optional<QString> digest = readServiceText(*kept, "digest");
    if (!title || !digest || digest->isEmpty())
        return std::nullopt;
    UnconfirmedCloudSave save{*title, digest->toLatin1(), readServiceText(*kept, "id"),
                              readServiceInteger(*kept, "version")};
    if (save.id && save.id->isEmpty())
        save.id.reset();
    return save;
}

Json unconfirmedJson(const UnconfirmedCloudSave &save)
{
    Json kept = Json::object();
    kept["title"] = toStdString(save.title);
    kept["digest"] = save.labelDigest.toStdString();
    if (save.id)
        kept["id"] = toStdString(*save.id);
    if (save.version)
        kept["version"] = *save.version;
    return kept;
}

void putUnconfirmed(Json &content, const char *key, const std::optional<UnconfirmedCloudSave> &save)
{
    if (save)
        content[key] = unconfirmedJson(*save);
    else
        content.erase(key);
}

// "Twin (2)" → "Twin": the name a numbered file's number was added to; nothing for a name without one.
std::optional<QString> unnumberedName(const QString &fileTitle)
{
    static const QRegularExpression numbered(QStringLiteral("^(.+) \\(\\d+\\)$"));
    const QRegularExpressionMatch match = numbered.match(fileTitle);
    return match.hasMatch() ? std::optional(match.captured(1)) : std::nullopt;
}

// The label's own title as a file gives it, when it is not the file's name. A numbered file that keeps none was
// written before titles were kept ("Twin (2)", when "Twin.qbl" held another version): its label's name, or the file's
// name without its number, never the " (n)" a save added.
std::optional<QString> fileLabelTitle(const QString &fileTitle, const std::optional<QString> &kept, const Json &map)
{
    QString title = kept.value_or(QString());
    if (!kept) {
        const std::optional<QString> unnumbered = unnumberedName(fileTitle);
        if (!unnumbered)
            return std::nullopt;
        title = labelName(map).trimmed();
        if (title.isEmpty())
            title = *unnumbered;
    }
    return title == fileTitle ? std::nullopt : std::optional(title);
}

// The one sentence naming the sides held within the range and the size the label opens at, `label` as held.
QString sidesHeldNotice(const QString &file, const Json &label, const std::vector<LabelSideHeld> &held)
{
    if (held.empty())
        return {};
    QStringList sides;
    for (const LabelSideHeld &side : held)
        sides.append(trKey(std::strcmp(side.key, "width") == 0 ? QStringLiteral("label_file_side_width")
                                                                : QStringLiteral("label_file_side_height"),
                           {{QStringLiteral("mm"), QString::number(side.stored, 'g', 6)}}));
    const QString both = sides.join(trKey(QStringLiteral("label_file_sides_and")));
    const QString opensAt = QString::number(labelWidthMm(label), 'g', 6) + QStringLiteral(" × ")
                            + QString::number(labelHeightMm(label), 'g', 6);
    return trKey(QStringLiteral("label_file_sides_held"), {{QStringLiteral("file"), file},
                                                           {QStringLiteral("sides"), both},
                                                           {QStringLiteral("smallest"), smallestLabelSideMm},
                                                           {QStringLiteral("largest"), largestLabelSideMm},
                                                           {QStringLiteral("size"), opensAt}});
}

LabelFileRead readLabelFile(const QByteArray &content, const QString &filePath)
{
    // The JSON reader refuses malformed UTF-8 inside texts, any non-ASCII byte outside them and nesting
    // past the limit. A number too large for a double reads as infinity, which no label can hold.
    Json map;
    try {
        map = decodeLabelJson(std::string_view(content.constData(), std::size_t(content.size())));
    } catch (const LabelJsonError &error) {
        return notALabel(QString::fromUtf8(error.what()), QStringLiteral("label_file_not_json"));
    }
    requireFiniteNumbers(map);
    if (!map.is_object())
        return notALabel(QStringLiteral("its top level is not an object"));
    OpenedLabelFile file;
    if (const auto it = map.find("_cloudId"); it != map.end() && !it->is_null()) {
        if (!it->is_string())
            return notALabel(QStringLiteral("_cloudId is not text"));
        file.cloudId = toQString(it->get_ref<const std::string &>());
    }
    file.cloudVersion = readServiceInteger(map, "_cloudVersion");
    file.sources = readServiceInteger(map, "_sources");
    file.cloudUnconfirmed = readUnconfirmed(map, "_cloudUnconfirmed");
    file.cloudCopyUnconfirmed = readUnconfirmed(map, "_cloudCopyUnconfirmed");
    const Json *behind = findMapValue(map, "_cloudBehind");
    file.cloudBehind = behind && *behind == true;
    const Json *keptLocal = findMapValue(map, "_keptLocal");
    file.keptLocal = keptLocal && *keptLocal == true;
    std::optional<QString> keptTitle;
    if (const Json *title = findMapValue(map, "_labelTitle");
        title && title->is_string() && !title->get_ref<const std::string &>().empty())
        keptTitle = toQString(title->get_ref<const std::string &>());
    for (const char *key : bookkeepingKeys)
        map.erase(key);
    // Counted before any element is read.
    if (const std::optional<QString> why = labelElementsPastLimit(map))
        return notALabel(*why, QStringLiteral("label_file_too_many_elements"));
    // A label whose own keys cannot be read would open as a blank tab.
    requireReadableLabelKeys(map);
    const std::vector<LabelSideHeld> held = holdLabelSidesWithinRange(map);
    file.sidesHeldNotice = sidesHeldNotice(QFileInfo(filePath).fileName(), map, held);
    // Pictures named relative to the file are found beside it, wherever the program was started.
    resolveLabelPicturePaths(map, QFileInfo(filePath).absolutePath());
    file.data = std::move(map);
    file.title = QFileInfo(filePath).completeBaseName();
    file.labelTitle = fileLabelTitle(file.title, keptTitle, file.data);
    file.filePath = filePath;
    return LabelFileRead::success(std::move(file));
}

QString tooLarge(const QString &what)
{
    return QStringLiteral("%1 is larger than the %2 a label may hold").arg(what, QLatin1String(labelTextMaxName));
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
    putUnconfirmed(content, "_cloudUnconfirmed", bookkeeping.cloudUnconfirmed);
    putUnconfirmed(content, "_cloudCopyUnconfirmed", bookkeeping.cloudCopyUnconfirmed);
    if (bookkeeping.labelTitle && !bookkeeping.labelTitle->isEmpty())
        content["_labelTitle"] = toStdString(*bookkeeping.labelTitle);
    else
        content.erase("_labelTitle");
    // Marks that hold only while true: a map that carries an old one loses it.
    for (const auto &[key, set] :
         {std::pair{"_cloudBehind", bookkeeping.cloudBehind}, std::pair{"_keptLocal", bookkeeping.keptLocal}}) {
        if (set)
            content[key] = true;
        else
            content.erase(key);
    }
    return QByteArray::fromStdString(encodeLabelJson(content));
}

LabelFileRead decodeLabelFile(const QByteArray &content, const QString &filePath)
{
    if (content.size() > labelTextMaxBytes)
        return LabelFileRead::failure(QStringLiteral("label_file_too_large"), tooLarge(QStringLiteral("the label text")));
    try {
        return readLabelFile(content, filePath);
    } catch (const LabelError &error) {
        // Bad JSON, nesting past the limit, a number too large for a double, a label key of the wrong kind.
        return notALabel(QString::fromUtf8(error.what()));
    }
}

LabelFileRead readLabelFileAt(const QString &path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return LabelFileRead::failure(QStringLiteral("label_file_missing"), QStringLiteral("no file at %1").arg(path));
    if (!info.isFile())
        // A pipe or a device could keep the reader waiting for ever.
        return LabelFileRead::failure(info.isDir() ? QStringLiteral("label_file_is_folder")
                                                   : QStringLiteral("label_file_not_regular"),
                                      QStringLiteral("%1 is not a regular file").arg(path));
    // Asked before a byte is read: a huge file would take the memory of several copies while it is decoded.
    if (info.size() > labelTextMaxBytes)
        return LabelFileRead::failure(QStringLiteral("label_file_too_large"), tooLarge(path));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return LabelFileRead::failure(QStringLiteral("label_file_unreadable"),
                                      QStringLiteral("%1 cannot be read: %2").arg(path, file.errorString()));
    // At most one byte past the cap: a file that grew since it was looked at is still refused whole.
    const QByteArray content = file.read(labelTextMaxBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return LabelFileRead::failure(QStringLiteral("label_file_unreadable"),
                                      QStringLiteral("%1 cannot be read: %2").arg(path, file.errorString()));
    if (content.size() > labelTextMaxBytes)
        return LabelFileRead::failure(QStringLiteral("label_file_too_large"), tooLarge(path));
    return decodeLabelFile(content, path);
}

std::optional<QString> labelTitleToKeep(const QString &filePath, const QString &title)
{
    const QString fileTitle = QFileInfo(filePath).completeBaseName();
    return fileTitle != title || unnumberedName(fileTitle) ? std::optional(title) : std::nullopt;
}

bool writeCloudCopyMark(const QString &path, const std::optional<UnconfirmedCloudSave> &mark, QString *error)
{
    // Only the mark changes: the label and its other keys stay as the file holds them, whatever this tab shows.
    const QFileInfo info(path);
    QFile file(path);
    if (!info.isFile() || info.size() > labelTextMaxBytes || !file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    const QByteArray content = file.readAll();
    try {
        Json map = decodeLabelJson(std::string_view(content.constData(), std::size_t(content.size())));
        if (!map.is_object())
            throw LabelJsonError("a label file holds a label map");
        putUnconfirmed(map, "_cloudCopyUnconfirmed", mark);
        return writeFileAtomically(path, QByteArray::fromStdString(encodeLabelJson(map)), error);
    } catch (const LabelError &failure) {
        if (error)
            *error = QString::fromUtf8(failure.what());
        return false;
    }
}
