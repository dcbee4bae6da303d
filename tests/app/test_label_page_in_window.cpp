#include "support/main_window.h"

#include "app/global_shortcuts.h"
#include "app/label_page_services_setup.h"
#include "app/qb_desktop_home_page.h"
#include "browser/sticker_grid.h"
#include "canvas/label_preview_widget.h"
#include "editor/label_bottom_bar.h"
#include "editor/label_edit_add_widget_bar.h"
#include "editor/qb_label_page.h"
#include "model/home_provider.h"
#include "model/label_undo_provider.h"
#include "platform/save_shortcut_focus.h"
#include "platform/timer_scheduler.h"
#include "services/sticker_recent_store.h"
#include "support/http_server.h"
#include "support/settings_sandbox.h"
#include "support/test_main.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {

Json storedLabel(const QString &tabId)
{
    for (const PageItemModel &tab : homePageViewModelProvider().read()->value()) {
        if (tab.id == tabId)
            return *tab.data;
    }
    return {};
}

} // namespace

// The editor page inside the main window, used with the mouse and the keyboard as a user would.
class TestLabelPageInWindow : public QObject {
    Q_OBJECT
private:
    SettingsSandbox _settings;
    std::unique_ptr<QBDesktopHomePage> _window;

    QWindow *native() const { return _window->windowHandle(); }
    QBLabelPage *pageOf(const QString &tabId) const { return qobject_cast<QBLabelPage *>(_window->pageOf(tabId)); }

private Q_SLOTS:
    void initTestCase()
    {
        loadEnglishTranslations();
        setUpLabelPageServices();
    }

    void init()
    {
        _window = showFreshMainWindow();
        QVERIFY(_window);
    }
    void cleanup() { _window.reset(); }

