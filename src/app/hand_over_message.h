#pragma once

#include <QByteArray>
#include <QStringList>

#include <optional>

// A later start hands its whole argument list to the running instance as one UTF-8 JSON array of
// strings, one message per connection, no header and no terminator. Messages of this size or more
// are refused by both ends.
inline constexpr qsizetype handOverMessageLimit = 16384;

QByteArray encodeHandOverMessage(const QStringList &arguments);

// The argument list of a received message (the text up to its first zero byte), or none when the
// message is too long or is not a JSON array whose every element is a string.
std::optional<QStringList> decodeHandOverMessage(const QByteArray &message);
