/*
 * Checks the toolbar model of the label editor: its items and which of them are enabled. The bar
 * combines the selected tab, that tab's undo history and the element selection, all reached
 * through providers that the tests drive directly. These providers are shared between tests, so
 * tests that add pages to them remove them again, or let the tab model be released. Released state
 * goes away in a later turn of the event loop, which is why some checks must wait.
 */
#include "model/home_provider.h"
#include "model/label_editor_provider.h"
#include "model/label_undo_provider.h"
#include "model/selected_element_style_provider.h"
#include "platform/assets.h"
#include "platform/translations.h"

#include "support/test_main.h"

#include <QSignalSpy>
#include <QtTest>

namespace {
Json label(int step)
{
    return Json{{"width", 40.0}, {"step", step}};
}

// Enabled flags of the items, in bar order, as a string of '1' and '0'.
QString enabledFlags(const LabelEditorBarState &bar)
{
    QString flags;
    for (const LabelEditBarItem &item : bar.value())
        flags += item.enabled ? QLatin1Char('1') : QLatin1Char('0');
    return flags;
}

// Runs pending events, so that providers no longer observed get the chance to release their state.
void nextTurn()
{
    QCoreApplication::processEvents();
}
} // namespace

class TestLabelEditorBarState : public QObject {
    Q_OBJECT
private:
    // Read anew on each call because the tab model can be released and recreated; a stored
    // reference would then dangle.
    HomePageViewModel &tabs() { return *homePageViewModelProvider().read(); }

private Q_SLOTS:
    void initTestCase()
    {
        // Must run before the tests, since item titles are compared with the English texts.
        Translations::instance().load(assetPath(QStringLiteral("translations")), QStringLiteral("en"));
    }

    void itemsInBarOrder()
    {
        LabelEditorBarState bar;
        const QList<LabelEditBarType> types{
            LabelEditBarType::newfile,      LabelEditBarType::open,  LabelEditBarType::save,   LabelEditBarType::print,
            LabelEditBarType::label_rotate, LabelEditBarType::undo,  LabelEditBarType::redo,   LabelEditBarType::cut,
            LabelEditBarType::copy,         LabelEditBarType::paste, LabelEditBarType::delete_};
        // This check comes first because a failed QCOMPARE leaves the test, which keeps the
        // indexing below within range.
        QCOMPARE(bar.value().size(), types.size());
        for (int i = 0; i < types.size(); ++i) {
            QCOMPARE(bar.value().at(i).type, types.at(i));
            QCOMPARE(bar.value().at(i).dividerAfter, types.at(i) == LabelEditBarType::label_rotate);
        }
        const LabelEditBarItem &undo = bar.value().at(5);
        QCOMPARE(undo.title, QStringLiteral("Undo"));
        QCOMPARE(undo.tooltip, QStringLiteral("Undo"));
        QCOMPARE(undo.icon, QStringLiteral("assets/icon/label_undo.png"));
        QCOMPARE(bar.value().at(10).title, QStringLiteral("Delete"));
        QCOMPARE(bar.fileItem().type, LabelEditBarType::file);
        QCOMPARE(bar.fileItem().title, QStringLiteral("File"));
        QCOMPARE(bar.fileItem().icon, QStringLiteral("assets/icon/label_file.png"));
        QVERIFY(bar.fileItem().enabled && !bar.fileItem().dividerAfter);
    }

