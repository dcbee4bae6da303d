/*
 * Saves, deletes and lists label files through LabelSaveService and checks the outcome, the bytes
 * on disk and the requests that went out. init gives each test a fresh server and an absent label
 * folder; a test then scripts the server, lays out files by hand where it needs them, and calls
 * helpers that wait for the callback. A save uploads pictures, writes the edit to the file it has
 * taken, asks the cloud and completes the file from the answer. Tests that look into the middle of
 * that path call the service directly and hold the answer back.
 */
#include "helper_token_doubles.h"
#include "support/caught.h"
#include "support/http_server.h"
#include "support/settings_sandbox.h"
#include "support/test_main.h"

#include "platform/translations.h"
#include "services/cloud_auth_storage.h"
#include "services/label_save_service.h"
#include "services/service_texts.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

static Json readJson(const QString &path)
{
    QFile file(path);
    // The false turns parse exceptions off: malformed text gives a discarded value, and a file
    // that cannot be opened gives null. A test that expects a certain member then fails in its
    // comparison or at the lookup.
    return file.open(QIODevice::ReadOnly) ? Json::parse(file.readAll().toStdString(), nullptr, false) : Json();
}

// Returns the raw bytes, for checks that a file was not rewritten at all. A missing file and an
// empty one look the same here, so compare against content that is not empty.
static QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces what the file held. QFile does not make folders, so the caller needs the parent folder
// in place first. The bytes are on disk when this returns, because the file closes at the end of
// the scope.
static void writeRaw(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    file.write(bytes);
}

// The combined save (pictures, cloud, file), deleting and the recent files, in a temporary label folder
// against a real HTTP server on 127.0.0.1 that stands in for the label and account services.
class TestCombinedSave : public QObject {
    Q_OBJECT
private:
    // Made in init and deleted in cleanup, so the recorded requests start from none in each test
    // and counts such as "two requests" need no offset.
    TestHttpServer *_server = nullptr;
    SettingsSandbox _settings;
    // Lives as long as the test object. init empties only the label folder inside it, so files put
    // beside that folder, such as "blocker" or "pic.png", stay for later tests.
    QTemporaryDir _appData;
    // The label folder below the temporary APPDATA. It does not exist when a test begins: a save
    // makes it, and a test that writes files by hand calls mkpath first.
    QString _folder;

    // Waits for the save to finish. Use it where only the end matters; a test that must act while
    // the save is under way calls the service with a Caught instead.
    std::optional<LabelSaveOutcome> save(LabelSaveRequest request)
    {
        return awaitCallback<std::optional<LabelSaveOutcome>>(
            [&](auto done) { LabelSaveService::save(request, this, done); });
    }

    QList<RecentLabelFile> recentFiles()
    {
        // The list once every cloud label is read.
        return awaitCallback<QList<RecentLabelFile>>([&](auto done) {
            // The service may report the list more than once while it fills. Earlier updates are
            // passed over, and done is captured by value because the inner callback runs after
            // this lambda has returned.
            LabelSaveService::listRecentFiles(this, [done](const RecentFilesUpdate &update) {
                if (update.finished)
                    done(update.files);
            });
        });
    }

    // The label service saves every label as "n<count>" version 7, unless `cloudFails`.
    void answerSaves(bool cloudFails)
    {
        _server->answerWith([this, cloudFails](const RecordedRequest &request) {
            // Uploads succeed even when cloudFails is set, so that switch concerns the label save
            // alone.
            if (request.rawPath.startsWith("/api/apis/app/oss/upload"))
                return ScriptedAnswer::json("{\"code\":200,\"data\":\"https://oss/pic.png\"}");
            // The refusal is the code inside the JSON body; its msg is the reason that the outcome
            // and the toast must carry.
            if (cloudFails)
                return ScriptedAnswer::json(R"({"code":500,"msg":"busy"})");
            // The count takes in the request being answered and earlier uploads too. A first save
            // gets "n1", while a save that follows one picture upload gets "n2".
            const QByteArray id = "n" + QByteArray::number(_server->requests().size());
            return ScriptedAnswer::json("{\"code\":200,\"data\":{\"id\":\"" + id + "\",\"version\":7}}");
        });
    }

    QStringList folderFiles() const { return QDir(_folder).entryList(QDir::Files, QDir::Name); }

private Q_SLOTS:
    void initTestCase()
    {
        // English is loaded because many toasts below are compared with literal text.
        Translations::instance().load(qEnvironmentVariable("QEMBRA_ASSETS") + "/translations", "en");
        CloudAuthStorage::setProtector(std::make_unique<ScriptedProtector>());
        // The tests start logged in with this token. A test that clears it has to persist it
        // again, since init does not.
        CloudAuthStorage::persist(QStringLiteral("tok"));
    }

    void init()
    {
        _server = new TestHttpServer;
        // Set anew for each test because each server has its own address. Both services point to
        // the same server, so uploads and saves land in one list and their order can be checked.
        qputenv("QEMBRA_LABEL_SERVICE_URL", _server->baseUrl().toUtf8());
        qputenv("QEMBRA_ACCOUNT_SERVICE_URL", _server->baseUrl().toUtf8());
        qputenv("APPDATA", _appData.path().toUtf8());
        // getSaveDir follows APPDATA, so the variable has to be set before this call.
        _folder = LabelSaveService::getSaveDir();
        QDir(_folder).removeRecursively();
    }

    // Qt Test calls this after a failed test as well, so the server goes even when a check left
    // the test early.
    void cleanup() { delete _server; }

