#include "support/main_window.h"
#include "support/settings_sandbox.h"

#include "helper_browser.h"
#include "helper_cloud_service.h"

#include "app/qb_desktop_home_page.h"
#include "browser/cloud_folder_tile.h"
#include "browser/cloud_label_list_page.h"
#include "browser/label_file_tiles.h"
#include "browser/label_files_top_bar.h"
#include "home/home_page.h"
#include "model/home_provider.h"
#include "services/cloud_auth_storage.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

// The cloud browser as a user reaches it: the home menu's second entry of a real main window, driven by
// mouse events, against a label service on 127.0.0.1.
class TestCloudBrowserWindow : public QObject {
    Q_OBJECT
private:
    SettingsSandbox _settings;
    std::unique_ptr<FakeCloudService> _cloud;
    std::unique_ptr<QBDesktopHomePage> _window;

    CloudLabelListPage *browser() const { return _window->findChild<CloudLabelListPage *>(); }
    QList<CloudFolderTile *> folderTiles() const { return browser()->findChildren<CloudFolderTile *>(); }
    LabelFileTile *labelTile(const QString &title) const
    {
        for (LabelFileTile *tile : browser()->findChildren<LabelFileTile *>()) {
            if (tile->title() == title)
                return tile;
        }
        return nullptr;
    }
    void openBrowser()
    {
        QBHomePage *home = _window->findChild<QBHomePage *>();
        QTest::mouseClick(home->menuEntry(1), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor(
            [&] { return browser() && browser()->state().loadedOnce() && !browser()->state().loading(); }, 10000));
        QVERIFY(QTest::qWaitFor([&] { return folderTiles().size() == 3; }));
    }

private Q_SLOTS:
    void initTestCase() { prepareCloudTests(); }
    void init()
    {
        _cloud = FakeCloudService::loggedIn();
        _cloud->labels = {{"L1", 0, "L1"}, {"L2", 0, "L2"}};
        _cloud->folders = {{5, 0, "One"}, {6, 0, "Two"}, {7, 0, "Three"}};
        _window = showFreshMainWindow();
        QVERIFY(_window);
    }
    void cleanup()
    {
        _window.reset();
        _cloud.reset();
    }

    void aDoubleClickOpensTheLabelInATab()
    {
        openBrowser();
        QVERIFY(labelTile("L1"));
        QTest::mouseClick(labelTile("L1"), Qt::LeftButton);
        QTest::mouseClick(labelTile("L1"), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([] { return tabCount() == 2; }, 10000));
        QCOMPARE(*homePageViewModelProvider().read()->getSelectPage()->filePath, QString("cloud://L1"));
    }

    void aBandOverTheFolderStripSelectsTheTilesItCrosses()
    {
        openBrowser();
        // The tiles are drawn anew as the selection changes: their places are taken first.
        QList<CloudFolderTile *> tiles = folderTiles();
        std::sort(tiles.begin(), tiles.end(), [](QWidget *a, QWidget *b) { return a->x() < b->x(); });
        QWindow *window = _window->windowHandle();
        const QPoint start = tiles.first()->parentWidget()->mapTo(_window.get(), QPoint(4, 4));
        QList<QPoint> middles;
        for (CloudFolderTile *tile : tiles)
            middles << tile->mapTo(_window.get(), tile->rect().center());
        QTest::mousePress(window, Qt::LeftButton, {}, start);
        QTest::mouseMove(window, middles.at(2));
        QVERIFY(QTest::qWaitFor([&] { return browser()->state().selectedFolderIds().size() == 3; }));
        QVERIFY(browser()->band() && browser()->band()->isVisible());
        // Back over the third tile: it leaves the selection.
        QTest::mouseMove(window, middles.at(1));
        QVERIFY(QTest::qWaitFor([&] { return browser()->state().selectedFolderIds().size() == 2; }));
        QTest::mouseRelease(window, Qt::LeftButton, {}, middles.at(1));
        QVERIFY(!browser()->band());
        QVERIFY(browser()->state().selectedLabelIds().isEmpty());
    }

