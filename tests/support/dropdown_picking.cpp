#include "support/dropdown_picking.h"

#include "forms/fade_dropdown.h"
#include "forms/popup_card.h"
#include "forms/popup_layer.h"

#include <QCoreApplication>
#include <QtTest>

void pickFromDropdown(FadeDropdown *dropdown, const QString &label)
{
    QTest::mouseClick(dropdown, Qt::LeftButton);
    QVERIFY(dropdown->openList());
    for (PopupRow *row : dropdown->openList()->findChild<PopupCard *>()->findChildren<PopupRow *>()) {
        if (row->text() == label) {
            QTest::mouseClick(row, Qt::LeftButton);
            for (int i = 0; i < 3; ++i)
                QCoreApplication::processEvents();
            return;
        }
    }
    QFAIL(qPrintable("no row " + label));
}
