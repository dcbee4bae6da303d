#include "helper_panel.h"

#include "forms/fade_dropdown.h"
#include "forms/popup_card.h"
#include "forms/popup_layer.h"

const FakeTextEngine &panelTestEngine()
{
    static const FakeTextEngine engine;
    return engine;
}

PanelPage::PanelPage(const Json &label, QSize size) : FakeTimedPage(label, size, panelTestEngine())
{
    history = labelUndoProvider().observe(pageId, qApp, [] {});
}

void pickRow(FadeDropdown *dropdown, const QString &label)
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

void deleteReplacedForms()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
