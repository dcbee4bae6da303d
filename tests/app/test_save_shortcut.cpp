#include "support/http_server.h"
#include "support/main_window.h"
#include "support/test_main.h"

#include "app/global_shortcuts.h"
#include "app/qb_desktop_home_page.h"
#include "app/top_bar.h"
#include "app/top_bar_item.h"
#include "canvas/label_preview_widget.h"
#include "editor/qb_label_page.h"
#include "elements/label_picture_store.h"
#include "forms/popup_layer.h"
#include "model/home_provider.h"
#include "model/label_undo_provider.h"
#include "platform/timer_scheduler.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

namespace {

int greenPixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            count += qRed(pixel) < 40 && qGreen(pixel) > 200 && qBlue(pixel) < 40;
        }
    }
    return count;
}

} // namespace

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
                return _uploadsFail ? ScriptedAnswer::json(R"({"code":500})", 500)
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

    // An edit, Ctrl+S, then Ctrl+Z and Ctrl+Shift+Z: every step of the history names the uploaded address as the
    // tab does, so no undo brings the local path back for the next save to upload again.
    void anUndoAfterASaveKeepsTheUploadedAddress()
    {
        const QString id = openLabelWithPicture();
        QTRY_VERIFY(selectedLabelPage(*_window));
        auto element = [&id] { return (*tabOf(id).data)["elements"][0]; };
        QTest::keyClick(native(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(native(), Qt::Key_Right);
        QTRY_COMPARE(element()["x"], Json(7.5));
        QTest::keyClick(native(), Qt::Key_S, Qt::ControlModifier);
        QTRY_COMPARE(shownToast(_window.get()), QStringLiteral("Saved"));
        const Json address("https://oss/pasted.png");
        QCOMPARE(element()["imagePath"], address);

        QTest::keyClick(native(), Qt::Key_Z, Qt::ControlModifier);
        QTRY_COMPARE(element()["x"], Json(0.0));
        QCOMPARE(element()["imagePath"], address);
        QTest::keyClick(native(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QTRY_COMPARE(element()["x"], Json(7.5));
        QCOMPARE(element()["imagePath"], address);
        for (const LabelEditSnapshot &step : labelUndoProvider().read(id)->value().snapshots)
            QCOMPARE(step.labelSnapshot()["elements"][0]["imagePath"], address);
    }

    void aPictureThatCannotBeUploadedIsSavedOnThisComputer_data()
    {
        QTest::addColumn<bool>("serviceConfigured");
        QTest::newRow("no service address") << false;
        QTest::newRow("the upload answers 500") << true;
    }

    void aPictureThatCannotBeUploadedIsSavedOnThisComputer()
    {
        QFETCH(bool, serviceConfigured);
        _uploadsFail = true;
        if (!serviceConfigured) {
            qunsetenv("QEMBRA_LABEL_SERVICE_URL");
            qunsetenv("QEMBRA_ACCOUNT_SERVICE_URL");
        }
        const QString id = openLabelWithPicture();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^\\[HuboOssUploadApi\\] upload failed: "));
        QTest::keyClick(native(), Qt::Key_S, Qt::ControlModifier);
        QTRY_COMPARE(shownToast(_window.get()),
                     QStringLiteral("Saved on this computer; its pictures were not uploaded"));
        QCOMPARE(_uploads, serviceConfigured ? 1 : 0);
        QCOMPARE(_saves, 0); // the cloud could not show a picture left on this computer

        // The file keeps the picture's absolute path, and the tab names its file.
        const QString path = QDir(_appData.path()).filePath("label/Shelf.qbl");
        QVERIFY(QDir::isAbsolutePath(_picture));
        const Json written = savedFile();
        QCOMPARE(written["bgImagePath"], Json(toStdString(_picture)));
        QCOMPARE(written["elements"][0]["imagePath"], Json(toStdString(_picture)));
        QCOMPARE(written["_sources"], Json(1));
        QCOMPARE(tabOf(id).filePath, std::optional<QString>(path));

        // Saved, the tab closes without a question; the file opens again with its picture shown.
        TopBarItem *chip = _window->topBar()->chips().first();
        QTest::mouseClick(chip, Qt::LeftButton, {}, chip->layoutFor(chip->width()).closeBox.center().toPoint());
        QTRY_COMPARE(tabCount(), 1);
        QVERIFY(!_window->findChild<PopupLayer *>());
        QVERIFY(openLabelFiles(*_window, {path}));
        QTRY_VERIFY(selectedLabelPage(*_window));
        QBLabelPage *page = selectedLabelPage(*_window);
        QTRY_VERIFY(greenPixels(page->canvas().grab().toImage()) > 1000);

        // With a working service, the next save uploads the picture as before.
        _uploadsFail = false;
        qputenv("QEMBRA_LABEL_SERVICE_URL", _server->baseUrl().toUtf8());
        qputenv("QEMBRA_ACCOUNT_SERVICE_URL", _server->baseUrl().toUtf8());
        QTest::keyClick(native(), Qt::Key_S, Qt::ControlModifier);
        QTRY_COMPARE(shownToast(_window.get()), QStringLiteral("Saved"));
        QCOMPARE(_saves, 1);
        QCOMPARE(savedFile()["elements"][0]["imagePath"], Json("https://oss/pasted.png"));
        QCOMPARE(savedFile()["bgImagePath"], Json("https://oss/pasted.png"));
    }

    // Ctrl+S, an edit while that save waits, and Ctrl+S twice more: one more save follows the first, never
    // beside it, and the file ends with the edit.
    void anEditDuringASaveIsSavedByTheRememberedPress()
    {
        const QString id =
            homePageViewModelProvider().read()->addPage(decodeLabelJson(R"({"width":40.0,"height":30.0,"elements":[
                {"id":"s","type":"shape","shapeType":"rect","x":60.0,"y":60.0,"width":120.0,"height":80.0}]})"),
                                                        "Shelf");
        QTRY_VERIFY(selectedLabelPage(*_window));
        // The overlay of a save that runs long waits on the program's timers, which stand still here: the presses
        // made while the save is held reach the window however slowly the machine runs.
        FakeTimerScheduler timers;
        const ScopedProgramTimers installed(timers);
        QList<std::function<void()>> held;
        int started = 0;
        int running = 0;
        int mostAtOnce = 0;
        _window->shortcuts().setSaveLabel([&](const LabelSaveRequest &request, QObject *context, LabelSaveDone done) {
            ++started;
            mostAtOnce = std::max(mostAtOnce, ++running);
            held.append([&running, request, context, done] {
                LabelSaveService::save(request, context, [&running, done](std::optional<LabelSaveOutcome> outcome) {
                    --running;
                    done(std::move(outcome));
                });
            });
        });

        QTest::keyClick(native(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(started, 1);
        QTest::keyClick(native(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(native(), Qt::Key_Right);
        QTRY_COMPARE((*tabOf(id).data)["elements"][0]["x"], Json(67.5));
        QTest::keyClick(native(), Qt::Key_S, Qt::ControlModifier);
        QTest::keyClick(native(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(started, 1);

        held.takeFirst()();
        QTRY_COMPARE(started, 2);
        QCOMPARE(savedFile()["elements"][0]["x"], Json(60.0));
        held.takeFirst()();
        QTRY_COMPARE(savedFile()["elements"][0]["x"], Json(67.5));
        QTRY_COMPARE(running, 0);
        QCOMPARE(started, 2);
        QCOMPARE(mostAtOnce, 1);
        QCOMPARE(_saves, 2);

        // All saved: the tab closes without a question.
        TopBarItem *chip = _window->topBar()->chips().first();
        QTest::mouseClick(chip, Qt::LeftButton, {}, chip->layoutFor(chip->width()).closeBox.center().toPoint());
        QTRY_COMPARE(tabCount(), 1);
        QVERIFY(!_window->findChild<PopupLayer *>());
    }
};

QEMBRA_TEST_MAIN(TestSaveShortcut)
#include "test_save_shortcut.moc"
