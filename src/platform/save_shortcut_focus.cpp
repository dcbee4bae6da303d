/*
 * Keeps one weak pointer for the whole program and hands focus to its widget from a zero-delay
 * timer, after the pending events.
 */
#include "platform/save_shortcut_focus.h"

#include "platform/timer_scheduler.h"

StateHolder<QPointer<QWidget>> &saveShortcutFocusNodeProvider()
{
    static StateHolder<QPointer<QWidget>> holder;
    return holder;
}

void focusSaveShortcutNodeAfterFrame()
{
    QPointer<QWidget> node = saveShortcutFocusNodeProvider().value();
    if (!node)
        return;
    programTimers().schedule(0, node, [node] {
        if (node)
            node->setFocus(Qt::OtherFocusReason);
    });
}
