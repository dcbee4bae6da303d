
/*
 * Checks FilePickerHelper without showing a dialog. Before each test, init() hands the helper new
 * scripted dialogs and keeps a plain pointer to them. A test puts an answer into them, calls the
 * helper, and then looks at both the returned value and the last recorded request. Tests that save
 * work in a temporary folder and look at the disk as well.
 */
#include "support/scripted_file_dialogs.h"
#include "support/test_main.h"

#include "platform/translations.h"
#include "services/file_picker_helper.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestFilePicker : public QObject {
    Q_OBJECT
private:
    // Borrowed: init() moves the owning pointer into FilePickerHelper, so this one must not be
    // deleted here.
    ScriptedDialogs *_dialogs = nullptr;
    // Replaced in init(), so no test sees files left by another; QTemporaryDir removes its folder
    // when it is destroyed.
    std::unique_ptr<QTemporaryDir> _folder;

private Q_SLOTS:
    // The texts must be loaded before titles are compared with trKey(). The folder comes from
    // QEMBRA_ASSETS; if that is unset, the path becomes plain "/translations".
    void initTestCase()
    {
        Translations::instance().load(qEnvironmentVariable("QEMBRA_ASSETS") + "/translations", "en");
    }

    void init()
    {
        auto dialogs = std::make_unique<ScriptedDialogs>();
        // Taken before the move, because the unique_ptr is null afterwards.
        _dialogs = dialogs.get();
        FilePickerHelper::setDialogs(std::move(dialogs));
        _folder = std::make_unique<QTemporaryDir>();
        // The start folder depends on these two variables. Setting both here keeps the machine's
        // own values out and undoes what a startFolder() row changed.
        qunsetenv("USERPROFILE");
        qputenv("HOME", "/home/ann");
    }

    void startFolder_data()
    {
        QTest::addColumn<QByteArray>("profile"); // "-": not set
        QTest::addColumn<QByteArray>("home");
        QTest::addColumn<QString>("folder");
        QTest::newRow("home only") << QByteArray("-") << QByteArray("/home/ann")
                                   << QDir::toNativeSeparators("/home/ann/Desktop");
        QTest::newRow("profile first") << QByteArray("/users/bo") << QByteArray("/home/ann")
                                       << QDir::toNativeSeparators("/users/bo/Desktop");
        // A profile that is set but empty still wins over HOME: the result is no folder, not
        // /home/ann/Desktop.
        QTest::newRow("empty profile") << QByteArray("") << QByteArray("/home/ann") << QString();
        QTest::newRow("neither") << QByteArray("-") << QByteArray("-") << QString();
    }

    void startFolder()
    {
        QFETCH(QByteArray, profile);
        QFETCH(QByteArray, home);
        QFETCH(QString, folder);
        profile == "-" ? qunsetenv("USERPROFILE") : qputenv("USERPROFILE", profile);
        home == "-" ? qunsetenv("HOME") : qputenv("HOME", home);
        FilePickerHelper::pickFile({"qbl"}, "Open");
        // No answer was scripted, as only the folder handed to the dialogs matters here.
        QCOMPARE(_dialogs->requests.last().startFolder, folder);
    }

    void pickFileAsksForItsExtensions()
    {
        _dialogs->openAnswer = QStringLiteral("/home/ann/Desktop/a.qbl");
        QCOMPARE(FilePickerHelper::pickFile({"qbl"}, "Open label"), _dialogs->openAnswer);
        QCOMPARE(_dialogs->requests.last().title, QStringLiteral("Open label"));
        QCOMPARE(_dialogs->requests.last().extensions, QStringList("qbl"));
        // Without an answer the dialog counts as cancelled, and the helper then returns no path.
        _dialogs->openAnswer.reset();
        QVERIFY(!FilePickerHelper::pickFile({"qbl"}, "Open label"));
    }

    void pickImageUsesThePictureFilter()
    {
        FilePickerHelper::pickImage("Background");
        QCOMPARE(_dialogs->requests.last().extensions, QStringList({"bmp", "gif", "jpeg", "jpg", "png", "webp"}));
    }

    void pickedImagesHaveNames()
    {
        // Three paths give two images. The empty one is dropped, and "/p/dir/" has nothing after
        // its last slash, so its name falls back to "image" while its source stays whole.
        _dialogs->openFilesAnswer = {"/p/one.png", "", "/p/dir/"};
        const QList<PickedImageSource> picked = FilePickerHelper::pickImagesSourcesAndNames();
        QCOMPARE(picked.size(), 2);
        QCOMPARE(picked[0].name, QStringLiteral("one.png"));
        QCOMPARE(picked[0].source, QStringLiteral("/p/one.png"));
        QCOMPARE(picked[1].name, QStringLiteral("image"));
        QCOMPARE(picked[1].source, QStringLiteral("/p/dir/"));
        QCOMPARE(_dialogs->requests.last().title, trKey("file_picker_choose_file"));
        _dialogs->openFilesAnswer.clear();
        QVERIFY(FilePickerHelper::pickImagesSourcesAndNames().isEmpty());
    }

    void savePdfWritesTheBytesReplacingAFile()
    {
        const QString path = _folder->filePath("label.pdf");
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        // 24 bytes, against the 8 saved below. Were the file not truncated on saving, 16 old bytes
        // would remain at its end and the comparison would fail.
        old.write("an older and longer file");
        old.close();
        _dialogs->saveAnswer = path;
        const ServiceResult<QString> saved = FilePickerHelper::savePdfBytes("%PDF-1.4", "Shop.pdf");
        QCOMPARE(saved.value, std::optional<QString>(path));
        QVERIFY(saved.succeeded());
        // The same QFile can be opened again because it was closed before the save.
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("%PDF-1.4"));
        const FileDialogRequest &request = _dialogs->requests.last();
        QCOMPARE(request.suggestedName, QStringLiteral("Shop.pdf"));
        QCOMPARE(request.extensions, QStringList("pdf"));
        QCOMPARE(request.title, trKey("file_picker_save_pdf"));
    }

    void cancellingASaveWritesNothing()
    {
        // Cancelling is neither a failure nor a save: the result succeeds but holds no path, so
        // callers have to look at both.
        _dialogs->saveAnswer.reset();
        const ServiceResult<QString> saved = FilePickerHelper::saveImageBytes({"png"}, "PNG", "Shop.png");
        QVERIFY(saved.succeeded());
        QVERIFY(!saved.value);
        QCOMPARE(_dialogs->requests.last().title, trKey("file_picker_save_image"));
        QVERIFY(QDir(_folder->path()).isEmpty());
    }

    void aFailedSaveIsAnError()
    {
        const QString blocker = _folder->filePath("file");
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // The parent of this path is a regular file, so it cannot be created whatever rights the
        // user running the test has.
        _dialogs->saveAnswer = blocker + "/x.jpg";
        const ServiceResult<QString> saved = FilePickerHelper::saveImageBytes({"jpg"}, "JPEG", "x.jpg");
        QVERIFY(!saved.succeeded());
        QVERIFY(!saved.value);
        QVERIFY(!saved.error->isEmpty());
    }
};

QEMBRA_TEST_GUILESS_MAIN(TestFilePicker)
#include "test_file_picker.moc"
