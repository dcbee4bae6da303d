/*
 * Runs the save, open, copy and export commands through the buttons and the file menu, then checks
 * the requests the server received, the files in the label folder, the dialogs asked for, the tab
 * and the toast. Before each run init makes new services and dialogs and puts back the standard
 * answers, which a test may change before it gives a command. Commands finish some time after the
 * click, so tests wait for a toast, a count or the end of the loading overlay before they compare
 * what cannot change any more. Afterwards cleanup resets the tabs and then drops the services.
 */
#include "support/file_menu.h"
#include "support/json_text.h"
#include "support/label_page_harness.h"
#include "support/loopback_services.h"
#include "support/main_window.h"
#include "support/scripted_file_dialogs.h"
#include "support/test_main.h"

#include "editor/label_edit_bar.h"
#include "editor/label_exports.h"
#include "editor/label_page_services.h"
#include "model/home_provider.h"
#include "platform/loading_overlay.h"
#include "platform/translations.h"
#include "services/file_picker_helper.h"
#include "services/label_file_format.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The shape takes index 0, so a picture that a test appends is element 1.
const char *plainLabel = R"({"width":40.0,"height":30.0,"elements":[
    {"id":"s","type":"shape","shapeType":"rect","x":20.0,"y":20.0,"width":80.0,"height":40.0}]})";

// The scripted server picks its answer by these paths; a request that is neither a list nor an
// upload gets the next save answer.
const QByteArray savePath = "/app/flutter/label/save";
const QByteArray listPath = "/app/flutter/label/list";
const QByteArray uploadPath = "/api/apis/app/oss/upload";

void click(QWidget *widget)
{
    QVERIFY(widget);
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// Returns a copy of the tab, or a default PageItemModel when the id belongs to no tab.
PageItemModel tabOf(const QString &id)
{
    for (const PageItemModel &tab : homePageViewModelProvider().read()->value()) {
        if (tab.id == id)
            return tab;
    }
    return {};
}

} // namespace

// The file commands of the edit bar (save, the file menu, copies, exports) against a loopback server standing in
// for the label and account services, a temporary label folder and scripted file dialogs.
class TestLabelFileCommands : public QObject {
    Q_OBJECT
private:
    // Made anew in init and dropped in cleanup, so labelFolder() and server() may be called only
    // between the two.
    std::unique_ptr<LoopbackServices> _services;
    // Not owned: FilePickerHelper holds the object, and init points this at the new one for each
    // run.
    ScriptedDialogs *_dialogs = nullptr;
    // Used up in order until one is left, which then answers each further save. The list must not
    // be empty when a save arrives.
    QList<ScriptedAnswer> _saveAnswers;
    // Read when a list request arrives, so a change made by a test applies from the next request
    // on.
    QByteArray _listAnswer = R"({"code":200,"total":0,"rows":[]})";
    int _listStatus = 200;
    int _newLabelDialogs = 0;
    int _loginDialogs = 0;

    QString labelFolder() const { return _services->labelFolder(); }
    TestHttpServer &server() const { return _services->server; }

    // The paths stand in order of arrival and without their query: the list request carries a
    // pageSize and still equals listPath.
    QList<QByteArray> requestPaths() const
    {
        QList<QByteArray> paths;
        for (const RecordedRequest &request : server().requests())
            paths << request.rawPath;
        return paths;
    }

    // An empty branchKey names an entry at the top level of the menu.
    void choose(LabelEditBar &bar, const QString &branchKey, const QString &entryKey)
    {
        QVERIFY(chooseFileMenuEntry(bar, branchKey, entryKey));
    }

    // A folder that does not exist gives an empty list, which here means that nothing was saved.
    QStringList labelFiles() const { return QDir(labelFolder()).entryList(QDir::Files, QDir::Name); }

private Q_SLOTS:
    void initTestCase()
    {
        loadEnglishTranslations();
        LabelPageServices &services = labelPageServices();
        // The dialog is counted and answered with no label, as if dismissed, so no tab opens.
        // These two hooks stay in place for all tests of the class; init only sets the counters
        // back.
        services.showNewLabelDialog = [this](QWidget *, LabelPageServices::NewLabelDone done) {
            ++_newLabelDialogs;
            done(std::nullopt);
        };
        // The login is reported as closed at once without anyone having logged in, so a command
        // that waits for it can go on.
        services.showLoginDialog = [this](QWidget *, std::function<void()> closed) {
            ++_loginDialogs;
            closed();
        };
    }

