#pragma once

#include <QColor>
#include <QLabel>

// The application's font at `px` pixels, bold when asked.
inline QFont pixelFont(int px, bool bold = false)
{
    QFont font;
    font.setPixelSize(px);
    font.setBold(bold);
    return font;
}

// A one-colour text of `px` pixels, semi-bold when asked. The colour is the label's palette, not a style
// sheet: a style sheet makes every later move of the label between parents restyle it, which costs the
// home page's start several milliseconds.
inline QLabel *pixelText(const QString &text, int px, const QColor &colour, bool semiBold = false)
{
    auto *label = new QLabel(text);
    QFont font = label->font();
    font.setPixelSize(px);
    if (semiBold)
        font.setWeight(QFont::DemiBold);
    label->setFont(font);
    QPalette ink = label->palette();
    ink.setColor(QPalette::WindowText, colour);
    label->setPalette(ink);
    return label;
}
