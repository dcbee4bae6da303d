/*
 * Sends wheel turns straight to a widget and tests whether another lies fully inside a scroll
 * area's viewport.
 */
#include "support/scrolling.h"

#include <QApplication>
#include <QScrollArea>
#include <QWheelEvent>

void turnWheel(QWidget *target, int notches)
{
    const QPointF at = QRectF(target->rect()).center();
    // A notch is 120 units, and a negative vertical delta turns the wheel towards the user.
    QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, -120 * notches), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &wheel);
}

bool shownIn(const QScrollArea &area, const QWidget &widget)
{
    return area.viewport()->rect().contains(QRect(widget.mapTo(area.viewport(), QPoint(0, 0)), widget.size()));
}
