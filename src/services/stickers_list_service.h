#pragma once

#include "services/service_result.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

struct StickerListTag {
    QString id;
    QString name;
};

struct StickerLabelItem {
    QString image; // the address of the sticker picture
};

// The sticker catalogue of the account service, fetched page by page (100 a page) until the list is
// complete, a page adds nothing new, or after maxPages pages.
class StickersListService {
public:
    static constexpr int pageSize = 100;
    static constexpr int maxPages = 50;

    // Sticker tags in `language`; a keyword that is not blank is sent trimmed as "name".
    static void fetchTagList(const QString &language, const std::optional<QString> &keyword, QObject *context,
                             std::function<void(const ServiceResult<QList<StickerListTag>> &)> done);
    // The sticker pictures of a tag.
    static void fetchStickerLabels(const QString &tagId, QObject *context,
                                   std::function<void(const ServiceResult<QList<StickerLabelItem>> &)> done);
};
