/*
 * Drives the picture upload client and the swap of local pictures in a label, and judges both by
 * what their callbacks deliver and by the requests the local server recorded. A fresh server is
 * started before each test function and data row, the service address is pointed at it through an
 * environment variable, and a token is stored, so request counts start at zero. Small helpers
 * write picture files and turn the asynchronous calls into plain return values. A test that
 * expects a request scripts the server's answer first; a test that expects a refusal checks that
 * the list of requests stayed empty.
 */
#include "helper_token_doubles.h"
#include "support/caught.h"
#include "support/http_server.h"
#include "support/settings_sandbox.h"
#include "support/test_main.h"

#include "model/map_readers.h"
#include "model/picture_limits.h"
#include "services/cloud_auth_storage.h"
#include "services/hubo_oss_upload_api.h"
#include "services/picture_address_swap.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

// Picture uploads and the swap of a label's local pictures, against a real HTTP server on 127.0.0.1.
class TestPictureUpload : public QObject {
    Q_OBJECT
private:
    // Created in init() and deleted in cleanup(), which Qt Test runs around each data row. The
    // _data functions run before init(), so they must not touch this pointer: it is then null or
    // left over from an earlier test.
    TestHttpServer *_server = nullptr;
    SettingsSandbox _settings;
    // Lives as long as the test object, so a file written by a _data function is still there when
    // its rows run. File names are shared by the whole class: a picture called "gone.png" must not
    // be created here, because two tests rely on its absence.
    QTemporaryDir _folder;

    // The format is handed to save() explicitly, so the file's extension plays no part and a PNG
    // can be stored under a name ending in ".dat".
    QString picture(const QString &name, const char *format = "PNG", QSize size = {4, 3})
    {
        QImage image(size, QImage::Format_RGB32);
        // QImage leaves the pixels of a new image uninitialised, so they are filled before saving.
        image.fill(Qt::red);
        const QString path = _folder.filePath(name);
        // QVERIFY expands to a bare return and cannot be used in a function that returns a value,
        // hence qFatal.
        if (!image.save(path, format))
            qFatal("cannot write a picture");
        return path;
    }

    // Waits for the callback and hands on what it got; an empty optional stands for a failed
    // upload.
    std::optional<QString> upload(const QString &path)
    {
        return awaitCallback<std::optional<QString>>(
            [&](auto done) { HuboOssUploadApi::uploadFileFromPath(path, this, done); });
    }

    PictureSwap swap(const Json &label)
    {
        return awaitCallback<PictureSwap>([&](auto done) { applyHuboOssUrlsToLabelPayload(label, this, done); });
    }

    // Answers every upload with an address made of the uploaded file name.
    void answerWithAddresses()
    {
        _server->answerWith([](const RecordedRequest &request) {
            const QList<RecordedPart> parts = request.multipartParts();
            const QByteArray name = parts.isEmpty() ? "none" : parts.first().fileName;
            return ScriptedAnswer::json("{\"code\":200,\"data\":\"https://oss/" + name + "\"}");
        });
    }

private Q_SLOTS:
    void init()
    {
        _server = new TestHttpServer;
        qputenv("QEMBRA_ACCOUNT_SERVICE_URL", _server->baseUrl().toUtf8());
        // The scripted protector has to be in place before persist() stores the token.
        CloudAuthStorage::setProtector(std::make_unique<ScriptedProtector>());
        CloudAuthStorage::persist(QStringLiteral("tok")); // in memory at once
    }

    void cleanup() { delete _server; }

