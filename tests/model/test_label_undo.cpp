/*
 * Checks the undo history of a label page. Each recorded label carries a step number, so the
 * history can be compared as a plain list of steps beside its current index. The tests record
 * labels, walk back and forth, and read the state after each move; an undo or redo that has
 * nowhere to go gives nothing back. The last two tests reach the history and its applier by page
 * name, where handling pending events decides what is still held.
 */
#include "model/label_undo_provider.h"

#include "support/test_main.h"

#include <QSignalSpy>
#include <QtTest>

#include <limits>

namespace {
Json label(int step)
{
    return Json{{"width", 40.0}, {"step", step}, {"elements", Json::array()}};
}
int stepOf(const LabelEditSnapshot &snapshot)
{
    return snapshot.labelSnapshot()["step"].get<int>();
}
int stepOf(const std::optional<LabelEditSnapshot> &snapshot)
{
    // Minus one stands for "no snapshot". No test records a negative step, so an undo that gives
    // nothing fails the comparison instead of reading an empty optional.
    return snapshot ? stepOf(*snapshot) : -1;
}

QList<int> steps(const LabelUndo &undo)
{
    QList<int> result;
    for (const LabelEditSnapshot &snapshot : undo.value().snapshots)
        result.append(stepOf(snapshot));
    return result;
}
} // namespace