    void aClickOnEmptyGroundGivesTheKeysBackToTheWindow()
    {
        const QString id = homePageViewModelProvider().read()->addPage(decodeLabelJson(R"({"width":40.0,"height":30.0,
            "elements":[{"id":"e1","type":"shape","x":100.0,"y":100.0,"width":80.0,"height":40.0}]})"),
                                                                       QStringLiteral("Label"));
        Observation history = labelUndoProvider().observe(id, this, [] {});
        QBLabelPage *page = pageOf(id);
        QVERIFY(page);
        QTRY_VERIFY(labelUndoApplierProvider(id).applySnapshot);
        // Select the element with the mouse, then nudge it with the arrow key.
        LabelPreviewWidget &canvas = page->canvas();
        const CanvasViewGeometry geometry = canvas.geometry();
        const QPoint onElement = geometry.innerToArea(geometry.boxToInner(QPointF(140, 120))).toPoint();
        QTest::mouseClick(&canvas.canvasArea(), Qt::LeftButton, {}, onElement);
        QTRY_COMPARE(page->selectedIdsNotifier().value(), ElementIdSet{QStringLiteral("e1")});
        // A line edit somewhere takes the keyboard; a click on the bottom bar gives it back.
        auto *field = new QLineEdit(page->findChild<QWidget *>(QStringLiteral("labelPropertiesPanelSlot")));
        field->show();
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());
        QTest::mouseClick(&page->bottomBar(), Qt::LeftButton, {}, QPoint(600, 18));
        QTRY_COMPARE(QApplication::focusWidget(), saveShortcutFocusNodeProvider().value().data());
        QTest::keyClick(native(), Qt::Key_Right);
        const double x = storedLabel(id)["elements"][0]["x"].get<double>();
        QVERIFY(x > 100.0);
        QVERIFY(page->bottomBar().findChild<QLabel *>(QStringLiteral("bottomSizeValue"))->text().startsWith("40x30mm"));
        delete field;
    }

    void aSaveRunsOncePerTabAtATime()
    {
        // The overlay of a save that runs long waits on the program's timers, which stand still here: the presses
        // made while the save is held reach the window however slowly the machine runs.
        FakeTimerScheduler timers;
        const ScopedProgramTimers installed(timers);
        QStringList saved;
        QList<LabelSaveDone> pending;
        _window->shortcuts().setSaveLabel([&](const LabelSaveRequest &request, QObject *, LabelSaveDone done) {
            saved << request.title;
            pending << std::move(done);
        });
        HomePageViewModel &tabs = *homePageViewModelProvider().read();
        const QString first = tabs.addPage(decodeLabelJson(R"({"width":40.0,"height":30.0})"), QStringLiteral("First"));
        QTest::keyClick(native(), Qt::Key_S, Qt::ControlModifier);
        QTest::keyClick(native(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(saved, QStringList{"First"});
        // Another tab saves while the first one's save runs.
        tabs.addPage(decodeLabelJson(R"({"width":40.0,"height":30.0})"), QStringLiteral("Second"));
        QTest::keyClick(native(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(saved, (QStringList{"First", "Second"}));
        tabs.selectPage(first);
        QTest::keyClick(native(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(saved.size(), 2);
        pending.first()(std::nullopt);
        QTest::keyClick(native(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(saved, (QStringList{"First", "Second", "First"}));
        for (const LabelSaveDone &done : std::as_const(pending).mid(1))
            done(std::nullopt);
    }

    // The sticker column is the program's catalogue: a tap on a recent sticker inserts it as one sticker
    // element with one undo step, also when the settings store cannot be written.
    void theStickerColumnOfTheProgramInsertsAPickedSticker()
    {
        TestHttpServer service;
        service.answerWith([](const RecordedRequest &) {
            return ScriptedAnswer::json(R"({"code":200,"data":[{"id":"t1","name":"Cats"}]})");
        });
        qputenv("QEMBRA_ACCOUNT_SERVICE_URL", service.baseUrl().toUtf8());
        const QString id = homePageViewModelProvider().read()->addPage(Json::object(), QStringLiteral("Label"));
        Observation history = labelUndoProvider().observe(id, this, [] {});
        const QString address = QStringLiteral("https://stickers.example/star.png");
        StickerRecentStore::add(StickerRecentStore::prefsKeyForDocument({}, {}, id), address);
        QBLabelPage *page = pageOf(id);
        QTRY_VERIFY(labelUndoApplierProvider(id).applySnapshot);
        // The sticker entry of the add-element column opens the catalogue.
        LabelEditAddEntry *stickers = page->findChild<LabelEditAddWidgetBar *>()->entry(LabelEditAddType::stickers);
        QTest::mouseClick(stickers, Qt::LeftButton, {}, stickers->rect().center());
        QVERIFY(page->stickerColumn());
        auto *grid = page->stickerColumn()->findChild<StickerGrid *>();
        QVERIFY(grid);
        QTRY_VERIFY(grid->isVisible());
        QCOMPARE(grid->addresses(), QStringList{address});

        // From here on the settings store cannot be written: its folder is a file.
        QTemporaryDir folder;
        QFile notAFolder(folder.filePath("settings"));
        QVERIFY(notAFolder.open(QIODevice::WriteOnly));
        notAFolder.close();
        const QString sandbox = QFileInfo(QSettings().fileName()).dir().absolutePath() + QStringLiteral("/..");
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, notAFolder.fileName());
        const auto restore =
            qScopeGuard([&sandbox] { QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, sandbox); });
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->cellRect(0).center());
        const Json stored = storedLabel(id);
        QCOMPARE(stored["elements"].size(), std::size_t(1));
        QCOMPARE(stored["elements"][0]["imagePath"].get<std::string>(), address.toStdString());
        QCOMPARE(stored["elements"][0]["isSticker"], Json(true));
        // One undo step takes it away again, and there is nothing before it.
        QTest::keyClick(native(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(storedLabel(id)["elements"].size(), std::size_t(0));
        QVERIFY(!labelUndoProvider().read(id)->value().canUndo());
    }
};

QEMBRA_TEST_MAIN(TestLabelPageInWindow)
#include "test_label_page_in_window.moc"
