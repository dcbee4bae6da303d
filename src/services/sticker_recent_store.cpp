/*
 * Keeps each document's picked addresses as the text of a JSON array in QSettings. Callers derive
 * the key from the document and hand the same key to read and add. Adding reads the whole list,
 * changes it and writes it back. Each kind of key has its own prefix, so a cloud id and a page id
 * that are spelled alike do not share a list.
 */
#include "services/sticker_recent_store.h"

#include "model/label_json.h"
#include "services/service_answer_readers.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

static QString cloudKey(const QString &cloudId)
{
    return QStringLiteral("sticker_recent_v2_c_") + cloudId;
}

static QString absoluteNormalisedPath(const QString &path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // Spellings of one path must give one key, so "/a/../b/x" and "/b/x" are brought to the same
    // form before encoding. Symbolic links are not resolved.
    return absolute.isEmpty() ? path : QDir::toNativeSeparators(QDir::cleanPath(absolute));
}

QString StickerRecentStore::prefsKeyForDocument(const std::optional<QString> &cloudId,
                                                const std::optional<QString> &filePath, const QString &pageId)
{
    const QString id = cloudId.value_or(QString()).trimmed();
    if (!id.isEmpty())
        return cloudKey(id);
    const QString path = filePath.value_or(QString()).trimmed();
    if (!path.isEmpty()) {
        if (!path.toLower().startsWith(QLatin1String("cloud://"))) {
            const QByteArray encoded = absoluteNormalisedPath(path).toUtf8().toBase64(QByteArray::Base64UrlEncoding
                                                                                      | QByteArray::OmitTrailingEquals);
            return QStringLiteral("sticker_recent_v2_f_") + QString::fromLatin1(encoded);
        }
        const QString linkedId = path.mid(8).trimmed();
        if (!linkedId.isEmpty())
            return cloudKey(linkedId);
    }
    return QStringLiteral("sticker_recent_v2_t_") + pageId.trimmed();
}

QStringList StickerRecentStore::read(const QString &key)
{
    const QString stored = QSettings().value(key).toString();
    QStringList addresses;
    if (stored.isEmpty())
        return addresses;
    const QByteArray text = stored.toUtf8();
    // With exceptions off, malformed text gives a discarded value, which is no array and so reads
    // as an empty list.
    const Json list = Json::parse(text.constBegin(), text.constEnd(), nullptr, false);
    if (!list.is_array())
        return addresses;
    for (const Json &entry : list) {
        const std::optional<QString> address = serviceTextForm(entry);
        if (address && !address->trimmed().isEmpty())
            addresses << *address;
    }
    return addresses;
}

void StickerRecentStore::add(const QString &key, const QString &address)
{
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty())
        return;
    QStringList addresses = read(key);
    // Taking the address out first makes a repeated pick move to the front. With 50 others stored,
    // a new one makes 51 and the oldest is cut below.
    addresses.removeAll(trimmed);
    addresses.prepend(trimmed);
    Json list = Json::array();
    for (const QString &entry : addresses.mid(0, maxEntries))
        list.push_back(toStdString(entry));
    QSettings().setValue(key, toQString(encodeLabelJson(list)));
}
