#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The sticker addresses that the user picked last for one document, most recent first, kept in the
// settings store under a key per document.
class StickerRecentStore {
public:
    static constexpr int maxEntries = 50;

    // "sticker_recent_v2_c_" and the cloud id; else "sticker_recent_v2_f_" and the absolute file path
    // in unpadded URL-safe Base64 (a "cloud://" path counts as its cloud id); else
    // "sticker_recent_v2_t_" and the page id.
    static QString prefsKeyForDocument(const std::optional<QString> &cloudId, const std::optional<QString> &filePath,
                                       const QString &pageId);
    // The stored list; empty when there is none or it cannot be read.
    static QStringList read(const QString &key);
    // Puts the address first, without doubles, keeping at most 50.
    static void add(const QString &key, const QString &address);
};
