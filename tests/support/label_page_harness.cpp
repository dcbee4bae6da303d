/*
 * Adds a label tab to the shared home view model, shows a page over the same label and removes the
 * tab again at the end. The page id returned by addPage ties it together: the undo state, the
 * stored label and the removal all find their tab by it.
 */
#include "label_page_harness.h"

#include "main_window.h"

#include "model/home_provider.h"

#include <QtTest>

LabelPageHarness::LabelPageHarness(const Json &label, QSize size, const TextEngine &textEngine, const QString &title)
{
    tabs = homePageViewModelProvider().observe(qApp, [] {});
    pageId = homePageViewModelProvider().read()->addPage(label, title);
    page = std::make_unique<QBLabelPage>(pageId, std::make_shared<const Json>(label), nullptr, textEngine);
    page->resize(size);
    page->show();
    page->activateWindow();
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    QVERIFY(QTest::qWaitForWindowActive(page.get()));
}

LabelPageHarness::~LabelPageHarness()
{
    homePageViewModelProvider().read()->removePage(pageId);
}

const LabelUndoState &LabelPageHarness::undo() const
{
    return labelUndoProvider().read(pageId)->value();
}

Json LabelPageHarness::storedLabel() const
{
    // Reads the tab's data in the view model, not what the page draws; once the tab is gone the
    // result is a null Json.
    for (const PageItemModel &tab : homePageViewModelProvider().read()->value())
        if (tab.id == pageId)
            return *tab.data;
    return {};
}

QPoint LabelPageHarness::areaPoint(double x, double y) const
{
    return canvasAreaPoint(canvas(), x, y);
}

void LabelPageHarness::drag(QPoint from, QPoint to)
{
    QWidget *area = &canvas().canvasArea();
    QTest::mousePress(area, Qt::LeftButton, {}, from);
    // The first move stops halfway: a drag from (10, 10) to (30, 20) passes (20, 15).
    QTest::mouseEvent(QTest::MouseMove, area, Qt::NoButton, {}, from + (to - from) / 2);
    QTest::mouseEvent(QTest::MouseMove, area, Qt::NoButton, {}, to);
    QTest::mouseRelease(area, Qt::LeftButton, {}, to);
}
