/*
 * Tests the sticker panel, its sidebar and its tab strip against a scripted service on a loopback
 * server. StickerService answers tag searches, picture lists and the pictures themselves, and
 * records the requests, so a test can check both what was asked and what is shown. Chip 0 is the
 * recent tab, filled from the settings; the chips after it are the tags the service returned.
 * Tests that depend on pauses or frames install a fake scheduler before they build the panel and
 * move its time by hand, while the network keeps running in real time and is polled.
 */
#include "support/http_server.h"
#include "support/main_window.h"
#include "support/painting.h"
#include "support/pictures.h"
#include "support/settings_sandbox.h"
#include "support/test_main.h"

#include "app/qembra_application.h"
#include "browser/sticker_catalog_panel.h"
#include "browser/sticker_catalog_sidebar.h"
#include "browser/sticker_grid.h"
#include "browser/sticker_tab_strip.h"
#include "platform/assets.h"
#include "platform/timer_scheduler.h"
#include "platform/translations.h"
#include "services/sticker_recent_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QStackedWidget>
#include <QtTest>

namespace {

// The same key goes to the panel and to StickerRecentStore::add(), so stickers stored by a test
// turn up in the panel's recent tab.
const QString recentKey = QStringLiteral("sticker_recent_v2_t_panel-test");
// Indexed by picture number modulo 4, which lets a test tell from a pixel which picture was drawn.
const QColor pictureColours[] = {Qt::red, Qt::green, Qt::blue, Qt::magenta};

// The sticker service: tags for every search (those whose name holds the keyword), each tag's pictures
// as addresses on the same server, and the pictures themselves, one colour per number.
class StickerService {
public:
    // Pairs of id and name: the id goes into picture requests, the name is searched and shown on
    // the chip.
    QList<std::pair<QString, QString>> tags{{"t1", "Cats"}, {"t2", "Dogs"}};
    int pictureCount = 4;
    // How long the picture list of a tag is held back, in milliseconds; a tag without an entry is
    // answered at once.
    QHash<QString, int> delayMsByTag;

    StickerService()
    {
        // The server member is already running when the constructor body starts, so its address is
        // known here. It must be set before a panel asks for tags.
        qputenv("QEMBRA_ACCOUNT_SERVICE_URL", server.baseUrl().toUtf8());
        // The handler keeps a pointer to this object, so a service must stay where it was created;
        // the test class holds it by unique_ptr.
        server.answerWith([this](const RecordedRequest &request) { return answer(request); });
    }

    QString pictureAddress(const QString &tag, int number) const
    {
        // answer() reads the number back from behind the last dash, so this form and the parsing
        // there must change together.
        return server.baseUrl() + "/pictures/" + tag + "-" + QString::number(number) + ".png";
    }

    TestHttpServer server;

private:
    // Routes by path: tag search, picture list, and anything else is taken for a picture.
    ScriptedAnswer answer(const RecordedRequest &request)
    {
        if (request.rawPath == "/app/stickers/list") {
            // Without a "name" in the request the keyword is empty, and every name contains the
            // empty string, so all tags come back. "dog" finds Dogs because case is ignored,
            // "dogzz" finds nothing.
            const QString keyword = request.queryValue("name");
            QByteArray items;
            for (const auto &[id, name] : tags)
                if (name.contains(keyword, Qt::CaseInsensitive))
                    items += (items.isEmpty() ? "" : ",")
                             + QStringLiteral(R"({"id":"%1","name":"%2"})").arg(id, name).toUtf8();
            return ScriptedAnswer::json(R"({"code":200,"data":[)" + items + "]}");
        }
        if (request.rawPath == "/app/stickerLabels/list") {
            QByteArray items;
            for (int i = 0; i < pictureCount; ++i)
                items += (i ? "," : "") + QByteArray(R"({"image":")")
                         + pictureAddress(request.queryValue("stickerId"), i).toUtf8() + "\"}";
            ScriptedAnswer answer = ScriptedAnswer::json(R"({"code":200,"data":[)" + items + "]}");
            // Read for each request, so a test can set delays after the tags have arrived.
            answer.delayMs = delayMsByTag.value(request.queryValue("stickerId"));
            return answer;
        }
        // "/pictures/t1-2.png" splits into "2.png" and then "2", which gives colour 2, blue.
        const int number = request.rawPath.split('-').last().split('.').first().toInt();
        return {200, pngOfColour(QSize(16, 16), pictureColours[number % 4]), "image/png"};
    }
};

// Numbers from zero: a prefix ending in "r" and a count of 2 give r0.png and r1.png.
QStringList addressesOf(const QString &prefix, int count)
{
    QStringList addresses;
    for (int i = 0; i < count; ++i)
        addresses << prefix + QString::number(i) + ".png";
    return addresses;
}

} // namespace

