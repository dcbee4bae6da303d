/*
 * Exchanges plain text with the application's clipboard. QClipboard returns an empty string for
 * content without text, so that and truly empty text both read as none.
 */
#include "canvas/clipboard_port.h"

#include <QClipboard>
#include <QGuiApplication>

std::optional<QString> SystemClipboardPort::readText()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return std::nullopt;
    const QString text = clipboard->text();
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

void SystemClipboardPort::writeText(const QString &text)
{
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
}
