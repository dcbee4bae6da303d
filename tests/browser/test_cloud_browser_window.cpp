#include "services/helper_token_doubles.h"
#include "support/main_window.h"
#include "support/settings_sandbox.h"

#include "helper_cloud_service.h"

#include "app/qb_desktop_home_page.h"
#include "browser/cloud_folder_tile.h"
#include "browser/cloud_label_list_page.h"
#include "browser/label_file_tiles.h"
#include "home/home_page.h"
#include "model/home_provider.h"
#include "services/cloud_auth_storage.h"

#include <QAbstractButton>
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
        QVERIFY(QTest::qWaitFor([&] { return folderTiles().size() == 3 && labelTile("L1"); }));
    }

private Q_SLOTS:
    void initTestCase()
    {
        loadEnglishTranslations();
        CloudAuthStorage::setProtector(std::make_unique<ScriptedProtector>());
    }
    void init()
    {
        resetTabs();
        CloudAuthStorage::persist(QStringLiteral("tok"));
        _cloud = std::make_unique<FakeCloudService>();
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