    void init()
    {
        _services = std::make_unique<LoopbackServices>();
        _saveAnswers = {ScriptedAnswer::json(R"({"code":200,"data":{"id":"cloud-7","version":3}})")};
        _listAnswer = R"({"code":200,"total":0,"rows":[]})";
        _listStatus = 200;
        _newLabelDialogs = _loginDialogs = 0;
        // The answers are chosen from this object's fields at the time of each request. A test can
        // therefore change the status or the rows between two commands without installing a new
        // handler.
        server().answerWith([this](const RecordedRequest &request) {
            if (request.rawPath == uploadPath)
                return ScriptedAnswer::json("{\"code\":200,\"data\":\"https://oss/picture.png\"}");
            if (request.rawPath == listPath)
                return ScriptedAnswer::json(_listAnswer, _listStatus);
            return _saveAnswers.size() > 1 ? _saveAnswers.takeFirst() : _saveAnswers.first();
        });
        auto dialogs = std::make_unique<ScriptedDialogs>();
        // The plain pointer has to be taken before the move, which leaves the unique pointer
        // empty.
        _dialogs = dialogs.get();
        FilePickerHelper::setDialogs(std::move(dialogs));
    }

    void cleanup()
    {
        // The tabs go first, while the server and the folder they may refer to still exist.
        resetTabs();
        _services.reset();
    }

    void saveFollowsTheOutcomeAndRunsOncePerTab()
    {
        // The last value holds the answer back, so that the next two commands arrive while the
        // first save is still under way.
        _saveAnswers = {
            ScriptedAnswer{200, R"({"code":200,"data":{"id":"cloud-7","version":3}})", "application/json", 400}};
        LabelPageHarness page(jsonFrom(plainLabel), {1280, 800}, qtTextEngine(), QStringLiteral("Shelf"));
        LabelEditBar &bar = page.page->editBar();
        // Both counters belong to the whole program and may have been raised by earlier tests, so
        // they are compared with their values at the start and not with zero.
        const int recentBefore = recentFilesRefreshProvider().value();
        const int cloudBefore = cloudFilesRefreshProvider().value();
        click(bar.commandButton(LabelEditBarType::save));
        // While the server waits, the bar's button and the menu's entry are remembered: when the first save
        // ends, one more follows (not one each), as an update of the cloud label the first made.
        click(bar.commandButton(LabelEditBarType::save));
        choose(bar, {}, QStringLiteral("label_save"));
        QTRY_COMPARE(shownToast(page.page.get()), QStringLiteral("Saved"));
        // A finished save raises each counter by one. Three commands end in two saves, hence + 2
        // and the two requests below.
        QTRY_COMPARE(recentFilesRefreshProvider().value(), recentBefore + 2);
        QCOMPARE(cloudFilesRefreshProvider().value(), cloudBefore + 2);
        QCOMPARE(requestPaths(), (QList<QByteArray>{savePath, savePath}));
        // The second save sends the id that the answer to the first one gave, which makes it an
        // update and not another new label.
        QCOMPARE(decodeLabelJson(server().requests().last().body.toStdString())["id"], Json("cloud-7"));

        const PageItemModel tab = tabOf(page.pageId);
        // A save also writes a local file named after the tab's title, and the tab remembers it
        // beside the cloud id and version.
        QCOMPARE(tab.filePath, std::optional<QString>(QDir(labelFolder()).filePath("Shelf.qbl")));
        QCOMPARE(tab.cloudId, std::optional<QString>("cloud-7"));
        QCOMPARE(tab.cloudVersion, std::optional<qint64>(3));

        // Done, the next press saves again.
        click(bar.commandButton(LabelEditBarType::save));
        QTRY_COMPARE(requestPaths().size(), 3);
    }

