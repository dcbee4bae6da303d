#pragma once

#include "platform/observable.h"

#include <QPointer>
#include <QWidget>

// The widget to which pages give the keyboard focus back after a dialog or a toolbar action, so that
// the main window's global shortcuts keep working; none until the main window sets its own.
StateHolder<QPointer<QWidget>> &saveShortcutFocusNodeProvider();

// Gives the keyboard to that widget once the frame that shows the latest change is drawn.
void focusSaveShortcutNodeAfterFrame();
