#pragma once

#include <QColor>
#include <QLabel>

// A one-colour text of `px` pixels, semi-bold when asked.
inline QLabel *pixelText(const QString &text, int px, const QColor &colour, bool semiBold = false)
{
    auto *label = new QLabel(text);
    QFont font = label->font();
    font.setPixelSize(px);
    if (semiBold)
        font.setWeight(QFont::DemiBold);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
    return label;
}
