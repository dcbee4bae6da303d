#include "helper_cloud_window.h"
#include "services/helper_token_doubles.h"
#include "support/file_menu.h"
#include "support/main_window.h"
#include "support/test_main.h"
#include "support/tool_run.h"

#include "app/qembra_application.h"
#include "app/single_instance_handler.h"
#include "app/top_bar_item.h"
#include "browser/cloud_label_list_page.h"
#include "browser/label_files_top_bar.h"
#include "browser/recent_files_content.h"
#include "editor/qb_label_page.h"
#include "model/home_provider.h"
#include "model/label_save_running.h"
#include "platform/drawing_threads.h"
#include "platform/toast.h"
#include "platform/translations.h"
#include "services/cloud_auth_storage.h"
#include "services/label_save_service.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Run with this variable set, the test program is the program itself, started on the label file it is given as a
// user starts it, logged in; the variable says what the user does there: "edit" nudges the label and saves it, and
// waits to be killed; "save" saves it and ends with 0 once the save is told, with another code when anything else is
// (a question, another toast, no tab).
const char *const savingUserVariable = "QEMBRA_TEST_SAVING_USER";

int runSavingUser(QApplication &application)
{
    const DrawingThreadsEndBeforeApplication drawingThreadsEnd;
    const QString does = qEnvironmentVariable(savingUserVariable);
    CloudAuthStorage::setProtector(
        std::make_unique<ScriptedProtector>(TokenProtector::Status::Done, QStringLiteral("tok")));
    QTemporaryDir instanceFolder;
    const std::unique_ptr<QembraSession> session =
        startQembra(application.arguments().mid(1), instanceChannelIn(instanceFolder.path()));
    if (!session)
        return 3;
    QBDesktopHomePage &window = *session->window;
    if (!QTest::qWaitFor([&] { return selectedLabelPage(window) && CloudAuthStorage::isLoggedIn(); }, 120'000))
        return 4;
    QWindow *native = window.windowHandle();
    if (does == QLatin1String("edit")) {
        const double before = *selectedShapeX();
        QTest::keyClick(native, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(native, Qt::Key_Right);
        if (!QTest::qWaitFor([&] { return selectedShapeX() == before + 7.5; }, 120'000))
            return 5;
    }
    QTest::keyClick(native, Qt::Key_S, Qt::ControlModifier);
    if (does == QLatin1String("edit"))
        return QApplication::exec();
    if (!QTest::qWaitFor([&] { return !shownToast(&window).isEmpty() || !askedQuestion(window).isEmpty(); },
                         120'000))
        return 6;
    return shownToast(&window) == trKey(QStringLiteral("save_success")) ? 0 : 7;
}

bool isSavingUser()
{
    return qEnvironmentVariableIsSet(savingUserVariable);
}

QByteArray linkedShelf(const QString &cloudId)
{
    Json label = decodeLabelJson(shelfLabel.toStdString());
    label["_cloudId"] = toStdString(cloudId);
    label["_cloudVersion"] = 1;
    label["_sources"] = 1;
    return QByteArray::fromStdString(label.dump());
}

QString cloudTitleSent(const RecordedRequest &save)
{
    return toQString(Json::parse(save.body.toStdString())["title"].get<std::string>());
}

} // namespace

// What a user saved stays in its file and in one cloud label whatever happens between the steps of a save: a program
// killed while the service holds its answer, a cloud copy whose answer was lost and a tab closed or a program started
// again since; what could not be saved or read is said, and tabs that read alike are told apart.
class TestSavesKeptInWindow : public QObject, private CloudWindowUser {
    Q_OBJECT
private:
    // Starts this program as the saving user on `file`; the user's actions are those `does` names.
    ToolRun runSavingUserOn(const QString &file, const QString &does, ToolWait wait)
    {
        wait.deliveringEvents = true;
        wait.limitMs = 240'000;
        return runTool(QCoreApplication::applicationFilePath(), {file},
                       {QString::fromLatin1(savingUserVariable) + QLatin1Char('=') + does}, wait);
    }

    // Chooses "Save as" → `entryKey` in the selected label's file menu.
    void chooseSaveAs(const QString &entryKey)
    {
        delete _window->findChild<Toast *>();
        QVERIFY(chooseFileMenuEntry(selectedLabelPage(*_window)->editBar(), QStringLiteral("label_save_as"), entryKey));
    }

    QString folderFile(const QString &name) const { return QDir(_cloud->services.labelFolder()).filePath(name); }

private Q_SLOTS:
    void initTestCase() { prepare(); }
    void init() { start(); }
    void cleanup() { stop(); }

    // The program killed while the service holds the answer to a save: the file holds the edit, marked as of unknown
    // cloud outcome. Started again, one more save asks the cloud first: no question, one cloud label, holding what
    // the file holds.
    void aSaveKilledMidwayLeavesTheEditInTheFile()
    {
        const QString id = _cloud->add(QStringLiteral("Shelf"), decodeLabelJson(shelfLabel.toStdString()));
        const QString file = writeLabelFile(_cloud->services.labelFolder(), QStringLiteral("Shelf.qbl"), linkedShelf(id));
        // The service takes the edit and never answers.
        _cloud->adjust = [](const RecordedRequest &request, ScriptedAnswer &answer) {
            if (request.rawPath == LabelCloudStandIn::savePath.toUtf8())
                answer.heldUntil = [] { return false; };
        };
        const ToolRun killed = runSavingUserOn(file, QStringLiteral("edit"), {.killWhen = [this] {
                                                                               return !saves().isEmpty();
                                                                           }});
        QVERIFY2(killed.exitCode == -1, killed.errors.constData());
        QCOMPARE(_cloud->labels[0].version, 2);
        const std::optional<OpenedLabelFile> left = LabelSaveService::openByPath(file);
        QVERIFY(left);
        QCOMPARE(shapeX(left->data), 67.5);
        QVERIFY(left->cloudUnconfirmed);

        _cloud->adjust = {};
        const ToolRun again = runSavingUserOn(file, QStringLiteral("save"), {});
        QVERIFY2(again.exitCode == 0, again.errors.constData());
        QCOMPARE(_cloud->labels.size(), 1);
        QCOMPARE(_cloud->labels[0].version, 3);
        const std::optional<OpenedLabelFile> saved = LabelSaveService::openByPath(file);
        QVERIFY(!saved->cloudUnconfirmed && !saved->cloudBehind);
        QCOMPARE(saved->cloudVersion, std::optional<qint64>(3));
        QCOMPARE(shapeX(saved->data), 67.5);
        QCOMPARE(cloudLabelDigest(saved->data), cloudLabelDigest(_cloud->labels[0].payload));
    }

    // "Save to the cloud" whose answer was lost, chosen again after the tab was closed and the file opened again, or
    // after a restart, finds the copy it made: one cloud label, which takes the label.
    void aLostCloudCopyIsFoundAgainFromTheFile_data()
    {
        QTest::addColumn<bool>("restarted");
        QTest::newRow("the tab closed and the file opened again") << false;
        QTest::newRow("the program started again") << true;
    }

    void aLostCloudCopyIsFoundAgainFromTheFile()
    {
        QFETCH(bool, restarted);
        const QString file = writeLabelFile(_cloud->services.labelFolder(), QStringLiteral("Shelf.qbl"), shelfLabel);
        _cloud->adjust = [this](const RecordedRequest &request, ScriptedAnswer &answer) {
            if (request.rawPath == LabelCloudStandIn::savePath.toUtf8() && saves().size() == 1)
                answer.closeWithoutAnswer = true;
        };
        QVERIFY(handOverLabelFiles(*_window, {file}));
        const QString tab = selectedTab().id;
        chooseSaveAs(QStringLiteral("label_save_to_cloud"));
        QTRY_VERIFY(!shownToast(_window.get()).isEmpty());
        QCOMPARE(saves().size(), 1);
        QCOMPARE(_cloud->labels.size(), 1);

        if (restarted) {
            restart();
        } else {
            clickCloseOf(tab);
            QTRY_VERIFY(!tabOpen(tab));
        }
        QVERIFY(handOverLabelFiles(*_window, {file}));
        nudgeRight();
        chooseSaveAs(QStringLiteral("label_save_to_cloud"));
        QTRY_COMPARE(shownToast(_window.get()), trKey(QStringLiteral("save_success")));
        QCOMPARE(saves().size(), 2);
        QCOMPARE(_cloud->labels.size(), 1);
        QCOMPARE(_cloud->labels[0].title, QStringLiteral("Shelf"));
        QCOMPARE(shapeX(_cloud->labels[0].payload), 67.5);
        QVERIFY(!LabelSaveService::openByPath(file)->cloudCopyUnconfirmed);
    }

    // Recent says so when the cloud's part cannot be had, and still shows the files on this computer.
    void recentSaysWhatItCouldNotRead_data()
    {
        QTest::addColumn<QByteArray>("list");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("reasonKey");
        QTest::newRow("HTTP 500") << QByteArray(R"({"code":500,"msg":"down"})") << 500 << QString();
        QTest::newRow("data null") << QByteArray(R"({"code":200,"msg":"ok","data":null})") << 200
                                   << QStringLiteral("service_error_unreadable_answer");
    }

    void recentSaysWhatItCouldNotRead()
    {
        QFETCH(QByteArray, list);
        QFETCH(int, status);
        QFETCH(QString, reasonKey);
        writeLabelFile(_cloud->services.labelFolder(), QStringLiteral("Mine.qbl"), shelfLabel);
        _cloud->add(QStringLiteral("Shelf"), decodeLabelJson(shelfLabel.toStdString()));
        _cloud->adjust = [list, status](const RecordedRequest &request, ScriptedAnswer &answer) {
            if (request.rawPath == LabelCloudStandIn::listPath.toUtf8())
                answer = ScriptedAnswer::json(list, status);
        };
        openRecent();
        const QString reason = reasonKey.isEmpty() ? QStringLiteral("down") : trKey(reasonKey);
        QTRY_COMPARE(recentFiles()->cloudFailure()->text(),
                     trKey(QStringLiteral("home_recent_cloud_failed"), {{QStringLiteral("msg"), reason}}));
        QVERIFY(recentFiles()->cloudFailure()->isVisible());
        QCOMPARE(recentTiles(QStringLiteral("Mine")).size(), 1);
        QVERIFY(recentTiles(QStringLiteral("Shelf")).isEmpty());
    }

    // Two files of one cloud label and version (a copy made in a file manager) are two rows; the clear question says
    // how many files go, how many of their cloud labels, and how many labels that exist only in the cloud.
    void recentCountsWhatItsClearDeletes()
    {
        const QString id = _cloud->add(QStringLiteral("Mine"), decodeLabelJson(shelfLabel.toStdString()));
        writeLabelFile(_cloud->services.labelFolder(), QStringLiteral("Mine.qbl"), linkedShelf(id));
        writeLabelFile(_cloud->services.labelFolder(), QStringLiteral("Mine copy.qbl"), linkedShelf(id));
        for (const char *elsewhere : {"Made elsewhere 1", "Made elsewhere 2", "Made elsewhere 3"})
            _cloud->add(QString::fromLatin1(elsewhere), decodeLabelJson(shelfLabel.toStdString()));
        openRecent();
        QTRY_COMPARE(recentFiles()->tiles().size(), 5);
        QCOMPARE(recentTiles(QStringLiteral("Mine")).size(), 1);
        QCOMPARE(recentTiles(QStringLiteral("Mine copy")).size(), 1);

        QTest::mouseClick(recentFiles()->topBar()->clearIcon(), Qt::LeftButton);
        const QString question = trKey(QStringLiteral("home_recent_delete_all_counts"),
                                       {{QStringLiteral("files"), 2},
                                        {QStringLiteral("linked"), 1},
                                        {QStringLiteral("cloudOnly"), 3}})
                                 + QLatin1Char('\n')
                                 + trKey(QStringLiteral("home_recent_delete_all_cloud_only_warning"),
                                         {{QStringLiteral("cloudOnly"), 3}});
        QTRY_COMPARE(askedQuestion(*_window), question);
        QCOMPARE(unreadableChoiceDialog(*_window), QString());
        QVERIFY(answerDialog(*_window, QStringLiteral("labelFilesConfirmCancel")));
        QCOMPARE(QDir(_cloud->services.labelFolder()).entryList(QDir::Files).size(), 2);
    }

    // A numbered file written before files kept their label's title saves under the label's own name, never the
    // file's " (n)".
    void aNumberedFileWithoutItsTitleSavesUnderTheLabelsName()
    {
        Json label = decodeLabelJson(shelfLabel.toStdString());
        label["name"] = "Twin";
        const QString id = _cloud->add(QStringLiteral("Twin"), label);
        Json file = label;
        file["_cloudId"] = toStdString(id);
        file["_cloudVersion"] = 1;
        const QString path = writeLabelFile(_cloud->services.labelFolder(), QStringLiteral("Twin (1).qbl"),
                                            QByteArray::fromStdString(file.dump()));
        QVERIFY(handOverLabelFiles(*_window, {path}));
        nudgeRight();
        saveWithKeys(QStringLiteral("save_success"));
        QCOMPARE(cloudTitleSent(saves().last()), QStringLiteral("Twin"));
        QCOMPARE(_cloud->labels[0].title, QStringLiteral("Twin"));
        QCOMPARE(*selectedTab().filePath, path);
    }

    // "Save to this computer" into a label folder that cannot be made says so on screen, with why.
    void aLocalCopyThatCannotBeWrittenSaysWhy()
    {
        openNewShelf();
        QVERIFY(QDir(_cloud->services.labelFolder()).removeRecursively());
        QFile blocker(_cloud->services.labelFolder());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^\\[LabelCopy\\] local copy not written: "));
        chooseSaveAs(QStringLiteral("label_save_to_local"));
        const QString why = trKey(QStringLiteral("label_folder_not_made"),
                                  {{QStringLiteral("folder"), QDir::toNativeSeparators(_cloud->services.labelFolder())}});
        QTRY_COMPARE(shownToast(_window.get()),
                     trKey(QStringLiteral("save_local_copy_failed"), {{QStringLiteral("reason"), why}}));
        QVERIFY(QFileInfo(_cloud->services.labelFolder()).isFile());
    }

    // Two tabs titled alike that show different files (the user's and the conflict's copy saved apart) show their
    // files' names where those differ.
    void tabsThatReadAlikeShowTheirFiles()
    {
        meetAConflict();
        const QString userTab = selectedTab().id;
        openTheCloudCopy();
        const QString copyTab = selectedTab().id;
        saveWithKeys(QStringLiteral("save_success"));
        QCOMPARE(selectedTab().title, QStringLiteral("Shelf"));
        QTRY_COMPARE(chipOf(copyTab)->title(), QStringLiteral("Shelf (1)"));
        QCOMPARE(chipOf(userTab)->title(), QStringLiteral("Shelf"));
    }
};

QEMBRA_TEST_MAIN_WITH(TestSavesKeptInWindow, QTEST_MAIN_SETUP() if (isSavingUser()) return runSavingUser(app);)
#include "test_saves_kept_in_window.moc"
