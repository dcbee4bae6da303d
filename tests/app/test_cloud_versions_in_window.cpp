#include "helper_cloud_window.h"
#include "support/file_menu.h"
#include "support/main_window.h"
#include "support/test_main.h"

#include "app/title_bar_tiles.h"
#include "app/top_bar.h"
#include "app/top_bar_item.h"
#include "browser/cloud_label_list_page.h"
#include "browser/label_file_tiles.h"
#include "browser/label_files_top_bar.h"
#include "browser/recent_files_content.h"
#include "editor/qb_label_page.h"
#include "home/home_page.h"
#include "model/home_provider.h"
#include "model/label_file_path_utils.h"
#include "model/label_save_running.h"
#include "platform/toast.h"
#include "platform/translations.h"
#include "services/label_save_service.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The request that failed, and how.
enum class Failing { saveServerError, infoServerError, listSaysNothing };

QString unreadableSentence()
{
    return trKey(QStringLiteral("service_error_unreadable_answer"));
}

} // namespace

Q_DECLARE_METATYPE(Failing)

// Versions of one cloud label in the main window, against a stand-in of the label service that keeps what the
// program saves and another client's saves: no version is written over, no failure is taken for a deletion, no
// answer that cannot be read passes for an empty list, and no file's name becomes the cloud title.
class TestCloudVersionsInWindow : public QObject, private CloudWindowUser {
    Q_OBJECT
private:
    // Opens the recent entry with this title, as a click on its tile does.
    void openFromRecent(const QString &title)
    {
        openRecent();
        QTRY_COMPARE(recentTiles(title).size(), 1);
        clickRecentTile(title);
        QTRY_VERIFY(selectedLabelPage(*_window));
    }

    // Another client saves the label with its rectangle at `x`.
    void savedElsewhere(double x)
    {
        _cloud->labels[0].payload["elements"][0]["x"] = x;
        ++_cloud->labels[0].version;
    }

    // Ctrl+S in the selected tab meets another client's version; the user opens the cloud copy and saves it.
    void openTheCloudCopyAndSaveIt()
    {
        QTest::keyClick(native(), Qt::Key_S, Qt::ControlModifier);
        QTRY_VERIFY(!askedQuestion(*_window).isEmpty());
        openTheCloudCopy();
        saveWithKeys(QStringLiteral("save_success"));
    }

    void chooseTab(const QString &tabId)
    {
        QTest::mouseClick(chipOf(tabId), Qt::LeftButton);
        QTRY_COMPARE(selectedTab().id, tabId);
        QTRY_VERIFY(selectedLabelPage(*_window));
    }

private Q_SLOTS:
    void initTestCase() { prepare(); }
    void init() { start(); }
    void cleanup() { stop(); }

