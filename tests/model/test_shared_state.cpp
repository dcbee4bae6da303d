/*
 * Checks process-wide state objects that notify listeners through a changed signal. Each provider
 * hands out a reference to a shared object, and a QSignalSpy counts its notifications. The tests
 * expect untouched state at their start, counters at 0 and no entry for page-a, and they do not
 * reset it afterwards.
 */
#include "model/home_provider.h"
#include "model/label_canvas_state.h"

#include "support/test_main.h"

#include <QSignalSpy>
#include <QtTest>

class TestSharedState : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void counterTriggeredTwiceNotifiesTwice()
    {
        for (RefreshCounter *counter :
             {&cloudFilesRefreshProvider(), &recentFilesRefreshProvider(), &cloudAuthLoginSuccessProvider()}) {
            QSignalSpy spy(counter, &ObservableBase::changed);
            // trigger() returns the value from before the increment, so two calls give 0 and 1 and
            // leave the counter at 2.
            QCOMPARE(counter->trigger(), 0);
            QCOMPARE(counter->trigger(), 1);
            QCOMPARE(counter->value(), 2);
            QCOMPARE(spy.count(), 2);
        }
        QVERIFY(&cloudFilesRefreshProvider() != &recentFilesRefreshProvider());
    }

    void canvasStatePerPageNotifiesOnlyOnChange()
    {
        LabelCanvasStateNotifier &states = labelCanvasStateByPageProvider();
        QSignalSpy spy(&states, &ObservableBase::changed);
        QVERIFY(!states.entry(QStringLiteral("page-a")));
        const LabelCanvasState zoomed{.panX = 10, .panY = -4, .panX_mm = 0.5, .panY_mm = -0.2, .scale = 2};
        states.setPageState(QStringLiteral("page-a"), zoomed);
        // Setting an equal state again is not a change, so the spy still holds one signal.
        states.setPageState(QStringLiteral("page-a"), zoomed);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(*states.entry(QStringLiteral("page-a")), zoomed);
        // A default state still notifies when the page had no entry before; its scale is 1, not 0.
        states.setPageState(QStringLiteral("page-b"), {});
        QCOMPARE(spy.count(), 2);
        QCOMPARE(states.entry(QStringLiteral("page-b"))->scale, 1.0);
        QCOMPARE(*states.entry(QStringLiteral("page-a")), zoomed);
    }

    void promptPerPage()
    {
        AILastPromptNotifier &prompts = aiLastPromptProvider();
        QSignalSpy spy(&prompts, &ObservableBase::changed);
        QVERIFY(!prompts.entry(QStringLiteral("page-a")));
        prompts.setPrompt(QStringLiteral("page-a"), QStringLiteral("a price tag"));
        prompts.setPrompt(QStringLiteral("page-b"), QStringLiteral("a shelf label"));
        QCOMPARE(prompts.entry(QStringLiteral("page-a")), QStringLiteral("a price tag"));
        QCOMPARE(prompts.entry(QStringLiteral("page-b")), QStringLiteral("a shelf label"));
        QCOMPARE(spy.count(), 2);
    }
};

QEMBRA_TEST_GUILESS_MAIN(TestSharedState)
#include "test_shared_state.moc"
