#include "support/code_reading.h"
#include "support/loopback_services.h"
#include "support/main_window.h"
#include "support/painting.h"
#include "support/pictures.h"
#include "support/pointer.h"
#include "support/screen_pixels.h"
#include "support/scripted_file_dialogs.h"
#include "support/test_main.h"

#include "app/label_page_services_setup.h"
#include "app/qembra_application.h"
#include "app/qb_desktop_home_page.h"
#include "app/top_bar.h"
#include "app/top_bar_item.h"
#include "canvas/label_preview_widget.h"
#include "editor/label_edit_add_widget_bar.h"
#include "editor/label_edit_bar.h"
#include "editor/label_properties_panel.h"
#include "editor/label_toolbar_mm_fields.h"
#include "editor/label_widget_edit_bar.h"
#include "editor/qb_label_page.h"
#include "elements/label_picture_store.h"
#include "forms/fade_cascade_menu.h"
#include "forms/image_label_settings_form.h"
#include "forms/popup_card.h"
#include "forms/popup_layer.h"
#include "model/home_provider.h"
#include "platform/loading_overlay.h"
#include "platform/translations.h"
#include "print/label_pdf_capture.h"
#include "services/file_picker_helper.h"

#include <QDir>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr QRgb activeBlue = 0xFF0670E8;
constexpr QRgb rowHighlight = 0xFFE8F4FC;

Json storedLabel(const QString &tabId)
{
    for (const PageItemModel &tab : homePageViewModelProvider().read()->value()) {
        if (tab.id == tabId)
            return *tab.data;
    }
    return {};
}

// Counts the mouse presses that reach the object it watches.
class PressCount : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        count += event->type() == QEvent::MouseButtonPress;
        return false;
    }
};

void click(QWidget *widget)
{
    QVERIFY(widget);
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// Whether `box` of the picture holds at least `count` pixels within 16 of `colour` on every channel.
bool holdsColour(const QImage &picture, const QRect &box, QRgb colour, int count = 20)
{
    int found = 0;
    for (int y = std::max(0, box.top()); y <= std::min(picture.height() - 1, box.bottom()); ++y) {
        for (int x = std::max(0, box.left()); x <= std::min(picture.width() - 1, box.right()); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            if (std::abs(qRed(pixel) - qRed(colour)) <= 16 && std::abs(qGreen(pixel) - qGreen(colour)) <= 16
                && std::abs(qBlue(pixel) - qBlue(colour)) <= 16 && ++found >= count)
                return true;
        }
    }
    return false;
}

QImage grabAndSave(QWidget *window, const QString &name)
{
    const QImage picture = window->grab().toImage();
    picture.save(QStringLiteral(QT_TESTCASE_BUILDDIR "/../editor/") + name);
    return picture;
}

} // namespace

