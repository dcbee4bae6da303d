/*
 * Checks what the label and folder services send and how they read the answers. Each test gets its
 * own local server, and init() points the services at it through an environment variable. A test
 * scripts an answer, starts a call, and awaitCallback turns the callback's argument into a return
 * value; the recorded request and the result are then compared. Bodies are compared byte by byte,
 * so member order and number spelling count. Many cases mark off an answer that says "none" from
 * one that cannot be read.
 */
#include "support/caught.h"
#include "support/http_server.h"
#include "support/settings_sandbox.h"
#include "support/test_main.h"

#include "platform/translations.h"
#include "services/cloud_folder_service.h"
#include "services/label_cloud_save_service.h"
#include "services/service_errors.h"

#include <QtTest>

// The label and folder operations of the label service, against a real HTTP server on 127.0.0.1.
class TestLabelCloudService : public QObject {
    Q_OBJECT
private:
    // Made in init() and deleted in cleanup(), so requests recorded by one test or data row never
    // count in the next.
    TestHttpServer *_server = nullptr;
    SettingsSandbox _settings;

    // One answer can serve several calls: folderBodies() scripts it once and then makes four
    // requests that all succeed with it.
    void answer(const QByteArray &body) { _server->answerInOrder({ScriptedAnswer::json(body)}); }
    // Needs at least one recorded request, since last() may not be called on an empty list.
    QByteArray sentBody() const { return _server->requests().last().body; }

private Q_SLOTS:
    void init()
    {
        _server = new TestHttpServer;
        // Has to be set before the first call of a test, as the address belongs to the server just
        // made.
        qputenv("QEMBRA_LABEL_SERVICE_URL", _server->baseUrl().toUtf8());
    }

    void cleanup() { delete _server; }

    void saveSendsItsMembersInOrderWithTheirKinds()
    {
        answer(R"({"code":200,"data":{"id":123}})");
        // One number with a fraction and one without: 40.0 must not turn into 40 on its way,
        // neither in the payload nor in the copies beside it.
        const Json label = Json::parse(R"({"width":40.0,"height":30,"name":"x"})");
        const auto result = awaitCallback<ServiceResult<LabelCloudSaveResult>>(
            [&](auto done) { LabelCloudSaveService::save(label, "T", QString("c1"), 4, this, done); });
        QCOMPARE(_server->requests().last().rawPath, QByteArray("/app/flutter/label/save"));
        QCOMPARE(
            sentBody(),
            QByteArray(
                R"({"title":"T","payload":{"width":40.0,"height":30,"name":"x"},"sources":1,"width":40.0,"height":30,"id":"c1","version":4})"));
        QVERIFY(result.succeeded());
        // The service answered with the number 123; the id is kept as text.
        QCOMPARE(result.value->id, QStringLiteral("123"));
        // The answer names no version, so 1 is taken; the 4 that was sent plays no part.
        QCOMPARE(result.value->version, 1);
    }

    void saveOfANewLabelLeavesOutWhatItLacks()
    {
        answer(R"({"code":200,"data":{"id":"n1","version":"3"}})");
        // Neither value is a number, so no width or height is put beside the payload, while the
        // payload itself keeps both as they are. The null id and the missing version are left out
        // too, rather than sent as null.
        const Json label = Json::parse(R"({"width":"40","height":null})");
        const auto result = awaitCallback<ServiceResult<LabelCloudSaveResult>>(
            [&](auto done) { LabelCloudSaveService::save(label, "T", QString(), std::nullopt, this, done); });
        QCOMPARE(sentBody(), QByteArray(R"({"title":"T","payload":{"width":"40","height":null},"sources":1})"));
        // A version sent as text is read as a number.
        QCOMPARE(result.value->version, 3);
    }

