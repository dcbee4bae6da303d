#pragma once

#include "forms/label_form_values.h"
#include "forms/popup_layer.h"
#include "support/dropdown_picking.h"
#include "support/scripted_file_dialogs.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class FadeDropdown;
class QLineEdit;

// A plain top-level window of the given size, shown and exposed, to host fields and their popups.
std::unique_ptr<QWidget> showHostWindow(QSize size);

// The base of a test of popups over a window: each test function gets a fresh 800 x 500 host window, and
// `_answer` holds what the last popup closed with (nothing while it is open).
class PopupHostTest : public QObject {
    Q_OBJECT
protected:
    PopupLayer::Done recordAnswer();

    std::unique_ptr<QWidget> _window;
    std::optional<std::optional<QString>> _answer;

private Q_SLOTS:
    void init();
    void cleanup();
};
// Lets the event loop deliver what is queued (a popup's result) without waiting for any timer.
void deliverQueuedEvents();
// The window as drawn, saved as `name` (a PNG) beside the tests for people to look at.
QImage grabAndSave(QWidget *window, const QString &name);
// Whether some pixel of `box` in `picture` is within `tolerance` of `colour` on every channel.
bool containsColour(const QImage &picture, const QRect &box, QRgb colour, int tolerance = 24);
// The text of the layer's topmost popup rows, top to bottom.
QStringList rowTexts(const QWidget *card);
// Draws the layer as it looks once its fade-in has ended, without waiting for it.
void endFadeIn(PopupLayer *layer);
// Clicks into the field, empties it with real keys and types `text`.
void typeInto(QLineEdit *input, const QString &text);
// Clicks into the field, empties it and pastes `text` with Ctrl+V: one edit as a whole.
void pasteInto(QLineEdit *input, const QString &text);
// Moves the keyboard focus on to `next`, as Tab would.
void leave(QWidget *next);
// An element map as the panel hands it to a form: a new map object each time.
ElementMapRef elementMap(const char *json);
// A field at the window's top left that takes the focus when a test leaves a form's field.
QLineEdit *addFocusTarget(QWidget *window);