    void uploadSendsOneFilePartWithTheBearerHeader()
    {
        const QString path = picture("shelf.png");
        answerWithAddresses();
        // The blanks around the path must be dropped before the file is opened; with them the path
        // would name no existing file.
        QCOMPARE(upload("  " + path + " "), std::optional<QString>("https://oss/shelf.png"));
        const RecordedRequest &request = _server->requests().last();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.rawPath, QByteArray("/api/apis/app/oss/upload"));
        // Compared undecoded, so the test also pins that the slash of "qembra/label" travels as
        // %2F inside the query value.
        QCOMPARE(request.rawQuery, QByteArray("path=qembra%2Flabel"));
        QCOMPARE(request.header("Authorization"), QByteArray("Bearer tok"));
        QVERIFY(request.hasHeader("Accept-Language"));
        const QList<RecordedPart> parts = request.multipartParts();
        QCOMPARE(parts.size(), 1);
        QCOMPARE(parts[0].name, QByteArray("file"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The body must equal the bytes on disk, which shows that the picture is sent as it is and
        // not decoded and written anew.
        QCOMPARE(parts[0].body, file.readAll());
    }

    void uploadBytesNamesABlankNameImageJpg()
    {
        answerWithAddresses();
        Caught<std::optional<QString>> result;
        // This entry point takes bytes instead of a path and differs in two ways checked below: a
        // name of nothing but blanks becomes "image.jpg", and the query names qembra/feedback
        // where a file upload names qembra/label.
        HuboOssUploadApi::uploadBytes("bytes", "  ", this, result.callback());
        QVERIFY(result.wait());
        QCOMPARE(result.value(), std::optional<QString>("https://oss/image.jpg"));
        QCOMPARE(_server->requests().last().rawQuery, QByteArray("path=qembra%2Ffeedback"));
        QCOMPARE(_server->requests().last().multipartParts().first().body, QByteArray("bytes"));

        // Quotes and line breaks cannot end the part's header early.
        HuboOssUploadApi::uploadBytes("x", "a\"b\r\nX-Evil: 1.png", this, [](const std::optional<QString> &) {});
        // The callback above ignores its result, so the test waits for the server to record its
        // second request instead.
        QTRY_COMPARE(_server->requests().size(), 2);
        // The quote, the carriage return and the line feed each become one underscore, which gives
        // "a_b__"; the colon and the blank stay as they are.
        QCOMPARE(_server->requests().last().multipartParts().first().fileName, QByteArray("a_b__X-Evil: 1.png"));
    }

    // An address comes back only when three things hold together: HTTP status 200, a JSON body
    // whose code is 200 as a number or as text, and data that is non-empty text. Each failing row
    // breaks one of them.
    void uploadAnswers_data()
    {
        QTest::addColumn<ScriptedAnswer>("answer");
        QTest::addColumn<std::optional<QString>>("address");
        QTest::newRow("text code 200") << ScriptedAnswer::json("{\"code\":\"200\",\"data\":\"https://a\"}")
                                       << std::optional<QString>("https://a");
        QTest::newRow("empty address") << ScriptedAnswer::json(R"({"code":"200","data":""})")
                                       << std::optional<QString>();
        QTest::newRow("address not text")
            << ScriptedAnswer::json(R"({"code":200,"data":{"url":"x"}})") << std::optional<QString>();
        QTest::newRow("code 500") << ScriptedAnswer::json("{\"code\":500,\"data\":\"https://a\"}")
                                  << std::optional<QString>();
        // The body alone would count as a success here; the HTTP status must overrule it.
        QTest::newRow("HTTP 500") << ScriptedAnswer::json("{\"code\":200,\"data\":\"https://a\"}", 500)
                                  << std::optional<QString>();
        QTest::newRow("not JSON") << ScriptedAnswer{200, "https://a", "text/plain"} << std::optional<QString>();
    }

    void uploadAnswers()
    {
        QFETCH(ScriptedAnswer, answer);
        QFETCH(std::optional<QString>, address);
        _server->answerInOrder({answer});
        // Qt Test fails a test whose announced message does not arrive, so the warning is
        // registered only for rows that expect no address. The pattern admits two wordings because
        // the rows fail at different stages.
        if (!address)
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression("^\\[HuboOssUploadApi\\] (the answer carries no address|upload failed: )"));
        QCOMPARE(upload(picture("a.png")), address);
    }

    // Each row is a path that must be refused on this side, before a request is made.
    void onlyPicturesAreEverSent_data()
    {
        QTest::addColumn<QString>("path");
        const QString textAsPng = _folder.filePath("notes.png");
        QFile text(textAsPng);
        text.open(QIODevice::WriteOnly);
        text.write("just some text, not a picture\n");
        text.close();
        QTest::newRow("text named .png") << textAsPng;
        // The picture exists and is a valid PNG, so the relative form of its path is what must get
        // it refused.
        QTest::newRow("relative path") << QDir::current().relativeFilePath(picture("relative.png"));
        QTest::newRow("missing file") << _folder.filePath("gone.png");
        QTest::newRow("a folder") << _folder.path();
        QTest::newRow("empty") << QString();
        // 3400 × 3400 in 24-bit BMP: just over 33 MiB.
        const QString big = picture("big.bmp", "BMP", {3400, 3400});
        // One row of pixels takes 3400 × 3 = 10,200 bytes, already a multiple of four, so BMP adds
        // no padding. That makes 34,680,000 bytes of pixels, against 34,603,008 in 33 MiB. BMP is
        // used because it is stored uncompressed here; a PNG of one colour would stay tiny.
        QTest::newRow("33 MiB picture") << big;
    }

