/*
 * Checks which ids end up selected, and which label or folder opens, after a given series of taps
 * and searches. A test fills the fake service and starts the browser, and the tap tests then swap
 * in a clock moved by hand, so the gap between two taps is exact to the millisecond. Taps go to
 * the state's selection object; the outcome is read from the state, the service's request log and
 * the open tabs. The band test needs no service, as it passes plain rectangles to a static
 * function.
 */
#include "support/main_window.h"
#include "support/test_main.h"

#include "helper_cloud_browser_state.h"

#include "model/home_provider.h"
#include "platform/timer_scheduler.h"

#include <QtTest>

// The cloud browser's selections: taps that select or open, menu targets, the band.
class TestCloudBrowserSelection : public CloudBrowserStateTestCase {
    Q_OBJECT
private Q_SLOTS:
    void clicksSelectOrOpen_data()
    {
        QTest::addColumn<int>("gapMs");
        QTest::addColumn<bool>("opens");
        QTest::newRow("349 ms apart") << 349 << true;
        QTest::newRow("350 ms apart") << 350 << false;
    }

    // The second tap opens the label only when it comes less than 350 ms after the first; in both
    // rows L1 ends up as the one selected label.
    void clicksSelectOrOpen()
    {
        QFETCH(int, gapMs);
        QFETCH(bool, opens);
        addLabels(2);
        startBrowser();
        const int detailsBefore = int(_cloud->server().requests().size());
        FakeTimerScheduler timers;
        // Declared after the scheduler it refers to, so it is destroyed first.
        ScopedProgramTimers installed(timers);
        _state->selection().labelPrimaryTap(row("L1"), false);
        timers.advance(gapMs);
        _state->selection().labelPrimaryTap(row("L1"), false);
        QCOMPARE(_state->selectedLabelIds(), QStringList({"L1"}));
        if (opens) {
            QVERIFY(QTest::qWaitFor([] { return tabCount() == 2; }, 15000));
            QCOMPARE(_cloud->requestsTo("/app/flutter/label/L1").size(), 2); // the list's and the open's own
            QCOMPARE(*homePageViewModelProvider().read()->getSelectPage()->filePath, QString("cloud://L1"));
        } else {
            // This is real time, not the fake clock: a request or tab started by mistake gets 100
            // ms to show before the counts are compared.
            QTest::qWait(100);
            QCOMPARE(int(_cloud->server().requests().size()), detailsBefore);
            QCOMPARE(tabCount(), 1);
        }
        // Shift adds and removes; a plain click leaves one.
        _state->selection().labelPrimaryTap(row("L2"), true);
        QCOMPARE(_state->selectedLabelIds(), QStringList({"L1", "L2"}));
        timers.advance(400);
        _state->selection().labelPrimaryTap(row("L1"), true);
        QCOMPARE(_state->selectedLabelIds(), QStringList({"L2"}));
    }

    void menuTargetsFollowSelectionAndSearch()
    {
        addLabels(3);
        startBrowser();
        FakeTimerScheduler timers;
        ScopedProgramTimers installed(timers);
        _state->selection().labelPrimaryTap(row("L3"), false);
        _state->selection().labelPrimaryTap(row("L1"), true);
        auto ids = [](const QList<CloudLabelItem> &items) {
            QStringList out;
            for (const CloudLabelItem &item : items)
                out << item.id;
            return out;
        };
        // L1 belongs to the selection, so the menu takes all of it in the order picked, L3 first.
        // L2 lies outside it and is taken alone.
        QCOMPARE(ids(_state->selection().labelMenuTargets(row("L1"))), QStringList({"L3", "L1"}));
        QCOMPARE(ids(_state->selection().labelMenuTargets(row("L2"))), QStringList({"L2"}));
        // The search text matches despite its spaces and lower case. It hides L3, so the menu
        // drops L3 although it stays selected.
        _state->listing().setSearchText("  l1 ");
        QCOMPARE(ids(_state->selection().labelMenuTargets(row("L1"))), QStringList({"L1"}));
        QCOMPARE(_state->selectedLabelIds(), QStringList({"L3", "L1"}));
    }

    void folderTapsSelectOrEnter_data()
    {
        QTest::addColumn<int>("gapMs");
        QTest::addColumn<bool>("otherBetween");
        QTest::addColumn<bool>("enters");
        QTest::newRow("349 ms apart") << 349 << false << true;
        QTest::newRow("350 ms apart") << 350 << false << false;
        QTest::newRow("another folder between") << 100 << true << false;
    }

    // A folder is entered by two taps on it within 350 ms with no tap on another folder between
    // them: A, B, A inside 100 ms leaves only A selected.
    void folderTapsSelectOrEnter()
    {
        QFETCH(int, gapMs);
        QFETCH(bool, otherBetween);
        QFETCH(bool, enters);
        _cloud->folders = {{5, 0, "A"}, {6, 0, "B"}};
        addLabels(1);
        startBrowser();
        FakeTimerScheduler timers;
        ScopedProgramTimers installed(timers);
        _state->selection().labelPrimaryTap(row("L1"), false);
        const LocalFolderEntry a = *_state->listing().folder("5");
        _state->selection().folderPrimaryTap(a, false);
        QVERIFY(_state->selectedLabelIds().isEmpty());
        if (otherBetween)
            _state->selection().folderPrimaryTap(*_state->listing().folder("6"), false);
        timers.advance(gapMs);
        _state->selection().folderPrimaryTap(a, false);
        QCOMPARE(_state->path().size(), enters ? 1 : 0);
        if (!enters)
            QCOMPARE(_state->selectedFolderIds(), QStringList({"5"}));
    }

    void bandSelectsWhatItOverlaps_data()
    {
        QTest::addColumn<QRectF>("band");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("over three") << QRectF(5, 5, 400, 50) << QStringList{"a", "b", "c"};
        QTest::newRow("back over one") << QRectF(5, 5, 100, 50) << QStringList{"a"};
        QTest::newRow("touching an edge only") << QRectF(100, 5, 20, 50) << QStringList{};
        QTest::newRow("none") << QRectF(0, 200, 10, 10) << QStringList{};
    }

    void bandSelectsWhatItOverlaps()
    {
        QFETCH(QRectF, band);
        QFETCH(QStringList, ids);
        const QList<std::pair<QString, QRectF>> tiles = {
            {"a", QRectF(0, 0, 100, 100)}, {"b", QRectF(120, 0, 100, 100)}, {"c", QRectF(240, 0, 100, 100)}};
        // Overlap must have an area. The third band spans x 100 to 120, exactly the gap between a
        // and b, so it meets both edges and selects neither.
        QCOMPARE(CloudBrowserSelection::idsUnderBand(band, tiles), ids);
    }
};

QEMBRA_TEST_MAIN(TestCloudBrowserSelection)
#include "test_cloud_browser_selection.moc"