// The editor's bars in the main window, used with the mouse and the keyboard as a user would; a loopback server
// stands in for the label service.
class TestLabelBarsInWindow : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QBDesktopHomePage> _window;
    std::unique_ptr<LoopbackServices> _services;

    QWindow *native() const { return _window->windowHandle(); }

    // The paths asked for, without the home tab's listing of cloud labels for its recent files.
    QList<QByteArray> requestPaths() const
    {
        QList<QByteArray> paths;
        for (const RecordedRequest &request : _services->server.requests()) {
            if (request.rawPath != "/app/flutter/label/list")
                paths << request.rawPath;
        }
        return paths;
    }
    QBLabelPage *pageOf(const QString &tabId) const { return qobject_cast<QBLabelPage *>(_window->pageOf(tabId)); }

    QBLabelPage *openLabel(const char *json)
    {
        const QString id = homePageViewModelProvider().read()->addPage(decodeLabelJson(json), QStringLiteral("Shelf"));
        QBLabelPage *page = pageOf(id);
        return page && QTest::qWaitForWindowExposed(_window.get()) ? page : nullptr;
    }

    static PopupRow *rowTitled(QWidget *within, const QString &text)
    {
        for (PopupRow *row : within->findChildren<PopupRow *>()) {
            if (row->text() == text)
                return row;
        }
        return nullptr;
    }

    // Opens the edit bar's file menu and rests the pointer on its "Save as" entry; that entry, or none.
    PopupRow *openSaveAsBranch(QBLabelPage *page) const
    {
        QTest::mouseClick(page->editBar().fileButton(), Qt::LeftButton, {},
                          page->editBar().fileButton()->rect().center());
        PopupLayer *layer = _window->findChild<PopupLayer *>();
        PopupRow *saveAs = layer ? rowTitled(layer, trKey(QStringLiteral("label_save_as"))) : nullptr;
        if (saveAs)
            hoverOver(saveAs, saveAs->rect().center());
        return saveAs;
    }

    // Chooses "Export as PNG" in the edit bar's file menu, the save dialog answering `file`: the scripted dialogs,
    // or none when the entry could not be chosen.
    ScriptedDialogs *exportAsPng(QBLabelPage *page, const QString &file) const
    {
        auto scripted = std::make_unique<ScriptedDialogs>();
        ScriptedDialogs *dialogs = scripted.get();
        FilePickerHelper::setDialogs(std::move(scripted));
        dialogs->saveAnswer = file;
        if (!openSaveAsBranch(page))
            return nullptr;
        FadeCascadeMenuShell *menu = _window->findChild<FadeCascadeMenuShell *>();
        if (!QTest::qWaitFor([menu] { return menu->branchPanel() && menu->branchPanel()->isVisible(); }))
            return nullptr;
        PopupRow *png = rowTitled(menu->branchPanel(), QStringLiteral("Export as PNG"));
        if (!png || !hoverOver(png, png->rect().center()))
            return nullptr;
        QTest::mouseClick(png, Qt::LeftButton, {}, png->rect().center());
        return dialogs;
    }

    static void clickOnLabel(QBLabelPage *page, QPointF boxPoint)
    {
        LabelPreviewWidget &canvas = page->canvas();
        const CanvasViewGeometry geometry = canvas.geometry();
        QTest::mouseClick(&canvas.canvasArea(), Qt::LeftButton, {},
                          geometry.innerToArea(geometry.boxToInner(boxPoint)).toPoint());
    }

