#pragma once

#include "model/label_json.h"

#include <QString>

#include <functional>
#include <optional>

class QWidget;

// What the editor page and its bars need of the screens above the editor (the home screen's dialogs, the
// sticker catalogue). The application fills these slots when it starts; an empty slot means the screen is not
// there, and the page goes without it.
struct LabelPageServices {
    using NewLabelDone = std::function<void(std::optional<Json> labelData)>;
    using StickerPick = std::function<void(const QString &address)>;

    // The new-label dialog; `done` with the new label's map, or none when it was dismissed.
    std::function<void(QWidget *context, NewLabelDone done)> showNewLabelDialog;
    // The sticker catalogue beside the canvas for the document's recent-sticker key; it calls `onPick` once per
    // picked sticker with the address of its picture.
    std::function<QWidget *(const QString &recentKey, StickerPick onPick, QWidget *parent)> stickerCatalogSidebar;
};

LabelPageServices &labelPageServices();