    void onlyPicturesAreEverSent()
    {
        QFETCH(QString, path);
        // Guards the premise of the size row: if the limit is raised above this file's size, the
        // test fails here and shows that the picture has to grow too.
        if (path.endsWith("big.bmp"))
            QVERIFY(QFileInfo(path).size() > pictureDownloadMaxBytes);
        // The server is ready to accept an upload, so an empty result cannot be put down to a
        // missing answer.
        answerWithAddresses();
        QTest::ignoreMessage(QtWarningMsg, "[HuboOssUploadApi] upload failed: not an uploadable picture: " + path.toUtf8());
        QCOMPARE(upload(path), std::nullopt);
        QVERIFY(_server->requests().isEmpty());
    }

    void everyPictureFormatIsAccepted_data()
    {
        QTest::addColumn<QByteArray>("format");
        for (const char *format : {"BMP", "GIF", "JPEG", "PNG", "WEBP"})
            QTest::newRow(format) << QByteArray(format);
    }

    void everyPictureFormatIsAccepted()
    {
        QFETCH(QByteArray, format);
        // The name says nothing: the content decides.
        QString path = _folder.filePath("picture." + QString::fromLatin1(format).toLower() + ".dat");
        // The test depends on Qt's image plugins: the other formats are written through QImage,
        // and picture() ends the run if one of them cannot be written.
        if (format == "GIF") {
            // Qt reads GIF but cannot write it: a 1 × 1 picture.
            QFile gif(path);
            QVERIFY(gif.open(QIODevice::WriteOnly));
            gif.write(QByteArray::fromBase64("R0lGODlhAQABAIAAAAAAAP///yH5BAEAAAAALAAAAAABAAEAAAIBRAA7"));
        } else {
            path = picture(QFileInfo(path).fileName(), format.constData());
        }
        answerWithAddresses();
        QVERIFY(upload(path));
    }

    // Follows one local path through several places of a label. Uploads run in the order
    // background, then elements, and each distinct path is sent once: "shared" occurs three times
    // and "other" once as a picture, which makes two requests.
    void sharedPathUploadsOnceBackgroundFirst()
    {
        const QString shared = picture("shared.png");
        const QString other = picture("other.png");
        answerWithAddresses();
        Json label = Json::object();
        label["bgImagePath"] = toStdString(shared);
        // The entries cover the cases of the walk: a new path, a repeated one, an element that is
        // no image, an address already online, a second repeat and an entry that is not even an
        // object.
        label["elements"] = Json::array({
            Json{{"type", "image"}, {"imagePath", toStdString(other)}},
            Json{{"type", "image"}, {"imagePath", toStdString(shared)}},
            Json{{"type", "text"}, {"imagePath", toStdString(other)}},
            Json{{"type", "image"}, {"imagePath", "HTTPS://already/there.png"}},
            Json{{"type", "image"}, {"imagePath", toStdString(shared)}},
            7,
        });
        const PictureSwap result = swap(label);
        QVERIFY(result.complete);
        QCOMPARE(_server->requests().size(), 2);
        // Pins the order: the background's file goes first although the first element names
        // another one.
        QCOMPARE(_server->requests()[0].multipartParts().first().fileName, QByteArray("shared.png"));
        QCOMPARE(_server->requests()[1].multipartParts().first().fileName, QByteArray("other.png"));
        QCOMPARE(result.label["bgImagePath"], Json("https://oss/shared.png"));
        QCOMPARE(result.label["elements"][0]["imagePath"], Json("https://oss/other.png"));
        QCOMPARE(result.label["elements"][1]["imagePath"], Json("https://oss/shared.png"));
        // The same path was uploaded for element 0, but this element has type "text", so its path
        // must stay local.
        QCOMPARE(result.label["elements"][2]["imagePath"], Json(toStdString(other)));
        QCOMPARE(result.label["elements"][3]["imagePath"], Json("HTTPS://already/there.png"));
        QCOMPARE(result.label["elements"][4]["imagePath"], Json("https://oss/shared.png"));
        // An entry that is no object is passed through in its place, so the indexes of the other
        // elements do not shift.
        QCOMPARE(result.label["elements"][5], Json(7));
        QCOMPARE(result.addresses.size(), 2);
    }

