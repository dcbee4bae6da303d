#pragma once

#include <QString>

#include <optional>

// What views show for an error text of a cloud operation: empty for none, a sentence in the user's language for
// "cloud_unauthorized" and for every text of the clients' own (`ServiceError`: an unreadable answer, a refusal
// without a message, a service address that is not set or not usable, ...), any other text (the service's message,
// a transport failure already translated) unchanged.
QString localizedCloudError(const std::optional<QString> &error);

// Whether the error text is a client's own for an answer it could not read ("invalid response", "no data", "no id in
// data").
bool isUnreadableAnswerError(const std::optional<QString> &error);

// The caption of a client source code: 0 this computer's local copy, 1 "PC", 2 "macOS", 3 "Android",
// 4 "iOS", 5 "Web", anything else unknown.
QString labelSourceDisplayName(qint64 code);

// The source caption of a recent file: its code's caption; without a code, unknown for a file linked
// to the cloud and local otherwise.
QString recentFileSourceLabel(const std::optional<qint64> &code, const std::optional<QString> &cloudId);
