/*
 * Picks a dropdown row by its text through real mouse and wheel events, so the popup list is
 * opened, scrolled and clicked along the path a user takes.
 */
#include "support/dropdown_picking.h"

#include "forms/fade_dropdown.h"
#include "forms/popup_layer.h"
#include "forms/popup_list.h"
#include "support/scrolling.h"

#include <QCoreApplication>
#include <QScrollArea>
#include <QtTest>

// A failed check records the failure and returns from this helper only; the calling test function
// carries on.
void pickFromDropdown(FadeDropdown *dropdown, const QString &label)
{
    QTest::mouseClick(dropdown, Qt::LeftButton);
    QVERIFY(dropdown->openList());
    auto *list = dropdown->openList()->findChild<PopupList *>();
    QVERIFY(list);
    for (PopupRow *row : list->rows()) {
        if (row->text() == label) {
            // A long list shows the row once the wheel has brought it into view.
            QWidget *viewport = list->scrollArea()->viewport();
            const int towards = row->mapTo(viewport, QPoint(0, 0)).y() < 0 ? -1 : 1;
            // One turn per row at most, so a list that does not scroll ends in the check below
            // instead of looping forever.
            for (int turn = 0; turn < list->rows().size() && !shownIn(*list->scrollArea(), *row); ++turn)
                turnWheel(viewport, towards);
            QVERIFY(shownIn(*list->scrollArea(), *row));
            QTest::mouseClick(row, Qt::LeftButton);
            // Several rounds, since handling one queued event can post another.
            for (int i = 0; i < 3; ++i)
                QCoreApplication::processEvents();
            return;
        }
    }
    QFAIL(qPrintable("no row " + label));
}
