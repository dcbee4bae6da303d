#include "platform/save_shortcut_focus.h"

StateHolder<QPointer<QWidget>> &saveShortcutFocusNodeProvider()
{
    static StateHolder<QPointer<QWidget>> holder;
    return holder;
}