    void fileMenuEntriesDoTheirCommand_data()
    {
        QTest::addColumn<QString>("branch");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QList<QByteArray>>("requests");
        QTest::addColumn<int>("dialogs");
        QTest::addColumn<int>("newLabelDialogs");
        QTest::addColumn<QString>("toast");
        const QList<QByteArray> none;
        QTest::newRow("new") << ""
                             << "label_new" << none << 0 << 1 << "";
        // No path is scripted for the dialog, so it counts as cancelled: no tab opens and no toast
        // appears.
        QTest::newRow("open") << ""
                              << "label_open" << none << 1 << 0 << "";
        QTest::newRow("save") << ""
                              << "label_save" << QList<QByteArray>{savePath} << 0 << 0 << "Saved";
        // The copy asks for the list first, because its title depends on the titles already there.
        QTest::newRow("cloud copy") << "label_save_as"
                                    << "label_save_to_cloud" << QList<QByteArray>{listPath, savePath} << 0 << 0
                                    << "Saved";
        // The label has no pictures to upload, so a local copy gets by without a request.
        QTest::newRow("local copy") << "label_save_as"
                                    << "label_save_to_local" << none << 0 << 0 << "Saved";
        // The three exports ask for a file name once. Without a scripted answer that is a
        // cancelled dialog, which leaves neither a file nor a toast.
        QTest::newRow("jpg") << "label_save_as"
                             << "label_save_as_jpg" << none << 1 << 0 << "";
        QTest::newRow("png") << "label_save_as"
                             << "label_save_as_png" << none << 1 << 0 << "";
        QTest::newRow("pdf") << "label_save_as"
                             << "label_save_as_pdf_menu" << none << 1 << 0 << "";
        QTest::newRow("recent placeholder") << "label_menu_recent_open"
                                            << "label_menu_placeholder" << none << 0 << 0 << "";
        QTest::newRow("share") << ""
                               << "label_share" << none << 0 << 0 << "";
        QTest::newRow("label settings") << ""
                                        << "label_setting" << none << 0 << 0 << "";
        QTest::newRow("software settings") << ""
                                           << "software_settings" << none << 0 << 0 << "";
        QTest::newRow("manual") << "menu_help"
                                << "desktop_help_manual" << none << 0 << 0 << "";
        QTest::newRow("about") << "menu_help"
                               << "about" << none << 0 << 0 << "";
        QTest::newRow("exit") << ""
                              << "menu_exit" << none << 0 << 0 << "";
    }

    // The chosen file is read on a worker and opens as a tab; one that is no label is named in a toast.
    void theOpenEntryOpensTheChosenFile()
    {
        QTemporaryDir folder;
        // The label has no name, so the tab takes the file's base name, "shop", as its title; the
        // _cloudId in the file becomes the tab's cloud id.
        const QString path = writeLabelFile(folder.path(), "shop.qbl", R"({"width":40.0,"_cloudId":"c3"})");
        LabelPageHarness page(jsonFrom(plainLabel));
        const int tabsBefore = tabCount();
        _dialogs->openAnswer = path;
        choose(page.page->editBar(), {}, QStringLiteral("label_open"));
        QTRY_COMPARE(tabCount(), tabsBefore + 1);
        QCOMPARE(_dialogs->requests.last().extensions, QStringList("qbl"));
        const PageItemModel shown = *homePageViewModelProvider().read()->getSelectPage();
        QCOMPARE(shown.title, QStringLiteral("shop"));
        QCOMPARE(shown.filePath, std::optional<QString>(path));
        QCOMPARE(shown.cloudId, std::optional<QString>("c3"));

        // This file has the right extension but no JSON in it. The toast must name it, and the tab
        // opened before must remain the last one added.
        _dialogs->openAnswer = writeLabelFile(folder.path(), "notes.qbl", "# Read me");
        choose(page.page->editBar(), {}, QStringLiteral("label_open"));
        QTRY_COMPARE(shownToast(page.page.get()),
                     QStringLiteral("Cannot open “notes.qbl”: it is not a label file (its content is not JSON)"));
        QCOMPARE(tabCount(), tabsBefore + 1);
    }

