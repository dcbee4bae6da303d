/*
 * Converts an argument list to compact JSON and back, refusing a malformed message as a whole.
 */
#include "app/hand_over_message.h"

#include <QJsonArray>
#include <QJsonDocument>

QByteArray encodeHandOverMessage(const QStringList &arguments)
{
    return QJsonDocument(QJsonArray::fromStringList(arguments)).toJson(QJsonDocument::Compact);
}

std::optional<QStringList> decodeHandOverMessage(const QByteArray &message)
{
    // A message of 16383 bytes is still read, one of 16384 is not.
    if (message.size() >= handOverMessageLimit)
        return std::nullopt;
    const qsizetype zero = message.indexOf('\0');
    const QJsonDocument document = QJsonDocument::fromJson(zero < 0 ? message : message.left(zero));
    if (!document.isArray())
        return std::nullopt;
    QStringList arguments;
    for (const QJsonValue &value : document.array()) {
        // One element of another kind voids the whole list.
        if (!value.isString())
            return std::nullopt;
        arguments.append(value.toString());
    }
    return arguments;
}
