#pragma once

#include "model/label_json.h"

#include <QList>

// One page of a sticker list answer: its "total" (integer reading, 0 when unreadable) and its items:
// "data" when it is a list; else "data"."list", "data"."rows" or "data"."records", the first that is
// present; else the answer's top-level "rows" when that is a list.
struct StickerPage {
    qint64 total = 0;
    QList<Json> items;
};

StickerPage readStickerPage(const Json &answer);