class TestLabelUndo : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void emptyHistoryHasNothingToUndoOrRedo()
    {
        LabelUndo undo;
        QSignalSpy spy(&undo, &ObservableBase::changed);
        QVERIFY(!undo.undo());
        QVERIFY(!undo.redo());
        QVERIFY(!undo.value().canUndo());
        QVERIFY(!undo.value().canRedo());
        // An empty history rests at index 0, as one with a single snapshot does, so the index
        // alone does not tell whether there is anything in it.
        QCOMPARE(undo.value().currentIndex, 0);
        QCOMPARE(spy.count(), 0);
    }

    void undoThenRecordDropsTheRedoTail()
    {
        LabelUndo undo;
        // Every field differs from the others, so two that were swapped on the way into the
        // snapshot would show in the last check.
        const LabelCanvasState before{.panX = 1, .panY = 2, .panX_mm = 3, .panY_mm = 4, .scale = 1.5};
        undo.bootstrap(label(0), before);
        for (int step = 1; step <= 3; ++step)
            undo.recordAfter(label(step), {});
        QCOMPARE(steps(undo), (QList<int>{0, 1, 2, 3}));
        QCOMPARE(undo.value().currentIndex, 3);
        QVERIFY(undo.value().canUndo());
        QVERIFY(!undo.value().canRedo());

        // From index 3 the walk goes to 2, 1, back to 2 and again to 1, which leaves steps 2 and 3
        // ahead as the redo tail.
        QCOMPARE(stepOf(undo.undo()), 2);
        const auto second = undo.undo();
        QCOMPARE(stepOf(second), 1);
        QCOMPARE(undo.value().currentIndex, 1);
        QVERIFY(undo.value().canRedo());
        QCOMPARE(stepOf(undo.redo()), 2);
        QCOMPARE(stepOf(undo.undo()), 1);

        // Recording at index 1 cuts steps 2 and 3 before step 9 is added, so 0, 1, 2, 3 becomes 0,
        // 1, 9 with the index on the new end.
        undo.recordAfter(label(9), {});
        QCOMPARE(steps(undo), (QList<int>{0, 1, 9}));
        QCOMPARE(undo.value().currentIndex, 2);
        QVERIFY(!undo.value().canRedo());
        QVERIFY(!undo.redo());
        QCOMPARE(undo.value().snapshots.first().canvasState(), before);
    }

    void undoStopsAtTheOldestSnapshot()
    {
        LabelUndo undo;
        // Without a bootstrap the first record is itself the oldest snapshot, so two records allow
        // a single undo.
        undo.recordAfter(label(1), {});
        undo.recordAfter(label(2), {});
        QCOMPARE(stepOf(undo.undo()), 1);
        QVERIFY(!undo.undo());
        QCOMPARE(undo.value().currentIndex, 0);
    }

    void historyKeepsTheLatestEighty()
    {
        LabelUndo undo;
        // One more than the history holds: step 1 falls off the front, which leaves steps 2 to 81
        // at indexes 0 to 79.
        for (int step = 1; step <= 81; ++step)
            undo.recordAfter(label(step), {});
        QCOMPARE(undo.value().snapshots.size(), 80);
        QCOMPARE(undo.value().currentIndex, 79);
        QCOMPARE(stepOf(undo.value().snapshots.first()), 2);
        QCOMPARE(stepOf(undo.value().snapshots.last()), 81);
        // On a full history the index stays at 79, since the drop at the front makes up for the
        // snapshot added at the end.
        undo.recordAfter(label(82), {});
        QCOMPARE(undo.value().snapshots.size(), 80);
        QCOMPARE(undo.value().currentIndex, 79);
    }

    void bootstrapOnAHistoryChangesNothing()
    {
        LabelUndo undo;
        undo.recordAfter(label(1), {});
        const LabelUndoState before = undo.value();
        QSignalSpy spy(&undo, &ObservableBase::changed);
        undo.bootstrap(label(0), {.scale = 2});
        QCOMPARE(spy.count(), 0);
        QVERIFY(undo.value() == before);
    }

    void snapshotIgnoresLaterChangesOfTheRecordedMap()
    {
        LabelUndo undo;
        Json map = Json{{"width", 40.0}, {"elements", Json::array({Json{{"id", "e1"}, {"x", 10.0}}})}};
        undo.recordAfter(map, {});
        // Changes one value deep in the map and one at its top, so a snapshot that shared either
        // level would be caught.
        map["elements"][0]["x"] = 99.0;
        map["width"] = 1.0;
        const Json &stored = undo.value().snapshots.first().labelSnapshot();
        QCOMPARE(stored["elements"][0]["x"].get<double>(), 10.0);
        QCOMPARE(stored["width"].get<double>(), 40.0);
        // 40.0 has to stay a floating-point number and not turn into the integer 40 on its way
        // into the snapshot.
        QVERIFY(stored["width"].is_number_float());
    }

    void nonFiniteNumberRecordsNothing()
    {
        LabelUndo undo;
        undo.recordAfter(label(1), {});
        Json bad = label(2);
        bad["x"] = std::numeric_limits<double>::infinity();
        QVERIFY_THROWS_EXCEPTION(LabelJsonError, undo.recordAfter(bad, {}));
        // The error comes before the history is touched: step 1 is still the only entry.
        QCOMPARE(steps(undo), QList<int>{1});
    }

    void historyOfAPageIsReleasedWhenUnobserved()
    {
        const QString page = QStringLiteral("undo-page-1");
        labelUndoProvider().read(page)->recordAfter(label(1), {});
        // Until events are handled, reads of the same page give the same object, even with nobody
        // observing it.
        QCOMPARE(labelUndoProvider().read(page).get(), labelUndoProvider().read(page).get());
        QCoreApplication::processEvents();
        // The unobserved history was let go while events were handled, so this read builds a new,
        // empty one.
        QVERIFY(labelUndoProvider().read(page)->value().snapshots.isEmpty());

        QObject toolbar;
        Observation observation = labelUndoProvider().observe(page, &toolbar, [] {});
        labelUndoProvider().read(page)->recordAfter(label(1), {});
        QCoreApplication::processEvents();
        QCOMPARE(labelUndoProvider().read(page)->value().snapshots.size(), 1);
        // Assigning an empty observation ends the one held, and the next round of events releases
        // the history.
        observation = Observation();
        QCoreApplication::processEvents();
        // Asks whether the page is alive instead of reading it, because a read would build the
        // history anew.
        QVERIFY(!labelUndoProvider().isAlive(page));
    }

    void applierHolderLivesForTheWholeProgram()
    {
        const QString page = QStringLiteral("undo-page-2");
        int applied = 0;
        labelUndoApplierProvider(page).applySnapshot = [&](const LabelEditSnapshot &) { ++applied; };
        QCoreApplication::processEvents();
        // The second name is a separate string object, so the holder is found by the text of the
        // name.
        QCOMPARE(&labelUndoApplierProvider(page), &labelUndoApplierProvider(QString(page)));
        QVERIFY(labelUndoApplierProvider(page).applySnapshot);
        labelUndoApplierProvider(page).applySnapshot(LabelEditSnapshot(label(1), {}));
        QCOMPARE(applied, 1);
        QVERIFY(!labelUndoApplierProvider(QStringLiteral("undo-page-3")).applySnapshot);
    }
};

QEMBRA_TEST_GUILESS_MAIN(TestLabelUndo)
#include "test_label_undo.moc"