    void homeTabDisablesUndoAndSelectionDrivesClipboardItems()
    {
        LabelEditorBarState bar;
        const QString page = tabs().addPage(label(0), QStringLiteral("A"));
        labelUndoProvider().read(page)->recordAfter(label(1), {});
        labelUndoProvider().read(page)->recordAfter(label(2), {});
        // The page has two recorded states, so it is the move to the home tab that turns undo off,
        // not a lack of history.
        tabs().selectPage(PageItemModel::homeId);
        // The groups are file items and rotate, undo and redo, cut and copy, paste, then delete.
        // Paste stays on without a selection because it needs none.
        QCOMPARE(enabledFlags(bar), QStringLiteral("11111"
                                                   "00"
                                                   "00"
                                                   "1"
                                                   "0"));

        const Json shape = Json{{"type", "shape"}};
        selectedElementStyleProvider().read()->setSelection(&shape, false, false, false, 1, 1.0);
        QCOMPARE(enabledFlags(bar), QStringLiteral("11111"
                                                   "00"
                                                   "11"
                                                   "1"
                                                   "1"));
        selectedElementStyleProvider().read()->clearSelection();
        QCOMPARE(enabledFlags(bar), QStringLiteral("11111"
                                                   "00"
                                                   "00"
                                                   "1"
                                                   "0"));
        tabs().removePage(page);
    }

    void undoItemsFollowTheSelectedTabsHistory()
    {
        LabelEditorBarState bar;
        QSignalSpy spy(&bar, &ObservableBase::changed);
        const QString page = tabs().addPage(label(0), QStringLiteral("A"));
        // The reference stays valid while this page is selected, because the bar observes its
        // history.
        LabelUndo &history = *labelUndoProvider().read(page);
        // Bootstrap sets the starting state, which cannot be undone; the next recorded state gives
        // undo its first step.
        history.bootstrap(label(0), {});
        QCOMPARE(enabledFlags(bar).mid(5, 2), QStringLiteral("00"));
        history.recordAfter(label(1), {});
        QCOMPARE(enabledFlags(bar).mid(5, 2), QStringLiteral("10"));
        history.undo();
        QCOMPARE(enabledFlags(bar).mid(5, 2), QStringLiteral("01"));
        history.redo();
        QCOMPARE(enabledFlags(bar).mid(5, 2), QStringLiteral("10"));
        // Recording, undo and redo each change the flags, hence at least three signals. Opening
        // the page may add more, so the count is a lower bound.
        QVERIFY(spy.count() >= 3);
        tabs().removePage(page);
    }

    void historyOfALeftTabIsReleasedAtTheNextTurn()
    {
        LabelEditorBarState bar;
        const QString first = tabs().addPage(label(0), QStringLiteral("A"));
        labelUndoProvider().read(first)->recordAfter(label(1), {});
        labelUndoProvider().read(first)->recordAfter(label(2), {});
        // The bar observes the selected tab's history, so both snapshots survive this turn.
        nextTurn();
        QCOMPARE(labelUndoProvider().read(first)->value().snapshots.size(), 2);

        // Adding a page also selects it, so the bar lets go of the first tab's history here.
        const QString second = tabs().addPage(label(0), QStringLiteral("B"));
        QVERIFY(labelUndoProvider().isAlive(first)); // still there in this turn
        nextTurn();
        QVERIFY(!labelUndoProvider().isAlive(first));
        tabs().selectPage(first);
        // Reading creates a new, empty history: leaving a tab loses its undo steps even though the
        // page itself remains.
        QVERIFY(labelUndoProvider().read(first)->value().snapshots.isEmpty());
        QCOMPARE(enabledFlags(bar).mid(5, 2), QStringLiteral("00"));
        tabs().removePage(second);
        tabs().removePage(first);
    }

    void providerKeepsItsSourcesAliveWhileObserved()
    {
        QObject view;
        {
            // The observation keeps the bar alive, and through it the tabs. The view is declared
            // outside the block so that it outlives the observation.
            Observation observation = labelEditorBarStateProvider().observe(&view, [] {});
            tabs().addPage(label(0), QStringLiteral("A"));
            nextTurn();
            QCOMPARE(tabs().value().size(), 2);
        }
        nextTurn(); // the bar goes, then the tabs it observed
        nextTurn();
        QVERIFY(!labelEditorBarStateProvider().isAlive());
        // This is a new tab model holding just the home tab, so page A needs no removal.
        QCOMPARE(tabs().value().size(), 1);
    }
};

QEMBRA_TEST_GUILESS_MAIN(TestLabelEditorBarState)
#include "test_label_editor_bar_state.moc"
