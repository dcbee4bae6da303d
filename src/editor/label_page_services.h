#pragma once

#include "model/label_json.h"
#include "services/ai_label_service.h"

#include <QString>

#include <functional>
#include <optional>

class QWidget;
class RequestCancellation;

// What the editor page and its bars need of the screens above the editor (the home screen's dialogs, the
// sticker catalogue). The application fills these slots when it starts; an empty slot means the screen is not
// there, and the page goes without it.
struct LabelPageServices {
    using NewLabelDone = std::function<void(std::optional<Json> labelData)>;
    using StickerPick = std::function<void(const QString &address)>;
    // One AI generation for a trimmed description, cancelled through the dialog's own handle.
    using AiGenerate = std::function<void(const QString &prompt, RequestCancellation *cancellation, bool deepThinking,
                                          std::function<void(const AiGenerateResult &)> done)>;

    // The new-label dialog; `done` with the new label's map, or none when it was dismissed.
    std::function<void(QWidget *context, NewLabelDone done)> showNewLabelDialog;
    // The sticker catalogue beside the canvas for the document's recent-sticker key; it calls `onPick` once per
    // picked sticker with the address of its picture.
    std::function<QWidget *(const QString &recentKey, StickerPick onPick, QWidget *parent)> stickerCatalogSidebar;
    // The login dialog over the window of `context`; `closed` runs once it has closed, whatever the outcome.
    std::function<void(QWidget *context, std::function<void()> closed)> showLoginDialog;
    // The AI generation dialog over the window of `context`; it runs `generate` on every send.
    std::function<void(QWidget *context, AiGenerate generate)> showAiGenerateDialog;
};

LabelPageServices &labelPageServices();