    // Crosses a cloud that accepts or refuses with a file that can or cannot be written. The
    // refused case comes twice, because a linked label has a cloud id and version to keep and a
    // new one has not.
    void cloudAndFileOutcomes_data()
    {
        QTest::addColumn<bool>("cloudFails");
        QTest::addColumn<bool>("writeFails");
        QTest::addColumn<std::optional<QString>>("givenId");
        QTest::addColumn<QByteArray>("bookkeeping"); // the file's last members; empty when it is not written
        QTest::addColumn<QString>("toast");
        // A test row must hand over exactly the column's type, so a bare std::nullopt or a string
        // literal would not do for an optional column.
        const auto none = std::optional<QString>();
        const auto c1 = std::optional<QString>("c1");
        QTest::newRow("both saved") << false << false << c1
                                    << QByteArray("\"_cloudId\":\"n1\",\"_cloudVersion\":7,\"_sources\":1}") << "Saved";
        // The refused save leaves the link at c1 and version 3, the version the edit was based on,
        // and _cloudBehind marks that the file holds more than the cloud. Version 7 must not
        // appear, as the cloud never gave it.
        QTest::newRow("cloud failed, linked label")
            << true << false << c1
            << QByteArray("\"_cloudId\":\"c1\",\"_cloudVersion\":3,\"_sources\":1,\"_cloudBehind\":true}")
            << "Saved on this computer; the cloud copy is not updated yet: busy";
        QTest::newRow("cloud failed, new label") << true << false << none << QByteArray("\"w\":1,\"_sources\":1}")
                                                 << "Saved on this computer; the cloud copy is not updated yet: busy";
        QTest::newRow("file failed") << false << true << c1 << QByteArray()
                                     << "Saved to the cloud, but the file on this computer could not be written";
        // The star stands for a text the row cannot spell out: the local error is known only at
        // run time, so the test builds the toast from it and the cloud's "busy".
        QTest::newRow("both failed") << true << true << c1 << QByteArray() << "*";
    }