    void fileMenuEntriesDoTheirCommand()
    {
        QFETCH(QString, branch);
        QFETCH(QString, entry);
        QFETCH(QList<QByteArray>, requests);
        QFETCH(int, dialogs);
        QFETCH(int, newLabelDialogs);
        QFETCH(QString, toast);
        LabelPageHarness page(jsonFrom(plainLabel));
        const int tabsBefore = tabCount();
        choose(page.page->editBar(), branch, entry);
        // Where a toast is expected it is waited for first, since it comes when the command is
        // done; the requests compared below are then complete.
        if (!toast.isEmpty())
            QTRY_COMPARE(shownToast(page.page.get()), toast);
        QTRY_COMPARE(_dialogs->requests.size(), dialogs);
        QCOMPARE(requestPaths(), requests);
        QCOMPARE(_newLabelDialogs, newLabelDialogs);
        QCOMPARE(tabCount(), tabsBefore);
        // The local copy is the only entry that writes into the label folder on its own.
        const bool wroteCopy = entry == QStringLiteral("label_save_to_local") || entry == QStringLiteral("label_save");
        QCOMPARE(!labelFiles().isEmpty(), wroteCopy);
        // The command may still be working on a loading overlay. Only when that is gone does a
        // missing toast mean that none will come.
        QTRY_VERIFY(!page.page->window()->findChild<LoadingOverlay *>());
        if (toast.isEmpty())
            QCOMPARE(shownToast(page.page.get()), QString());
    }