class TestStickerCatalog : public QObject {
    Q_OBJECT
private:
    SettingsSandbox _settings;
    std::unique_ptr<StickerService> _service;
    // Each address handed on by a tap, in order of the taps.
    QStringList _picked;

    // Builds and shows the panel, which asks for the tags on its own. The service must exist by
    // then, as its constructor sets the address to ask.
    std::unique_ptr<StickerCatalogPanel> newPanel()
    {
        auto panel =
            std::make_unique<StickerCatalogPanel>(recentKey, [this](const QString &address) { _picked << address; });
        panel->resize(StickerCatalogPanel::panelWidth, 600);
        panel->show();
        return panel;
    }
    // The body is a stack with one page at a time in front: spinner, placeholder, error text or
    // grid. Tests tell the pages apart by object name.
    static QWidget *shownBody(const QWidget &panel) { return panel.findChild<QStackedWidget *>()->currentWidget(); }
    static StickerGrid *grid(const QWidget &panel) { return panel.findChild<StickerGrid *>(); }
    static StickerTabStrip *tabs(const QWidget &panel) { return panel.findChild<StickerTabStrip *>(); }
    static QLineEdit *searchField(const QWidget &panel) { return panel.findChild<QLineEdit *>("stickerSearchField"); }
    // Index 0 is the recent tab, so the first tag is 1.
    static void tapTab(const QWidget &panel, int index)
    {
        StickerTabChip *chip = tabs(panel)->chips().at(index);
        QTest::mouseClick(chip, Qt::LeftButton, {}, chip->rect().center());
    }
    static void tapSticker(const QWidget &panel, int index)
    {
        StickerGrid *shown = grid(panel);
        // The grid scrolls, so its mouse events go to the viewport, and the cell's rectangle is
        // used in the viewport's coordinates.
        QTest::mouseClick(shown->viewport(), Qt::LeftButton, {}, shown->cellRect(index).center());
    }
    static int selectedTab(const QWidget &panel)
    {
        const QList<StickerTabChip *> chips = tabs(panel)->chips();
        for (int i = 0; i < chips.size(); ++i)
            if (chips[i]->isSelected())
                return i;
        // No chip is selected; no test expects this, so it makes a comparison fail.
        return -1;
    }

private Q_SLOTS:
    void initTestCase()
    {
        loadEnglishTranslations();
        installWebPictureSource();
    }

    void init()
    {
        // A new service for each test starts with no recorded requests, no delays and the two
        // default tags.
        _service = std::make_unique<StickerService>();
        _picked.clear();
        // Picks of an earlier test would otherwise fill the recent tab, and the placeholder would
        // not show.
        QSettings().remove(recentKey);
    }

