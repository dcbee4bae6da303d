/*
 * Sends key presses to a window, either as QTest clicks or as bare key events whose text is worked
 * out here.
 */
#include "support/window_keys.h"

#include <QTest>

void typeAtWindow(QWindow *window, const QString &text)
{
    for (const QChar character : text)
        QTest::keyClick(window, character.toLatin1());
}

void typeAheadAtWindow(QWindow *window, const QList<QKeyCombination> &keys)
{
    for (const QKeyCombination key : keys) {
        const Qt::KeyboardModifiers modifiers = key.keyboardModifiers();
        const int code = key.key();
        const bool printable = code >= Qt::Key_Space && code <= Qt::Key_AsciiTilde;
        QString text;
        // Letter codes are the capitals' ASCII values: Key_A is 65, giving "a", or "A" with Shift.
        // Keys with Ctrl, Alt or Meta, and those outside ASCII, carry no text.
        if (printable && !(modifiers & (Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier))) {
            const QChar character = QChar(code);
            text = modifiers & Qt::ShiftModifier ? character.toUpper() : character.toLower();
        }
        qt_handleKeyEvent(window, QEvent::KeyPress, code, modifiers, text);
        qt_handleKeyEvent(window, QEvent::KeyRelease, code, modifiers, text);
    }
}