    void aLocalCopyTakesTheFirstFreeName_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QString>("written");
        // Names are compared without regard to case: "tag (1).qbl" takes the number 1 although the
        // title is "Tag", so the copy gets 2.
        QTest::newRow("title and one number taken") << "Tag" << QStringList{"Tag.qbl", "tag (1).qbl"} << "Tag (2).qbl";
        // The plain title comes first, and a number is tried only if the title is taken. Here
        // "Tag" is free, whatever "Tag (1)" is.
        QTest::newRow("only a number taken") << "Tag" << QStringList{"Tag (1).qbl"} << "Tag.qbl";
        QTest::newRow("capital extension counts") << "Tag" << QStringList{"Tag.QBL"} << "Tag (1).qbl";
        QTest::newRow("other extensions do not") << "Tag" << QStringList{"Tag.png"} << "Tag.qbl";
        // Each separator becomes an underscore, giving ".._.._Tag", and the leading dots are
        // dropped, which leaves "_.._Tag". The copy therefore stays inside the label folder.
        QTest::newRow("a path in the title") << "../../Tag" << QStringList{} << "_.._Tag.qbl";
        QTest::newRow("separators of both kinds") << "a/b\\c" << QStringList{} << "a_b_c.qbl";
    }

    void aLocalCopyTakesTheFirstFreeName()
    {
        QFETCH(QString, title);
        QFETCH(QStringList, present);
        QFETCH(QString, written);
        // The files that are present beforehand need the folder; mkpath also succeeds if it exists
        // already.
        QVERIFY(QDir().mkpath(labelFolder()));
        for (const QString &name : present)
            writeLabelFile(labelFolder(), name, R"({"width":10.0,"height":10.0,"_cloudId":"other"})");
        LabelPageHarness page(jsonFrom(plainLabel), {1280, 800}, qtTextEngine(), title);
        // The plain label stores no scale. One zoom step makes it 1.1, which shows below that the
        // copy takes the current view and not the label as it was opened.
        page.canvas().zoom().zoomByButton(true);
        choose(page.page->editBar(), QStringLiteral("label_save_as"), QStringLiteral("label_save_to_local"));
        QTRY_COMPARE(shownToast(page.page.get()), QStringLiteral("Saved"));
        // Exactly one file has been added, so no present file was replaced, whatever name the copy
        // got.
        QCOMPARE(labelFiles().size(), present.size() + 1);
        QFile file(QDir(labelFolder()).filePath(written));
        // If the expected name is missing, the message lists the names that are there.
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(labelFiles().join(", ")));
        const Json copy = decodeLabelJson(file.readAll().toStdString());
        QCOMPARE(copy["_sources"], Json(0));
        QVERIFY(!copy.contains("_cloudId"));
        QCOMPARE(copy["scale"].get<double>(), 1.1);
        // The files already there are untouched, and the tab keeps its own (no) file.
        for (const QString &name : present)
            QVERIFY(QFile(QDir(labelFolder()).filePath(name)).size() > 0);
        QCOMPARE(tabOf(page.pageId).filePath, std::nullopt);
    }

    // Without an account service address no picture can be uploaded: the local copy keeps the picture's path
    // and says so; the cloud copy, which could not show it, saves nothing.
    void copiesOfALabelWhosePictureCannotBeUploaded()
    {
        qunsetenv("QEMBRA_ACCOUNT_SERVICE_URL");
        QImage picture(4, 4, QImage::Format_RGB32);
        picture.fill(Qt::red);
        // The picture has to be a real file, so that the missing service address is the sole
        // reason why it is not uploaded.
        const QString picturePath = _services->appData.filePath(QStringLiteral("logo.png"));
        QVERIFY(picture.save(picturePath));
        Json label = decodeLabelJson(R"({"width":40.0,"height":30.0,"elements":[]})");
        label["elements"].push_back(Json{{"id", "i1"},
                                         {"type", "image"},
                                         {"imagePath", toStdString(picturePath)},
                                         {"x", 0.0},
                                         {"y", 0.0},
                                         {"width", 60.0},
                                         {"height", 60.0}});
        LabelPageHarness page(label, {1280, 800}, qtTextEngine(), QStringLiteral("Logo"));

        // One announcement covers one warning. Each of the two copies tries the upload and prints
        // it, so it is announced again before the second.
        QTest::ignoreMessage(QtWarningMsg, "[HuboOssUploadApi] upload failed: the service address is not configured");
        choose(page.page->editBar(), QStringLiteral("label_save_as"), QStringLiteral("label_save_to_local"));
        QTRY_COMPARE(shownToast(page.page.get()),
                     QStringLiteral("Saved on this computer; its pictures were not uploaded"));
        QFile file(QDir(labelFolder()).filePath(QStringLiteral("Logo.qbl")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const Json copy = decodeLabelJson(file.readAll().toStdString());
        // The local copy still works on this computer, because it names the picture by its own
        // path.
        QCOMPARE(copy["elements"][0]["imagePath"], Json(toStdString(picturePath)));
        QCOMPARE(copy["_sources"], Json(0));

        QTest::ignoreMessage(QtWarningMsg, "[HuboOssUploadApi] upload failed: the service address is not configured");
        choose(page.page->editBar(), QStringLiteral("label_save_as"), QStringLiteral("label_save_to_cloud"));
        QTRY_COMPARE(shownToast(page.page.get()), QStringLiteral("Saving failed"));
        // Only the save request is ruled out; the list may have been asked for before the upload
        // failed.
        QVERIFY(!requestPaths().contains(savePath));
        // The file is the one from the local copy before; the failed cloud copy has added none.
        QCOMPARE(labelFiles(), QStringList(QStringLiteral("Logo.qbl")));
    }

    void aCloudCopyNumbersItsTitleAfterTheListedOnes()
    {
        // The raw text needs a delimiter of its own: the title "Tag (1)" ends in a bracket and a
        // quote, which would close a plain raw string there.
        _listAnswer = R"json({"code":200,"total":3,"rows":[
            {"id":"1","title":"Tag","version":1},{"id":"2","title":"Tag (1)","version":1},
            {"id":"3","title":"Other","version":1}]})json";
        LabelPageHarness page(jsonFrom(plainLabel), {1280, 800}, qtTextEngine(), QStringLiteral("Tag"));
        choose(page.page->editBar(), QStringLiteral("label_save_as"), QStringLiteral("label_save_to_cloud"));
        QTRY_COMPARE(shownToast(page.page.get()), QStringLiteral("Saved"));
        QCOMPARE(requestPaths(), (QList<QByteArray>{listPath, savePath}));
        QCOMPARE(server().requests().first().queryValue("pageSize"), QStringLiteral("100"));
        const Json saved = decodeLabelJson(server().requests().last().body.toStdString());
        // "Tag" and "Tag (1)" are both listed, so 2 is the first free number; "Other" plays no
        // part.
        QCOMPARE(saved["title"], Json("Tag (2)"));
        // Without an id the server makes a new label, and the tab is not tied to it: its own
        // cloudId stays empty.
        QVERIFY(!saved.contains("id"));
        QCOMPARE(tabOf(page.pageId).cloudId, std::nullopt);
    }

    void aCloudCopyWhileLoggedOutOffersTheLoginFirst()
    {
        // The list is the first request of a cloud copy, so refusing it stops the copy before the
        // picture is uploaded. The comparison with listPath alone proves that.
        _listStatus = 401;
        _listAnswer = R"({"code":401,"msg":"expired"})";
        QTemporaryDir pictures;
        const QString picture = pictures.filePath("p.png");
        QImage(2, 2, QImage::Format_RGB32).save(picture);
        Json label = jsonFrom(plainLabel);
        label["elements"].push_back(Json{{"id", "i"},
                                         {"type", "image"},
                                         {"imagePath", picture.toStdString()},
                                         {"x", 0.0},
                                         {"y", 0.0},
                                         {"width", 40.0},
                                         {"height", 40.0}});
        LabelPageHarness page(label);
        choose(page.page->editBar(), QStringLiteral("label_save_as"), QStringLiteral("label_save_to_cloud"));
        // The scripted login closes without a login, so the command ends with the toast and does
        // not ask a second time.
        QTRY_COMPARE(_loginDialogs, 1);
        QTRY_COMPARE(shownToast(page.page.get()), trKey(QStringLiteral("cloud_unauthorized")));
        QCOMPARE(requestPaths(), QList<QByteArray>{listPath});

        // Logged in again, the copy uploads the picture first; the open tab then names the uploaded address.
        _listStatus = 200;
        _listAnswer = R"({"code":200,"total":0,"rows":[]})";
        choose(page.page->editBar(), QStringLiteral("label_save_as"), QStringLiteral("label_save_to_cloud"));
        // One request remains from the refused attempt, and the second attempt adds three: list,
        // upload and save. Skipping the first with mid(1) leaves these three in the order they
        // must keep.
        QTRY_COMPARE(requestPaths().size(), 4);
        QCOMPARE(requestPaths().mid(1), (QList<QByteArray>{listPath, uploadPath, savePath}));
        // The picture is element 1, behind the shape. Its new address reaches the open label some
        // time after the requests, so it is waited for.
        QTRY_COMPARE(page.storedLabel()["elements"][1]["imagePath"], Json("https://oss/picture.png"));
        // In a cloud save the label itself sits under "payload", and it must already name the
        // uploaded address and not the path on this computer.
        QCOMPARE(decodeLabelJson(server().requests().last().body.toStdString())["payload"]["elements"][1]["imagePath"],
                 Json("https://oss/picture.png"));
    }

    void exportNamesAreSafeFileNames_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("base");
        QTest::newRow("plain") << "Tag"
                               << "Tag";
        // Blanks at the ends are trimmed, which leaves nothing here, and an empty name is replaced
        // by "label".
        QTest::newRow("blanks only") << "   "
                                     << "label";
        QTest::newRow("empty") << ""
                               << "label";
        QTest::newRow("colon and slash") << "a:b/c"
                                         << "a_b_c";
        // Characters are replaced one for one: nine forbidden ones give nine underscores.
        QTest::newRow("every forbidden character") << "<>:\"/\\|?*"
                                                   << "_________";
        // The outer blanks go, while the tab and the line break inside become underscores; the
        // blanks in the row below show that inner ones are kept.
        QTest::newRow("controls, blanks trimmed") << " a\tb\nc "
                                                  << "a_b_c";
        QTest::newRow("non-Latin kept") << "价格 标签"
                                        << "价格 标签";
        // Exports make names as every other file the program writes.
        QTest::newRow("only dots") << "..."
                                   << "label";
        // Windows reserves "con" for a device whatever its case or extension, so the underscore in
        // front makes it usable as a file name.
        QTest::newRow("device name") << "con"
                                     << "_con";
        // U+202E makes the text after it display from right to left, so this name would look as if
        // it ended in "exe.png". It is replaced like a forbidden character.
        QTest::newRow("bidirectional override")
            << QString::fromUtf8("a\u202Egnp.exe") << QString::fromUtf8("a_gnp.exe");
        // The base name is cut at 200 characters, which leaves room for the extension within the
        // 255 that common file systems allow.
        QTest::newRow("long title cut") << QString(300, QLatin1Char('x')) << QString(200, QLatin1Char('x'));
    }

    void exportNamesAreSafeFileNames()
    {
        QFETCH(QString, title);
        QFETCH(QString, base);
        QCOMPARE(exportFileNameBase(title), base);
    }

    void exportsWriteOrSayWhyNot_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("chosen");
        // Empty where the file dialog must not open at all.
        QTest::addColumn<QString>("suggested");
        QTest::addColumn<QString>("toast");
        // What the page and the render say of a damaged label: opened, then refused.
        QTest::addColumn<QStringList>("warnings");
        const QString good = QString::fromLatin1(plainLabel);
        // The column count must be a number: the render refuses this label.
        const QString broken = QStringLiteral(R"({"width":40.0,"height":30.0,"columns":"two","elements":[]})");
        QTest::newRow("png written") << "label_save_as_png" << good << true << "Label.png"
                                     << "Saved" << QStringList();
        QTest::newRow("jpg written") << "label_save_as_jpg" << good << true << "Label.jpg"
                                     << "Saved" << QStringList();
        QTest::newRow("pdf written") << "label_save_as_pdf_menu" << good << true << "Label.pdf"
                                     << "Saved" << QStringList();
        QTest::newRow("cancelled") << "label_save_as_png" << good << false << "Label.png"
                                   << "" << QStringList();
        // A warning is listed as many times as it must be printed, so the refused size stands here
        // twice.
        QTest::newRow("render fails")
            << "label_save_as_pdf_menu" << broken << true << ""
            << "Saving failed"
            << QStringList{R"([QBLabelPage] label size refused: label key "columns" is not a number)",
                           R"([QBLabelPage] label size refused: label key "columns" is not a number)",
                           R"([LabelSettingsForm] default shown: label key "columns" is not a number)",
                           R"([LabelExport] render failed: label key "columns" is not a number)"};
        // Two columns 3,000 km apart: a picture wider than any picture may be, refused with a sentence that the
        // console and the toast say once.
        const QString tooWide =
            QStringLiteral(R"({"width":40.0,"height":30.0,"columns":2,"columnSpacing":3e9,"elements":[]})");
        // The width is both columns and the gap, 40 + 40 + 3,000,000,000 mm, and at 1.875 px a
        // millimetre that makes 5,625,000,150 px. The height, 30 × 1.875 = 56.25, is rounded up to
        // 57.
        const QString refusal = QStringLiteral("The label is too large to draw: its picture would be 5625000150 × 57 "
                                               "pixels, and a side may be at most 32767.");
        QTest::newRow("picture refused") << "label_save_as_png" << tooWide << true << "" << "Saving failed. " + refusal
                                         << QStringList{"[LabelExport] render failed: " + refusal};
    }

    void exportsWriteOrSayWhyNot()
    {
        QFETCH(QString, entry);
        QFETCH(QString, label);
        QFETCH(bool, chosen);
        QFETCH(QString, suggested);
        QFETCH(QString, toast);
        QFETCH(QStringList, warnings);
        // The warnings are announced before the page is made, since building the page already
        // prints some of them.
        for (const QString &warning : warnings)
            QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
        // The chosen name ends in neither png, jpg nor pdf. The file must appear under exactly
        // this path, so the export may not add an extension to it.
        const QString target = _services->appData.filePath(QStringLiteral("export.out"));
        // Without an answer the dialog counts as cancelled.
        if (chosen)
            _dialogs->saveAnswer = target;
        LabelPageHarness page(jsonFrom(label));
        choose(page.page->editBar(), QStringLiteral("label_save_as"), entry);
        QTRY_VERIFY(!page.page->window()->findChild<LoadingOverlay *>());
        // The label is rendered before a name is asked for, so a label that cannot be drawn ends
        // in its toast without a dialog.
        QTRY_COMPARE(_dialogs->requests.size(), suggested.isEmpty() ? 0 : 1);
        if (!suggested.isEmpty())
            QCOMPARE(_dialogs->requests.first().suggestedName, suggested);
        QTRY_COMPARE(shownToast(page.page.get()), toast);
        // A file may exist only if the render succeeded and a path was chosen; a cancelled or
        // failed export leaves nothing behind.
        QCOMPARE(QFile::exists(target), chosen && !suggested.isEmpty());
        // Exporting reads the label without changing it, so it must not add an undo step.
        QCOMPARE(page.undo().snapshots.size(), 0);
    }
};

QEMBRA_TEST_MAIN(TestLabelFileCommands)
#include "test_label_file_commands.moc"
