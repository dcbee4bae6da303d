#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

// The title bar's small line icons, drawn rather than loaded so that they stay sharp at any scale.
enum class TitleBarIcon { Label, Add, Close, Minimise, Maximise, Restore, Menu };

void paintTitleBarIcon(QPainter &painter, TitleBarIcon icon, const QRectF &box, const QColor &colour);

// The program's mark for the home tile: a rounded purple square with a "Q", then the name, `height` high,
// from `left` on the vertical centre of `box`.
void paintProgramLogo(QPainter &painter, const QRectF &box, qreal left, qreal height);

// Black at 87 % opacity, the title bar's icon colour.
inline QColor titleBarIconColour()
{
    return QColor(0, 0, 0, 222);
}