    void tagsAreAskedInTheLanguageOfTheProgram_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("sent");
        QTest::newRow("English") << "en"
                                 << "en";
        QTest::newRow("Chinese") << "zh"
                                 << "zh";
    }
    void tagsAreAskedInTheLanguageOfTheProgram()
    {
        QFETCH(QString, language);
        QFETCH(QString, sent);
        Translations::instance().load(assetPath("translations"), language);
        const auto panel = newPanel();
        // Back to English before the event loop runs, so the language must have been read while
        // the panel was built. It also keeps Chinese from leaking into the next test.
        loadEnglishTranslations();
        QTRY_COMPARE(_service->server.requestsTo("/app/stickers/list").size(), 1);
        QCOMPARE(_service->server.requestsTo("/app/stickers/list").first().queryValue("lang"), sent);
        // The first request leaves the parameter out altogether instead of sending an empty one.
        QVERIFY(!_service->server.requestsTo("/app/stickers/list").first().hasQueryItem("name"));
    }

    // Until the first tags arrive the body shows the spinner, on the recent tab too; then the recent tab
    // shows the placeholder while the document has no recent stickers.
    void theFirstTagsReplaceTheSpinner()
    {
        const auto panel = newPanel();
        // Checked right after the panel is built, before the test waits for any answer.
        QCOMPARE(shownBody(*panel)->objectName(), QStringLiteral("stickerSpinner"));
        QCOMPARE(selectedTab(*panel), 0);
        // The recent tab, Cats and Dogs.
        QTRY_COMPARE(tabs(*panel)->chips().size(), 3);
        QCOMPARE(tabs(*panel)->chips()[1]->text(), QStringLiteral("Cats"));
        QCOMPARE(shownBody(*panel)->objectName(), QStringLiteral("stickerPlaceholder"));
    }

    // A burst of keys asks once, 350 ms after the last one; a keyword that finds tags selects and loads the
    // first of them, one that finds none selects the recent tab.
    void searchWaitsForAPauseInTyping()
    {
        FakeTimerScheduler timers;
        // Installed before the panel exists, so that the panel's timers run on the fake clock.
        // Declared earlier, both also outlive the panel.
        ScopedProgramTimers installed(timers);
        const auto panel = newPanel();
        QTRY_COMPARE(tabs(*panel)->chips().size(), 3);
        QLineEdit *field = searchField(*panel);
        for (const char *key : {"d", "o", "g"}) {
            QTest::keyClicks(field, key);
            // Each key starts the pause anew. With 349 ms after each of three keys, 1047 ms pass
            // in all, yet no single gap reaches 350.
            timers.advance(StickerCatalogPanel::searchPauseMs - 1);
        }
        // Still just the request for the first tags.
        QCOMPARE(_service->server.requestsTo("/app/stickers/list").size(), 1);
        // The missing millisecond completes the pause after the "g", and one request goes out with
        // the whole word.
        timers.advance(1);
        QTRY_COMPARE(_service->server.requestsTo("/app/stickers/list").size(), 2);
        QCOMPARE(_service->server.requestsTo("/app/stickers/list").last().queryValue("name"), QStringLiteral("dog"));
        // The recent tab and Dogs, the one tag whose name holds "dog".
        QTRY_COMPARE(tabs(*panel)->chips().size(), 2);
        QCOMPARE(selectedTab(*panel), 1);
        // The chosen tag's pictures are asked after the next frame.
        QVERIFY(_service->server.requestsTo("/app/stickerLabels/list").isEmpty());
        // Moves no time, but fires what is already due, which lets the waiting picture request
        // out.
        timers.advance(0);
        QTRY_COMPARE(grid(*panel)->addresses(),
                     QStringList({_service->pictureAddress("t2", 0), _service->pictureAddress("t2", 1),
                                  _service->pictureAddress("t2", 2), _service->pictureAddress("t2", 3)}));
        QCOMPARE(_service->server.requestsTo("/app/stickerLabels/list").first().queryValue("stickerId"),
                 QStringLiteral("t2"));
        QCOMPARE(shownBody(*panel), grid(*panel));

        // Added behind "dog", so the service is asked for "dogzz" and returns no tags.
        QTest::keyClicks(field, "zz");
        timers.advance(StickerCatalogPanel::searchPauseMs);
        QTRY_COMPARE(_service->server.requestsTo("/app/stickers/list").size(), 3);
        QTRY_COMPARE(tabs(*panel)->chips().size(), 1);
        QCOMPARE(selectedTab(*panel), 0);
        // The recent tab has nothing to show, because init() emptied its stored list.
        QCOMPARE(shownBody(*panel)->objectName(), QStringLiteral("stickerPlaceholder"));
    }

    // A tag's pictures that arrive after another tab was chosen are dropped: the recent tab keeps its grid,
    // and a tag chosen after it keeps waiting for its own.
    void aLateStickerAnswerIsDropped()
    {
        // With one stored sticker the recent tab shows a grid, so a late answer that overwrote it
        // would be noticed.
        StickerRecentStore::add(recentKey, QStringLiteral("https://stickers.example/old.png"));
        const auto panel = newPanel();
        QTRY_COMPARE(tabs(*panel)->chips().size(), 3);
        _service->delayMsByTag = {{"t1", 300}, {"t2", 3'600'000}}; // Dogs answers after the test
        tapTab(*panel, 1);
        QCOMPARE(shownBody(*panel)->objectName(), QStringLiteral("stickerSpinner"));
        tapTab(*panel, 0);
        // The recent stickers come from the settings, so the grid is there at once, without
        // polling.
        QCOMPARE(shownBody(*panel), grid(*panel));
        QCOMPARE(grid(*panel)->addresses(), QStringList{"https://stickers.example/old.png"});
        tapTab(*panel, 2);
        QCOMPARE(shownBody(*panel)->objectName(), QStringLiteral("stickerSpinner"));
        // The loopback server answers for Cats 300 ms after its request; the answer changes nothing.
        QTRY_COMPARE(_service->server.requestsTo("/app/stickerLabels/list").size(), 2);
        // That nothing happens cannot be polled for, so the test waits in real time, twice the
        // delay of the Cats answer, and then looks.
        QTest::qWait(600);
        QCOMPARE(selectedTab(*panel), 2);
        QCOMPARE(shownBody(*panel)->objectName(), QStringLiteral("stickerSpinner"));
    }

    void failuresShowTheirTextInPlaceOfTheGrid()
    {
        // Replaces the handler for all paths before the panel is built, so the very first request
        // fails. init() gives the next test a new service with the normal answers.
        _service->server.answerWith(
            [](const RecordedRequest &) { return ScriptedAnswer::json(R"({"code":500,"msg":"busy"})", 500); });
        // Has to stand before the request; QtTest also fails the test when the announced warning
        // does not come.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^\\[StickersListService\\] fetchTagList failed: "));
        const auto panel = newPanel();
        QTRY_COMPARE(shownBody(*panel)->objectName(), QStringLiteral("stickerError"));
        const auto *error = qobject_cast<QLabel *>(shownBody(*panel));
        QVERIFY(error->text().startsWith(trKey("sticker_load_failed") + ": "));
        // The 2 stands for the colon and the space: some text about the cause must follow them.
        QVERIFY(error->text().size() > trKey("sticker_load_failed").size() + 2);
        // Without tags the recent tab is the only one left.
        QCOMPARE(tabs(*panel)->chips().size(), 1);
    }

    // A tap hands on the address and puts it first among the document's recent stickers: at most 50,
    // newest first, each once.
    void aPickLeadsTheRecentStickers()
    {
        // Stored first and thus the oldest. With r0 to r48 after it the list holds exactly 50, the
        // limit.
        StickerRecentStore::add(recentKey, QStringLiteral("https://stickers.example/kept.png"));
        for (const QString &address : addressesOf("https://stickers.example/r", 49))
            StickerRecentStore::add(recentKey, address);
        const auto panel = newPanel();
        QTRY_COMPARE(tabs(*panel)->chips().size(), 3);
        QTRY_COMPARE(grid(*panel)->addresses().size(), 50);
        tapTab(*panel, 1);
        // Waits until the grid has changed from the 50 recent stickers to the four of the tag; a
        // tap before that would pick a recent one.
        QTRY_COMPARE(grid(*panel)->addresses().size(), 4);
        tapSticker(*panel, 2);
        const QString picked = _service->pictureAddress("t1", 2);
        QCOMPARE(_picked, QStringList{picked});

        tapTab(*panel, 0);
        QStringList recent = grid(*panel)->addresses();
        // The pick would be the 51st entry, so the oldest one has dropped out and the count stays
        // 50.
        QCOMPARE(recent.size(), 50);
        QCOMPARE(recent.first(), picked);
        QVERIFY(!recent.contains("https://stickers.example/kept.png")); // the oldest left
        // Picking a recent sticker again moves it to the front, once.
        tapSticker(*panel, 10);
        // recent still holds the order from before the tap, so its entry 10 is the sticker that
        // was tapped. With the pick in front and r48 behind it, that is r39.
        const QString again = recent[10];
        recent = grid(*panel)->addresses();
        QCOMPARE(recent.first(), again);
        QCOMPARE(recent.count(again), 1);
        // Moved, not added: nothing else is pushed out.
        QCOMPARE(recent.size(), 50);
        QCOMPARE(_picked, QStringList({picked, again}));
    }

    // Folding keeps everything the panel shows; the screenshot shows the open sidebar with a tag's pictures.
    void theSidebarFoldsAndKeepsThePanel()
    {
        // With the clock standing still, the search typed below stays pending and cannot change
        // the tabs during the test.
        FakeTimerScheduler timers;
        ScopedProgramTimers installed(timers);
        StickerCatalogSidebar sidebar(recentKey, [this](const QString &address) { _picked << address; });
        sidebar.resize(StickerCatalogSidebar::expandedWidth, 560);
        sidebar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sidebar));
        QTRY_COMPARE(tabs(sidebar)->chips().size(), 3);
        tapTab(sidebar, 1);
        // The grid fills without any advance of the fake clock: a tapped tab asks at once, unlike
        // a tag chosen by a search.
        QTRY_COMPARE(grid(sidebar)->addresses().size(), 4);
        QTest::keyClicks(searchField(sidebar), "ca"); // the search waits: no time passes
        // Every picture of the grid arrives from the loopback server and is drawn whole in its cell.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                const QImage shot = sidebar.grab().toImage();
                for (int i = 0; i < 4; ++i) {
                    const QRect cell = grid(sidebar)->cellRect(i);
                    // The cell lies in viewport coordinates, but the picture is taken of the whole
                    // sidebar, so the point has to be mapped.
                    const QPoint centre = grid(sidebar)->viewport()->mapTo(&sidebar, cell.center());
                    // One cell still without its picture makes the whole attempt fail, and the
                    // macro grabs the sidebar again until the five seconds are over.
                    if (!coloursClose(shot.pixel(centre), pictureColours[i]))
                        return false;
                }
                return true;
            }(),
            5000);
        // The screenshot lands beside the test program.
        const QString folder = QCoreApplication::applicationDirPath();
        QVERIFY(sidebar.grab().save(QDir(folder).filePath("sticker_sidebar.png")));

        auto *handle = sidebar.findChild<QAbstractButton *>("stickerSidebarHandle");
        QTest::mouseClick(handle, Qt::LeftButton, {}, handle->rect().center());
        QVERIFY(!sidebar.isExpanded());
        // isExpanded() changes at once, the width only gets there later, so it is polled.
        QTRY_COMPARE(sidebar.width(), StickerCatalogSidebar::collapsedWidth);
        // Hidden, not destroyed: the panel object keeps the typed text, the chosen tab and the
        // pictures that are checked after unfolding.
        QTRY_VERIFY(!sidebar.findChild<StickerCatalogPanel *>()->isVisible());
        QTest::mouseClick(handle, Qt::LeftButton, {}, handle->rect().center());
        QTRY_COMPARE(sidebar.width(), StickerCatalogSidebar::expandedWidth);
        QCOMPARE(searchField(sidebar)->text(), QStringLiteral("ca"));
        QCOMPARE(selectedTab(sidebar), 1);
        QCOMPARE(grid(sidebar)->addresses().size(), 4);
    }

    // Few tags show no nudges; many show both, the backward one off at the start, and a tap forward
    // scrolls by 45 % of the visible width.
    void manyTagsScrollByNudges_data()
    {
        QTest::addColumn<int>("tagCount");
        QTest::addColumn<bool>("nudges");
        QTest::newRow("few") << 2 << false;
        QTest::newRow("many") << 20 << true;
    }
    void manyTagsScrollByNudges()
    {
        QFETCH(int, tagCount);
        QFETCH(bool, nudges);
        FakeTimerScheduler timers;
        ScopedProgramTimers installed(timers);
        _service->tags.clear();
        // Filled before the panel is built, because the panel asks for the tags right away.
        for (int i = 0; i < tagCount; ++i)
            _service->tags.append({"t" + QString::number(i), "Tag " + QString::number(i)});
        const auto panel = newPanel();
        StickerTabStrip *strip = tabs(*panel);
        // One more than the tags, for the recent tab: 21 chips in the "many" row.
        QTRY_COMPARE(strip->chips().size(), tagCount + 1);
        // Pending events run first, then the timers that are due, so the strip has settled before
        // its nudges are looked at.
        QCoreApplication::processEvents();
        timers.advance(0);
        // nudge(true) is the backward one, nudge(false) the forward one.
        QCOMPARE(strip->nudge(true)->isVisible(), nudges);
        QCOMPARE(strip->nudge(false)->isVisible(), nudges);
        if (!nudges)
            return;
        // At the start there is nothing to scroll back to, so the backward nudge is shown but
        // disabled.
        QVERIFY(!strip->nudge(true)->isEnabled());
        QVERIFY(strip->nudge(false)->isEnabled());
        // The nudges cover both ends of the strip, so their widths do not count as visible. With
        // 300 pixels left between them, one tap scrolls by 135.
        const int visible = strip->width() - 2 * StickerTabScrollNudge::nudgeWidth;
        QTest::mouseClick(strip->nudge(false), Qt::LeftButton, {}, strip->nudge(false)->rect().center());
        QTRY_COMPARE(strip->scrollBar()->value(), qRound(StickerTabStrip::nudgeShare * visible));
        // Away from the start there is something to go back to, and the backward nudge comes on.
        QVERIFY(strip->nudge(true)->isEnabled());
    }
};

QEMBRA_TEST_MAIN(TestStickerCatalog)
#include "test_sticker_catalog.moc"
