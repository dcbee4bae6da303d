#pragma once

#include <QColor>
#include <QIcon>
#include <QRectF>

class QPainter;

// The glyphs of the home screen and its dialogs, drawn rather than loaded so they stay sharp at any size.
enum class HomeIcon {
    Add,
    File,
    Recent,
    Cloud,
    PrintImage,
    Feedback,
    Keyboard,
    Person,
    Lock,
    Eye,
    EyeCrossed,
    Sparkle,
    Bulb
};

void paintHomeIcon(QPainter &painter, HomeIcon icon, const QRectF &box, const QColor &colour);
// The glyph as an icon of `size` pixels.
QIcon homeIcon(HomeIcon icon, int size, const QColor &colour);