    // The other client's version kept in a numbered file survives everything after it: saving over the cloud copy,
    // closing and opening both files again, opening the label from "My cloud" (the tab holding the cloud's version
    // comes to the front), saving there, and, after a restart, a second conflict whose cloud copy gets a file of its
    // own. Every version ends in a file of its own.
    void everyVersionKeepsAFileOfItsOwn()
    {
        meetAConflict();
        const QString labelTab = selectedTab().id;
        const QString labelFile = *selectedTab().filePath;
        openTheCloudCopy();
        const QString copyTab = selectedTab().id;
        saveWithKeys(QStringLiteral("save_success"));
        const QString copyFile = *selectedTab().filePath;
        QCOMPARE(QFileInfo(copyFile).fileName(), QStringLiteral("Shelf (1).qbl"));
        const QByteArray copyBytes = fileBytes(copyFile);

        chooseTab(labelTab);
        QTest::keyClick(native(), Qt::Key_S, Qt::ControlModifier);
        QTRY_VERIFY(!askedQuestion(*_window).isEmpty());
        QVERIFY(answerDialog(*_window, "cloudConflictSaveOver"));
        QTRY_COMPARE(shapeX(_cloud->labels[0].payload), 67.5);
        QTRY_VERIFY(!labelSaveRunningProvider(labelTab).running);
        for (const QString &tab : {copyTab, labelTab}) {
            clickCloseOf(tab);
            QTRY_VERIFY(!tabOpen(tab));
        }
        QVERIFY(askedQuestion(*_window).isEmpty());

        openFromRecent(QStringLiteral("Shelf (1)"));
        const QString copyAgain = selectedTab().id;
        openFromRecent(QStringLiteral("Shelf"));
        const QString labelAgain = selectedTab().id;
        QCOMPARE(tabCount(), 3);
        QCOMPARE(*selectedTab().filePath, labelFile);

        // From "My cloud": the tab whose file holds the cloud's version, never the one of the other version.
        chooseTab(copyAgain);
        doubleClickInMyCloud(QStringLiteral("Shelf"));
        QTRY_COMPARE(selectedTab().id, labelAgain);
        QCOMPARE(tabCount(), 3);
        QVERIFY(askedQuestion(*_window).isEmpty());
        const PageItemModel copyShown = *homePageViewModelProvider().read()->labelTab(copyAgain);
        QCOMPARE(copyShown.filePath, std::optional<QString>(copyFile));
        QCOMPARE(shapeX(*copyShown.data), 30.0);
        nudgeRight();
        saveWithKeys(QStringLiteral("save_success"));
        QCOMPARE(*selectedTab().filePath, labelFile);
        QCOMPARE(shapeX(LabelSaveService::openByPath(labelFile)->data), 75.0);
        QCOMPARE(fileBytes(copyFile), copyBytes);

        // Started again on the user's file, a second conflict's cloud copy gets the next file.
        restart();
        openFromRecent(QStringLiteral("Shelf"));
        savedElsewhere(15.0);
        nudgeRight();
        openTheCloudCopyAndSaveIt();
        QCOMPARE(QFileInfo(*selectedTab().filePath).fileName(), QStringLiteral("Shelf (2).qbl"));
        QCOMPARE(fileBytes(copyFile), copyBytes);
        QCOMPARE(shapeX(LabelSaveService::openByPath(labelFile)->data), 82.5);
        QCOMPARE(shapeX(LabelSaveService::openByPath(*selectedTab().filePath)->data), 15.0);
        QCOMPARE(QDir(_cloud->services.labelFolder()).entryList(QDir::Files, QDir::Name),
                 QStringList({"Shelf (1).qbl", "Shelf (2).qbl", "Shelf.qbl"}));
        QCOMPARE(_cloud->labels.size(), 1);
    }

    // A save whose cloud part fails (the service failing, the label's detail failing, a list that says nothing)
    // is never taken for a deleted label: no question, nothing created, the reason said, the file saved here.
    void aFailureIsNeverTakenForADeletion_data()
    {
        QTest::addColumn<Failing>("failing");
        QTest::addColumn<QString>("reason");
        QTest::newRow("the save, HTTP 500") << Failing::saveServerError << "server down";
        QTest::newRow("the label's detail, HTTP 500") << Failing::infoServerError << "label not found";
        QTest::newRow("the list, data null") << Failing::listSaysNothing << "label not found";
    }

    void aFailureIsNeverTakenForADeletion()
    {
        QFETCH(Failing, failing);
        QFETCH(QString, reason);
        openEditedShelfFromMyCloud();
        const QString detail = LabelCloudStandIn::detailPrefix + _cloud->labels[0].id;
        _cloud->adjust = [failing, detail](const RecordedRequest &request, ScriptedAnswer &answer) {
            const QByteArray path = request.rawPath;
            if (path == LabelCloudStandIn::savePath.toUtf8())
                answer = failing == Failing::saveServerError
                             ? ScriptedAnswer::json(R"({"code":500,"msg":"server down"})", 500)
                             : ScriptedAnswer::json(R"({"code":404,"msg":"label not found"})");
            else if (path == detail.toUtf8())
                answer = failing == Failing::infoServerError
                             ? ScriptedAnswer::json(R"({"code":500,"msg":"server down"})", 500)
                             : ScriptedAnswer::json(R"({"code":404,"msg":"label not found"})");
            else if (path == LabelCloudStandIn::listPath.toUtf8())
                answer = ScriptedAnswer::json(R"({"code":200,"msg":"ok","data":null})");
        };
        saveWithKeys(
            QStringLiteral("save_success_cloud_pending_with_reason"),
            trKey(QStringLiteral("save_success_cloud_pending_with_reason"), {{QStringLiteral("msg"), reason}}));
        QVERIFY(askedQuestion(*_window).isEmpty());
        QCOMPARE(saves().size(), 1);
        QCOMPARE(_cloud->labels.size(), 1);
        QCOMPARE(selectedTab().cloudId, std::optional<QString>(_cloud->labels[0].id));
        const std::optional<OpenedLabelFile> file = LabelSaveService::openByPath(*selectedTab().filePath);
        QCOMPARE(file->cloudId, std::optional<QString>(_cloud->labels[0].id));
        QVERIFY(file->cloudBehind && !file->keptLocal);
        QCOMPARE(shapeX(file->data), 67.5);
    }