    void saveAnswers_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error");
        // An id that is empty or null is told apart from missing data: the data object is there,
        // but nothing in it names the label.
        QTest::newRow("empty id") << QByteArray(R"({"code":200,"data":{"id":""}})") << "no id in data";
        QTest::newRow("null id") << QByteArray(R"({"code":200,"data":{"id":null}})") << "no id in data";
        // A success's "msg" says nothing of data that cannot be read.
        QTest::newRow("data a list, msg") << QByteArray(R"({"code":200,"data":["ok"],"msg":"odd"})") << "no data";
        QTest::newRow("data null, msg") << QByteArray(R"({"code":200,"data":null,"msg":"ok"})") << "no data";
        QTest::newRow("data a text, msg") << QByteArray(R"({"code":200,"data":"ok","msg":["ok"]})") << "no data";
        QTest::newRow("no data") << QByteArray(R"({"code":200})") << "no data";
        // Only here does "msg" become the error, because the code itself says that the call was
        // refused.
        QTest::newRow("refused") << QByteArray(R"({"code":500,"msg":"quota"})") << "quota";
    }

    void saveAnswers()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        answer(body);
        const auto result = awaitCallback<ServiceResult<LabelCloudSaveResult>>([&](auto done) {
            // An empty label is enough, as these rows are only about reading the answer.
            LabelCloudSaveService::save(Json::object(), "T", std::nullopt, std::nullopt, this, done);
        });
        QCOMPARE(result.error, std::optional<QString>(error));
    }

    void getInfoAsksForTheIdAsOneSegment()
    {
        answer(R"({"code":200,"data":{"payload":{"w":1},"title":"A"}})");
        const auto result =
            awaitCallback<ServiceResult<Json>>([&](auto done) { LabelCloudSaveService::getInfo("a/b?c", this, done); });
        // Slash and question mark are percent-encoded. Unencoded, "a/b?c" would be two path
        // segments and a query "c", and would ask for another address.
        QCOMPARE(_server->requests().last().rawPath, QByteArray("/app/flutter/label/a%2Fb%3Fc"));
        QCOMPARE(_server->requests().last().rawQuery, QByteArray());
        // The text is compared, not the parsed value, so the order of the members has to survive:
        // "payload" before "title".
        QCOMPARE(result.value->dump(), std::string(R"({"payload":{"w":1},"title":"A"})"));
        QCOMPARE(*LabelCloudSaveService::coercePayloadMap((*result.value)["payload"]), Json::parse(R"({"w":1})"));
        // A JSON text that happens to spell an object is not parsed a second time; it gives no
        // map.
        QVERIFY(!LabelCloudSaveService::coercePayloadMap(Json(R"({"w":1})")));
    }

    // Only a JSON object under "payload" of a label object is a label map; "" stands for none.
    void payloadOfReadsOnlyAnObjectPayload_data()
    {
        QTest::addColumn<QByteArray>("label");
        QTest::addColumn<QByteArray>("payload");
        QTest::newRow("an object") << QByteArray(R"({"payload":{"w":1},"title":"A"})") << QByteArray(R"({"w":1})");
        QTest::newRow("an empty object") << QByteArray(R"({"payload":{}})") << QByteArray("{}");
        QTest::newRow("a text") << QByteArray(R"({"payload":"w"})") << QByteArray();
        QTest::newRow("a list") << QByteArray(R"({"payload":[1]})") << QByteArray();
        QTest::newRow("null") << QByteArray(R"({"payload":null})") << QByteArray();
        QTest::newRow("missing") << QByteArray(R"({"title":"A"})") << QByteArray();
        // The payload sits one level too deep here: the list is not searched for a label.
        QTest::newRow("a label that is a list") << QByteArray(R"([{"payload":{"w":1}}])") << QByteArray();
    }

    void payloadOfReadsOnlyAnObjectPayload()
    {
        QFETCH(QByteArray, label);
        QFETCH(QByteArray, payload);
        const std::optional<Json> read = LabelCloudSaveService::payloadOf(Json::parse(label.toStdString()));
        // The row "an empty object" does not land here: its expected text is "{}", two bytes long,
        // so an empty map must be returned and not nothing.
        if (payload.isEmpty())
            QVERIFY(!read);
        else
            QCOMPARE(*read, Json::parse(payload.toStdString()));
    }

    void getInfoWithoutAnObjectIsNoData()
    {
        // The code is 200 but the data is a list, so the error is "no data" and the "msg" is not
        // shown.
        answer(R"({"code":200,"data":[1],"msg":"here"})");
        const auto result =
            awaitCallback<ServiceResult<Json>>([&](auto done) { LabelCloudSaveService::getInfo("x", this, done); });
        QCOMPARE(result.error, std::optional<QString>("no data"));
        // As a path segment ".." means the parent, so this id is refused before anything is sent.
        // The request count therefore stays at 1 after two calls.
        const auto dot =
            awaitCallback<ServiceResult<Json>>([&](auto done) { LabelCloudSaveService::getInfo("..", this, done); });
        QVERIFY(!dot.succeeded());
        QCOMPARE(_server->requests().size(), 1);
    }

    void listSendsItsQueryInOrderAndReadsRows()
    {
        // The first row has its version as text and its title empty; the second has only an id.
        // The total of 7 is larger than the two rows, so a result that merely counted them would
        // fail.
        answer(
            R"({"code":200,"total":"7","rows":[{"id":"a","title":"","version":"2","sources":3,"createdAt":"x"},{"id":"b"}]})");
        LabelCloudListQuery query;
        query.pageNum = 2;
        // The sort members go between the paging and the filter, in the order given here.
        query.sortQuery = {{"order1Field", "title"}, {"order1Dir", "asc"}};
        query.filterSizePairs = "40,30;50,20";
        // Zero is a folder id and is sent; only an unset folderId leaves the key out.
        query.folderId = 0;
        const auto result = awaitCallback<ServiceResult<LabelCloudListResult>>(
            [&](auto done) { LabelCloudSaveService::list(20, query, this, done); });
        QCOMPARE(_server->requests().last().queryKeys(),
                 QStringList({"pageNum", "pageSize", "order1Field", "order1Dir", "filterSizePairs", "folderId"}));
        QCOMPARE(_server->requests().last().queryValue("filterSizePairs"), QStringLiteral("40,30;50,20"));
        QCOMPARE(result.value->total, 7);
        QCOMPARE(result.value->rows.size(), 2);
        QCOMPARE(result.value->rows[0].version, 2);
        QCOMPARE(result.value->rows[0].sources, std::optional<qint64>(3));
        // The empty title is replaced only for display, by the translated text.
        QCOMPARE(result.value->rows[0].displayTitle(), trKey("untitled_label"));
        // A missing version reads as 1, but missing sources stay unset, so a caller can tell them
        // from a real number.
        QCOMPARE(result.value->rows[1].version, 1);
        QCOMPARE(result.value->rows[1].sources, std::nullopt);
    }

    void listAnswers_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("rows");
        // Missing rows count as an empty list only if the total agrees that there are none, even
        // when it is the text "0".
        QTest::newRow("no rows, a total of none") << QByteArray(R"({"code":200,"total":"0"})") << "" << 0;
        // A total other than zero contradicts the missing rows, so the answer is an error and not
        // an empty list.
        QTest::newRow("no rows, a total of some")
            << QByteArray(R"({"code":200,"total":1.5})") << "invalid response" << 0;
        QTest::newRow("no rows, data null")
            << QByteArray(R"({"code":200,"msg":"ok","data":null})") << "invalid response" << 0;
        // The other way round is accepted: one row is read and the missing total is taken as 0.
        QTest::newRow("rows without a total") << QByteArray(R"({"code":200,"rows":[{"id":"a"}]})") << "" << 1;
        // Rows are stricter than the answers to save and copy, where a number is accepted as id.
        // One such row makes the whole list fail.
        QTest::newRow("a numeric row id") << QByteArray(R"({"code":200,"rows":[{"id":5}]})") << "invalid response" << 0;
        QTest::newRow("a row no object") << QByteArray(R"({"code":200,"rows":[1]})") << "invalid response" << 0;
        QTest::newRow("rows an object") << QByteArray(R"({"code":200,"rows":{}})") << "invalid response" << 0;
        QTest::newRow("a numeric createdAt")
            << QByteArray(R"({"code":200,"rows":[{"createdAt":1}]})") << "invalid response" << 0;
    }

    void listAnswers()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        QFETCH(int, rows);
        answer(body);
        const auto result = awaitCallback<ServiceResult<LabelCloudListResult>>(
            [&](auto done) { LabelCloudSaveService::list(50, {}, this, done); });
        // An empty query sends the paging alone; unset filters, sort and folder leave no keys
        // behind.
        QCOMPARE(_server->requests().last().queryKeys(), QStringList({"pageNum", "pageSize"}));
        if (error.isEmpty()) {
            QCOMPARE(result.value->rows.size(), rows);
            // Holds for both rows without an error: one has the total "0", the other has none.
            QCOMPARE(result.value->total, 0);
        } else {
            QCOMPARE(result.error, std::optional<QString>(error));
        }
    }

    void deleteCopyAndMoveBodies()
    {
        // One handler serves the three calls below and picks its answer by the end of the path;
        // only the delete is refused.
        _server->answerWith([](const RecordedRequest &request) {
            if (request.rawPath.endsWith("/delete"))
                return ScriptedAnswer::json(R"({"msg":"gone"})", 401);
            if (request.rawPath.endsWith("/copy"))
                return ScriptedAnswer::json(R"({"code":200,"data":{"id":77}})");
            return ScriptedAnswer::json(R"({"code":200})");
        });
        const auto deleted =
            awaitCallback<ServiceFlag>([&](auto done) { LabelCloudSaveService::deleteLabel("a1", this, done); });
        QCOMPARE(sentBody(), QByteArray(R"({"id":"a1"})"));
        // A failed delete carries both a value of false and an error, so having a value does not
        // mean success here.
        QCOMPARE(deleted.value, std::optional<bool>(false));
        // The HTTP status 401 decides the error; the "gone" in the body is not used.
        QCOMPARE(deleted.error, std::optional<QString>("cloud_unauthorized"));

        const auto copied =
            awaitCallback<ServiceResult<QString>>([&](auto done) { LabelCloudSaveService::copy("a1", 9, this, done); });
        QCOMPARE(sentBody(), QByteArray(R"({"sourceId":"a1","folderId":9})"));
        // The id of the copy arrives as the number 77 and is returned as text.
        QCOMPARE(copied.value, std::optional<QString>("77"));

        const auto moved = awaitCallback<ServiceResult<qint64>>(
            [&](auto done) { LabelCloudSaveService::move(9, "a1", 4, this, done); });
        QCOMPARE(_server->requests().last().rawPath, QByteArray("/app/flutter/label/move"));
        QCOMPARE(sentBody(), QByteArray(R"({"id":"a1","folderId":9,"version":4})"));
        // The answer has no data, so the new version is derived from the one sent: 4 + 1 = 5.
        QCOMPARE(moved.value, std::optional<qint64>(5));
    }

    void folderListReadsWhatItCan()
    {
        // Three rows give two folders. In the first, the text "4" reads as 4, "parent_id" serves
        // as well as "parentId", and the name 12 becomes text. The second has a null id and is
        // skipped. In the third, 5.7 is cut to 5, the null parent becomes 0 and the version "x"
        // falls back to 1.
        answer(
            R"({"code":200,"data":[{"id":"4","parent_id":2,"name":12},{"id":null},{"id":5.7,"parentId":null,"version":"x"}]})");
        const auto result = awaitCallback<ServiceResult<QList<CloudFolderRow>>>(
            [&](auto done) { CloudFolderService::list(2, this, done); });
        QCOMPARE(_server->requests().last().rawQuery, QByteArray("parentId=2"));
        QCOMPARE(result.value->size(), 2);
        QCOMPARE((*result.value)[0].id, 4);
        QCOMPARE((*result.value)[0].parentId, 2);
        QCOMPARE((*result.value)[0].name, QStringLiteral("12"));
        QCOMPARE((*result.value)[1].id, 5);
        QCOMPARE((*result.value)[1].parentId, 0);
        QCOMPARE((*result.value)[1].version, 1);

        // An empty list is a readable answer: it succeeds with no folders, unlike the answers in
        // the next table.
        answer(R"({"code":200,"data":[]})");
        const auto none = awaitCallback<ServiceResult<QList<CloudFolderRow>>>(
            [&](auto done) { CloudFolderService::list(0, this, done); });
        QVERIFY(none.succeeded() && none.value->isEmpty());
    }

    // An answer that says nothing readable of the folders is no empty folder.
    void folderListThatCannotBeRead_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("data null") << QByteArray(R"({"code":200,"msg":"ok","data":null})");
        QTest::newRow("data a text") << QByteArray(R"({"code":200,"msg":"ok","data":"ok"})");
        QTest::newRow("data an object") << QByteArray(R"({"code":200,"data":{"id":1}})");
        // A row that is no object spoils the whole answer, whereas an object with a null id is
        // merely skipped.
        QTest::newRow("a row no object") << QByteArray(R"({"code":200,"data":["ok"]})");
        QTest::newRow("no data") << QByteArray(R"({"code":200})");
    }

    void folderListThatCannotBeRead()
    {
        QFETCH(QByteArray, body);
        answer(body);
        const auto result = awaitCallback<ServiceResult<QList<CloudFolderRow>>>(
            [&](auto done) { CloudFolderService::list(0, this, done); });
        QCOMPARE(result.error, std::optional<QString>("invalid response"));
    }

    // After a lost create, the folder it made is the one of its name that the place did not list before it was sent;
    // after a lost rename, the folder of its id. The rows carry no time.
    void aLostFolderSaveIsFoundByWhatWasListedBefore_data()
    {
        QTest::addColumn<std::optional<qint64>>("id");
        QTest::addColumn<QList<qint64>>("listedBefore");
        QTest::addColumn<std::optional<qint64>>("found");
        // "Boxes" is listed with id 9. With only 4 known before, 9 is new and must be the lost
        // create; in the next row 9 was already there, so nothing was made.
        QTest::newRow("create, made") << std::optional<qint64>() << QList<qint64>{4} << std::optional<qint64>(9);
        QTest::newRow("create, not made") << std::optional<qint64>() << QList<qint64>{4, 9}
                                          << std::optional<qint64>();
        // The folder with id 4 is called "Bins" in the answer although "Boxes" is looked for: for
        // a rename the id alone decides.
        QTest::newRow("rename") << std::optional<qint64>(4) << QList<qint64>{} << std::optional<qint64>(4);
    }

    void aLostFolderSaveIsFoundByWhatWasListedBefore()
    {
        QFETCH(std::optional<qint64>, id);
        QFETCH(QList<qint64>, listedBefore);
        QFETCH(std::optional<qint64>, found);
        // All three rows lie in the place asked for, and only one bears the name looked for.
        // "Crates" lacks a version, which must not stop it from being listed.
        answer(R"({"code":200,"data":[{"id":4,"parentId":2,"name":"Bins","version":3},)"
               R"({"id":9,"parentId":2,"name":"Boxes","version":1},{"id":11,"parentId":2,"name":"Crates"}]})");
        const auto result = awaitCallback<ServiceResult<LostFolderSave>>([&](auto done) {
            CloudFolderService::findSaved("Boxes", 2, id, QSet<qint64>(listedBefore.begin(), listedBefore.end()), this,
                                          done);
        });
        QVERIFY(result.succeeded());
        // Reduced to the id so that one comparison covers both the found folder and none.
        QCOMPARE(result.value->saved ? std::optional<qint64>(result.value->saved->id) : std::nullopt, found);
        // The ids of all folders in the place come back, not just the match, and also when nothing
        // was found.
        QCOMPARE(result.value->listedIds, QSet<qint64>({4, 9, 11}));
    }

    // The label of a lost update is deleted only when the service says it holds no such label and its whole list of
    // labels, read to its end, lacks it too; a failure of the service or an answer that cannot be read says nothing.
    void aLabelIsDeletedOnlyWhenTheServiceSaysSo_data()
    {
        QTest::addColumn<ScriptedAnswer>("info");
        QTest::addColumn<QByteArray>("list");
        QTest::addColumn<bool>("deleted");
        // The 404 is the code within the body. In the row "the service failing" the same code
        // comes with HTTP status 500 and proves nothing.
        const ScriptedAnswer notFound = ScriptedAnswer::json(R"({"code":404,"msg":"label not found"})");
        const QByteArray unlisted = R"({"code":200,"total":1,"rows":[{"id":"other"}]})";
        QTest::newRow("not found, unlisted") << notFound << unlisted << true;
        // The list contradicts the first answer by still holding c1, so the label counts as
        // existing.
        QTest::newRow("not found, still listed")
            << notFound << QByteArray(R"({"code":200,"total":2,"rows":[{"id":"other"},{"id":"c1"}]})") << false;
        QTest::newRow("not found, a list that says nothing")
            << notFound << QByteArray(R"({"code":200,"msg":"ok","data":null})") << false;
        // The row with the id 7 cannot be read, so it is unknown which label it stands for, and
        // the list cannot prove that c1 is missing.
        QTest::newRow("not found, a row that cannot be read")
            << notFound << QByteArray(R"({"code":200,"total":2,"rows":[{"id":"other"},{"id":7}]})") << false;
        // The list promises 120 labels but gives one, and page 2 is empty. The other 119 were
        // never seen, and c1 might be among them.
        QTest::newRow("not found, more rows than the page holds")
            << notFound << QByteArray(R"({"code":200,"total":120,"rows":[{"id":"other"}]})") << false;
        // The words of "msg" are not interpreted: with code 500, "no such label" is just a
        // failure.
        QTest::newRow("refused otherwise")
            << ScriptedAnswer::json(R"({"code":500,"msg":"no such label"})") << unlisted << false;
        QTest::newRow("the service failing")
            << ScriptedAnswer::json(R"({"code":404,"msg":"busy"})", 500) << unlisted << false;
        QTest::newRow("info that cannot be read")
            << ScriptedAnswer::json(R"({"code":200,"msg":"ok","data":null})") << unlisted << false;
    }

    void aLabelIsDeletedOnlyWhenTheServiceSaysSo()
    {
        QFETCH(ScriptedAnswer, info);
        QFETCH(QByteArray, list);
        QFETCH(bool, deleted);
        // The answers are captured by value, so the handler holds its own copies whenever the
        // server calls it. Requests other than the list get the info answer.
        _server->answerWith([info, list](const RecordedRequest &request) {
            if (request.rawPath != "/app/flutter/label/list")
                return info;
            // Page 2 onwards: nothing more.
            return request.queryValue("pageNum") == "1" ? ScriptedAnswer::json(list)
                                                        : ScriptedAnswer::json(R"({"code":200,"total":120,"rows":[]})");
        });
        const auto result = awaitCallback<ServiceResult<UnconfirmedLookup>>([&](auto done) {
            LabelCloudSaveService::findUnconfirmed({"T", "d", QString("c1"), 2}, this, done);
        });
        // Succeeds only where the deletion is proven. In the other rows the lookup has to end in
        // an error, so that a caller cannot take doubt for an answer.
        QCOMPARE(result.succeeded(), deleted);
        if (deleted)
            QVERIFY(result.value->labelDeleted && !result.value->saved);
        // The second way to ask the same question; a bare bool has no room for an error, so doubt
        // must come out as false.
        const bool gone = awaitCallback<bool>([&](auto done) { LabelCloudSaveService::isLabelGone("c1", this, done); });
        QCOMPARE(gone, deleted);
        // The whole list: no folder asked for.
        for (const RecordedRequest &asked : _server->requestsTo("/app/flutter/label/list"))
            QVERIFY(!asked.hasQueryItem("folderId"));
    }

    // A change answered with data that cannot be read is told as such, never by the answer's "msg" ("ok"); a move
    // answered without data took the next version.
    void changesAnsweredWithDataThatCannotBeRead_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error");
        // Each answer has the code 200, so only the shape of its data can make the operation fail.
        const QList<std::pair<const char *, QByteArray>> answers{
            {"data null", R"({"code":200,"msg":"ok","data":null})"},
            {"data a text", R"({"code":200,"msg":"ok","data":"ok"})"},
            {"data a list", R"({"code":200,"msg":["ok"],"data":["ok"]})"}};
        for (const char *operation : {"folder save", "folder copy", "label copy", "label move"}) {
            for (const auto &[name, body] : answers) {
                // Of the twelve combinations only this one is no error: null data counts as no
                // data, and a move can work out its version without any. A text or a list is data
                // that cannot be read, even for a move.
                const bool moved = QByteArray(operation) == "label move" && QByteArray(name) == "data null";
                QTest::addRow("%s, %s", operation, name) << operation << body << (moved ? "" : "no data");
            }
        }
    }

    void changesAnsweredWithDataThatCannotBeRead()
    {
        QFETCH(QString, operation);
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        answer(body);
        // The operations have different result types; the error is the part they share, so just
        // that is kept.
        std::optional<QString> said;
        if (operation == "folder save")
            said = awaitCallback<ServiceResult<CloudFolderSaveResult>>([&](auto done) {
                       CloudFolderService::save("N", 0, std::nullopt, std::nullopt, this, done);
                   }).error;
        else if (operation == "folder copy")
            said = awaitCallback<ServiceResult<CloudFolderSaveResult>>([&](auto done) {
                       CloudFolderService::copy(8, 3, this, done);
                   }).error;
        else if (operation == "label copy")
            said = awaitCallback<ServiceResult<QString>>([&](auto done) {
                       LabelCloudSaveService::copy("a1", 9, this, done);
                   }).error;
        else
            said = awaitCallback<ServiceResult<qint64>>([&](auto done) {
                       LabelCloudSaveService::move(9, "a1", 4, this, done);
                   }).error;
        // An empty text in the table stands for no error at all, not for an error with an empty
        // text.
        QCOMPARE(said, error.isEmpty() ? std::nullopt : std::optional<QString>(error));
    }

    void folderBodies()
    {
        // This one answer serves the four calls up to the delete. Its id 8.9 is cut to 8, not
        // rounded to 9.
        answer(R"({"code":200,"data":{"id":8.9,"version":2}})");
        const auto created = awaitCallback<ServiceResult<CloudFolderSaveResult>>(
            [&](auto done) { CloudFolderService::save("New", 0, std::nullopt, std::nullopt, this, done); });
        // A new folder has neither id nor version, so both are left out; the sort order is sent
        // although the call names none.
        QCOMPARE(sentBody(), QByteArray(R"({"parentId":0,"name":"New","sortOrder":0})"));
        QCOMPARE(created.value->id, 8);
        QCOMPARE(created.value->version, 2);

        awaitCallback<ServiceResult<CloudFolderSaveResult>>(
            [&](auto done) { CloudFolderService::save("R", 3, 8, 2, this, done); });
        // With an id the same call changes an existing folder. The id and the version it is based
        // on are added at the end, after the members a new folder sends too.
        QCOMPARE(sentBody(), QByteArray(R"({"parentId":3,"name":"R","sortOrder":0,"id":8,"version":2})"));

        awaitCallback<ServiceResult<CloudFolderSaveResult>>(
            [&](auto done) { CloudFolderService::copy(8, 3, this, done); });
        // A copy names its members differently from a save: the parent goes under
        // "targetParentId".
        QCOMPARE(sentBody(), QByteArray(R"({"sourceId":8,"targetParentId":3})"));

        const auto deleted =
            awaitCallback<ServiceFlag>([&](auto done) { CloudFolderService::deleteFolder(8, 2, this, done); });
        QCOMPARE(_server->requests().last().rawPath, QByteArray("/app/flutter/folder/delete"));
        QCOMPARE(sentBody(), QByteArray(R"({"id":8,"version":2})"));
        QCOMPARE(deleted.value, std::optional<bool>(true));

        // Replaces the answer used so far. A save needs data to learn the folder's id, so the code
        // 200 alone is not enough.
        answer(R"({"code":200})");
        const auto noData = awaitCallback<ServiceResult<CloudFolderSaveResult>>(
            [&](auto done) { CloudFolderService::save("N", 0, std::nullopt, std::nullopt, this, done); });
        QCOMPARE(noData.error, std::optional<QString>("no data"));
    }
};

QEMBRA_TEST_GUILESS_MAIN(TestLabelCloudService)
#include "test_label_cloud_service.moc"
