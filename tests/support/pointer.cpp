#include "support/pointer.h"

#include <QCursor>
#include <QWidget>
#include <QtTest>

bool hoverOver(QWidget *widget, QPoint at)
{
    QCursor::setPos(widget->mapToGlobal(at));
    QTest::mouseMove(widget, at);
    return QTest::qWaitFor([widget] { return widget->underMouse(); });
}