private Q_SLOTS:
    void initTestCase()
    {
        loadEnglishTranslations();
        setUpLabelPageServices();
    }

    void init()
    {
        _services = std::make_unique<LoopbackServices>();
        // The label service answers after a while, so that presses can come while a save runs.
        _services->server.answerWith([](const RecordedRequest &) {
            return ScriptedAnswer{200, R"({"code":200,"data":{"id":"c1","version":1}})", "application/json", 300};
        });
        _window = showFreshMainWindow();
        QVERIFY(_window);
    }

    void cleanup()
    {
        _window.reset();
        _services.reset();
    }

    // The size fields show the selection of the tab in front, also right after a switch of tabs.
    void theSizeFieldsFollowTheSelectedTab()
    {
        const auto widthShown = [this] {
            return selectedLabelPage(*_window)
                ->findChild<LabelToolbarMmGrid *>()
                ->field(LabelToolbarMmField::width)
                ->shownText()
                .toDouble();
        };
        QBLabelPage *first = openLabel(R"({"width":40.0,"height":30.0,"elements":[
            {"id":"s","type":"shape","shapeType":"rect","x":15.0,"y":15.0,"width":120.0,"height":60.0}]})");
        QVERIFY(first);
        QTest::keyClick(native(), Qt::Key_A, Qt::ControlModifier);
        QTRY_COMPARE(widthShown(), 8.0);
        QVERIFY(openLabel(R"({"width":40.0,"height":30.0,"elements":[
            {"id":"t","type":"shape","shapeType":"rect","x":15.0,"y":15.0,"width":45.0,"height":60.0}]})"));
        QTRY_VERIFY(selectedLabelPage(*_window) != first);
        QCOMPARE(widthShown(), 0.0);
        QTest::keyClick(native(), Qt::Key_A, Qt::ControlModifier);
        QTRY_COMPARE(widthShown(), 3.0);
        QTest::mouseClick(_window->topBar()->chips().first(), Qt::LeftButton, {}, QPoint(20, 15));
        QTRY_VERIFY(selectedLabelPage(*_window) == first);
        QCOMPARE(widthShown(), 8.0);
    }

    void aTextIsAddedMadeBoldAndSavedOnceByKeyAndButton()
    {
        QBLabelPage *page = openLabel(R"({"width":40.0,"height":30.0,"elements":[]})");
        QVERIFY(page);
        const QString id = page->pageId();
        // Add a text from the left column, then make it bold with the element bar.
        click(page->addBar().entry(LabelEditAddType::text));
        QTRY_COMPARE(storedLabel(id)["elements"].size(), std::size_t(1));
        QTRY_VERIFY(page->elementBar().toolButton(LabelWidgetEditType::text_blod)->isEnabled());
        click(page->elementBar().toolButton(LabelWidgetEditType::text_blod));
        QTRY_COMPARE(storedLabel(id)["elements"][0]["fontWeight"], Json(true));
        QVERIFY(page->elementBar().toolButton(LabelWidgetEditType::text_blod)->isActive());

        const QImage shot = grabAndSave(_window.get(), QStringLiteral("label_bars_bold_text_1280x800.png"));
        QCOMPARE(shot.size(), QSize(1280, 800) * _window->devicePixelRatio());
        DesktopActionButton *bold = page->elementBar().toolButton(LabelWidgetEditType::text_blod);
        DesktopActionButton *italic = page->elementBar().toolButton(LabelWidgetEditType::text_italic);
        QVERIFY(holdsColour(shot, QRect(bold->mapTo(_window.get(), QPoint(0, 0)), bold->size()), activeBlue));
        QVERIFY(!holdsColour(shot, QRect(italic->mapTo(_window.get(), QPoint(0, 0)), italic->size()), activeBlue));

        // Ctrl+S starts the save; the bar's save button pressed meanwhile is remembered: one more save follows.
        QTest::keyClick(native(), Qt::Key_S, Qt::ControlModifier);
        click(page->editBar().commandButton(LabelEditBarType::save));
        QTRY_COMPARE(shownToast(_window.get()), QStringLiteral("Saved"));
        QTRY_COMPARE(requestPaths(), (QList<QByteArray>{"/app/flutter/label/save", "/app/flutter/label/save"}));
        QCOMPARE(homePageViewModelProvider().read()->getSelectPage()->filePath,
                 std::optional<QString>(QDir(_services->labelFolder()).filePath("Shelf.qbl")));
    }

    void thePictureDialogAsksForAPicture_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("title");
        QTest::newRow("en") << "en" << "Choose a picture";
        QTest::newRow("zh") << "zh" << "选择图片";
    }

    // The add bar's picture entry and the image form's replace button ask for a picture, not a background.
    void thePictureDialogAsksForAPicture()
    {
        QFETCH(QString, language);
        QFETCH(QString, title);
        Translations::instance().load(qEnvironmentVariable("QEMBRA_ASSETS") + QStringLiteral("/translations"),
                                      language);
        auto scripted = std::make_unique<ScriptedDialogs>();
        ScriptedDialogs *dialogs = scripted.get();
        FilePickerHelper::setDialogs(std::move(scripted));
        QBLabelPage *page = openLabel(R"({"width":40.0,"height":30.0,"elements":[
            {"id":"i","type":"image","x":30.0,"y":30.0,"width":150.0,"height":150.0}]})");
        QVERIFY(page);
        click(page->addBar().entry(LabelEditAddType::image));
        QTRY_COMPARE(dialogs->titles().size(), 1);
        clickOnLabel(page, QPointF(100, 100));
        auto *form = qobject_cast<ImageLabelSettingsForm *>(page->propertiesPanel().form());
        QVERIFY(form);
        click(form->replaceButton());
        QTRY_COMPARE(dialogs->titles().size(), 2);
        loadEnglishTranslations();
        QCOMPARE(dialogs->titles(), QStringList({title, title}));
        QCOMPARE(storedLabel(page->pageId())["elements"].size(), std::size_t(1));
    }

    // The first export of the session, chosen from the file menu: worker threads draw element pictures
    // while the picture is painted in bands. The file holds every element.
    void aPngExportedFromTheFileMenuHoldsTheLabel()
    {
        QBLabelPage *page = openLabel(R"({"width":40.0,"height":30.0,"elements":[
            {"id":"q","type":"qrcode","x":380.0,"y":30.0,"width":180.0,"height":180.0,"content":"QEMBRA-SHELF-14",
             "qrCodeType":"QR_CODE","errorCorrectionLevel":"M","textPosition":"none"},
            {"id":"k","type":"text","x":30.0,"y":40.0,"width":300.0,"height":60.0,"content":"标签 KaiTi",
             "fontSize":40.0,"fontFamily":"kaiti"},
            {"id":"s","type":"text","x":30.0,"y":300.0,"width":300.0,"height":60.0,"content":"价格 SimSun",
             "fontSize":40.0,"fontFamily":"simsun","rotation":8.0}]})");
        QVERIFY(page);
        const ScriptedDialogs *dialogs = exportAsPng(page, _services->appData.filePath(QStringLiteral("Shelf.png")));
        QVERIFY(dialogs);
        QTRY_COMPARE(shownToast(_window.get()), QStringLiteral("Saved"));

        const QImage written(*dialogs->saveAnswer);
        QCOMPARE(written.size(), QSize(2400, 1800));
        QCOMPARE(readSymbol(written, QRect(1400, 0, 1000, 1000)).text, QStringLiteral("QEMBRA-SHELF-14"));
        // Both texts are inked: at ratio 4 their boxes start at (120, 160) and (120, 1200).
        QVERIFY(inkedPixelCount(written.copy(120, 160, 1200, 240)) > 2000);
        QVERIFY(inkedPixelCount(written.copy(120, 1200, 1200, 300)) > 2000);
        QVERIFY(written.convertToFormat(QImage::Format_ARGB32) == buildLabelImage(storedLabel(page->pageId())));
    }

    // An export draws its label on a worker: while a picture of the label is still on its way, the window
    // answers a press, and once the picture is in the file is written with every picture.
    void anExportLeavesTheWindowAnsweringWhileItsPicturesLoad()
    {
        // The web source keeps the download open until the test answers it.
        std::function<void(std::optional<QByteArray>)> download;
        LabelPictureStore::instance().setWebSource(
            [&download](const QString &, QObject *, std::function<void(std::optional<QByteArray>)> done) {
                download = std::move(done);
            });
        const auto restore = qScopeGuard([] { installWebPictureSource(); });
        QStringList paths(99, dataAddress(pngOfColour(QSize(8, 8), Qt::green)));
        paths.prepend(QStringLiteral("http://pictures.invalid/red.png"));
        QBLabelPage *page = openLabel(labelOfPictureGrid(paths).dump().c_str());
        QVERIFY(page);
        QTRY_VERIFY(download);

        const ScriptedDialogs *dialogs = exportAsPng(page, _services->appData.filePath(QStringLiteral("Pictures.png")));
        QVERIFY(dialogs);
        LoadingOverlay *spinner = nullptr;
        QTRY_VERIFY((spinner = _window->findChild<LoadingOverlay *>()));
        PressCount presses;
        spinner->installEventFilter(&presses);
        QTest::mouseClick(spinner, Qt::LeftButton, {}, spinner->rect().center());
        QCOMPARE(presses.count, 1);
        QVERIFY(!QFile::exists(*dialogs->saveAnswer));

        download(pngOfColour(QSize(40, 40), Qt::red));
        QTRY_COMPARE(shownToast(_window.get()), QStringLiteral("Saved"));
        const QImage written(*dialogs->saveAnswer);
        QCOMPARE(written.size(), QSize(1200, 1200));
        QCOMPARE(written.pixel(60, 60), qRgb(255, 0, 0));
        for (int i = 1; i < 100; ++i)
            QVERIFY2(written.pixel(60 + 120 * (i % 10), 60 + 120 * (i / 10)) == qRgb(0, 255, 0),
                     qPrintable(QString::number(i)));
    }

    void theFileCascadeOpensItsSaveAsBranchUnderThePointer()
    {
        QBLabelPage *page = openLabel(R"({"width":40.0,"height":30.0,"elements":[
            {"id":"s","type":"shape","shapeType":"rect","x":60.0,"y":60.0,"width":120.0,"height":80.0}]})");
        QVERIFY(page);
        clickOnLabel(page, QPointF(120, 100));
        QTRY_COMPARE(page->selectedIdsNotifier().value(), ElementIdSet{QStringLiteral("s")});
        PopupRow *saveAs = openSaveAsBranch(page);
        QVERIFY(saveAs);
        PopupLayer *layer = _window->findChild<PopupLayer *>();
        FadeCascadeMenuShell *menu = layer->findChild<FadeCascadeMenuShell *>();
        QTRY_VERIFY(menu->branchPanel());
        finishFades(*_window);
        QTRY_VERIFY(menu->branchPanel()->isVisible());

        // What the screen shows, not a fresh rendering: the cascade's rows must really have been painted.
        const QImage shot = shownOnScreen(*_window, QStringLiteral("label_bars_file_cascade"));
        // The branch entry is highlighted, and its five entries stand in a white card beside it.
        QVERIFY(
            holdsColour(shot, QRect(saveAs->mapTo(_window.get(), QPoint(0, 0)), saveAs->size()), rowHighlight, 200));
        QWidget *branch = menu->branchPanel();
        const QRect branchBox(branch->mapTo(_window.get(), QPoint(0, 0)), branch->size());
        QVERIFY(holdsColour(shot, branchBox, 0xFFFFFFFF, branchBox.width() * branchBox.height() / 2));
        QVERIFY(pixelsNear(shot, branchBox, QColor(0xFF2F3133), 60) > 100);
        QStringList entries;
        for (PopupRow *row : branch->findChildren<PopupRow *>())
            entries << row->text();
        QCOMPARE(entries, (QStringList{"Save to the cloud", "Save to this computer", "Export as JPG", "Export as PNG",
                                       "Export as PDF"}));
        QVERIFY(branchBox.left() >= QRect(saveAs->mapTo(_window.get(), QPoint(0, 0)), saveAs->size()).right());

        // On to "Help": its branch replaces the first, and the screen keeps no trace of the card that closed.
        PopupRow *help = rowTitled(menu, trKey(QStringLiteral("menu_help")));
        QVERIFY(help);
        QVERIFY(hoverOver(help, help->rect().center()));
        QTRY_VERIFY(menu->branchPanel() && rowTitled(menu->branchPanel(), QStringLiteral("About")));
        finishFades(*_window);
        const QImage afterSwap = shownOnScreen(*_window, QStringLiteral("label_bars_file_cascade_help"));
        const QImage fresh = _window->grab().toImage().convertToFormat(afterSwap.format());
        const QRect helpBox(menu->branchPanel()->mapTo(_window.get(), QPoint(0, 0)), menu->branchPanel()->size());
        int stale = 0;
        for (int y = branchBox.top(); y <= branchBox.bottom(); ++y) {
            for (int x = branchBox.left(); x <= branchBox.right(); ++x) {
                if (!helpBox.contains(x, y) && afterSwap.pixel(x, y) != fresh.pixel(x, y))
                    ++stale;
            }
        }
        QCOMPARE(stale, 0);

        // A click beside the menu closes it and changes nothing.
        QTest::mouseClick(layer, Qt::LeftButton, {}, QPoint(1200, 700));
        QTRY_VERIFY(!_window->findChild<FadeCascadeMenuShell *>());
        QVERIFY(!requestPaths().contains("/app/flutter/label/save"));
    }
};

QEMBRA_TEST_MAIN(TestLabelBarsInWindow)
#include "test_label_bars_in_window.moc"