    void theBrowserAsDrawn()
    {
        _cloud->labels = {{"L3", 5, "L3"}, {"L4", 5, "L4"}, {"L5", 5, "L5"}};
        _cloud->folders = {{5, 0, "Outer"}, {6, 0, "Two"}, {7, 0, "Three"}, {8, 5, "Inner"}};
        openBrowser();
        // Into "Outer" by a double click on its tile.
        CloudFolderTile *outer = browser()->findChild<CloudFolderTile *>("cloudFolderTile_5");
        QTest::mouseClick(outer, Qt::LeftButton, {}, QPoint(20, 20));
        QTest::mouseClick(outer, Qt::LeftButton, {}, QPoint(20, 20));
        QVERIFY(QTest::qWaitFor(
            [&] { return labelTile("L5") && folderTiles().size() == 1 && !browser()->state().loading(); }, 10000));
        QVERIFY(QTest::qWaitFor([&] {
            auto *current = browser()->findChild<QLabel *>("cloudPathCurrent");
            return current && current->isVisible() && current->text() == "Outer";
        }));
        // L5 is cut through its menu, and a new folder waits for its name.
        QTest::mouseClick(_window->windowHandle(), Qt::RightButton, {},
                          labelTile("L5")->mapTo(_window.get(), QPoint(30, 30)));
        QVERIFY(chooseMenuEntry(_window.get(), "Cut"));
        QTest::mouseClick(browser()->findChild<LabelFilesTopBar *>()->createFolderIcon(), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] {
            const QList<CloudFolderTile *> tiles = folderTiles();
            return tiles.size() == 2
                   && std::any_of(tiles.begin(), tiles.end(), [](CloudFolderTile *t) { return t->nameEditor(); });
        }));
        finishFades(*_window);
        QTest::qWait(50);
        // The press that starts the band commits the new name; the service refuses it, so the editor stays.
        _cloud->override = [](const RecordedRequest &request, ScriptedAnswer &out) {
            out = ScriptedAnswer::json(R"({"code":500,"msg":"busy"})");
            return request.rawPath == "/app/flutter/folder/save";
        };
        // A band from the blank end of the label row back over the three labels.
        QWindow *window = _window->windowHandle();
        QWidget *l3 = labelTile("L3")->parentWidget();
        QWidget *l5 = labelTile("L5")->parentWidget();
        const QPoint blank = l5->mapTo(_window.get(), QPoint(l5->width() / 2, l5->height() + 12));
        const QPoint over = l3->mapTo(_window.get(), QPoint(l3->width() / 2, l3->height() / 2));
        QTest::mousePress(window, Qt::LeftButton, {}, blank);
        QTest::mouseMove(window, over);
        QVERIFY(QTest::qWaitFor([&] { return browser()->state().selectedLabelIds().size() == 3; }));
        QTest::qWait(50);
        const QImage shot = screenshot(*_window, "cloud");
        const qreal ratio = shot.devicePixelRatio();
        auto pixel = [&](QWidget *widget, QPoint at) {
            const QPoint p = widget->mapTo(_window.get(), at) * ratio;
            return QColor(shot.pixel(p));
        };
        const QColor accent(0x06, 0x70, 0xE8);
        auto near = [](QColor a, QColor b, int tolerance) {
            return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
                   && std::abs(a.blue() - b.blue()) <= tolerance;
        };
        // The selection frame of a label, the band over blank space, the name editor's outline.
        l3 = labelTile("L3")->parentWidget();
        QVERIFY2(near(pixel(l3, QPoint(0, l3->height() / 2)), accent, 40),
                 qPrintable(pixel(l3, QPoint(0, l3->height() / 2)).name()));
        const QColor band = pixel(browser(), browser()->mapFrom(_window.get(), blank - QPoint(10, 4)));
        QVERIFY2(band.blue() > band.red() + 5 && band.red() > 200, qPrintable(band.name()));
        QVERIFY(QTest::qWaitFor([&] { return _cloud->count("/app/flutter/folder/save") == 1; }));
        QTest::qWait(50);
        QLineEdit *editor = browser()->findChild<QLineEdit *>("cloudFolderNameEditor");
        QVERIFY(editor && editor->isVisible());
        QVERIFY2(near(pixel(editor, QPoint(0, editor->height() / 2)), accent, 40),
                 qPrintable(pixel(editor, QPoint(0, editor->height() / 2)).name()));
        // The cut label is drawn faded: its more dots (bottom right, clear of the toast and the band's edge)
        // are far lighter.
        auto darkest = [&](QWidget *tile) {
            int least = 255;
            const QPoint corner = tile->mapTo(_window.get(), QPoint(tile->width() - 40, tile->height() - 60));
            const QRect box(corner * ratio, QSize(40, 60) * ratio);
            for (int y = box.top(); y < box.bottom(); ++y)
                for (int x = box.left(); x < box.right(); ++x)
                    least = std::min(least, qGray(shot.pixel(x, y)));
            return least;
        };
        QVERIFY2(darkest(labelTile("L5")) > darkest(labelTile("L4")) + 60,
                 qPrintable(QString("%1 %2").arg(darkest(labelTile("L5"))).arg(darkest(labelTile("L4")))));
        QTest::mouseRelease(window, Qt::LeftButton, {}, over);
    }

    void theBrowserGoesAwayInTheMiddleOfABand()
    {
        openBrowser();
        QWidget *strip = folderTiles().first()->parentWidget();
        QTest::mousePress(_window->windowHandle(), Qt::LeftButton, {}, strip->mapTo(_window.get(), QPoint(4, 4)));
        QBHomePage *home = _window->findChild<QBHomePage *>();
        home->menuEntry(0)->click();
        QVERIFY(QTest::qWaitFor([&] { return !browser(); }));
        QTest::mouseMove(_window->windowHandle(), QPoint(600, 400));
        QTest::mouseRelease(_window->windowHandle(), Qt::LeftButton, {}, QPoint(600, 400));
    }
};

QTEST_MAIN(TestCloudBrowserWindow)
#include "test_cloud_browser_window.moc"
