/*
 * Drives the cloud browser's clipboard against a fake label service. A test fills the service's
 * labels and folders first, because the later row and folder lookups read what startBrowser() has
 * loaded; it then acts through menu actions, pastes or a drop. The outcome is read from the
 * requests the service recorded, the toasts shown and what the clipboard still holds. Where a
 * paste has to fail part way, the service's override hook refuses one chosen request.
 */
#include "support/test_main.h"

#include "helper_cloud_browser_state.h"

#include "model/home_provider.h"

#include <QMimeData>
#include <QtTest>

// The cloud browser's clipboard and moves: copy, cut, paste, drag and drop.
class TestCloudBrowserClipboard : public CloudBrowserStateTestCase {
    Q_OBJECT
private Q_SLOTS:
    void copiedLabelsPasteEveryTime()
    {
        addLabels(3);
        _cloud->folders = {{5, 0, "Sub"}};
        startBrowser();
        _state->labelMenuAction("copy", _state->labels());
        _state->clipboard().pasteHere(5, "Sub");
        settle();
        _state->clipboard().pasteHere(5, "Sub");
        settle();
        // Three labels pasted twice make 3 x 2 = 6 requests, one per label. A copy stays held
        // after its paste, while a cut that went through is let go.
        QCOMPARE(_cloud->count("/app/flutter/label/copy"), 6);
        QVERIFY(_state->clipboard().held());
        QCOMPARE(_shown->toasts.last(), QString("Pasted into Sub"));
    }

    void refusedPastesSendNothing_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("toast");
        QTest::newRow("cut labels into their folder") << "labels"
                                                      << "The items are already in this folder";
        QTest::newRow("folder into itself") << "itself"
                                            << "A folder cannot be pasted into itself or a folder inside it";
        QTest::newRow("folder into a descendant") << "descendant"
                                                  << "A folder cannot be pasted into itself or a folder inside it";
    }

    void refusedPastesSendNothing()
    {
        QFETCH(QString, what);
        QFETCH(QString, toast);
        addLabels(2);
        _cloud->folders = {{5, 0, "Outer"}, {6, 5, "Inner"}};
        startBrowser();
        if (what == "labels") {
            _state->labelMenuAction("cut", _state->labels());
            _state->clipboard().pasteHere(0, "root");
        } else {
            _state->folderMenuAction(*_state->listing().folder("5"), "copy");
            if (what == "itself") {
                _state->folderMenuAction(*_state->listing().folder("5"), "pasteInto");
            } else {
                // Inner has parent 5, so it is listed only after Outer has been entered and
                // loaded; the lookup two steps on depends on that.
                _state->listing().enterFolder(*_state->listing().folder("5"));
                settle();
                _state->folderMenuAction(*_state->listing().folder("6"), "pasteInto");
            }
        }
        // Taken after the refused paste, so the requests for loading and for entering a folder are
        // not held against it. The wait gives a request sent late the time to arrive and raise the
        // count.
        const int sent = int(_cloud->server().requests().size());
        QTest::qWait(50);
        QCOMPARE(int(_cloud->server().requests().size()), sent);
        QCOMPARE(_shown->toasts.last(), toast);
        QVERIFY(_state->clipboard().held());
    }

    // A cut moves its labels one at a time and stops at the first refusal: L1 moves, L2 is
    // refused, L3 is not sent, which makes 2 requests. The clipboard then holds L2 and L3, so the
    // second paste adds 2 more, 4 in all, and empties it.
    void aCutPasteFailingPartWayKeepsOnlyTheRest()
    {
        addLabels(3);
        _cloud->folders = {{5, 0, "Sub"}};
        startBrowser();
        _state->labelMenuAction("cut", _state->labels());
        _cloud->override = [](const RecordedRequest &request, ScriptedAnswer &out) {
            if (request.rawPath != "/app/flutter/label/move" || !request.body.contains("\"L2\""))
                return false;
            out = ScriptedAnswer::json(R"({"code":500,"msg":"locked"})");
            return true;
        };
        _state->clipboard().pasteHere(5, "Sub");
        settle();
        QCOMPARE(_cloud->count("/app/flutter/label/move"), 2);
        QCOMPARE(_shown->toasts.last(), QString("locked"));
        QCOMPARE(shownIds(), QStringList({"L2", "L3"}));
        QCOMPARE(_state->clipboard().held()->labels.size(), 2);
        _cloud->override = {};
        _state->clipboard().pasteHere(5, "Sub");
        settle();
        QCOMPARE(_cloud->count("/app/flutter/label/move"), 4);
        QVERIFY(!_state->clipboard().held());
        QVERIFY(shownIds().isEmpty());
    }

    void aDroppedLabelMovesIntoTheFolder()
    {
        addLabels(2);
        _cloud->folders = {{5, 0, "Sub"}};
        startBrowser();
        const int counter = cloudFilesRefreshProvider().value();
        std::unique_ptr<QMimeData> dragged(CloudBrowserClipboard::dragData(row("L1")));
        // Carries the same text as the label's id but was not made by dragData(), so the text
        // alone must not be enough for a drop.
        std::unique_ptr<QMimeData> foreign(new QMimeData);
        foreign->setText("L1");
        QVERIFY(!_state->clipboard().acceptsDrop("5", foreign.get()));
        QVERIFY(_state->clipboard().acceptsDrop("5", dragged.get()));
        QVERIFY(_state->clipboard().drop("5", dragged.get()));
        QVERIFY(QTest::qWaitFor([&] { return !_shown->toasts.isEmpty(); }));
        const RecordedRequest move = _cloud->requestsTo("/app/flutter/label/move").first();
        QCOMPARE(move.body, QByteArray(R"({"id":"L1","folderId":5,"version":1})"));
        QCOMPARE(_shown->toasts.last(), QString("Moved to Sub"));
        // One drop raises the shared refresh counter by exactly one.
        QCOMPARE(cloudFilesRefreshProvider().value(), counter + 1);
        QVERIFY(!shownIds().contains("L1"));
    }

    void folderDropRules_data()
    {
        QTest::addColumn<QString>("dragged");
        QTest::addColumn<qint64>("draggedParent");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("onto a sibling") << "5" << qint64(0) << "6" << true;
        QTest::newRow("onto itself") << "5" << qint64(0) << "5" << false;
        // The parent comes from the dragged entry: the service lists folder 5 under the root, but
        // the entry says 6, so a drop on 6 would change nothing and is refused.
        QTest::newRow("into its own parent") << "5" << qint64(6) << "6" << false;
        // A "local-" id belongs to a folder that exists only in the page, so there is nothing on
        // the service to move.
        QTest::newRow("an unsaved folder") << "local-x" << qint64(0) << "6" << false;
    }

    void folderDropRules()
    {
        QFETCH(QString, dragged);
        QFETCH(qint64, draggedParent);
        QFETCH(QString, target);
        QFETCH(bool, accepted);
        _cloud->folders = {{5, 0, "A"}, {6, 0, "B"}};
        startBrowser();
        std::unique_ptr<QMimeData> data(
            CloudBrowserClipboard::dragData(LocalFolderEntry{dragged, "A", "A", 1, draggedParent}));
        QCOMPARE(_state->clipboard().acceptsDrop(target, data.get()), accepted);
    }
};

QEMBRA_TEST_MAIN(TestCloudBrowserClipboard)
#include "test_cloud_browser_clipboard.moc"
