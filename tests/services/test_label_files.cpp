
/*
 * Exercises the writing, opening, renaming, deleting and listing of label files on real files in a
 * temporary folder. init() runs before each test and each data row, empties the save folder and
 * creates it again, so the tests share the path in _folder but not each other's files. A typical
 * test puts raw bytes on disk with writeRaw, opens them through LabelSaveService, compares the
 * label map and the bookkeeping taken out of it, then writes back and compares the bytes that
 * readAll returns. Slots ending in _data only fill the table of rows for the slot of the same
 * name. The last tests merge recent-file entries built in memory and need no files at all.
 */
#include "model/label_limits.h"
#include "platform/translations.h"
#include "services/label_file_format.h"
#include "services/label_file_name.h"
#include "services/label_save_service.h"
#include "support/hostile_label_files.h"
#include "support/test_main.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>

// Caps the size of files this process may write; the kernel enforces it for root too.
class FileSizeLimit {
public:
    // Only the soft limit is lowered. The hard limit keeps its old value, because a process
    // without privileges could not raise it again and the destructor would then be unable to
    // restore the old state.
    explicit FileSizeLimit(rlim_t bytes)
    {
        // Must come first: the old hard limit goes into the new setting, and the destructor puts
        // the whole pair back.
        getrlimit(RLIMIT_FSIZE, &_old);
        // By default the signal sent for passing the limit ends the process. Ignored, the write
        // call fails with an error instead, which is what the code under test has to handle. The
        // signal stays ignored after this object is gone.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limited{bytes, _old.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    // The limit binds the whole process, so the object should live only around the write being
    // tested.
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &_old); }

private:
    // Soft and hard limit as they stood before the constructor changed them.
    rlimit _old{};
};
#endif

