#include "support/http_server.h"
#include "support/main_window.h"
#include "support/test_main.h"

#include "app/qb_desktop_home_page.h"
#include "elements/label_picture_store.h"
#include "model/home_provider.h"
#include "model/label_undo_provider.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

// Ctrl+S in the main window saves the selected label through the combined save: its local pictures
// are uploaded, the label goes to the cloud and its file to the label folder. A loopback HTTP server
// stands in for the label and account services.
class TestSaveShortcut : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QBDesktopHomePage> _window;
    std::unique_ptr<TestHttpServer> _server;
    QTemporaryDir _appData;
    QString _picture;
    int _uploads = 0;
    int _saves = 0;
    bool _uploadsFail = false;

    QWindow *native() const { return _window->windowHandle(); }

    // The bodies of the cloud saves, in order.
    QList<QByteArray> savedBodies() const
    {
        QList<QByteArray> bodies;
        for (const RecordedRequest &request : _server->requests()) {
            if (request.rawPath == "/app/flutter/label/save")
                bodies.append(request.body);
        }
        return bodies;
    }

    static PageItemModel tabOf(const QString &tabId)
    {
        for (const PageItemModel &tab : homePageViewModelProvider().read()->value()) {
            if (tab.id == tabId)
                return tab;
        }
        return {};
    }

    Json savedFile() const
    {
        QFile file(QDir(_appData.path()).filePath("label/Shelf.qbl"));
        return file.open(QIODevice::ReadOnly) ? decodeLabelJson(file.readAll().toStdString()) : Json();
    }

    // A label whose background and image element name the same local picture, pasted from another
    // program and so held by the picture store until it is uploaded.
    QString openLabelWithPicture()
    {
        Json label = decodeLabelJson(R"({"width":40.0,"height":30.0,"elements":[]})");
        label["bgImagePath"] = toStdString(_picture);
        label["elements"].push_back(Json{{"id", "i1"},
                                         {"type", "image"},
                                         {"imagePath", toStdString(_picture)},
                                         {"x", 0.0},
                                         {"y", 0.0},
                                         {"width", 60.0},
                                         {"height", 45.0}});
        LabelPictureStore::instance().holdUnlessKnown(_picture);
        return homePageViewModelProvider().read()->addPage(label, "Shelf");
    }

private Q_SLOTS:
    void initTestCase()
    {
        loadEnglishTranslations();
        QImage image(3, 2, QImage::Format_RGB32);
        image.fill(Qt::green);
        _picture = _appData.filePath("pasted.png");
        QVERIFY(image.save(_picture));
    }

    void init()
    {
        _uploads = _saves = 0;
        _uploadsFail = false;
        _server = std::make_unique<TestHttpServer>();
        _server->answerWith([this](const RecordedRequest &request) {
            if (request.rawPath == "/api/apis/app/oss/upload") {
                ++_uploads;
                return _uploadsFail ? ScriptedAnswer::json(R"({"code":500})")
                                    : ScriptedAnswer::json("{\"code\":200,\"data\":\"https://oss/pasted.png\"}");
            }
            // The home tab's recent files read the cloud list too; only saves are counted.
            if (request.rawPath != "/app/flutter/label/save")
                return ScriptedAnswer::json(R"({"code":200,"total":0,"rows":[]})");
            ++_saves;
            return ScriptedAnswer::json(R"({"code":200,"data":{"id":"cloud-1","version":)" + QByteArray::number(_saves)
                                        + "}}");
        });
        qputenv("QEMBRA_LABEL_SERVICE_URL", _server->baseUrl().toUtf8());
        qputenv("QEMBRA_ACCOUNT_SERVICE_URL", _server->baseUrl().toUtf8());
        qputenv("APPDATA", _appData.path().toUtf8());
        QDir(_appData.filePath("label")).removeRecursively();
        _window = showFreshMainWindow();
        QVERIFY(_window);
    }

    void cleanup()
    {
        _window.reset();
        _server.reset();
        qunsetenv("QEMBRA_LABEL_SERVICE_URL");
        qunsetenv("QEMBRA_ACCOUNT_SERVICE_URL");
        qunsetenv("APPDATA");
    }

    void ctrlSUploadsSavesToTheCloudAndWritesTheFile()
    {
        const QString id = openLabelWithPicture();
        const LabelUndoState historyBefore = labelUndoProvider().read(id)->value();

        QTest::keyClick(native(), Qt::Key_S, Qt::ControlModifier);
        QTRY_COMPARE(shownToast(_window.get()), QStringLiteral("Saved"));
        QCOMPARE(_uploads, 1); // one upload for the path the background and the element share
        QCOMPARE(_saves, 1);
        const Json written = savedFile();
        QCOMPARE(written["bgImagePath"], Json("https://oss/pasted.png"));
        QCOMPARE(written["elements"][0]["imagePath"], Json("https://oss/pasted.png"));
        QCOMPARE(written["_cloudId"], Json("cloud-1"));
        QCOMPARE(written["_cloudVersion"], Json(1));
        QCOMPARE(written["_sources"], Json(1));

        // The tab follows: its element names the address (no undo step), its file and cloud link are set,
        // and the picture store lets go of the pasted path.
        const PageItemModel tab = tabOf(id);
        QCOMPARE((*tab.data)["elements"][0]["imagePath"], Json("https://oss/pasted.png"));
        QCOMPARE((*tab.data)["bgImagePath"], Json(toStdString(_picture)));
        QCOMPARE(labelUndoProvider().read(id)->value(), historyBefore);
        QCOMPARE(tab.filePath, std::optional<QString>(QDir(_appData.path()).filePath("label/Shelf.qbl")));
        QCOMPARE(tab.cloudId, std::optional<QString>("cloud-1"));
        QCOMPARE(tab.cloudVersion, std::optional<qint64>(1));
        QVERIFY(!LabelPictureStore::instance().isHeld(_picture));

        // Saved again, it updates its cloud label and its own file; only the background is sent again.
        QTest::keyClick(native(), Qt::Key_S, Qt::ControlModifier);
        QTRY_COMPARE(_saves, 2);
        QTRY_COMPARE(savedFile()["_cloudVersion"], Json(2));
        QCOMPARE(_uploads, 2);
        const Json update = decodeLabelJson(savedBodies().last().toStdString());
        QCOMPARE(update["id"], Json("cloud-1"));
        QCOMPARE(update["version"], Json(1));
        QCOMPARE(QDir(_appData.filePath("label")).entryList(QDir::Files), QStringList("Shelf.qbl"));
    }

    void aFailedUploadSavesNothing()
    {
        _uploadsFail = true;
        const QString id = openLabelWithPicture();
        QTest::keyClick(native(), Qt::Key_S, Qt::ControlModifier);
        QTRY_COMPARE(shownToast(_window.get()), QStringLiteral("Saving failed"));
        QCOMPARE(_saves, 0);
        QVERIFY(!QFile::exists(QDir(_appData.path()).filePath("label/Shelf.qbl")));
        QCOMPARE(tabOf(id).filePath, std::nullopt);
        QCOMPARE((*tabOf(id).data)["elements"][0]["imagePath"], Json(toStdString(_picture)));
    }
};

QEMBRA_TEST_MAIN(TestSaveShortcut)
#include "test_save_shortcut.moc"