    // An answer whose data cannot be read is said in a sentence wherever it comes, never shown as "ok" nor as an
    // empty list in place of the user's labels or folders.
    void anUnreadableAnswerIsSaidWhereverItComes_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        const QString labels = LabelCloudStandIn::listPath;
        const QString folders = LabelCloudStandIn::folderListPath;
        const QString folderSave = LabelCloudStandIn::folderSavePath;
        QTest::newRow("label list, data null") << labels << QByteArray(R"({"code":200,"msg":"ok","data":null})");
        QTest::newRow("folder list, a list of texts")
            << folders << QByteArray(R"({"code":200,"msg":"ok","data":["ok"]})");
        QTest::newRow("folder list, data null") << folders << QByteArray(R"({"code":200,"msg":"ok","data":null})");
        QTest::newRow("folder create, data null") << folderSave << QByteArray(R"({"code":200,"msg":"ok","data":null})");
        QTest::newRow("folder create, data a text")
            << folderSave << QByteArray(R"({"code":200,"msg":"ok","data":"ok"})");
        QTest::newRow("folder create, data a list")
            << folderSave << QByteArray(R"({"code":200,"msg":["ok"],"data":["ok"]})");
    }

    void anUnreadableAnswerIsSaidWhereverItComes()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        _cloud->add(QStringLiteral("Shelf"), decodeLabelJson(shelfLabel.toStdString()));
        _cloud->folders = {{5, 0, "Boxes", 1}};
        _cloud->adjust = [path, body](const RecordedRequest &request, ScriptedAnswer &answer) {
            if (request.rawPath == path.toUtf8())
                answer = ScriptedAnswer::json(body);
        };
        const QString loadFailed =
            trKey(QStringLiteral("cloud_load_failed_msg"), {{QStringLiteral("msg"), unreadableSentence()}});
        if (path == LabelCloudStandIn::folderSavePath) {
            openMyCloud();
            QTest::mouseClick(browser()->findChild<LabelFilesTopBar *>()->createFolderIcon(), Qt::LeftButton);
            QLineEdit *editor = focusedFolderEditor();
            QVERIFY(editor);
            QTest::keyClicks(editor, QStringLiteral("Crates"));
            QTest::keyClick(editor, Qt::Key_Return);
            QTRY_COMPARE(shownToast(_window.get()), unreadableSentence());
            return;
        }
        QTest::mouseClick(_window->topBar()->homeTile(), Qt::LeftButton);
        QTest::mouseClick(_window->findChild<QBHomePage *>()->menuEntry(1), Qt::LeftButton);
        QTRY_COMPARE(shownToast(_window.get()), loadFailed);
        if (path == LabelCloudStandIn::folderListPath) {
            QTRY_VERIFY(cloudTile(QStringLiteral("Shelf")));
            return;
        }
        // What is shown instead of the labels says that they could not be had, not that there are none.
        const auto saysSo = [this](const QString &key) {
            const QList<QLabel *> texts = browser()->findChildren<QLabel *>();
            return std::any_of(texts.begin(), texts.end(),
                               [&](const QLabel *text) { return text->isVisible() && text->text() == trKey(key); });
        };
        QTRY_VERIFY(saysSo(QStringLiteral("cloud_labels_not_loaded")));
        QVERIFY(!saysSo(QStringLiteral("cloud_empty_labels")));
    }

    // A numbered file of a cloud label, opened and saved, keeps the label's title in the cloud: its " (n)" is the
    // file's, not the label's.
    void aNumberedFileKeepsTheCloudTitle()
    {
        meetAConflict();
        openTheCloudCopy();
        const QString copyTab = selectedTab().id;
        saveWithKeys(QStringLiteral("save_success"));
        const QString copyFile = *selectedTab().filePath;
        clickCloseOf(copyTab);
        QTRY_VERIFY(!tabOpen(copyTab));

        openFromRecent(QStringLiteral("Shelf (1)"));
        QCOMPARE(*selectedTab().filePath, copyFile);
        nudgeRight();
        saveWithKeys(QStringLiteral("save_success"));
        QCOMPARE(QString::fromStdString(Json::parse(saves().last().body.toStdString())["title"].get<std::string>()),
                 QStringLiteral("Shelf"));
        QCOMPARE(_cloud->labels[0].title, QStringLiteral("Shelf"));
        QCOMPARE(*selectedTab().filePath, copyFile);
        QCOMPARE(QDir(_cloud->services.labelFolder()).entryList(QDir::Files, QDir::Name),
                 QStringList({"Shelf (1).qbl", "Shelf.qbl"}));
    }

    // The file menu's "Save to the cloud" whose answer was lost, chosen again, finds the copy it made: one cloud
    // label, which takes the label.
    void theCloudCopyAfterALostAnswerMakesOneLabel()
    {
        _cloud->adjust = [this](const RecordedRequest &request, ScriptedAnswer &answer) {
            if (request.rawPath == LabelCloudStandIn::savePath.toUtf8() && saves().size() == 1)
                answer.closeWithoutAnswer = true;
        };
        openNewShelf();
        QVERIFY(chooseFileMenuEntry(selectedLabelPage(*_window)->editBar(), QStringLiteral("label_save_as"),
                                    QStringLiteral("label_save_to_cloud")));
        QTRY_COMPARE(saves().size(), 1);
        QTRY_VERIFY(!shownToast(_window.get()).isEmpty());
        QVERIFY(shownToast(_window.get()) != trKey(QStringLiteral("save_success")));
        QCOMPARE(_cloud->labels.size(), 1);

        nudgeRight();
        delete _window->findChild<Toast *>();
        QVERIFY(chooseFileMenuEntry(selectedLabelPage(*_window)->editBar(), QStringLiteral("label_save_as"),
                                    QStringLiteral("label_save_to_cloud")));
        QTRY_COMPARE(shownToast(_window.get()), trKey(QStringLiteral("save_success")));
        QCOMPARE(saves().size(), 2);
        QCOMPARE(_cloud->labels.size(), 1);
        QCOMPARE(_cloud->labels[0].title, QStringLiteral("Shelf"));
        QCOMPARE(shapeX(_cloud->labels[0].payload), 67.5);
    }

    // The label folder reached through a link names the same files: a file opened by either path shows in one tab.
    void aFileThroughALinkedFolderOpensInOneTab()
    {
        const QString real = writeLabelFile(_cloud->services.labelFolder(), QStringLiteral("Shelf.qbl"), shelfLabel);
        QTemporaryDir elsewhere;
        const QString link = elsewhere.filePath(QStringLiteral("labels"));
        QVERIFY(QFile::link(_cloud->services.labelFolder(), link));
        openFromRecent(QStringLiteral("Shelf"));
        const QString tab = selectedTab().id;
        nudgeRight();
        QVERIFY(handOverLabelFiles(*_window, {QDir(link).filePath(QStringLiteral("Shelf.qbl"))}));
        QTRY_COMPARE(selectedTab().id, tab);
        QCOMPARE(tabCount(), 2);
        QCOMPARE(selectedShapeX(), std::optional<double>(67.5));
        // The tab keeps the name it was opened by.
        QVERIFY(sameLabelFilePath(*selectedTab().filePath, real) && !selectedTab().filePath->startsWith(link));
    }

    // "Open the cloud copy" puts the copy in front; back in the user's tab, its edits can still be undone.
    void theUsersTabKeepsItsUndoAfterOpeningTheCloudCopy()
    {
        meetAConflict();
        const QString labelTab = selectedTab().id;
        openTheCloudCopy();
        chooseTab(labelTab);
        QCOMPARE(selectedShapeX(), std::optional<double>(67.5));
        QTest::keyClick(native(), Qt::Key_Z, Qt::ControlModifier);
        QTRY_COMPARE(selectedShapeX(), std::optional<double>(60.0));
        QTest::keyClick(native(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QTRY_COMPARE(selectedShapeX(), std::optional<double>(67.5));
    }
};

QEMBRA_TEST_MAIN(TestCloudVersionsInWindow)
#include "test_cloud_versions_in_window.moc"
