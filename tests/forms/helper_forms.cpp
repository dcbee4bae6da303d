/*
 * Shared tools for tests of forms and popups: they show a host window, drive line edits with real
 * key events and read back what was drawn or answered. PopupHostTest builds a new window before
 * each test function and destroys it afterwards, and recordAnswer gives a popup the callback that
 * fills `_answer`. Results that arrive through the event loop need deliverQueuedEvents or a QTRY
 * check before they are read.
 */
#include "helper_forms.h"

#include "forms/fade_dropdown.h"
#include "forms/popup_card.h"
#include "forms/popup_layer.h"

#include "support/main_window.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QtTest>

// Returns null if the window is not exposed or not activated in time, so callers must check the
// pointer before they use it.
std::unique_ptr<QWidget> showHostWindow(QSize size)
{
    auto window = std::make_unique<QWidget>();
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, QColor(0xF5, 0xF6, 0xF7));
    window->setPalette(palette);
    window->setAutoFillBackground(true);
    window->resize(size);
    window->show();
    // On a real X server the focus only moves inside an active window: a field left for another reports
    // nothing until the window has the keyboard.
    window->activateWindow();
    if (!QTest::qWaitForWindowExposed(window.get()) || !QTest::qWaitForWindowActive(window.get()))
        return nullptr;
    return window;
}

PopupLayer::Done PopupHostTest::recordAnswer()
{
    // Even an empty `value` engages the outer optional, so a popup closed without a result can be
    // told from one still open. The callback holds `this` and must not outlive the test object.
    return [this](const std::optional<QString> &value) { _answer = value; };
}

void PopupHostTest::init()
{
    _window = showHostWindow(QSize(800, 500));
    QVERIFY(_window);
    _answer.reset();
}

void PopupHostTest::cleanup()
{
    _window.reset();
}

void deliverQueuedEvents()
{
    // Repeated so that events posted while one pass runs get another chance to be delivered.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

QImage grabAndSave(QWidget *window, const QString &name)
{
    const QImage picture = window->grab().toImage();
    const QString folder = qEnvironmentVariable("QEMBRA_SCREENSHOT_DIR", QDir::currentPath());
    picture.save(QDir(folder).filePath(name));
    return picture;
}

bool containsColour(const QImage &picture, const QRect &box, QRgb colour, int tolerance)
{
    // Clipping keeps pixel() within the picture; a box wholly outside it gives an empty loop and
    // false.
    const QRect inside = box.intersected(picture.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QRgb p = picture.pixel(x, y);
            if (std::abs(qRed(p) - qRed(colour)) <= tolerance && std::abs(qGreen(p) - qGreen(colour)) <= tolerance
                && std::abs(qBlue(p) - qBlue(colour)) <= tolerance)
                return true;
        }
    }
    return false;
}

QStringList rowTexts(const QWidget *card)
{
    QStringList texts;
    for (const PopupRow *row : card->findChildren<PopupRow *>())
        texts.append(row->text());
    return texts;
}

void endFadeIn(PopupLayer *layer)
{
    finishFades(*layer->window());
}

void typeInto(QLineEdit *input, const QString &text)
{
    input->setFocus(Qt::MouseFocusReason);
    input->selectAll();
    // Deletes the selection with a key of its own, so an empty `text` still clears the field;
    // pasteInto relies on that.
    QTest::keyClick(input, Qt::Key_Backspace);
    QTest::keyClicks(input, text);
}

void pasteInto(QLineEdit *input, const QString &text)
{
    typeInto(input, QString());
    QApplication::clipboard()->setText(text);
    QTest::keyClick(input, Qt::Key_V, Qt::ControlModifier);
}

void leave(QWidget *next)
{
    next->setFocus(Qt::TabFocusReason);
}

ElementMapRef elementMap(const char *json)
{
    return std::make_shared<const Json>(decodeLabelJson(json));
}

QLineEdit *addFocusTarget(QWidget *window)
{
    auto *field = new QLineEdit(window);
    field->setGeometry(0, 0, 100, 28);
    field->show();
    return field;
}
