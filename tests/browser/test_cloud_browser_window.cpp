#include "support/main_window.h"
#include "support/settings_sandbox.h"
#include "support/stepping_timers.h"
#include "support/test_main.h"

#include "helper_browser.h"
#include "helper_cloud_service.h"

#include "app/qb_desktop_home_page.h"
#include "browser/cloud_folder_tile.h"
#include "browser/cloud_label_drag.h"
#include "browser/cloud_label_frame.h"
#include "browser/cloud_label_list_page.h"
#include "browser/label_file_tiles.h"
#include "browser/label_files_top_bar.h"
#include "browser/mycloud_kind_tab_bar.h"
#include "browser/pull_to_refresh.h"
#include "home/desktop_login_page.h"
#include "home/home_page.h"
#include "model/home_provider.h"
#include "services/cloud_auth_storage.h"

#include <QAbstractButton>
#include <QDrag>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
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
    LabelFileTile *labelTile(const QString &title) const { return tileTitled(browser(), title); }
    void openBrowser()
    {
        QBHomePage *home = _window->findChild<QBHomePage *>();
        QTest::mouseClick(home->menuEntry(1), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor(
            [&] { return browser() && browser()->state().loadedOnce() && !browser()->state().loading(); }, 10000));
        QVERIFY(QTest::qWaitFor([&] { return folderTiles().size() == 3; }));
    }

    // The folder tiles from left to right, and the points of a band from the strip's blank corner over all three.
    QList<CloudFolderTile *> tilesInRow() const
    {
        QList<CloudFolderTile *> tiles = folderTiles();
        std::sort(tiles.begin(), tiles.end(), [](QWidget *a, QWidget *b) { return a->x() < b->x(); });
        return tiles;
    }
    void drawBandOverTheFolders()
    {
        // The tiles are drawn anew as the selection changes: their places are taken first.
        const QList<CloudFolderTile *> tiles = tilesInRow();
        const QPoint start = tiles.first()->parentWidget()->mapTo(_window.get(), QPoint(4, 4));
        const QPoint end = tiles.last()->mapTo(_window.get(), tiles.last()->rect().center());
        QWindow *window = _window->windowHandle();
        QTest::mousePress(window, Qt::LeftButton, {}, start);
        QTest::mouseMove(window, end);
        QVERIFY(QTest::qWaitFor([&] { return browser()->state().selectedFolderIds().size() == 3; }));
        QVERIFY(browser()->band() && browser()->band()->isVisible());
    }
    // A finger on the body's content that moves down by `distance` in steps and lets go.
    void pullBody(int distance)
    {
        QWidget *viewport = browser()->body()->viewport();
        const QPoint start(viewport->width() / 2, 30);
        QTest::touchEvent(viewport, _touch).press(0, start, viewport);
        for (int step = 1; step <= 6; ++step)
            QTest::touchEvent(viewport, _touch).move(0, start + QPoint(0, distance * step / 6), viewport);
        QTest::touchEvent(viewport, _touch).release(0, start + QPoint(0, distance), viewport);
    }
    QPointingDevice *_touch = QTest::createTouchDevice();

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
        // The editor takes the keyboard, so that the press below takes it away.
        QVERIFY(QTest::qWaitFor([&] {
            auto *editor = browser()->findChild<QLineEdit *>("cloudFolderNameEditor");
            return folderTiles().size() == 2 && editor && editor->hasFocus();
        }));
        finishFades(*_window);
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
        // The focus loss committed the new folder's name: the one save, refused. The picture is taken once the
        // refusal is shown, so that the editor it shows is the one read below.
        QVERIFY2(QTest::qWaitFor([&] {
            return _cloud->count("/app/flutter/folder/save") == 1 && shownToast(_window.get()) == "busy";
        }),
                 qPrintable(QString::number(_cloud->count("/app/flutter/folder/save"))));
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
        // The kind tab: a filled blue pill with its icon drawn in white.
        TabSegment *tag = browser()->kindTabBar()->tagSegment();
        QVERIFY2(near(pixel(tag, QPoint(tag->width() - 6, tag->height() / 2)), accent, 30),
                 qPrintable(pixel(tag, QPoint(tag->width() - 6, tag->height() / 2)).name()));
        int whitest = 0;
        for (int y = 7; y < 21; ++y)
            for (int x = 12; x < 26; ++x)
                whitest = std::max(whitest, qGray(pixel(tag, QPoint(x, y)).rgb()));
        QVERIFY2(whitest > 230, qPrintable(QString::number(whitest)));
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

    void aFolderIsEnteredByADoubleClickOfTheMouse()
    {
        openBrowser();
        // Each click as a hand makes it, with a little jitter while the button is down (the press itself
        // redraws the strip); the second click lands on the tile drawn anew after the first.
        CloudFolderTile *two = browser()->findChild<CloudFolderTile *>("cloudFolderTile_6");
        const QPoint at = two->mapTo(_window.get(), QPoint(20, 20));
        QWindow *window = _window->windowHandle();
        auto click = [&] {
            QTest::mousePress(window, Qt::LeftButton, {}, at);
            QTest::mouseMove(window, at + QPoint(1, 0));
            QTest::mouseRelease(window, Qt::LeftButton, {}, at + QPoint(1, 0));
        };
        {
            SteppingClockTimers clock(100);
            click();
            QCOMPARE(browser()->state().selectedFolderIds(), QStringList{"6"});
            click();
        }
        QCOMPARE(browser()->state().path().size(), 1);
        QCOMPARE(browser()->state().path().first().name, QString("Two"));
    }

    void navigationEndsTheBand()
    {
        _cloud->folders << FakeCloudService::Folder{8, 5, "Inner"};
        openBrowser();
        drawBandOverTheFolders();
        // A second mouse double-clicks "One" while the first still holds its band: the browser enters it.
        QPointingDevice secondMouse("second mouse", 4242, QInputDevice::DeviceType::Mouse,
                                    QPointingDevice::PointerType::Generic, QInputDevice::Capability::Position, 1, 3);
        CloudFolderTile *one = browser()->findChild<CloudFolderTile *>("cloudFolderTile_5");
        {
            SteppingClockTimers clock(100);
            for (int click = 0; click < 2; ++click) {
                for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
                    QMouseEvent event(type, QPointF(20, 20), one->mapToGlobal(QPointF(20, 20)), Qt::LeftButton,
                                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, {},
                                      &secondMouse);
                    QApplication::sendEvent(one, &event);
                }
            }
        }
        QCOMPARE(browser()->state().path().size(), 1);
        QVERIFY(!browser()->band());
        QVERIFY(QTest::qWaitFor([&] { return !browser()->state().loading() && folderTiles().size() == 1; }, 10000));
        // The first mouse goes on over the new folder's tile and lets go: nothing follows it any more.
        CloudFolderTile *inner = folderTiles().first();
        QTest::mouseMove(_window->windowHandle(), inner->mapTo(_window.get(), inner->rect().center()));
        QTest::mouseMove(_window->windowHandle(), inner->mapTo(_window.get(), QPoint(2, 2)));
        QVERIFY(!browser()->band());
        QVERIFY(browser()->state().selectedFolderIds().isEmpty());
        QTest::mouseRelease(_window->windowHandle(), Qt::LeftButton, {}, inner->mapTo(_window.get(), QPoint(2, 2)));
        QVERIFY(browser()->state().selectedFolderIds().isEmpty());
    }

    void aBandWhoseReleaseMayNeverComeEnds_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Escape") << "escape";
        QTest::newRow("the window loses activation") << "deactivate";
        QTest::newRow("a move with the button up") << "lost release";
    }
    void aBandWhoseReleaseMayNeverComeEnds()
    {
        QFETCH(QString, how);
        openBrowser();
        drawBandOverTheFolders();
        if (how == "escape") {
            QTest::keyClick(_window.get(), Qt::Key_Escape);
        } else if (how == "deactivate") {
            QEvent deactivate(QEvent::WindowDeactivate);
            QApplication::sendEvent(_window.get(), &deactivate);
        } else {
            const QPoint at = tilesInRow().last()->mapTo(_window.get(), QPoint(4, 4));
            QMouseEvent move(QEvent::MouseMove, QPointF(at), _window->mapToGlobal(QPointF(at)), Qt::NoButton,
                             Qt::NoButton, {});
            QApplication::sendEvent(_window.get(), &move);
        }
        QVERIFY(!browser()->band());
        // The band's selection stays, and further moves change nothing.
        QTest::mouseMove(_window->windowHandle(), tilesInRow().first()->mapTo(_window.get(), QPoint(2, 2)));
        QTest::qWait(20);
        QCOMPARE(browser()->state().selectedFolderIds().size(), 3);
        QVERIFY(!browser()->band());
    }

    void theKindTabOffersLabels()
    {
        openBrowser();
        MyCloudKindTabBar *bar = browser()->kindTabBar();
        QVERIFY(bar && bar->isVisible());
        TabSegment *tag = bar->tagSegment();
        QCOMPARE(tag->text(), QString("Labels"));
        QCOMPARE(tag->height(), 28);
        QVERIFY(tag->isSelected());
        QCOMPARE(tag->cursor().shape(), Qt::PointingHandCursor);
        // It stands between the top bar and the path bar, and a click keeps the labels shown.
        QVERIFY(bar->y() > browser()->findChild<LabelFilesTopBar *>()->y());
        QTest::mouseClick(tag, Qt::LeftButton);
        QVERIFY(tag->isSelected());
        QVERIFY(labelTile("L1"));
    }

    void aLabelTileIsCarriedByTheMouseIntoAFolder()
    {
        openBrowser();
        QWindow *window = _window->windowHandle();
        auto pointOn = [&](QWidget *widget, QPoint at) { return widget->mapTo(_window.get(), at); };
        // A press on L2 that barely moves is a click: it selects L2.
        const QPoint onL2 = pointOn(labelTile("L2"), QPoint(40, 50));
        QTest::mousePress(window, Qt::LeftButton, {}, onL2);
        QTest::mouseMove(window, onL2 + QPoint(1, 1));
        QTest::mouseRelease(window, Qt::LeftButton, {}, onL2 + QPoint(1, 1));
        QCOMPARE(browser()->state().selectedLabelIds(), QStringList{"L2"});
        // A press on L1 that moves by the drag distance carries L1: no click, no band. The drag ends at once
        // offscreen; on a real X server it holds the pointer until the server sees a release, so the test ends
        // it as soon as its loop runs.
        const QPoint onL1 = pointOn(labelTile("L1"), QPoint(40, 50));
        const QPoint moved = onL1 + QPoint(0, QApplication::startDragDistance());
        QTest::mousePress(window, Qt::LeftButton, {}, onL1);
        QTimer::singleShot(0, [] { QDrag::cancel(); });
        QTest::mouseMove(window, moved);
        QVERIFY(!browser()->band());
        QTest::mouseRelease(window, Qt::LeftButton, {}, moved);
        QVERIFY(!browser()->band());
        QCOMPARE(browser()->state().selectedLabelIds(), QStringList{"L2"});
        // What the drag carries, dropped on "Two", moves L1 there.
        const CloudLabelItem l1 = browser()->state().labels().first();
        QCOMPARE(l1.id, QString("L1"));
        std::unique_ptr<QDrag> drag(cloudLabelDrag(nullptr, l1, {}, false, 72, QPoint(40, 50), 1));
        CloudFolderTile *two = browser()->findChild<CloudFolderTile *>("cloudFolderTile_6");
        QDragEnterEvent enter(two->rect().center(), Qt::MoveAction, drag->mimeData(), Qt::LeftButton, {});
        QApplication::sendEvent(two, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(two->rect().center(), Qt::MoveAction, drag->mimeData(), Qt::LeftButton, {});
        QApplication::sendEvent(two, &drop);
        QVERIFY(drop.isAccepted());
        QVERIFY(
            QTest::qWaitFor([&] { return _cloud->count("/app/flutter/label/move") == 1 && !labelTile("L1"); }, 10000));
        const Json body = Json::parse(_cloud->requestsTo("/app/flutter/label/move").first().body.toStdString());
        QCOMPARE(QString::fromStdString(body.value("id", std::string())), QString("L1"));
        QCOMPARE(body.value("folderId", qint64(0)), qint64(6));
        QCOMPARE(body.value("version", qint64(0)), qint64(1));
    }

    void pullingTheLabelsDownReloadsThem_data()
    {
        QTest::addColumn<int>("distance");
        QTest::addColumn<bool>("scrolledDown");
        QTest::addColumn<bool>("reloads");
        QTest::newRow("past the threshold") << PullToRefresh::threshold + 40 << false << true;
        QTest::newRow("a short pull") << PullToRefresh::threshold / 2 << false << false;
        QTest::newRow("scrolled down") << PullToRefresh::threshold + 40 << true << false;
    }
    void pullingTheLabelsDownReloadsThem()
    {
        QFETCH(int, distance);
        QFETCH(bool, scrolledDown);
        QFETCH(bool, reloads);
        _cloud->labels.clear();
        for (int i = 1; i <= 20; ++i)
            _cloud->labels << FakeCloudService::Label{QString("L%1").arg(i), 0, QString("L%1").arg(i)};
        openBrowser();
        QScrollBar *bar = browser()->body()->verticalScrollBar();
        QVERIFY(QTest::qWaitFor([&] { return bar->maximum() > 100; }));
        if (scrolledDown)
            bar->setValue(100);
        const int before = _cloud->count(FakeCloudService::listPath);
        pullBody(distance);
        QCOMPARE(browser()->state().loading(), reloads);
        QCOMPARE(browser()->pullToRefresh()->isRefreshing(), reloads);
        if (reloads) {
            QVERIFY(browser()->pullToRefresh()->indicator()->isVisible());
            QVERIFY(QTest::qWaitFor([&] { return !browser()->pullToRefresh()->isRefreshing(); }, 10000));
            QVERIFY(!browser()->state().loading());
            QVERIFY(!browser()->pullToRefresh()->indicator()->isVisible());
        }
        QCOMPARE(_cloud->count(FakeCloudService::listPath), before + (reloads ? 1 : 0));
    }

    void anEmptyFolderHasNoPull()
    {
        _cloud->labels.clear();
        openBrowser();
        const int before = _cloud->count(FakeCloudService::listPath);
        pullBody(PullToRefresh::threshold + 40);
        QVERIFY(!browser()->state().loading());
        QCOMPARE(_cloud->count(FakeCloudService::listPath), before);
    }

    // Many labels: only the tiles near the view are built; a click and a band change the selection on the
    // tiles in place, without building them again; scrolling builds the tiles that come near.
    void tilesAreBuiltNearTheViewAndSelectedInPlace()
    {
        _cloud->labels.clear();
        for (int i = 1; i <= 60; ++i)
            _cloud->labels << FakeCloudService::Label{QString("L%1").arg(i), 0, QString("L%1").arg(i)};
        openBrowser();
        for (int page = 0; page < 2; ++page) {
            QPushButton *more = nullptr;
            QVERIFY(QTest::qWaitFor([&] {
                more = browser()->findChild<QPushButton *>("cloudLoadMore");
                return more && more->isVisible() && !browser()->state().loading();
            }));
            more->click();
            QVERIFY(QTest::qWaitFor([&] { return !browser()->state().loading(); }, 10000));
        }
        QVERIFY(QTest::qWaitFor([&] {
            return !browser()->state().loading() && browser()->findChildren<CloudLabelFrame *>().size() == 60;
        }));
        QCoreApplication::sendPostedEvents(); // a redraw asked for by the last answer
        QList<CloudLabelFrame *> frames = browser()->findChildren<CloudLabelFrame *>();
        auto built = [&] {
            return std::count_if(frames.begin(), frames.end(), [](CloudLabelFrame *f) { return f->tile(); });
        };
        QVERIFY2(built() > 0 && built() < 60, qPrintable(QString::number(built())));
        const QPointer<LabelFileTile> l1 = labelTile("L1");
        QVERIFY(l1);
        QTest::mouseClick(l1, Qt::LeftButton, {}, QPoint(40, 50));
        QCOMPARE(browser()->state().selectedLabelIds(), QStringList{"L1"});
        auto *frameOfL1 = static_cast<CloudLabelFrame *>(l1->parentWidget());
        QVERIFY(frameOfL1->isSelected());
        QTest::qWait(20);
        QVERIFY(l1); // the very same tile: nothing was built again
        QCOMPARE(browser()->findChildren<CloudLabelFrame *>(), frames);
        browser()->body()->verticalScrollBar()->setValue(browser()->body()->verticalScrollBar()->maximum());
        QTRY_VERIFY(frames.last()->tile());
    }

    // After the service refused a name that came with the focus loss, the next keys go where the user sent
    // them: the name editor stays shown, without the keyboard.
    void aRefusedNameGivesTheKeyboardBack()
    {
        openBrowser();
        QTest::mouseClick(browser()->findChild<LabelFilesTopBar *>()->createFolderIcon(), Qt::LeftButton);
        QLineEdit *editor = nullptr;
        QVERIFY(QTest::qWaitFor([&] {
            editor = browser()->findChild<QLineEdit *>("cloudFolderNameEditor");
            return editor && editor->hasFocus();
        }));
        _cloud->override = [](const RecordedRequest &request, ScriptedAnswer &out) {
            out = ScriptedAnswer::json(R"({"code":500,"msg":"busy"})");
            return request.rawPath == "/app/flutter/folder/save";
        };
        QTest::keyClicks(editor, "Boxes");
        // A click on the strip's blank corner takes the focus from the editor: its commit is refused.
        const QPoint blank = folderTiles().first()->parentWidget()->mapTo(_window.get(), QPoint(4, 4));
        QTest::mouseClick(_window->windowHandle(), Qt::LeftButton, {}, blank);
        QVERIFY(QTest::qWaitFor([&] { return _cloud->count("/app/flutter/folder/save") == 1; }));
        QVERIFY(QTest::qWaitFor([&] {
            editor = browser()->findChild<QLineEdit *>("cloudFolderNameEditor");
            return editor && editor->text() == "New folder 1";
        }));
        QVERIFY(editor->isVisible());
        QVERIFY(!editor->hasFocus());
        QTest::keyClicks(_window.get(), "xyz");
        QCOMPARE(editor->text(), QString("New folder 1"));
    }

    // The new-folder icon makes a folder in the page alone, its name editor open with the proposed name
    // selected: no login and no request. Then a key ends the edit.
    void aNewFolderIsMadeWhenItsNameIsCommitted_data()
    {
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("saves");
        QTest::addColumn<bool>("madeOnTheService");
        QTest::addColumn<QString>("editorText"); // the name editor left open, or none
        QTest::newRow("Enter on the proposed name")
            << true << false << "" << int(Qt::Key_Return) << 1 << true << QString();
        QTest::newRow("the login is cancelled")
            << false << false << "Boxes" << int(Qt::Key_Return) << 0 << false << "Boxes";
        QTest::newRow("the service refuses the name")
            << true << true << "Boxes" << int(Qt::Key_Return) << 1 << false << "New folder 1";
        QTest::newRow("Escape") << true << false << "Boxes" << int(Qt::Key_Escape) << 0 << false << QString();
    }
    void aNewFolderIsMadeWhenItsNameIsCommitted()
    {
        QFETCH(bool, loggedIn);
        QFETCH(bool, refused);
        QFETCH(QString, typed);
        QFETCH(int, key);
        QFETCH(int, saves);
        QFETCH(bool, madeOnTheService);
        QFETCH(QString, editorText);
        openBrowser();
        if (!loggedIn)
            CloudAuthStorage::clear();
        if (refused) {
            _cloud->override = [](const RecordedRequest &request, ScriptedAnswer &out) {
                out = ScriptedAnswer::json(R"({"code":500,"msg":"busy"})");
                return request.rawPath == "/app/flutter/folder/save";
            };
        }
        QTest::mouseClick(browser()->findChild<LabelFilesTopBar *>()->createFolderIcon(), Qt::LeftButton);
        QLineEdit *editor = nullptr;
        QVERIFY(QTest::qWaitFor([&] {
            editor = browser()->findChild<QLineEdit *>("cloudFolderNameEditor");
            return editor && editor->hasFocus();
        }));
        QCOMPARE(editor->selectedText(), QString("New folder 1"));
        QCOMPARE(folderTiles().size(), 4);
        QVERIFY(browser()->state().folders().last().isLocal());
        QVERIFY(!_window->findChild<DesktopLoginPage *>());
        QCOMPARE(_cloud->count("/app/flutter/folder/save"), 0);

        QTest::keyClicks(editor, typed);
        QTest::keyClick(editor, Qt::Key(key));
        if (!loggedIn) {
            DesktopLoginPage *login = nullptr;
            QVERIFY(QTest::qWaitFor([&] { return (login = _window->findChild<DesktopLoginPage *>()); }));
            QTest::mouseClick(login->closeButton(), Qt::LeftButton);
            QVERIFY(QTest::qWaitFor([&] { return !_window->findChild<DesktopLoginPage *>(); }));
        }
        // Settled: the save answered, or none was sent and the strip was drawn anew.
        QVERIFY(QTest::qWaitFor([&] {
            const QList<LocalFolderEntry> &folders = browser()->state().folders();
            const bool made = folders.size() == 4 && folders.last().isSaved();
            editor = browser()->findChild<QLineEdit *>("cloudFolderNameEditor");
            const bool shown = editorText.isEmpty() ? !editor : editor && editor->text() == editorText;
            return _cloud->count("/app/flutter/folder/save") == saves && made == madeOnTheService && shown
                   && folderTiles().size() == int(folders.size());
        }));
        if (madeOnTheService) {
            const RecordedRequest save = _cloud->requestsTo("/app/flutter/folder/save").first();
            QCOMPARE(save.body, QByteArray(R"({"parentId":0,"name":"New folder 1","sortOrder":0})"));
            const LocalFolderEntry made = browser()->state().folders().last();
            QVERIFY(browser()->findChild<CloudFolderTile *>("cloudFolderTile_" + made.id));
        }
        if (refused) {
            QTRY_COMPARE(shownToast(_window.get()), QString("busy"));
            QCOMPARE(editor->selectedText(), QString("New folder 1"));
        }
        if (key == Qt::Key_Escape)
            QCOMPARE(folderTiles().size(), 3);
        CloudAuthStorage::persist(QStringLiteral("tok"));
    }

    // Eight nested folders with long names: the path bar scrolls and cuts names, the window keeps its
    // least width, and the current folder is the part in view.
    void aDeepPathLeavesTheWindowsLeastWidth()
    {
        QList<CloudPathSeg> path{{5, "One"}};
        for (int i = 0; i < 8; ++i) {
            const QString name = QString("A folder with a rather long name, number %1 of the path").arg(i + 1);
            _cloud->folders << FakeCloudService::Folder{100 + i, i == 0 ? 5 : 99 + i, name};
            path << CloudPathSeg{100 + i, name};
        }
        openBrowser();
        const int leastWidth = _window->minimumSizeHint().width();
        browser()->state().navigateTo(path);
        QLabel *current = nullptr;
        QVERIFY(QTest::qWaitFor([&] {
            current = browser()->findChild<QLabel *>("cloudPathCurrent");
            return current && current->isVisible() && !browser()->state().loading();
        }));
        QCOMPARE(_window->minimumSizeHint().width(), leastWidth);
        QVERIFY(_window->minimumSize().width() <= 1280);
        QWidget *crumbs = browser()->findChild<QWidget *>("cloudPathCrumbs");
        QVERIFY(crumbs->width() < browser()->width());
        QVERIFY(current->width() <= 200);
        // The current folder's segment lies inside the breadcrumb's view; a click on the root segment goes home.
        QTRY_VERIFY(QRect(QPoint(0, 0), crumbs->size())
                        .contains(QRect(current->mapTo(crumbs, QPoint(0, 0)), current->size())));
        QWidget *root = browser()->findChild<QWidget *>("cloudPathSegment0");
        QVERIFY(root);
        auto *scroll = static_cast<QScrollArea *>(crumbs);
        scroll->horizontalScrollBar()->setValue(0);
        QTest::mouseClick(root, Qt::LeftButton, {}, QPoint(4, root->height() / 2));
        QVERIFY(QTest::qWaitFor([&] { return browser()->state().path().isEmpty(); }));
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

QEMBRA_TEST_MAIN(TestCloudBrowserWindow)
#include "test_cloud_browser_window.moc"
