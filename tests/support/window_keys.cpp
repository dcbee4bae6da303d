#include "support/window_keys.h"

#include <QTest>

void typeAtWindow(QWindow *window, const QString &text)
{
    for (const QChar character : text)
        QTest::keyClick(window, character.toLatin1());
}
