/*
 * Finds the item list in a sticker answer, whose layout may vary, and copies the items into a
 * page.
 */
#include "services/sticker_page.h"

#include "model/map_readers.h"
#include "services/service_answer_readers.h"

static QList<Json> listItems(const Json *list)
{
    QList<Json> items;
    if (list && list->is_array()) {
        for (const Json &item : *list)
            items << item;
    }
    return items;
}

static const Json *dataList(const Json &answer)
{
    const Json *data = findMapValue(answer, "data");
    if (!data || data->is_array())
        return data;
    if (!data->is_object())
        return nullptr;
    // Presence decides, not type: a "list" that is no array still ends the search, and listItems
    // then makes an empty list of it.
    for (const char *key : {"list", "rows", "records"}) {
        if (const Json *list = findMapValue(*data, key))
            return list;
    }
    return nullptr;
}

StickerPage readStickerPage(const Json &answer)
{
    StickerPage page;
    page.total = readServiceInteger(answer, "total").value_or(0);
    page.items = listItems(dataList(answer));
    // An empty "data" list leads here too, not only a missing one.
    if (page.items.isEmpty())
        page.items = listItems(findMapValue(answer, "rows"));
    return page;
}