    void cloudAndFileOutcomes()
    {
        QFETCH(bool, cloudFails);
        QFETCH(bool, writeFails);
        QFETCH(std::optional<QString>, givenId);
        QFETCH(QByteArray, bookkeeping);
        QFETCH(QString, toast);
        answerSaves(cloudFails);
        QVERIFY(QDir().mkpath(_appData.filePath("elsewhere")));
        // This file lies outside the label folder: a label opened from elsewhere is saved back to
        // where it came from.
        QString path = _appData.filePath("elsewhere/Shelf.qbl");
        if (writeFails) {
            // A "folder" that is a regular file cannot hold the label file, even for root.
            writeRaw(_appData.filePath("blocker"), "x");
            path = _appData.filePath("blocker/Shelf.qbl");
        }
        // The path is passed with blanks around it, and the outcome must name it without them. The
        // 3 is the cloud version the edit started from.
        const std::optional<LabelSaveOutcome> outcome =
            save({"Shelf", Json::parse(R"({"w":1})"), givenId, "  " + path + " ", 3, {}});
        QVERIFY(outcome);
        // Holds in the rows with a failing write too: a label that has a path is still sent when
        // that path cannot be written. Only a label for which no path can be found is held back,
        // as a later test shows.
        QVERIFY(outcome->cloudAttempted);
        QCOMPARE(outcome->cloudSaved, !cloudFails);
        QCOMPARE(outcome->cloudError, cloudFails ? std::optional<QString>("busy") : std::nullopt);
        // After a refusal the outcome keeps the id it was given, but reports no version, because
        // the version in the outcome is the one the service has just answered with.
        QCOMPARE(outcome->cloudId, cloudFails ? givenId : std::optional<QString>("n1"));
        QCOMPARE(outcome->cloudVersion, cloudFails ? std::nullopt : std::optional<qint64>(7));
        QCOMPARE(outcome->filePath, path);
        QCOMPARE(outcome->localSaved, !writeFails);
        QCOMPARE(outcome->localError.has_value(), writeFails);
        if (!writeFails) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            // Compares the end of the text and not the parsed members, so the order of the
            // bookkeeping and its place after the label's own members count as well.
            QVERIFY2(file.readAll().endsWith(bookkeeping), qPrintable(path));
        }
        const QString shown = labelSaveOutcomeToast(*outcome, "failed!", "Saved");
        if (toast == "*")
            QCOMPARE(shown, *outcome->localError + " busy");
        else
            QCOMPARE(shown, toast);
        // The cloud save sent the label as the file holds it.
        const Json sent = Json::parse(_server->requestsTo("/app/flutter/label/save").last().body.toStdString());
        // The bookkeeping members stay on this computer: the payload is the bare label. The id is
        // sent only for a linked label, and its absence makes the service create a new one.
        QCOMPARE(sent["payload"], Json::parse(R"({"w":1})"));
        QCOMPARE(sent.contains("id"), givenId.has_value());
    }

    // Members that a row does not name keep the defaults of LabelSaveOutcome, which is why a row
    // about a save that never reached the cloud has to set cloudAttempted to false itself.
    void toastTexts_data()
    {
        QTest::addColumn<LabelSaveOutcome>("outcome");
        QTest::addColumn<QString>("toast");
        QTest::newRow("not attempted, saved") << LabelSaveOutcome{.cloudAttempted = false, .localSaved = true} << "ok";
        QTest::newRow("not attempted, failed") << LabelSaveOutcome{.cloudAttempted = false} << "bad";
        // This error is a translation key and not a sentence from the service, so the toast must
        // show its translated text.
        QTest::newRow("unauthorized reason")
            << LabelSaveOutcome{.cloudError = "cloud_unauthorized", .localSaved = true}
            << "Saved on this computer; the cloud copy is not updated yet: " + trKey("cloud_unauthorized");
        // A reason made of blanks counts as none, and the colon that would introduce it goes too.
        QTest::newRow("blank reason") << LabelSaveOutcome{.cloudError = "  ", .localSaved = true}
                                      << "Saved on this computer; the cloud copy is not updated yet";
        // With neither save done and only blanks for a reason, the toast falls back to the
        // caller's own failure text.
        QTest::newRow("nothing to say") << LabelSaveOutcome{.localError = " "} << "bad";
        QTest::newRow("only the local reason") << LabelSaveOutcome{.localError = " disk full "} << "disk full";
        QTest::newRow("pictures kept, saved")
            << LabelSaveOutcome{.picturesUploaded = false, .cloudAttempted = false, .localSaved = true}
            << "Saved on this computer; its pictures were not uploaded";
        // The failed write outranks the pictures: "Saved on this computer" would be untrue, so the
        // local reason is shown alone and trimmed.
        QTest::newRow("pictures kept, not written")
            << LabelSaveOutcome{.picturesUploaded = false, .cloudAttempted = false, .localError = " disk full "}
            << "disk full";
        QTest::newRow("pictures kept, no reason")
            << LabelSaveOutcome{.picturesUploaded = false, .cloudAttempted = false} << "bad";
        // A cloud state still unknown: said to have given no answer only when none came.
        const UnconfirmedCloudSave sent{"T", "d", "c1", 2};
        QTest::newRow("unknown, answer lost")
            << LabelSaveOutcome{.cloudError = "The connection ended before the service answered.",
                                .localSaved = true,
                                .cloudUnconfirmed = sent,
                                .cloudAnswerLost = true}
            << trKey("save_success_cloud_unknown");
        // The outcome is just as unknown as in the row before, but cloudAnswerLost is not set, so
        // the toast gives the service's own words.
        QTest::newRow("unknown, the service answered")
            << LabelSaveOutcome{.cloudError = "internal error", .localSaved = true, .cloudUnconfirmed = sent}
            << "Saved on this computer; the cloud copy is not updated yet: internal error";
    }

    void toastTexts()
    {
        QFETCH(LabelSaveOutcome, outcome);
        QFETCH(QString, toast);
        QCOMPARE(labelSaveOutcomeToast(outcome, "bad", "ok"), toast);
    }

    void newLabelsOfOneTitleNeverReplaceEachOther()
    {
        answerSaves(false);
        const auto first = save({"T", Json::object(), std::nullopt, std::nullopt, std::nullopt, {}});
        const auto second = save({"T", Json::object(), std::nullopt, "idb://x", std::nullopt, {}});
        QCOMPARE(QFileInfo(first->filePath).fileName(), QStringLiteral("T.qbl"));
        QCOMPARE(QFileInfo(second->filePath).fileName(), QStringLiteral("T (1).qbl"));
        QCOMPARE(readJson(first->filePath)["_cloudId"], Json("n1"));
        QCOMPARE(readJson(second->filePath)["_cloudId"], Json("n2"));
        // The numbered file keeps the label's own title, which its saves send; the title's file needs none.
        QVERIFY(!readJson(first->filePath).contains("_labelTitle"));
        // Without this member a later save of "T (1).qbl" would have only the file name to go by
        // and could send "T (1)" as the title.
        QCOMPARE(readJson(second->filePath)["_labelTitle"], Json("T"));

        // Names are compared ignoring case, and a file of another label is never replaced.
        writeRaw(QDir(_folder).filePath("shop.QBL"), R"({"_cloudId":"other"})");
        // "Shop.qbl" and "shop.QBL" would be one file on a file system that ignores case, so the
        // check must not depend on the system the test runs on.
        const auto third = save({"Shop", Json::object(), std::nullopt, std::nullopt, std::nullopt, {}});
        QCOMPARE(QFileInfo(third->filePath).fileName(), QStringLiteral("Shop (1).qbl"));
        QCOMPARE(readJson(QDir(_folder).filePath("shop.QBL")), Json::parse(R"({"_cloudId":"other"})"));
    }

    // A cloud label without a file of its own (opened from the cloud at version 3) takes the title's file only when
    // that file holds that very version and nothing else; a file holding another version of the label (older,
    // newer, edits the cloud lacks, a save of unknown outcome), another label or another tab's work stays byte for
    // byte, as does the older version kept beside it in "T (1).qbl", and the label goes to "T (2).qbl".
    void aCloudLabelNeverWritesOverAnotherVersion_data()
    {
        QTest::addColumn<QByteArray>("titleFile");
        QTest::addColumn<bool>("otherTab");
        QTest::addColumn<QString>("written");
        // The one row in which the title's file may be replaced: same label, same version, no
        // marks and no other tab. The rows below each change one of these and must end in a new
        // file.
        QTest::newRow("in step") << QByteArray(R"({"v":0,"_cloudId":"L","_cloudVersion":3})") << false << "T.qbl";
        QTest::newRow("an older version")
            << QByteArray(R"({"v":0,"_cloudId":"L","_cloudVersion":2})") << false << "T (2).qbl";
        QTest::newRow("a newer version") << QByteArray(R"({"v":0,"_cloudId":"L","_cloudVersion":4})") << false
                                         << "T (2).qbl";
        // The content is the same as in the first row; the other tab alone rules the file out.
        QTest::newRow("open in another tab")
            << QByteArray(R"({"v":0,"_cloudId":"L","_cloudVersion":3})") << true << "T (2).qbl";
        QTest::newRow("edits the cloud lacks")
            << QByteArray(R"({"v":0,"_cloudId":"L","_cloudVersion":3,"_cloudBehind":true})") << false << "T (2).qbl";
        QTest::newRow("a save of unknown outcome")
            << QByteArray(R"({"v":0,"_cloudId":"L","_cloudVersion":3,"_cloudUnconfirmed":{"title":"T","digest":"d"}})")
            << false << "T (2).qbl";
        // A file with the label's id but no version cannot be shown to match version 3, so it is
        // treated as different.
        QTest::newRow("no version") << QByteArray(R"({"v":0,"_cloudId":"L"})") << false << "T (2).qbl";
        QTest::newRow("another label") << QByteArray(R"({"v":0,"_cloudId":"M","_cloudVersion":3})") << false
                                       << "T (2).qbl";
    }

    void aCloudLabelNeverWritesOverAnotherVersion()
    {
        QFETCH(QByteArray, titleFile);
        QFETCH(bool, otherTab);
        QFETCH(QString, written);
        answerSaves(false);
        QVERIFY(QDir().mkpath(_folder));
        // Same label, but version 1 against the version 3 that is being saved. It occupies "T
        // (1).qbl" and may not be reused, so the next name to try is "T (2).qbl".
        const QByteArray older = R"({"v":-1,"_cloudId":"L","_cloudVersion":1,"_sources":1})";
        writeRaw(QDir(_folder).filePath("T.qbl"), titleFile);
        writeRaw(QDir(_folder).filePath("T (1).qbl"), older);
        LabelSaveRequest request{"T", Json::parse(R"({"v":4})"), "L", "cloud://L", 3, {}};
        // The "/./" spells the same file in another way: paths have to be brought to one form
        // before they are compared, or the other tab's work would be overwritten. The first entry
        // matches nothing.
        if (otherTab)
            request.otherTabFiles = {QStringLiteral("/elsewhere/x.qbl"), _folder + QStringLiteral("/./T.qbl")};

        const auto saved = save(request);
        QCOMPARE(QFileInfo(saved->filePath).fileName(), written);
        // The value 4 is the edit being saved. The files laid out beforehand hold 0 and -1, so
        // this shows that the new content went to the file named in the outcome.
        QCOMPARE(readJson(saved->filePath)["v"], Json(4));
        QCOMPARE(readFile(QDir(_folder).filePath("T (1).qbl")), older);
        if (written != QLatin1String("T.qbl"))
            QCOMPARE(readFile(QDir(_folder).filePath("T.qbl")), titleFile);
    }

    // A tab's own file that another tab holds is not written either.
    void aFileAnotherTabHoldsIsNeverWritten()
    {
        answerSaves(false);
        QVERIFY(QDir().mkpath(_folder));
        const QString mine = QDir(_folder).filePath("Mine.qbl");
        writeRaw(mine, R"({"v":0})");
        LabelSaveRequest request{"Mine", Json::parse(R"({"v":1})"), std::nullopt, mine, std::nullopt, {}};
        // The path is the label's own and the file has no cloud link, so this list is the only
        // thing that can turn the save away from it.
        request.otherTabFiles = {mine};
        const auto saved = save(request);
        QCOMPARE(QFileInfo(saved->filePath).fileName(), QStringLiteral("Mine (1).qbl"));
        QCOMPARE(readJson(mine), Json::parse(R"({"v":0})"));
    }

    // Two labels of one title saved at once, the first one's answer coming last or refused: each save took its file
    // before it asked the cloud, so neither writes the other's; a local copy or a rename made meanwhile takes neither.
    void savesInFlightNeverShareAFile_data()
    {
        QTest::addColumn<bool>("firstRefused");
        QTest::newRow("the first answered last") << false;
        QTest::newRow("the first refused") << true;
    }

    void savesInFlightNeverShareAFile()
    {
        QFETCH(bool, firstRefused);
        // Each label saved as "n" and its "v".
        _server->answerWith([this, firstRefused](const RecordedRequest &request) {
            // The payload's "v" tells the two saves apart whatever order they arrive in. No label
            // here has pictures, so each request is a save with a payload.
            const int v = Json::parse(request.body.toStdString())["payload"]["v"].get<int>();
            ScriptedAnswer answer = v == 1 && firstRefused
                                        ? ScriptedAnswer::json(R"({"code":500,"msg":"busy"})")
                                        : ScriptedAnswer::json("{\"code\":200,\"data\":{\"id\":\"n"
                                                               + QByteArray::number(v) + "\",\"version\":1}}");
            if (v == 1) {
                // Answered after the second save has begun, and after its answer.
                answer.heldUntil = [this] { return _server->requests().size() == 2; };
                // The hold lasts until both requests are in, and the delay lets the second answer
                // overtake the first. Files must therefore be assigned when a save begins, not
                // when its answer arrives.
                answer.delayMs = 1500;
            }
            return answer;
        });
        Caught<std::optional<LabelSaveOutcome>> first;
        Caught<std::optional<LabelSaveOutcome>> second;
        // Neither save is waited for before the other starts. The first takes "Shelf.qbl", so the
        // second has to pass it by and take "Shelf (1).qbl".
        LabelSaveService::save({"Shelf", Json::parse(R"({"v":1})"), std::nullopt, std::nullopt, std::nullopt, {}}, this,
                               first.callback());
        LabelSaveService::save({"Shelf", Json::parse(R"({"v":2})"), std::nullopt, "cloud://x", std::nullopt, {}}, this,
                               second.callback());
        QTRY_COMPARE(_server->requests().size(), 2);
        // The first label's file is not written yet: its name is taken all the same.
        QCOMPARE(LabelSaveService::labelFileTarget(_folder, "Shelf", std::nullopt),
                 std::optional<QString>(QDir(_folder).filePath("Shelf (2).qbl")));
        writeRaw(QDir(_folder).filePath("Other.qbl"), "{}");
        // The rename is refused because the name "Shelf" belongs to a save under way. Were it
        // allowed, the first save would write its completed label over this file.
        QVERIFY(!LabelSaveService::renameFile(QDir(_folder).filePath("Other.qbl"), "Shelf"));
        QVERIFY(second.wait());
        QVERIFY(first.wait());
        QCOMPARE(QFileInfo(first.value()->filePath).fileName(), QStringLiteral("Shelf.qbl"));
        QCOMPARE(QFileInfo(second.value()->filePath).fileName(), QStringLiteral("Shelf (1).qbl"));
        QCOMPARE(readJson(first.value()->filePath)["v"], Json(1));
        // A refused new label has received no id, so its file must not claim a link to the cloud.
        QCOMPARE(readJson(first.value()->filePath).contains("_cloudId"), !firstRefused);
        QCOMPARE(readJson(second.value()->filePath)["v"], Json(2));
        QCOMPARE(readJson(second.value()->filePath)["_cloudId"], Json("n2"));
        // Written, the files are let go: the label saves to its own file again.
        LabelSaveRequest again{"Shelf", Json::parse(R"({"v":3})"), std::nullopt, first.value()->filePath, std::nullopt,
                               {}};
        // A claim that outlived its save would push this label on to a numbered file at each
        // further save.
        QCOMPARE(save(again)->filePath, first.value()->filePath);
    }

    // A linked label's save refused because the label is gone (deleted elsewhere) is told as such, whatever the
    // service's words; the file keeps the label on this computer only. While the service still lists the label, the
    // refusal stands.
    void aRefusedSaveOfADeletedLabelIsToldAsSuch_data()
    {
        QTest::addColumn<bool>("listed");
        QTest::newRow("gone") << false;
        QTest::newRow("still listed") << true;
    }

    void aRefusedSaveOfADeletedLabelIsToldAsSuch()
    {
        QFETCH(bool, listed);
        // Each path except the list answers with the same refusal. The message alone does not
        // settle whether the label is gone; the list the service then gives does.
        _server->answerWith([listed](const RecordedRequest &request) {
            if (request.rawPath == "/app/flutter/label/list")
                return ScriptedAnswer::json(listed ? R"({"code":200,"total":1,"rows":[{"id":"c1"}]})"
                                                   : R"({"code":200,"total":0,"rows":[]})");
            return ScriptedAnswer::json(R"({"code":404,"msg":"label not found"})");
        });
        const auto outcome = save({"Shelf", Json::parse(R"({"v":1})"), "c1", std::nullopt, 3, {}});
        QVERIFY(outcome->localSaved && !outcome->cloudSaved);
        // Worked through: with c1 missing from the list the label counts as deleted, the file
        // loses _cloudId and gains _keptLocal. With c1 listed, the link stays and the message is
        // passed on as an ordinary error.
        QCOMPARE(outcome->cloudLabelDeleted, !listed);
        QCOMPARE(outcome->keptLocal, !listed);
        const Json file = readJson(outcome->filePath);
        QCOMPARE(file.contains("_cloudId"), listed);
        QCOMPARE(file.contains("_keptLocal"), !listed);
        if (listed)
            QCOMPARE(outcome->cloudError, std::optional<QString>("label not found"));
    }

    // A label kept on this computer only is written to its file alone: nothing is uploaded or sent, and the toast says
    // so; its file keeps the mark.
    void aLabelKeptLocalIsSavedToItsFileAlone()
    {
        // The server would accept an upload or a save, so the empty request list below proves that
        // none was tried.
        answerSaves(false);
        // A real picture is needed: a missing one could not be uploaded anyway, and the check for
        // no requests would then prove nothing about the mark.
        QImage image(2, 2, QImage::Format_RGB32);
        image.fill(Qt::red);
        const QString picture = _appData.filePath("pic.png");
        QVERIFY(image.save(picture));
        LabelSaveRequest request{"Shelf", Json::parse("{\"bgImagePath\":\"" + picture.toStdString() + "\"}"),
                                 std::nullopt, std::nullopt, std::nullopt, {}};
        request.keptLocal = true;
        const auto outcome = save(request);
        QVERIFY(_server->requests().isEmpty());
        QVERIFY(outcome->localSaved && outcome->keptLocal && !outcome->cloudAttempted);
        QCOMPARE(labelSaveOutcomeToast(*outcome, "bad", "ok"),
                 QStringLiteral("Saved on this computer only; the cloud is left as it is"));
        // Reading the file back shows that the mark survives closing the label, so that its next
        // save stays on this computer as well.
        const std::optional<OpenedLabelFile> file = LabelSaveService::openByPath(outcome->filePath);
        QVERIFY(file->keptLocal);
        // The local path is left in place, since no upload gave the picture an address.
        QCOMPARE(file->data["bgImagePath"], Json(picture.toStdString()));
    }

    void picturesAreUploadedBeforeTheCloudSave()
    {
        answerSaves(false);
        QImage image(2, 2, QImage::Format_RGB32);
        image.fill(Qt::blue);
        const QString picture = _appData.filePath("pic.png");
        QVERIFY(image.save(picture));
        Json label = Json::object();
        // Here the picture sits in an element, while other tests use the background, so the search
        // for pictures has to go through the element list too.
        label["elements"] = Json::array({Json{{"type", "image"}, {"imagePath", toStdString(picture)}}});
        PictureAddressTable told;
        // The last member receives the addresses of the uploaded pictures, so the open label can
        // take them over and need not upload the same pictures at its next save.
        const auto outcome = save({"P", label, std::nullopt, std::nullopt, std::nullopt,
                                   [&told](const PictureAddressTable &addresses) { told = addresses; }});
        QCOMPARE(told, PictureAddressTable({{picture, "https://oss/pic.png"}}));
        // One upload and one save. The save is the last request, and its payload carries the new
        // address, which is possible only if the upload had finished first.
        QCOMPARE(_server->requests().size(), 2);
        QCOMPARE(Json::parse(_server->requests().last().body.toStdString())["payload"]["elements"][0]["imagePath"],
                 Json("https://oss/pic.png"));
        // The file gets the address as well and so matches what the cloud holds.
        QCOMPARE(readJson(outcome->filePath)["elements"][0]["imagePath"], Json("https://oss/pic.png"));
    }

    // The edit is in the file before the cloud hears of it, marked as of unknown outcome by exactly what goes out: a
    // program that dies while the service holds its answer leaves the file holding what the user saved, and its next
    // save looks for what was sent. The answer then completes the file.
    void theFileHoldsTheEditBeforeTheCloudHearsOfIt_data()
    {
        QTest::addColumn<std::optional<QString>>("cloudId");
        QTest::addColumn<bool>("withPicture");
        QTest::newRow("a new label") << std::optional<QString>() << false;
        QTest::newRow("a cloud label") << std::optional<QString>("c1") << false;
        QTest::newRow("a cloud label with a picture to upload") << std::optional<QString>("c1") << true;
    }

    void theFileHoldsTheEditBeforeTheCloudHearsOfIt()
    {
        QFETCH(std::optional<QString>, cloudId);
        QFETCH(bool, withPicture);
        bool answered = false;
        _server->answerWith([&answered](const RecordedRequest &request) {
            // The upload is answered at once and only the save is held. Otherwise the row with a
            // picture would stop before the moment this test looks at.
            if (request.rawPath.startsWith("/api/apis/app/oss/upload"))
                return ScriptedAnswer::json("{\"code\":200,\"data\":\"https://oss/pic.png\"}");
            ScriptedAnswer answer = ScriptedAnswer::json(R"({"code":200,"data":{"id":"c1","version":4}})");
            answer.heldUntil = [&answered] { return answered; };
            return answer;
        });
        Json label = Json::parse(R"({"v":2,"elements":[]})");
        if (withPicture) {
            QImage image(2, 2, QImage::Format_RGB32);
            image.fill(Qt::blue);
            const QString picture = _appData.filePath("pic.png");
            QVERIFY(image.save(picture));
            label["elements"].push_back(Json{{"type", "image"}, {"imagePath", toStdString(picture)}});
        }
        QVERIFY(QDir().mkpath(_folder));
        const QString path = QDir(_folder).filePath("Shelf.qbl");
        Caught<std::optional<LabelSaveOutcome>> saved;
        // Version 3 is passed in each row, also for the new label. Without a cloud id it means
        // nothing, and the checks below expect no version in that case.
        LabelSaveService::save({"Shelf", label, cloudId, path, 3, {}}, this, saved.callback());
        // From here until answered is set, the request has arrived but its answer is held: this is
        // the state a program would leave behind if it ended now.
        QTRY_COMPARE(_server->requestsTo("/app/flutter/label/save").size(), 1);

        const Json sent = Json::parse(_server->requestsTo("/app/flutter/label/save").first().body.toStdString());
        const std::optional<OpenedLabelFile> meanwhile = LabelSaveService::openByPath(path);
        QVERIFY(meanwhile);
        // openByPath gives the label without its bookkeeping, so it can be compared with the
        // payload directly. In the row with a picture, both already hold the uploaded address.
        QCOMPARE(meanwhile->data, sent["payload"]);
        // The mark holds the title, a digest of the sent label, and the id and version it was
        // based on. A later save can compare these with what the cloud has and find out whether
        // the lost request went through.
        QCOMPARE(meanwhile->cloudUnconfirmed,
                 std::optional(UnconfirmedCloudSave{"Shelf", cloudLabelDigest(sent["payload"]), cloudId,
                                                    cloudId ? std::optional<qint64>(3) : std::nullopt}));
        QCOMPARE(meanwhile->cloudId, cloudId);
        QCOMPARE(meanwhile->cloudVersion, cloudId ? std::optional<qint64>(3) : std::nullopt);

        // The flag comes first, because heldUntil answers false until it is set and the server
        // would have no reason to let the answer go.
        answered = true;
        _server->releaseHeld();
        QVERIFY(saved.wait());
        const std::optional<OpenedLabelFile> after = LabelSaveService::openByPath(path);
        // The answer settles the outcome, so both marks must go. A mark left behind would make the
        // file look out of step with a cloud that holds the same label.
        QVERIFY(!after->cloudUnconfirmed && !after->cloudBehind);
        QCOMPARE(after->cloudId, std::optional<QString>("c1"));
        // The version is now the 4 from the answer, no longer the 3 the edit started from. The
        // next save builds on it.
        QCOMPARE(after->cloudVersion, std::optional<qint64>(4));
        QCOMPARE(after->data, sent["payload"]);
    }

    // A label with no file to go to is neither written nor sent (the edit would be in the cloud alone), and the toast
    // says why.
    void aLabelWithoutAFileToGoToIsNotSent()
    {
        answerSaves(false);
        // A "folder" that is a regular file cannot hold the label folder, even for root.
        writeRaw(_appData.filePath("blocker"), "x");
        // The label folder would have to be made below a regular file, which fails, so no name in
        // it can be taken for this label.
        qputenv("APPDATA", _appData.filePath("blocker").toUtf8());
        const auto outcome = save({"Shelf", Json::parse(R"({"w":1})"), "c1", std::nullopt, 3, {}});
        // Put back before the checks, because a failed check leaves the function at once.
        qputenv("APPDATA", _appData.path().toUtf8());
        QVERIFY(outcome && !outcome->localSaved && !outcome->cloudAttempted);
        // The cloud would have accepted this save. Nothing may be sent, as the file must hold the
        // edit before the cloud does.
        QVERIFY(_server->requests().isEmpty());
        QCOMPARE(labelSaveOutcomeToast(*outcome, "bad", "ok"),
                 "Saving failed: the label folder " + QDir::toNativeSeparators(_appData.filePath("blocker/label"))
                     + " cannot be made");
    }

    // A picture that cannot be uploaded keeps its local path in the file; the cloud, which could not show it,
    // is not asked, and the label keeps the cloud link it had, marked as ahead of its cloud label.
    void aFailedUploadStillWritesTheFile()
    {
        answerSaves(false);
        Json label = Json::object();
        label["bgImagePath"] = toStdString(_appData.filePath("missing.png"));
        // Has to be registered before the save that logs the warning. Qt Test also fails the test
        // if the expected message never comes, so this checks the warning as well.
        QTest::ignoreMessage(
            QtWarningMsg,
            QRegularExpression("^\\[HuboOssUploadApi\\] upload failed: not an uploadable picture: .*missing\\.png$"));
        const auto outcome = save({"U", label, "c4", std::nullopt, 3, {}});
        QVERIFY(outcome);
        QVERIFY(!outcome->picturesUploaded);
        QVERIFY(!outcome->cloudAttempted);
        QVERIFY(outcome->localSaved);
        // The id is the one from the request, not an answer: the link outlives a save that never
        // reached the cloud.
        QCOMPARE(outcome->cloudId, std::optional<QString>("c4"));
        QVERIFY(_server->requests().isEmpty());
        // Exactly one file: no temporary or numbered copy is left beside it.
        QCOMPARE(folderFiles(), QStringList("U.qbl"));
        // The whole file is compared. It keeps the local picture path, so that a later save can
        // try the upload again, and version 3 with _cloudBehind shows that the cloud still has the
        // older label.
        QCOMPARE(readJson(outcome->filePath),
                 Json::parse("{\"bgImagePath\":\"" + toStdString(_appData.filePath("missing.png"))
                             + "\",\"_cloudId\":\"c4\",\"_cloudVersion\":3,\"_sources\":1,\"_cloudBehind\":true}"));
        QCOMPARE(labelSaveOutcomeToast(*outcome, "bad", "ok"),
                 QStringLiteral("Saved on this computer; its pictures were not uploaded"));
    }

    void deleteRemovesTheCloudLabelToo()
    {
        // Two answers for three deletions: the last one has no cloud id and must not send a
        // request, which the count at the end confirms.
        _server->answerInOrder({ScriptedAnswer::json(R"({"code":200})"), ScriptedAnswer::json(R"({"code":401})")});
        QVERIFY(QDir().mkpath(_folder));
        const QString path = QDir(_folder).filePath("d.qbl");
        writeRaw(path, "{}");
        // False covers both a refused deletion and an answer that never came.
        const auto remove = [this](const QString &file, const std::optional<QString> &id) {
            Caught<bool> result;
            LabelSaveService::deleteFile(file, id, this, result.callback());
            return result.wait() && result.value();
        };
        // A label that exists only in the cloud: the request names its id, and the file in the
        // label folder is not touched.
        QVERIFY(remove("cloud://c1", "c1"));
        QCOMPARE(_server->requests().last().body, QByteArray(R"({"id":"c1"})"));
        QVERIFY(QFile::exists(path));
        QVERIFY(!remove(path, "c2")); // the cloud refuses; the file is gone all the same
        QVERIFY(!QFile::exists(path));
        // The file is already gone by now. Deleting what does not exist still counts as done, so
        // repeating a deletion is no error.
        QVERIFY(remove(path, std::nullopt));
        QCOMPARE(_server->requests().size(), 2);
    }

    void recentFilesMergeLocalAndCloud()
    {
        QVERIFY(QDir().mkpath(_folder));
        writeRaw(QDir(_folder).filePath("linked.qbl"), R"({"_cloudId":"c1","w":1})");
        writeRaw(QDir(_folder).filePath("plain.qbl"), R"({"w":2})");
        // One minute ahead, so that this cloud label is newer than the files written just above
        // and its place at the top does not depend on timing.
        const QString now = QDateTime::currentDateTime().addSecs(60).toString(Qt::ISODate);
        _server->answerWith([now](const RecordedRequest &request) {
            if (request.rawPath == "/app/flutter/label/list")
                return ScriptedAnswer::json(R"({"code":200,"total":3,"rows":[)"
                                            R"({"id":"c1","title":"L","sources":4,"updatedAt":"2001-01-01T00:00:00"},)"
                                            "{\"id\":\"c2\",\"title\":\"\",\"version\":5,\"sources\":2,\"updatedAt\":\""
                                            + now.toUtf8()
                                            + "\"},"
                                              R"({"id":"c3","title":"Old","updatedAt":"2000-01-01T00:00:00"}]})");
            if (request.rawPath.endsWith("/c2"))
                return ScriptedAnswer::json(R"({"code":200,"data":{"payload":{"w":3}}})");
            // The answer for c3 has no payload. The label is still listed, only without data,
            // unlike one whose payload is of the wrong kind, which a later test drops.
            return ScriptedAnswer::json(R"({"code":200,"data":{}})");
        });
        const QList<RecentLabelFile> files = recentFiles();
        QCOMPARE(_server->requests().first().rawQuery, QByteArray("pageNum=1&pageSize=50"));
        QStringList paths;
        for (const RecentLabelFile &file : files)
            paths << QFileInfo(file.filePath).fileName();
        // Newest first; the cloud row c1 is the local file's own.
        QCOMPARE(paths.size(), 4);
        QCOMPARE(files[0].filePath, QStringLiteral("cloud://c2"));
        QCOMPARE(files[0].title, QStringLiteral("Untitled label"));
        QCOMPARE(files[0].cloudVersion, std::optional<qint64>(5));
        QCOMPARE(files[0].sources, std::optional<qint64>(2));
        QCOMPARE(files[0].data, std::optional<Json>(Json::parse(R"({"w":3})")));
        QCOMPARE(files.last().filePath, QStringLiteral("cloud://c3"));
        QVERIFY(!files.last().data);
        const auto linked =
            std::find_if(files.begin(), files.end(), [](const RecentLabelFile &f) { return f.cloudId == "c1"; });
        // The joined entry takes its title from the file's name and not the cloud's "L", while
        // sources comes from the cloud row, since the file itself holds none.
        QCOMPARE(linked->title, QStringLiteral("linked"));
        QCOMPARE(linked->sources, std::optional<qint64>(4));
    }

    // A cloud part that fails or cannot be read whole drops only what cannot be read, and is said beside the local
    // files; without a login there is nothing to say.
    void badCloudDataDropsOnlyItsRow_data()
    {
        QTest::addColumn<ScriptedAnswer>("list");
        QTest::addColumn<QByteArray>("infoOfC2");
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<QStringList>("cloudPaths");
        QTest::addColumn<std::optional<QString>>("said");
        // Two of these four rows cannot be used: one has a number for its id and the other is no
        // object. The rows c1 and c2 are well formed, so what becomes of c2 depends on its own
        // details.
        const QByteArray rows = R"({"code":200,"rows":[{"id":"c1"},{"id":2},{"id":"c2"},7]})";
        const QByteArray good = R"({"code":200,"data":{"payload":{}}})";
        const auto unreadable = [](int n) {
            return std::optional(trKey(QStringLiteral("home_recent_cloud_rows_unreadable"), {{QStringLiteral("n"), n}}));
        };
        const auto failed = [](const char *key) {
            return std::optional(trKey(QStringLiteral("home_recent_cloud_failed"),
                                       {{QStringLiteral("msg"), trKey(QString::fromLatin1(key))}}));
        };
        QTest::newRow("rows of the wrong kind")
            << ScriptedAnswer::json(rows) << good << true << QStringList({"cloud://c1", "cloud://c2"}) << unreadable(2);
        // The two bad rows plus c2, whose payload is a list and not an object, make three. c1
        // still comes through.
        QTest::newRow("a payload of the wrong kind")
            << ScriptedAnswer::json(rows) << QByteArray(R"({"code":200,"data":{"payload":[1]}})") << true
            << QStringList({"cloud://c1"}) << unreadable(3);
        QTest::newRow("a failing getInfo")
            << ScriptedAnswer::json(rows) << QByteArray(R"({"code":500})") << true << QStringList({"cloud://c1"})
            << unreadable(3);
        // Fails by its HTTP status as well as by its body, and the service's "down" must reach the
        // user. With no list there are no cloud rows at all, but the local files remain.
        QTest::newRow("a failing list") << ScriptedAnswer::json(R"({"code":500,"msg":"down"})", 500) << good << true
                                        << QStringList()
                                        << std::optional(trKey(QStringLiteral("home_recent_cloud_failed"),
                                                               {{QStringLiteral("msg"), QStringLiteral("down")}}));
        // The code says success but there are no rows. That must be told as an unreadable answer
        // and not shown as an empty cloud.
        QTest::newRow("a list with data null")
            << ScriptedAnswer::json(R"({"code":200,"msg":"ok","data":null})") << good << true << QStringList()
            << failed("service_error_unreadable_answer");
        QTest::newRow("rows not a list") << ScriptedAnswer::json(R"({"code":200,"rows":"c1"})") << good << true
                                         << QStringList() << failed("service_error_unreadable_answer");
        QTest::newRow("a list that is no JSON") << ScriptedAnswer{200, "rows", "text/html"} << good << true
                                                << QStringList() << failed("service_error_unreadable_answer");
        // The service refuses here too, but someone who is not logged in expects no cloud labels,
        // so no failure is reported.
        QTest::newRow("logged out") << ScriptedAnswer::json(R"({"code":401})") << good << false << QStringList()
                                    << std::optional<QString>();
    }

    void badCloudDataDropsOnlyItsRow()
    {
        QFETCH(ScriptedAnswer, list);
        QFETCH(QByteArray, infoOfC2);
        QFETCH(bool, loggedIn);
        QFETCH(QStringList, cloudPaths);
        QFETCH(std::optional<QString>, said);
        QVERIFY(QDir().mkpath(_folder));
        // The middle file holds a broken "{" and must still be listed: the count of three local
        // files below includes it.
        for (int i = 0; i < 3; ++i)
            writeRaw(QDir(_folder).filePath(QStringLiteral("local%1.qbl").arg(i)), i == 1 ? "{" : "{}");
        _server->answerWith([list, infoOfC2](const RecordedRequest &request) {
            if (request.rawPath == "/app/flutter/label/list")
                return list;
            return ScriptedAnswer::json(request.rawPath.endsWith("/c2") ? infoOfC2
                                                                        : R"({"code":200,"data":{"payload":{}}})");
        });
        if (!loggedIn)
            CloudAuthStorage::clear();
        const RecentFilesUpdate update = awaitCallback<RecentFilesUpdate>([&](auto done) {
            LabelSaveService::listRecentFiles(this, [done](const RecentFilesUpdate &shown) {
                if (shown.finished)
                    done(shown);
            });
        });
        // Logged in again before the checks, so that a failed check cannot leave the later tests
        // without a token.
        CloudAuthStorage::persist(QStringLiteral("tok"));
        QStringList local;
        QStringList cloud;
        for (const RecentLabelFile &file : update.files)
            (file.filePath.startsWith("cloud://") ? cloud : local) << file.filePath;
        QCOMPARE(local.size(), 3);
        // Sorted because this test is about which labels survive and not about their order.
        cloud.sort();
        QCOMPARE(cloud, cloudPaths);
        QCOMPARE(update.cloudFailure, said);
    }

    void recentFilesKeepTheNewestFifty()
    {
        // Thirty local and thirty cloud labels make sixty for a list that keeps fifty. The cloud
        // ones are dated 2999 and so are all newer, which leaves room for twenty local files.
        QVERIFY(QDir().mkpath(_folder));
        for (int i = 0; i < 30; ++i)
            writeRaw(QDir(_folder).filePath(QStringLiteral("f%1.qbl").arg(i)), "{}");
        QByteArray rows;
        for (int i = 0; i < 30; ++i)
            rows += (i ? "," : "") + QByteArray(R"({"id":"c)") + QByteArray::number(i)
                    + "\",\"updatedAt\":\"2999-01-01T00:00:00\"}";
        _server->answerWith([rows](const RecordedRequest &request) {
            if (request.rawPath == "/app/flutter/label/list")
                return ScriptedAnswer::json(R"({"code":200,"rows":[)" + rows + "]}");
            return ScriptedAnswer::json(R"({"code":200,"data":{}})");
        });
        const QList<RecentLabelFile> files = recentFiles();
        QCOMPARE(files.size(), 50);
        // Counting the cloud labels shows that the limit is applied after merging and sorting. A
        // cut made before that could have dropped some of the newer ones.
        QCOMPARE(std::count_if(files.begin(), files.end(),
                               [](const RecentLabelFile &f) { return f.filePath.startsWith("cloud://"); }),
                 30);
    }
};

QEMBRA_TEST_GUILESS_MAIN(TestCombinedSave)
#include "test_combined_save.moc"