// A file that cannot be opened gives the same empty array as an empty file. The tests compare with
// content that is not empty, so a missing file still fails the comparison.
static QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Goes around the save service, so a test can store content the service would never write, such as
// broken JSON. An existing file is cut to nothing first, and the file is closed on return, so the
// bytes can be read back at once.
static void writeRaw(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A failure here is recorded against the running test but returns only from this helper; the
    // calling test goes on.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Qt Test calls the private slots in the order they are declared, with initTestCase and init as
// its hooks. A failed QVERIFY or QCOMPARE returns from its function at once, so nothing after it
// in a test may be needed as cleanup for the next one.
class TestLabelFiles : public QObject {
    Q_OBJECT
private:
    // Stands in for the user's application data folder. It lives as long as the test object and is
    // deleted with its contents at the end.
    QTemporaryDir _appData;
    // The save folder inside _appData, looked up again by init() before each test.
    QString _folder;

private Q_SLOTS:
    // Runs once, before the first test. English is loaded because some tests compare whole
    // sentences shown to the user, such as the notice about label sides; the assets are found
    // through an environment variable that the test run has to set.
    void initTestCase()
    {
        Translations::instance().load(qEnvironmentVariable("QEMBRA_ASSETS") + "/translations", "en");
    }

    // The order matters: the save folder is worked out from APPDATA, so the variable is set before
    // the folder is asked for, and the old folder is removed before ensureSaveDir creates an empty
    // one.
    void init()
    {
        qputenv("APPDATA", _appData.path().toUtf8());
        _folder = LabelSaveService::getSaveDir();
        QDir(_folder).removeRecursively();
        QVERIFY(LabelSaveService::ensureSaveDir());
    }

    // Covers both sources of the folder: the variable when it is set, and Qt's application data
    // location when it is not. If the middle comparison fails, the last line is skipped, but
    // init() sets the variable again before the next test.
    void labelFolderIsUnderAppDataElseApplicationSupport()
    {
        QCOMPARE(LabelSaveService::getSaveDir(), QDir(_appData.path()).filePath("label"));
        qunsetenv("APPDATA");
        QCOMPARE(LabelSaveService::getSaveDir(),
                 QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath("label"));
        qputenv("APPDATA", _appData.path().toUtf8());
    }

    // The width is a real (40.0) and the height an integer (30), and each must keep its kind
    // through writing and reading. The expected bytes also fix the order of the members, the
    // unescaped non-ASCII text and the place of the bookkeeping, after the label's own members.
    void writesByteExactContentAndReadsBackTheSameKinds()
    {
        const Json map = Json::parse(
            R"({"width":40.0,"height":30,"name":"标签 ✓ é","bgAlpha":0.5,"elements":[{"id":"a","x":1.5,"locked":false,"content":null}]})");
        const QString path = QDir(_folder).filePath("kinds.qbl");
        QString error;
        QVERIFY(LabelSaveService::writeLabelFile(path, map, {QStringLiteral("c-1"), 3, 1}, &error));
        QCOMPARE(
            readAll(path),
            QByteArray(
                R"({"width":40.0,"height":30,"name":"标签 ✓ é","bgAlpha":0.5,"elements":[{"id":"a","x":1.5,"locked":false,"content":null}],"_cloudId":"c-1","_cloudVersion":3,"_sources":1})"));

        const std::optional<OpenedLabelFile> opened = LabelSaveService::openByPath(path);
        QVERIFY(opened);
        // The bookkeeping members are lifted out on opening, so the opened map encodes to the same
        // text as the one handed to the writer, which never held them.
        QCOMPARE(encodeLabelJson(opened->data), encodeLabelJson(map));
        QVERIFY(opened->data["width"].is_number_float());
        QVERIFY(opened->data["height"].is_number_integer());
        QCOMPARE(opened->cloudId, std::optional<QString>("c-1"));
        QCOMPARE(opened->cloudVersion, std::optional<qint64>(3));
        QCOMPARE(opened->sources, std::optional<qint64>(1));
        // The title comes from the file's name, not from the label's "name" member, which is a
        // different text here.
        QCOMPARE(opened->title, QStringLiteral("kinds"));
    }

    void bookkeepingIsWrittenOnlyWhenKnownAndReplacedInPlace()
    {
        const QString path = QDir(_folder).filePath("copy.qbl");
        QString error;
        // An empty cloud id and a missing version write no member, while 0 is a known value and is
        // written. The map already holds "_sources":1 ahead of "w", so the value becomes 0 in that
        // same first place instead of being added at the end.
        QVERIFY(LabelSaveService::writeLabelFile(path, Json::parse(R"({"_sources":1,"w":1})"),
                                                 {QString(), std::nullopt, 0}, &error));
        QCOMPARE(readAll(path), QByteArray(R"({"_sources":0,"w":1})"));
    }

    // A file holding edits its cloud label lacks says so until a save reaches the cloud; only true counts, and the
    // mark never stays in the map.
    void theCloudBehindMarkTravelsWithTheFile_data()
    {
        QTest::addColumn<QByteArray>("mark");
        QTest::addColumn<bool>("behind");
        QTest::newRow("true") << QByteArray("true") << true;
        QTest::newRow("false") << QByteArray("false") << false;
        QTest::newRow("a text") << QByteArray(R"("true")") << false;
        QTest::newRow("a number") << QByteArray("1") << false;
    }

    void theCloudBehindMarkTravelsWithTheFile()
    {
        QFETCH(QByteArray, mark);
        QFETCH(bool, behind);
        const QString path = QDir(_folder).filePath("behind.qbl");
        // The mark is put in without quotes of its own, so a row decides the JSON kind as well as
        // the value: true and "true" are different cases.
        writeRaw(path, R"({"width":40,"_cloudId":"c1","_cloudBehind":)" + mark + "}");
        const std::optional<OpenedLabelFile> opened = LabelSaveService::openByPath(path);
        QVERIFY(opened);
        QCOMPARE(opened->cloudBehind, behind);
        QCOMPARE(opened->data, Json::parse(R"({"width":40})"));
        QString error;
        // The fields are the cloud id, the version, the sources, an unconfirmed cloud save (none
        // here) and the behind mark. The map passed in has no mark, so the one in the file can
        // only come from this last field.
        QVERIFY(LabelSaveService::writeLabelFile(path, opened->data, {"c1", 2, 1, std::nullopt, true}, &error));
        QCOMPARE(readAll(path),
                 QByteArray(R"({"width":40,"_cloudId":"c1","_cloudVersion":2,"_sources":1,"_cloudBehind":true})"));
        // With the last field left out the mark defaults to false and no member is written, so a
        // save that reached the cloud clears it simply by not setting it.
        QVERIFY(LabelSaveService::writeLabelFile(path, opened->data, {"c1", 3, 1}, &error));
        QVERIFY(!LabelSaveService::openByPath(path)->cloudBehind);
    }

    // The label's own title travels with a file whose name is another; only a text that is not empty counts, and it
    // never stays in the map.
    // The label's own title where the file's name is another: the one the file keeps; for a numbered file that keeps
    // none (written before titles were kept), the label's name, else the file's name without its number, never the
    // " (n)" a save added. Written back as a writer keeps it, it reads the same.
    void theLabelTitleTravelsWithTheFile_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("members"); // after the width
        QTest::addColumn<std::optional<QString>>("title");
        // A row's value must have exactly the type of its column, so a plain literal has to be
        // wrapped for the optional column.
        const auto title = [](const char *text) { return std::optional<QString>(QString::fromUtf8(text)); };
        QTest::newRow("kept") << "Twin (1)" << QByteArray(R"(,"_labelTitle":"Twin")") << title("Twin");
        // The kept title equals the file's own name, so there is no separate title to report,
        // although the label's name is "Tag". The raw string has a delimiter of its own because
        // the text contains a parenthesis followed by a quote, which would end a plain one.
        QTest::newRow("kept, the file's own") << "Tag (1)" << QByteArray(R"x(,"name":"Tag","_labelTitle":"Tag (1)")x")
                                              << std::optional<QString>();
        // A kept title that is empty or not a text counts as none. With no label name either, the
        // number is taken off the file's name: "Twin (1)" gives "Twin".
        QTest::newRow("kept empty, numbered") << "Twin (1)" << QByteArray(R"(,"_labelTitle":"")") << title("Twin");
        QTest::newRow("kept a number, numbered") << "Twin (1)" << QByteArray(R"(,"_labelTitle":7)") << title("Twin");
        QTest::newRow("numbered, the label's name") << "Twin (2)" << QByteArray(R"(,"name":"Twin")") << title("Twin");
        QTest::newRow("numbered, another name") << "Twin (2)" << QByteArray(R"(,"name":"Parcel")") << title("Parcel");
        // The label itself is named "Batch (3)", so the number belongs to the name and is not cut
        // off.
        QTest::newRow("numbered, named so") << "Batch (3)" << QByteArray(R"x(,"name":"Batch (3)")x")
                                            << std::optional<QString>();
        // Without a number in the file's name, a differing label name is not taken as the title.
        QTest::newRow("not numbered") << "Shelf" << QByteArray(R"(,"name":"Parcel")") << std::optional<QString>();
    }

    void theLabelTitleTravelsWithTheFile()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, members);
        QFETCH(std::optional<QString>, title);
        const QString path = QDir(_folder).filePath(fileName + ".qbl");
        writeRaw(path, R"({"width":40,"_cloudId":"c1")" + members + "}");
        const std::optional<OpenedLabelFile> opened = LabelSaveService::openByPath(path);
        QVERIFY(opened);
        QCOMPARE(opened->labelTitle, title);
        QCOMPARE(opened->title, fileName);
        QVERIFY(!opened->data.contains("_labelTitle"));
        LabelFileBookkeeping bookkeeping{"c1", 2, 1};
        // Asks what a writer would keep for this title; a row without a separate title passes the
        // file's own name. The answer matters for "Tag (1)" with the label name "Tag": if nothing
        // were kept, the next opening would fall back to the label's name and report "Tag".
        bookkeeping.labelTitle = labelTitleToKeep(path, title.value_or(fileName));
        QString error;
        QVERIFY(LabelSaveService::writeLabelFile(path, opened->data, bookkeeping, &error));
        QCOMPARE(LabelSaveService::openByPath(path)->labelTitle, title);
    }

    // The file menu's unanswered cloud copy is marked in the label's file and read back; setting and removing the
    // mark leaves the rest of the file as it was, and a file that holds no label map is not touched.
    void theCloudCopyMarkTravelsWithTheFile()
    {
        const QString path = QDir(_folder).filePath("Shelf.qbl");
        const QByteArray content = R"({"width":40.0,"name":"标签","_cloudId":"c1","_cloudVersion":2,"_sources":1})";
        writeRaw(path, content);
        // The title and digest of the copy, with no cloud id and no version, as for a label the
        // cloud has not confirmed creating.
        const UnconfirmedCloudSave copy{"Shelf (1)", "ab12", {}, {}};
        QString error;
        QVERIFY(writeCloudCopyMark(path, copy, &error));
        const std::optional<OpenedLabelFile> opened = LabelSaveService::openByPath(path);
        QCOMPARE(opened->cloudCopyUnconfirmed, std::optional(copy));
        QCOMPARE(opened->cloudId, std::optional<QString>("c1"));
        QCOMPARE(opened->data, Json::parse(R"({"width":40.0,"name":"标签"})"));
        QVERIFY(writeCloudCopyMark(path, std::nullopt, &error));
        // Compared as bytes, not as parsed JSON, so a changed order of members or a 40.0 turned
        // into 40 would show.
        QCOMPARE(readAll(path), content);

        // Valid JSON that is not a map has no place for the mark, so the call must fail and leave
        // the bytes alone. A missing file fails too.
        writeRaw(path, "[1]");
        QVERIFY(!writeCloudCopyMark(path, copy, &error));
        QCOMPARE(readAll(path), QByteArray("[1]"));
        QVERIFY(!writeCloudCopyMark(QDir(_folder).filePath("none.qbl"), copy, &error));
    }

    // The unknown cloud state of a label's last save is kept in its file and read back; a file whose record of it
    // cannot be read is a label without one, and none of it stays in the map.
    void theUnknownCloudStateTravelsWithTheFile_data()
    {
        QTest::addColumn<QByteArray>("kept");
        QTest::addColumn<std::optional<UnconfirmedCloudSave>>("read");
        const UnconfirmedCloudSave update{"Shelf", "ab12", QString("c-1"), 4};
        QTest::newRow("an update") << QByteArray(R"({"title":"Shelf","digest":"ab12","id":"c-1","version":4})")
                                   << std::optional<UnconfirmedCloudSave>(update);
        // The id and version may be absent, which makes the record one of a create. The digest may
        // not: the next row has a title only and reads as no record.
        QTest::newRow("a create") << QByteArray(R"({"title":"Shelf","digest":"ab12"})")
                                  << std::optional<UnconfirmedCloudSave>(UnconfirmedCloudSave{"Shelf", "ab12", {}, {}});
        QTest::newRow("no digest") << QByteArray(R"({"title":"Shelf"})") << std::optional<UnconfirmedCloudSave>();
        QTest::newRow("not an object") << QByteArray("true") << std::optional<UnconfirmedCloudSave>();
    }

    void theUnknownCloudStateTravelsWithTheFile()
    {
        QFETCH(QByteArray, kept);
        QFETCH(std::optional<UnconfirmedCloudSave>, read);
        const QString path = QDir(_folder).filePath("unknown.qbl");
        writeRaw(path, R"({"width":40,"_cloudUnconfirmed":)" + kept + "}");
        const std::optional<OpenedLabelFile> opened = LabelSaveService::openByPath(path);
        QVERIFY(opened);
        QCOMPARE(opened->cloudUnconfirmed, read);
        QCOMPARE(opened->data, Json::parse(R"({"width":40})"));
        // The rows with an unreadable record end here, as they have nothing to write back.
        if (!read)
            return;
        // Written back as it was read; a save that knows the cloud state again drops it.
        QString error;
        QVERIFY(LabelSaveService::writeLabelFile(path, opened->data, {std::nullopt, std::nullopt, 1, read}, &error));
        QCOMPARE(LabelSaveService::openByPath(path)->cloudUnconfirmed, read);
        // Leaving the record out of the bookkeeping removes it from the file. The missing cloud id
        // and version leave no members behind either, so only "_sources" is added to the label's
        // own content.
        QVERIFY(LabelSaveService::writeLabelFile(path, opened->data, {std::nullopt, std::nullopt, 1}, &error));
        QCOMPARE(readAll(path), QByteArray(R"({"width":40,"_sources":1})"));
    }

    void openByPathFailures_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("opens");
        QTest::newRow("bad JSON") << QByteArray("{\"width\":") << false;
        QTest::newRow("top level list") << QByteArray("[1]") << false;
        QTest::newRow("top level text") << QByteArray("\"x\"") << false;
        // The bytes FF and FE never occur in UTF-8, so the text cannot be decoded and the whole
        // file is refused rather than opened with the name altered.
        QTest::newRow("bad UTF-8 in a text") << QByteArray("{\"name\":\"\xff\xfe\"}") << false;
        QTest::newRow("empty file") << QByteArray() << false;
        // The cloud id is held to a stricter rule than the version and the sources: a number here
        // refuses the file, while null is the same as having no id. A version of the wrong kind is
        // merely dropped, as bookkeepingIsReadLeniently shows.
        QTest::newRow("cloud id a number") << QByteArray(R"({"_cloudId":12})") << false;
        QTest::newRow("cloud id null") << QByteArray(R"({"_cloudId":null})") << true;
        QTest::newRow("plain map") << QByteArray(R"({"width":40.0})") << true;
    }

    void openByPathFailures()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, opens);
        const QString path = QDir(_folder).filePath("case.qbl");
        writeRaw(path, content);
        QCOMPARE(LabelSaveService::openByPath(path).has_value(), opens);
    }

    void craftedFilesOpenBoundedOrAreRefused_data() { addHostileLabelFileRows(); }

    void craftedFilesOpenBoundedOrAreRefused()
    {
        QFETCH(int, row);
        // The row holds only an index, so the table of rows and this list must keep the same
        // order.
        const HostileLabelFile file = hostileLabelFiles()[row];
        const QString path = makeHostileLabelFile(_folder, file);
        const std::optional<OpenedLabelFile> opened = LabelSaveService::openByPath(path);
        QCOMPARE(opened.has_value(), file.opens);
        if (opened) {
            // As stored, but a side outside the range of labels, which opens at its bound.
            Json expected = decodeLabelJson(file.content.toStdString());
            // The expected map gets the same limits on its sides as an opened label, since a
            // crafted file may open with a width or height different from the stored one.
            holdLabelSidesWithinRange(expected);
            QCOMPARE(opened->data, expected);
        }
        // The one open routine tells why it refuses.
        const LabelFileRead read = readLabelFileAt(path);
        // Exactly one of value and error is set, and the outcome must agree with openByPath, which
        // gives no reason of its own.
        QCOMPARE(read.value.has_value(), file.opens);
        QCOMPARE(read.error.has_value(), !file.opens);
        // Only a part of the reason is compared, so the wording around it can vary with the path
        // or the numbers.
        if (read.error)
            QVERIFY2(read.error->contains(QLatin1String(file.refusal)), qPrintable(*read.error));
    }

    // These are the reasons behind the plain "nothing" that openByPath returns for the same two
    // cases. Both name the path, so the message can be understood on its own.
    void aMissingFileOrAFolderIsRefusedWithItsReason()
    {
        const QString missing = QDir(_folder).filePath("missing.qbl");
        QCOMPARE(readLabelFileAt(missing).error, QStringLiteral("no file at ") + missing);
        QCOMPARE(readLabelFileAt(_folder).error, _folder + QStringLiteral(" is not a regular file"));
    }

    // Relative paths are resolved against the folder of the label file, which is why the file lies
    // one level down: "pics/a.png" becomes labels/pics/a.png and "../b.png" ends up in the save
    // folder, with the dots resolved. Absolute paths, web addresses and data URIs stay as they
    // are. So do a path that is not a text and the path of an element that is not an image.
    void picturePathsAreReadBesideTheLabelFile()
    {
        QVERIFY(QDir(_folder).mkpath("labels"));
        const QString path = QDir(_folder).filePath("labels/pictures.qbl");
        // Plain string literals: moc misreads the "//" of an address inside a raw one.
        writeRaw(path, "{\"bgImagePath\":\"bg.png\",\"elements\":["
                       "{\"type\":\"image\",\"imagePath\":\"pics/a.png\"},"
                       "{\"type\":\"image\",\"imagePath\":\"../b.png\"},"
                       "{\"type\":\"image\",\"imagePath\":\"/srv/c.png\"},"
                       "{\"type\":\"image\",\"imagePath\":\"https://example.com/d.png\"},"
                       "{\"type\":\"image\",\"imagePath\":\"data:image/png;base64,AA==\"},"
                       "{\"type\":\"image\",\"imagePath\":7},"
                       "{\"type\":\"text\",\"imagePath\":\"e.png\"}]}");
        const std::optional<OpenedLabelFile> opened = LabelSaveService::openByPath(path);
        QVERIFY(opened);
        const QString folder = QDir(_folder).absolutePath();
        const Json &elements = opened->data["elements"];
        QCOMPARE(toQString(opened->data["bgImagePath"].get<std::string>()), folder + "/labels/bg.png");
        QCOMPARE(toQString(elements[0]["imagePath"].get<std::string>()), folder + "/labels/pics/a.png");
        QCOMPARE(toQString(elements[1]["imagePath"].get<std::string>()), folder + "/b.png");
        QCOMPARE(toQString(elements[2]["imagePath"].get<std::string>()), QStringLiteral("/srv/c.png"));
        QCOMPARE(toQString(elements[3]["imagePath"].get<std::string>()), QStringLiteral("https://example.com/d.png"));
        QCOMPARE(toQString(elements[4]["imagePath"].get<std::string>()), QStringLiteral("data:image/png;base64,AA=="));
        QCOMPARE(elements[5]["imagePath"], Json(7));
        QCOMPARE(toQString(elements[6]["imagePath"].get<std::string>()), QStringLiteral("e.png"));
    }

    void openByPathOfNothingOrAFolder()
    {
        QVERIFY(!LabelSaveService::openByPath(QDir(_folder).filePath("missing.qbl")));
        QVERIFY(!LabelSaveService::openByPath(_folder));
        QVERIFY(!LabelSaveService::openByPath(QString()));
    }

    void bookkeepingIsReadLeniently_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<std::optional<qint64>>("version");
        QTest::addColumn<std::optional<qint64>>("sources");
        QTest::newRow("integers") << QByteArray(R"({"_cloudVersion":4,"_sources":0})") << std::optional<qint64>(4)
                                  << std::optional<qint64>(0);
        QTest::newRow("texts of digits") << QByteArray(R"({"_cloudVersion":"7","_sources":"1"})")
                                         << std::optional<qint64>(7) << std::optional<qint64>(1);
        // Cutting toward zero differs from rounding down for negative numbers: -1.5 becomes -1,
        // not -2.
        QTest::newRow("reals cut toward zero") << QByteArray(R"({"_cloudVersion":3.9,"_sources":-1.5})")
                                               << std::optional<qint64>(3) << std::optional<qint64>(-1);
        // A text that is not all digits and a boolean give no value; true is not read as 1. The
        // file still opens, and both members are still taken out of the map.
        QTest::newRow("other text and kinds") << QByteArray(R"({"_cloudVersion":"v2","_sources":true})")
                                              << std::optional<qint64>() << std::optional<qint64>();
        QTest::newRow("absent") << QByteArray("{}") << std::optional<qint64>() << std::optional<qint64>();
    }

    void bookkeepingIsReadLeniently()
    {
        QFETCH(QByteArray, content);
        QFETCH(std::optional<qint64>, version);
        QFETCH(std::optional<qint64>, sources);
        const QString path = QDir(_folder).filePath("lenient.qbl");
        writeRaw(path, content);
        const std::optional<OpenedLabelFile> opened = LabelSaveService::openByPath(path);
        QVERIFY(opened);
        QCOMPARE(opened->cloudVersion, version);
        QCOMPARE(opened->sources, sources);
        QVERIFY(!opened->data.contains("_cloudVersion") && !opened->data.contains("_sources"));
    }

    // A file holding a label side past the largest, or below the smallest, opens at that bound and says so once; one
    // within says nothing.
    void sidesOutsideTheRangeOpenAtTheirBound_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<QString>("told");
        // The notice names only the sides that were out of range, with the values the file held,
        // and then the size the label opens at.
        QTest::newRow("2000 mm wide") << QByteArray(R"({"width":2000,"height":30})") << 999.0 << 30.0
                                      << QStringLiteral("“side.qbl” holds a label of width 2000 mm; a label is 10 to "
                                                        "999 mm a side, so it opens at 999 × 30 mm.");
        // A huge but finite number must get through both the limit and the text: it is printed as
        // 1e+308 and opens at 999.
        QTest::newRow("both past") << QByteArray(R"({"width":1e308,"height":1000.5})") << 999.0 << 999.0
                                   << QStringLiteral("“side.qbl” holds a label of width 1e+308 mm and height 1000.5 "
                                                     "mm; a label is 10 to 999 mm a side, so it opens at 999 × 999 "
                                                     "mm.");
        QTest::newRow("5 mm high") << QByteArray(R"({"width":40,"height":5})") << 40.0 << 10.0
                                   << QStringLiteral("“side.qbl” holds a label of height 5 mm; a label is 10 to 999 "
                                                     "mm a side, so it opens at 40 × 10 mm.");
        QTest::newRow("no width") << QByteArray(R"({"width":0,"height":2000})") << 10.0 << 999.0
                                  << QStringLiteral("“side.qbl” holds a label of width 0 mm and height 2000 mm; a "
                                                    "label is 10 to 999 mm a side, so it opens at 10 × 999 mm.");
        // Both bounds belong to the range, so 999 and 10 open unchanged and the notice is empty.
        QTest::newRow("within") << QByteArray(R"({"width":999,"height":10})") << 999.0 << 10.0 << QString();
    }

    void sidesOutsideTheRangeOpenAtTheirBound()
    {
        QFETCH(QByteArray, content);
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(QString, told);
        const QString path = QDir(_folder).filePath("side.qbl");
        writeRaw(path, content);
        const std::optional<OpenedLabelFile> opened = LabelSaveService::openByPath(path);
        QVERIFY(opened);
        QCOMPARE(opened->data["width"].get<double>(), width);
        QCOMPARE(opened->data["height"].get<double>(), height);
        QCOMPARE(opened->sidesHeldNotice, told);
    }

    // Only ".qbl" is removed. Cutting at the first dot would turn "shop.v2.qbl" into "shop".
    void titleKeepsAllButTheLastExtension()
    {
        const QString path = QDir(_folder).filePath("shop.v2.qbl");
        writeRaw(path, "{}");
        QCOMPARE(LabelSaveService::openByPath(path)->title, QStringLiteral("shop.v2"));
    }

    void hostileTitlesStayInTheFolder_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("fileName");
        // The slash becomes an underscore and the leading dots go, so "../x" ends as "_x" and can
        // no longer climb out of the folder.
        QTest::newRow("parent folder") << "../x"
                                       << "_x.qbl";
        QTest::newRow("hidden name") << ".profile"
                                     << "profile.qbl";
        QTest::newRow("separator") << "a/b"
                                   << "a_b.qbl";
        QTest::newRow("drive and backslash") << "C:\\x"
                                             << "C__x.qbl";
        // Windows reserves its device names in either case and also with an extension, so both
        // this name and "LPT1.txt" get an underscore in front.
        QTest::newRow("device name") << "con"
                                     << "_con.qbl";
        QTest::newRow("device name with extension") << "LPT1.txt"
                                                    << "_LPT1.txt.qbl";
        QTest::newRow("empty") << ""
                               << "untitled.qbl";
        QTest::newRow("blanks") << "  "
                                << "untitled.qbl";
        QTest::newRow("dot") << "."
                             << "untitled.qbl";
        QTest::newRow("dot dot") << ".."
                                 << "untitled.qbl";
        // Each separator is replaced, not dropped, so the name is not empty and does not fall back
        // to "untitled".
        QTest::newRow("only separators") << "//"
                                         << "__.qbl";
        QTest::newRow("control characters") << "a\tb\nc\x7f"
                                            << "a_b_c_.qbl";
        QTest::newRow("reserved characters") << "a<b>c:d\"e|f?g*h"
                                             << "a_b_c_d_e_f_g_h.qbl";
        QTest::newRow("trailing dots and blanks") << " shop . . "
                                                  << "shop.qbl";
        QTest::newRow("absolute path") << "/etc/passwd"
                                       << "_etc_passwd.qbl";
        QTest::newRow("non-ASCII kept") << "价签 ✓"
                                        << "价签 ✓.qbl";
        // With the override character left in, a viewer would show "invoiceexe.png" for a name
        // that really ends in ".exe". Replaced by an underscore, the name reads as it is stored.
        QTest::newRow("right-to-left override") << QStringLiteral("invoice\u202Egnp.exe") << "invoice_gnp.exe.qbl";
        QTest::newRow("every bidi control")
            << QStringLiteral("a\u202Ab\u202Bc\u202Cd\u202De\u2066f\u2067g\u2068h\u2069") << "a_b_c_d_e_f_g_h_.qbl";
    }

    void hostileTitlesStayInTheFolder()
    {
        QFETCH(QString, title);
        QFETCH(QString, fileName);
        const std::optional<QString> path = labelFilePathForTitle(_folder, title);
        QVERIFY(path);
        QCOMPARE(QFileInfo(*path).fileName(), fileName);
        QCOMPARE(QFileInfo(*path).absolutePath(), QDir(_folder).absolutePath());
        QString error;
        QVERIFY2(LabelSaveService::writeLabelFile(*path, Json::object(), {}, &error), qPrintable(error));
        // Hidden files are listed too, so a name that kept its leading dot or a temporary file
        // left by the write would show up. init() empties the folder for each row, so just the one
        // file may be there.
        QCOMPARE(QDir(_folder).entryList(QDir::Files | QDir::Hidden), QStringList(fileName));
    }

    void longTitlesAreCutToAFileNameEveryDiskTakes()
    {
        const QString title = QString(300, QChar(0x6807)); // 标 × 300: 900 bytes of UTF-8
        const QString path = *labelFilePathForTitle(_folder, title);
        // Common file systems limit a name to 255 bytes, not characters, and the extension counts
        // as well. At three bytes a character, the 300 characters here must be cut to well under a
        // third.
        QVERIFY(QFileInfo(path).fileName().toUtf8().size() <= 255);
        QString error;
        QVERIFY2(LabelSaveService::writeLabelFile(path, Json::object(), {}, &error), qPrintable(error));
        // Builds 120 emoji by replacing each placeholder with a full surrogate pair. That makes
        // 480 bytes of UTF-8, so this title has to be cut too.
        const QString emoji = QString(120, QChar(0xD83D)).replace(QChar(0xD83D), QStringLiteral("\U0001F600"));
        const QString emojiName = labelFileBaseName(emoji);
        // An emoji is two UTF-16 units and four bytes of UTF-8. A cut between the two units would
        // leave half a pair at the end; whole emoji give a byte count that is a multiple of four.
        QVERIFY(!emojiName.back().isHighSurrogate());
        QCOMPARE(emojiName.toUtf8().size() % 4, 0);
    }

    void aWriteWhoseFolderCannotHoldFilesFails()
    {
        // Running as root, permissions do not stop a write; a "folder" that is a regular file does.
        const QString blocker = QDir(_folder).filePath("not-a-folder");
        writeRaw(blocker, "x");
        QString error;
        // No folder can be created or opened below a regular file, so the write must fail with a
        // reason and leave that file's content as it was.
        QVERIFY(!LabelSaveService::writeLabelFile(blocker + "/label.qbl", Json::object(), {}, &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(readAll(blocker), QByteArray("x"));
    }

    void aFailedWriteKeepsTheOldFile()
    {
#ifdef Q_OS_UNIX
        const QString path = QDir(_folder).filePath("keep.qbl");
        writeRaw(path, R"({"old":1})");
        Json big = Json::object();
        // 64 KiB is far above the 1 KiB limit set below, so the write is sure to break off
        // partway.
        big["name"] = std::string(64 * 1024, 'x');
        QString error;
        bool written = true;
        {
            // The inner block ends the limit before the checks, because it applies to every file
            // the process writes, including a test log sent to a file.
            const FileSizeLimit limit(1024); // the disk "fills up" after 1 KiB; root is bound too
            written = LabelSaveService::writeLabelFile(path, big, {}, &error);
        }
        QVERIFY(!written);
        QVERIFY(!error.isEmpty());
        QCOMPARE(readAll(path), QByteArray(R"({"old":1})"));
        // The failed write may not leave a partly written file beside the old one, hidden or not.
        QCOMPARE(QDir(_folder).entryList(QDir::Files | QDir::Hidden), QStringList("keep.qbl"));
#else
        QSKIP("the file-size limit is a Unix facility");
#endif
    }

    void aMapThatCannotBeEncodedKeepsTheOldFile()
    {
        const QString path = QDir(_folder).filePath("nan.qbl");
        writeRaw(path, "{}");
        Json map = Json::object();
        // JSON has no way to write NaN. The map must be refused with an error before the old file
        // is replaced, so a label is never stored with a value silently changed.
        map["x"] = std::numeric_limits<double>::quiet_NaN();
        QString error;
        QVERIFY(!LabelSaveService::writeLabelFile(path, map, {}, &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(readAll(path), QByteArray("{}"));
    }

    void renameToTheSameNameLeavesTheFile()
    {
        const QString path = *labelFilePathForTitle(_folder, "same");
        writeRaw(path, "{}");
        // The target name is already taken, by the file itself. This must not count as a clash,
        // which would give nothing as in renameNeverReplacesAnotherFile.
        QCOMPARE(LabelSaveService::renameFile(path, "same"), std::optional<QString>(path));
        QCOMPARE(readAll(path), QByteArray("{}"));
    }

    void renameMovesTheFileInsideTheFolder()
    {
        const QString path = *labelFilePathForTitle(_folder, "old");
        writeRaw(path, R"({"a":1})");
        // The new title goes through the same replacement of characters as a title at saving, so
        // "../new" becomes "_new.qbl" in the same folder.
        const std::optional<QString> renamed = LabelSaveService::renameFile(path, "../new");
        QCOMPARE(renamed, std::optional<QString>(QDir(_folder).filePath("_new.qbl")));
        QVERIFY(!QFile::exists(path));
        QCOMPARE(readAll(*renamed), QByteArray(R"({"a":1})"));
    }

    void renameNeverReplacesAnotherFile()
    {
        const QString path = *labelFilePathForTitle(_folder, "first");
        const QString other = *labelFilePathForTitle(_folder, "second");
        writeRaw(path, "1");
        writeRaw(other, "2");
        // A taken name gives nothing and changes neither file; the caller has to choose another
        // title.
        QVERIFY(!LabelSaveService::renameFile(path, "second"));
        QCOMPARE(readAll(path), QByteArray("1"));
        QCOMPARE(readAll(other), QByteArray("2"));
    }

    void renameOfAMissingFileGivesNothing()
    {
        QVERIFY(!LabelSaveService::renameFile(QDir(_folder).filePath("gone.qbl"), "new"));
    }

    void deleteFile()
    {
        const QString path = *labelFilePathForTitle(_folder, "doomed");
        writeRaw(path, "{}");
        // A cloud entry has no local file, so the call succeeds without deleting anything. The
        // address is built from a real local path to prove that the prefix is not just stripped
        // and the rest deleted.
        QVERIFY(LabelSaveService::deleteFile(QStringLiteral("cloud://") + path));
        QVERIFY(QFile::exists(path));
        QVERIFY(LabelSaveService::deleteFile(path));
        QVERIFY(!QFile::exists(path));
        // Deleting a file that is already gone counts as success, since the wanted state is
        // reached. A folder is refused and stays.
        QVERIFY(LabelSaveService::deleteFile(path));
        QVERIFY(!LabelSaveService::deleteFile(_folder));
        QVERIFY(QDir(_folder).exists());
    }

    void recentFilesListTheFolder()
    {
        const QDateTime now = QDateTime::currentDateTime();
        // Writes a file and then sets its age, in that order, because writing would set the
        // modification time to now again. All ages count back from one moment, so the order of the
        // list does not depend on how fast the test runs.
        const auto put = [this, now](const QString &name, const QByteArray &content, int minutesAgo) {
            const QString path = QDir(_folder).filePath(name);
            writeRaw(path, content);
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(now.addSecs(-60 * minutesAgo), QFileDevice::FileModificationTime));
        };
        // The extension counts in capitals too. The ".bak" file below is left out because ".qbl"
        // is not its end, and so is the folder named "inner.qbl".
        put("A.QBL", R"({"w":1})", 5);
        put("b.qbl.bak", "{}", 1);
        // A file that cannot be parsed is still listed, just without data, so the user can see it
        // and deal with it.
        put("broken.qbl", "{", 3);
        put("linked-1.qbl", R"({"_cloudId":"c9","_sources":2})", 2);
        put("linked-2.qbl", R"({"_cloudId":"c9"})", 9);
        put("plain.qbl", R"({"_cloudId":"c7"})", 1);
        QDir(_folder).mkdir("inner.qbl");

        // The map gives known source counts by cloud id. "plain" has the id c7 and no count of its
        // own, so it gets 4; "linked-1" keeps the 2 from its file; "linked-2" has neither and
        // stays without one.
        const QList<RecentLabelFile> files = mergeRecentLabelFiles(listLocalLabelFiles(_folder, {{"c7", 4}}), {});
        QStringList titles;
        for (const RecentLabelFile &file : files)
            titles << file.title;
        // Newest first; every file a row of its own, two of one cloud label too, the one listed last standing for it.
        QCOMPARE(titles, QStringList({"plain", "linked-1", "broken", "A", "linked-2"}));
        QCOMPARE(files[0].sources, std::optional<qint64>(4));
        QCOMPARE(files[1].sources, std::optional<qint64>(2));
        QVERIFY(files[1].cloudLabelElsewhere && !files[4].cloudLabelElsewhere);
        QVERIFY(!files[2].data);
        QCOMPARE(files[3].data->dump(), std::string(R"({"w":1})"));
        QVERIFY(!files[4].sources);
    }

    void recentFilesKeepTheNewestFifty()
    {
        // Five files more than the list holds. The check is on the length of the list, not on
        // which files were dropped.
        for (int i = 0; i < 55; ++i)
            writeRaw(QDir(_folder).filePath(QStringLiteral("f%1.qbl").arg(i)), "{}");
        QCOMPARE(LabelSaveService::listLocalRecentFiles().size(), 50);
    }

    void recentFilesWithoutAFolderAreNone()
    {
        // init() has just created the folder, so it is removed again here; a missing folder means
        // an empty list, not an error.
        QDir(_folder).removeRecursively();
        QVERIFY(LabelSaveService::listLocalRecentFiles().isEmpty());
    }

    void cloudEntriesJoinUnlessALocalFileHasTheirId()
    {
        RecentLabelFile local;
        local.cloudId = "c1";
        local.filePath = "/x/a.qbl";
        local.modified = QDateTime::currentDateTime().addDays(-1);
        RecentLabelFile cloudSame;
        cloudSame.cloudId = "c1";
        cloudSame.filePath = "cloud://c1";
        // A day newer than the local entry of the same id and still dropped: the local file wins
        // whatever the times. The other cloud entry copies this time and so comes first in the
        // merged list.
        cloudSame.modified = QDateTime::currentDateTime();
        RecentLabelFile cloudOther = cloudSame;
        cloudOther.cloudId = "c2";
        cloudOther.filePath = "cloud://c2";
        const QList<RecentLabelFile> merged = mergeRecentLabelFiles({local}, {cloudSame, cloudOther});
        QCOMPARE(merged.size(), 2);
        QCOMPARE(merged[0].filePath, QStringLiteral("cloud://c2"));
        QCOMPARE(merged[1].filePath, QStringLiteral("/x/a.qbl"));
    }

    // Two files of one cloud label, one holding another version of it than the label's newest file (the user's edits
    // after a conflict beside the cloud copy saved apart; the other client's version kept after saving over the cloud
    // copy): both are listed, the cloud label is not listed a third time, and deleting the other file leaves the
    // cloud label to the newest.
    void aFileOfAnotherVersionIsListedBesideTheNewest_data()
    {
        QTest::addColumn<bool>("behind");
        QTest::addColumn<qint64>("otherVersion");
        // The two rows set the file apart in different ways. Here the version equals that of the
        // newest file and only the behind mark differs; in the next row the mark is off and only
        // the version is older.
        QTest::newRow("edits the cloud lacks") << true << qint64(3);
        QTest::newRow("an older version") << false << qint64(2);
    }

    void aFileOfAnotherVersionIsListedBesideTheNewest()
    {
        QFETCH(bool, behind);
        QFETCH(qint64, otherVersion);
        RecentLabelFile other;
        other.cloudId = "c1";
        other.cloudVersion = otherVersion;
        other.cloudBehind = behind;
        other.filePath = "/x/Shelf.qbl";
        other.modified = QDateTime::currentDateTime().addDays(-1);
        // A copy, so both files have the same modification time and only the version or the mark
        // can tell which one stands for the cloud label.
        RecentLabelFile newest = other;
        newest.cloudVersion = 3;
        newest.cloudBehind = false;
        newest.filePath = "/x/Shelf (1).qbl";
        RecentLabelFile cloud = newest;
        cloud.filePath = "cloud://c1";
        cloud.modified = QDateTime::currentDateTime();
        // Both orders of the input are tried, so the result cannot depend on which file happened
        // to be listed first.
        for (const QList<RecentLabelFile> &local : {QList{other, newest}, QList{newest, other}}) {
            const QList<RecentLabelFile> merged = mergeRecentLabelFiles(local, {cloud});
            QCOMPARE(merged.size(), 2);
            QVERIFY(!merged[0].filePath.startsWith("cloud://") && !merged[1].filePath.startsWith("cloud://"));
            for (const RecentLabelFile &entry : merged)
                QCOMPARE(entry.cloudLabelElsewhere, entry.filePath == other.filePath);
        }
        // Alone, the file stands for its label.
        const QList<RecentLabelFile> alone = mergeRecentLabelFiles({other}, {cloud});
        QCOMPARE(alone.size(), 1);
        QVERIFY(!alone[0].cloudLabelElsewhere);
    }
};

// The moc output is included below because the Q_OBJECT class is declared in this source file, not
// in a header; without it the class would not link.
QEMBRA_TEST_GUILESS_MAIN(TestLabelFiles)
#include "test_label_files.moc"
