#include "model/label_canvas_state.h"

void LabelCanvasStateNotifier::setPageState(const QString &pageId, const LabelCanvasState &canvasState)
{
    auto states = value();
    states.insert(pageId, canvasState);
    set(std::move(states));
}

std::optional<LabelCanvasState> LabelCanvasStateNotifier::pageState(const QString &pageId) const
{
    const auto it = value().constFind(pageId);
    if (it == value().constEnd())
        return std::nullopt;
    return *it;
}

LabelCanvasStateNotifier &labelCanvasStateByPageProvider()
{
    static LabelCanvasStateNotifier notifier;
    return notifier;
}