    // The background uploads, the first element's file is missing, and the second element's valid
    // picture comes after the failure.
    void aFailedUploadKeepsTheEarlierSwaps()
    {
        const QString background = picture("bg.png");
        Json label = Json::object();
        label["bgImagePath"] = toStdString(background);
        label["elements"] =
            Json::array({Json{{"type", "image"}, {"imagePath", toStdString(_folder.filePath("gone.png"))}},
                         Json{{"type", "image"}, {"imagePath", toStdString(picture("late.png"))}}});
        answerWithAddresses();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^\\[HuboOssUploadApi\\] upload failed: not an uploadable picture: .*gone\\.png$"));
        const PictureSwap result = swap(label);
        QVERIFY(!result.complete);
        // One request only: the missing file is refused before sending, and "late.png" is not
        // tried once an upload has failed.
        QCOMPARE(_server->requests().size(), 1);
        // The table maps the local path to its new address, so work done before the failure stays
        // usable even though the swap is reported as incomplete.
        QCOMPARE(result.addresses, PictureAddressTable({{background, "https://oss/bg.png"}}));
        QCOMPARE(result.label["bgImagePath"], Json("https://oss/bg.png"));
        QCOMPARE(result.label["elements"][1]["imagePath"], label["elements"][1]["imagePath"]);
    }

    void aLabelWithoutPicturesSendsNothing()
    {
        // Adjacent string literals are joined, so the background is two blanks. With a cloud
        // reference and an image that has no path at all, nothing in this label needs an upload.
        const Json label =
            Json::parse("{\"bgImagePath\":\"  "
                        "\",\"elements\":[{\"type\":\"image\",\"imagePath\":\"cloud://x\"},{\"type\":\"image\"}]}");
        const PictureSwap result = swap(label);
        QVERIFY(result.complete);
        // The label must come back equal to the input: the blanks are kept and no imagePath key is
        // added to the element that lacks one.
        QCOMPARE(result.label, label);
        QVERIFY(_server->requests().isEmpty());
    }

    // The error is thrown by the call itself rather than delivered through the callback, so
    // callers must be ready to catch it. That is why the callback here does nothing.
    void aReferenceOfTheWrongKindRaisesBeforeAnyUpload()
    {
        answerWithAddresses();
        const Json label = Json::parse(R"({"elements":[{"type":"image","imagePath":12}]})");
        const auto ignore = [](const PictureSwap &) {};
        QVERIFY_THROWS_EXCEPTION(LabelDataTypeError, applyHuboOssUrlsToLabelPayload(label, this, ignore));
        const Json background = Json::parse(R"({"bgImagePath":true})");
        QVERIFY_THROWS_EXCEPTION(LabelDataTypeError, applyHuboOssUrlsToLabelPayload(background, this, ignore));
        // Runs the event loop for a moment, so that an upload queued despite the exception would
        // have time to reach the server and be counted.
        QTest::qWait(50);
        QVERIFY(_server->requests().isEmpty());
    }

    void whichReferencesNeedAnUpload_data()
    {
        QTest::addColumn<QString>("reference");
        QTest::addColumn<bool>("needs");
        QTest::newRow("local path") << "/home/a.png" << true;
        QTest::newRow("blanks") << "   " << false;
        QTest::newRow("https in capitals") << "HTTPS://x/a.png" << false;
        // The leading blank must be skipped before the scheme is compared.
        QTest::newRow("http") << " http://x" << false;
        QTest::newRow("blob") << "Blob:x" << false;
        QTest::newRow("data") << "DATA:image/png;base64,AA" << false;
        QTest::newRow("idb") << "idb://k" << false;
        QTest::newRow("cloud") << "cloud://k" << false;
        // The "cloud" scheme is matched in lower case only, unlike https, blob and data above: in
        // capitals it counts as a local path.
        QTest::newRow("cloud in capitals") << "CLOUD://k" << true;
    }

    void whichReferencesNeedAnUpload()
    {
        QFETCH(QString, reference);
        QFETCH(bool, needs);
        QCOMPARE(imagePathNeedsOssUpload(reference), needs);
    }
};

// The Q_OBJECT class is defined in a .cpp file, so the moc output has to be included after it, or
// the meta-object code would be missing at link time.
QEMBRA_TEST_GUILESS_MAIN(TestPictureUpload)
#include "test_picture_upload.moc"
