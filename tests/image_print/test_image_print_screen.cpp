#include "helper_image_print.h"
#include "support/held_cups.h"
#include "support/drop_urls.h"
#include "support/main_window.h"
#include "support/painting.h"
#include "support/settings_sandbox.h"
#include "support/test_main.h"

#include "app/qb_desktop_home_page.h"
#include "forms/busy_spinner.h"
#include "forms/desktop_action_button.h"
#include "forms/fade_dropdown.h"
#include "forms/popup_card.h"
#include "forms/popup_layer.h"
#include "home/home_page.h"
#include "image_print/dropped_pictures.h"
#include "image_print/editable_crop_preview.h"
#include "image_print/image_add_text_dialog.h"
#include "image_print/image_crop_split_dialog.h"
#include "image_print/image_edit_processing.h"
#include "image_print/image_print_home_content.h"
#include "image_print/image_print_number_box.h"
#include "image_print/split_int_stepper_field.h"
#include "platform/timer_scheduler.h"
#include "platform/toast.h"
#include "print/qt_printing_service.h"
#include "print/recording_printing_service.h"
#include "services/file_picker_helper.h"

#include <QAbstractButton>
#include <QDateTime>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {


// A picture with a black band along its top edge, so a turned preview shows.
QImage bandedPicture(QSize size, QColor colour)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    for (int y = 0; y < size.height() / 5; ++y)
        for (int x = 0; x < size.width(); ++x)
            picture.setPixel(x, y, qRgb(0, 0, 0));
    return picture;
}

QRgb pixelAt(const QImage &shot, const QWidget *widget, QPoint at, const QWidget *window)
{
    return shot.pixel(widget->mapTo(window, at) * shot.devicePixelRatio());
}

// The image print screen, opened from the home menu with a click, once it has taken the content area.
ImagePrintHomeContent *openImagePrint(QWidget &window)
{
    auto *home = window.findChild<QBHomePage *>();
    QTest::mouseClick(home->menuEntry(7), Qt::LeftButton);
    auto *screen = qobject_cast<ImagePrintHomeContent *>(home->content());
    // The view it replaces leaves the layout with the next turn of the event loop.
    if (!screen || !QTest::qWaitFor([&] { return screen->isVisible() && screen->y() == 0; }))
        return nullptr;
    return screen;
}

void drag(QWidget *widget, QPoint from, QPoint to)
{
    QTest::mousePress(widget, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 4; ++step)
        QTest::mouseMove(widget, from + (to - from) * step / 4);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, to);
}

// Drops files or folders on the screen's right column as a file manager would.
void dropOnto(ImagePrintHomeContent &screen, const QList<QUrl> &urls)
{
    QMimeData data;
    data.setUrls(urls);
    const QPoint inside = screen.dropRegion()->rect().center();
    QDragEnterEvent enter(inside, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(screen.dropRegion(), &enter);
    QDropEvent drop(inside, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(screen.dropRegion(), &drop);
}

QStringList listedNames(const ImagePrintHomeContent &screen)
{
    QStringList names;
    for (const PickedSlot &slot : screen.list().slots())
        names << slot.ref.displayName;
    return names;
}

} // namespace

// The image print screen reached from the home menu, used with the mouse and keyboard as a user would.
class TestImagePrintScreen : public QObject {
    Q_OBJECT
    SettingsSandbox _settings;
    QTemporaryDir _folder;
    // A print system that answers no one: the screen's printers arrive when the test lets them.
    HeldCups _cups;

private Q_SLOTS:
    void initTestCase()
    {
        _cups.use(HeldCups::Behind::nothing);
        loadEnglishTranslations();
    }

    void cleanup() { _cups.answer(); }

    void picturesArePickedDroppedEditedAndShown()
    {
        FakeTimerScheduler timers;
        ScopedProgramTimers scoped(timers);
        _cups.hold();
        auto window = showFreshMainWindow();
        QVERIFY(window);
        ImagePrintHomeContent *screen = openImagePrint(*window);
        QVERIFY(screen);

        // A new screen: roll, 56 mm, 30 high, 1 to 1, one copy, the printers still loading, a grey print button.
        QCOMPARE(screen->paperDropdown()->value(), QStringLiteral("roll"));
        QCOMPARE(screen->sizeDropdown()->value(), QStringLiteral("r56"));
        QVERIFY(screen->heightBox()->text().startsWith("30 "));
        QCOMPARE(screen->rangeStartBox()->text() + screen->rangeEndBox()->text() + screen->copiesBox()->text(),
                 QStringLiteral("111"));
        QVERIFY(screen->loadingPrinters());
        QVERIFY(screen->printerSpinner()->isVisible());
        QTest::mouseClick(screen->printButton(), Qt::LeftButton);
        QVERIFY(!QApplication::activeModalWidget());
        const QImage empty = screenshot(*window, "image_print_empty");
        QVERIFY(coloursClose(pixelAt(empty, screen->printButton(), {20, 19}, window.get()), QColor(0xFFF0F2F5), 3));
        timers.advance(0);
        _cups.answer();
        QTRY_VERIFY(!screen->loadingPrinters() && !screen->printerSpinner()->isVisible());
        QVERIFY(screen->selectedPrinter());

        // Three pictures through the open dialog (one twice); the range reaches the last of them.
        const QString tall = writePicture(_folder.path(), "tall.png", bandedPicture({300, 600}, Qt::red));
        const QString wide = writePicture(_folder.path(), "wide.png", bandedPicture({1000, 4000}, Qt::green));
        const QString flat = writePicture(_folder.path(), "flat.png", bandedPicture({600, 300}, Qt::blue));
        FilePickerHelper::setDialogs(pickingDialogs({tall, wide, tall, flat}));
        QTest::mouseClick(screen->uploadButton(), Qt::LeftButton);
        QCOMPARE(screen->list().slots().size(), 3);
        QCOMPARE(screen->rangeEndBox()->text(), QStringLiteral("3"));
        for (int i = 0; i < 4; ++i)
            QTest::mouseClick(screen->rangeEndBox()->upArrow(), Qt::LeftButton);
        QCOMPARE(screen->rangeEndBox()->text(), QStringLiteral("3"));

        // The second picture on the 77 mm roll is 308 mm high.
        QTest::mouseClick(screen->thumbStrip(), Qt::LeftButton, {}, screen->thumbStrip()->tileRect(1).center());
        QCOMPARE(screen->list().effectiveThumbIndex(), 1);
        QTest::mouseClick(screen->sizeDropdown(), Qt::LeftButton);
        for (PopupRow *row : screen->sizeDropdown()->openList()->findChild<PopupCard *>()->findChildren<PopupRow *>())
            if (row->text() == QStringLiteral("77 mm roll"))
                QTest::mouseClick(row, Qt::LeftButton);
        // The list fades out on the program's timers before the choice arrives.
        timers.advance(PopupLayer::defaultFadeMs);
        QCoreApplication::processEvents();
        QCOMPARE(screen->sizeId(), QStringLiteral("r77"));
        QCOMPARE(screen->heightBox()->text(), QStringLiteral("308  mm"));

        // A dropped folder adds its pictures, not its other files.
        QTemporaryDir dropped;
        writePicture(dropped.path(), "a.png", QSize(40, 40), Qt::yellow);
        QFile(dropped.filePath("notes.txt")).open(QIODevice::WriteOnly);
        QDir(dropped.path()).mkdir("sub");
        writePicture(dropped.filePath("sub"), "B.JPG", QSize(40, 40), Qt::cyan);
        dropUrlsOn(screen->dropRegion(), {QUrl::fromLocalFile(dropped.path())});
        QTRY_COMPARE(screen->list().slots().size(), 5);
        QCOMPARE(screen->list().slots()[3].ref.displayName, QStringLiteral("a.png"));
        QCOMPARE(screen->list().slots()[4].ref.displayName, QStringLiteral("B.JPG"));

        // Removing the two dropped ones by their round buttons, then the first picture turned a quarter.
        for (int i = 0; i < 2; ++i)
            QTest::mouseClick(screen->thumbStrip(), Qt::LeftButton, {},
                              screen->thumbStrip()->removeButtonRect(3).center());
        QCOMPARE(screen->list().slots().size(), 3);
        QTest::mouseClick(screen->thumbStrip(), Qt::LeftButton, {}, screen->thumbStrip()->tileRect(0).center());
        QTest::mouseClick(screen->segment("image_print_deg_90"), Qt::LeftButton);
        QCOMPARE(screen->list().selectedSlot()->dirIndex, 1);
        QCOMPARE(screen->pageStatus()->text(), QStringLiteral("Picture 1 of 3"));
        timers.advance(0);
        // The preview decodes its picture on a worker thread once it is painted; the shot waits for it.
        const QRect preview = screen->preview()->rect();
        QTRY_VERIFY(coloursClose(screen->preview()->grab().toImage().pixel(preview.center()), Qt::red, 40));
        const QImage three = screenshot(*window, "image_print_three_pictures");
        // Turned clockwise, the black band along the picture's top lies at the preview's right.
        QVERIFY(
            coloursClose(pixelAt(three, screen->preview(), {preview.width() - 3, preview.center().y()}, window.get()),
                         Qt::black, 40));
        QVERIFY(coloursClose(pixelAt(three, screen->preview(), preview.center(), window.get()), Qt::red, 40));

        // Dragging A (the first tile) behind C keeps it selected.
        drag(screen->thumbStrip(), screen->thumbStrip()->tileRect(0).center(),
             screen->thumbStrip()->tileRect(2).center() + QPoint(20, 0));
        QCOMPARE(screen->list().slots()[2].ref.displayName, QStringLiteral("tall.png"));
        QCOMPARE(screen->list().effectiveThumbIndex(), 2);

        // Crop: the right handle dragged in; the dimmed outside and the handles show.
        QTest::mouseClick(screen->cropTile(), Qt::LeftButton);
        auto *dialog = window->findChild<ImageCropSplitDialog *>();
        QVERIFY(dialog && dialog->isVisible());
        finishFades(*window); // the fade-in, finished at once
        const QRectF box = dialog->preview()->pictureBox();
        QVERIFY(!box.isEmpty());
        const QPoint right = QPointF(box.right() - 1, box.center().y()).toPoint();
        drag(dialog->preview(), right, right - QPoint(int(box.width() / 2), 0));
        QVERIFY(qAbs(dialog->preview()->crop().right - 0.5) < 0.02);
        const QImage cropShot = screenshot(*window, "image_print_crop_dialog");
        const QPoint dimmed = QPointF(box.right() - 5, box.bottom() - 5).toPoint();
        const QRgb dimPixel = pixelAt(cropShot, dialog->preview(), dimmed, window.get());
        QVERIFY(qGray(dimPixel) < 140);
        QVERIFY(coloursClose(
            pixelAt(cropShot, dialog->preview(), QPointF(box.center().x() + 1, box.top() + 2).toPoint(), window.get()),
            QColor(0xFF0670E8), 60));

        // Segment mode with 2 × 3 lines, then confirmed: twelve tiles in place of the picture.
        QTest::mouseClick(dialog->segmentChip(), Qt::LeftButton);
        dialog->horizontalLines()->input()->selectAll();
        QTest::keyClicks(dialog->horizontalLines()->input(), "2");
        QTest::mouseClick(dialog->verticalLines()->upArrow(), Qt::LeftButton);
        QTest::mouseClick(dialog->verticalLines()->upArrow(), Qt::LeftButton);
        QTest::mouseClick(dialog->verticalLines()->upArrow(), Qt::LeftButton);
        screenshot(*window, "image_print_segment_mode");
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        QCOMPARE(screen->list().slots().size(), 14);
        QCOMPARE(screen->list().effectiveThumbIndex(), 2);
        QCOMPARE(screen->list().selectedSlot()->ref.displayName, QStringLiteral("tall_1.png"));
        QCOMPARE(QFileInfo(screen->list().selectedSlot()->ref.filePath).dir().path(), EditedImageStore::folder());
        QCOMPARE(screen->list().printRangeEnd(), 3);
        FilePickerHelper::setDialogs(std::make_unique<NativeFileDialogs>());
    }

    // The print button with a recording printing service: a readable range prints its copies once per press.
    void printingSendsOneJobPerCopy()
    {
        FakeTimerScheduler timers;
        ScopedProgramTimers scoped(timers);
        const auto service = std::make_shared<RecordingPrintingService>();
        PrinterRecord label;
        label.url = label.name = "Label";
        service->printers = {label};
        ImagePrintHomeContent screen(service);
        screen.resize(1100, 760);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        timers.advance(0);
        // The printers are listed on a worker thread; with none chosen yet the job would go to the system dialog.
        QTRY_VERIFY(screen.selectedPrinter());
        screen.addPictures({{writePicture(_folder.path(), "one.png", QSize(80, 120), Qt::red), "one.png"},
                            {_folder.filePath("gone.png"), "gone.png"}});
        screen.copiesBox()->input()->selectAll();
        QTest::keyClicks(screen.copiesBox()->input(), "2");
        // A second press while the job is under way finds Print disabled.
        QTest::mouseClick(screen.printButton(), Qt::LeftButton);
        QTest::mouseClick(screen.printButton(), Qt::LeftButton);
        QTRY_VERIFY(screen.printButton()->isEnabled());
        QCOMPARE(service->callsOf("directPrintPdf").size(), 2);
        QCOMPARE(service->callsOf("directPrintPdf").first().name, QStringLiteral("one.pdf"));

        // Nothing readable in the range: no job, and the user is told.
        screen.rangeStartBox()->input()->selectAll();
        QTest::keyClicks(screen.rangeStartBox()->input(), "2");
        QTest::keyClicks(screen.rangeEndBox()->input(), "2");
        QTest::mouseClick(screen.printButton(), Qt::LeftButton);
        QTRY_VERIFY(screen.findChild<Toast *>());
        QVERIFY(screen.printButton()->isEnabled());
        QCOMPARE(service->callsOf("directPrintPdf").size(), 2);
    }

    // A caption typed over the preview and confirmed is drawn into a copy of the picture at its own size; every
    // other way out of the dialog leaves the list as it was.
    void aCaptionIsAddedToThePicture()
    {
        FakeTimerScheduler timers;
        ScopedProgramTimers scoped(timers);
        auto window = showFreshMainWindow();
        QVERIFY(window);
        ImagePrintHomeContent *screen = openImagePrint(*window);
        QVERIFY(screen);
        timers.advance(0);
        QImage white(800, 400, QImage::Format_RGB32);
        white.fill(Qt::white);
        const QString path = writePicture(_folder.path(), "card.png", white);
        FilePickerHelper::setDialogs(pickingDialogs({path}));
        QTest::mouseClick(screen->uploadButton(), Qt::LeftButton);
        FilePickerHelper::setDialogs(std::make_unique<NativeFileDialogs>());
        const PickedSlot before = *screen->list().selectedSlot();

        const auto openDialog = [&] {
            QTest::mouseClick(screen->addTextTile(), Qt::LeftButton);
            auto *dialog = window->findChild<ImageAddTextDialog *>();
            if (dialog)
                finishFades(*window);
            return dialog;
        };
        // Whether the dialog closed with the picture unchanged.
        const auto closedUnchanged = [&](ImageAddTextDialog *dialog) {
            const QPointer<PopupLayer> layer = dialog->layer();
            QCoreApplication::processEvents();
            timers.advance(PopupLayer::defaultFadeMs);
            return QTest::qWaitFor([&] { return !layer; }) && screen->list().selectedSlot()->ref == before.ref;
        };
        ImageAddTextDialog *dialog = openDialog();
        QVERIFY(dialog);
        QStringList active;
        for (DesktopActionButton *tool : dialog->alignTools())
            if (tool->isActive())
                active << tool->objectName();
        QCOMPARE(active, QStringList({"label_align_center", "label_align_vertical"}));
        QTest::keyClicks(dialog->textInput(), "Lost");
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        QVERIFY(closedUnchanged(dialog));
        dialog = openDialog();
        QTest::keyClicks(dialog->textInput(), "Lost");
        QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
        QVERIFY(closedUnchanged(dialog));
        dialog = openDialog();
        QTest::keyClicks(dialog->textInput(), "Lost");
        QTest::mouseClick(dialog->layer(), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(closedUnchanged(dialog));
        dialog = openDialog();
        QTest::keyClicks(dialog->textInput(), "   ");
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        QVERIFY(closedUnchanged(dialog));

        // Right-aligned, at the top, a larger size: shown over the preview, then drawn into the picture.
        dialog = openDialog();
        QTest::keyClicks(dialog->textInput(), "Hello");
        QTest::mouseClick(dialog->alignTools()[2], Qt::LeftButton);
        QTest::mouseClick(dialog->alignTools()[3], Qt::LeftButton);
        dialog->fontSlider()->setFocus();
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(dialog->fontSlider(), Qt::Key_PageUp);
        QTest::keyClick(dialog->fontSlider(), Qt::Key_Right);
        QCOMPARE(dialog->fontSizeLabel()->text(), QStringLiteral("24")); // 24.1, shown whole
        QVERIFY(dialog->alignTools()[2]->isActive() && !dialog->alignTools()[1]->isActive());
        const QImage shot = screenshot(*window, "image_print_add_text_preview");
        const QRectF box = dialog->preview()->pictureBox();
        const auto darkIn = [&](const QImage &image, QRect area, double scale) {
            int dark = 0;
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    dark += qGray(image.pixel(QPointF(QPointF(x, y) * scale).toPoint())) < 100;
            return dark;
        };
        const QPoint origin = dialog->preview()->mapTo(window.get(), box.topLeft().toPoint());
        const int w = int(box.width()), h = int(box.height());
        const double ratio = shot.devicePixelRatio();
        // The block lies in the top right quarter of the preview.
        QVERIFY(darkIn(shot, QRect(origin + QPoint(w * 3 / 4, 0), QSize(w / 4 - 2, h / 3)), ratio) > 20);
        QCOMPARE(darkIn(shot, QRect(origin + QPoint(2, 2), QSize(w / 2, h - 4)), ratio), 0);
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        QVERIFY(!closedUnchanged(dialog));
        const PickedSlot &after = *screen->list().selectedSlot();
        QCOMPARE(after.ref.displayName, QStringLiteral("card.png"));
        QCOMPARE(QFileInfo(after.ref.filePath).dir().path(), EditedImageStore::folder());
        const QImage captioned(after.ref.filePath);
        QCOMPARE(captioned.size(), white.size());
        QVERIFY(darkIn(captioned, QRect(600, 0, 199, 133), 1) > 50);
        QCOMPARE(darkIn(captioned, QRect(0, 0, 400, 399), 1), 0);
    }

    // A folder holding a link back to itself and one to its parent: its pictures come once each, walked off
    // the window's thread; their thumbnails and the preview show once decoded.
    void aDroppedFolderWithLinkLoopsGivesEachPictureOnce()
    {
        FakeTimerScheduler timers;
        ScopedProgramTimers scoped(timers);
        auto window = showFreshMainWindow();
        QVERIFY(window);
        ImagePrintHomeContent *screen = openImagePrint(*window);
        QVERIFY(screen);
        timers.advance(0);
        QTemporaryDir dropped;
        writePicture(dropped.path(), "a.png", QSize(120, 90), Qt::red);
        QVERIFY(QDir(dropped.path()).mkdir("sub"));
        writePicture(dropped.filePath("sub"), "b.jpg", QSize(90, 120), Qt::blue);
        QVERIFY(QFile::link(dropped.path(), dropped.filePath("sub/up")));
        QVERIFY(QFile::link(dropped.filePath("sub"), dropped.filePath("sub/here")));
        dropOnto(*screen, {QUrl::fromLocalFile(dropped.path())});
        QTRY_COMPARE(listedNames(*screen), QStringList({"a.png", "b.jpg"}));
        QCOMPARE(screen->list().slots()[1].ref.pixelSize, QSize(90, 120));
        QCOMPARE(screen->rangeEndBox()->text(), QStringLiteral("2"));

        // Thumbnails and the preview are decoded on workers: the screen shows them once they have arrived.
        const auto shows = [&](QWidget *widget, QPoint at, QColor colour) {
            const QImage shot = window->grab().toImage();
            return coloursClose(pixelAt(shot, widget, at, window.get()), colour, 40);
        };
        ImageThumbStrip *strip = screen->thumbStrip();
        QTRY_VERIFY(shows(strip, strip->tileRect(0).center(), Qt::red));
        QTRY_VERIFY(shows(strip, strip->tileRect(1).center(), Qt::blue));
        QTRY_VERIFY(shows(screen->preview(), screen->preview()->rect().center(), Qt::red));
        screenshot(*window, "image_print_dropped_folder");
    }

    // A drop of more pictures than the bound adds the first ones and says so.
    void aDropStopsAtTheBound()
    {
        // The program's timers stand still, so the toast stays until it is read.
        FakeTimerScheduler timers;
        ScopedProgramTimers scoped(timers);
        auto window = showFreshMainWindow();
        QVERIFY(window);
        ImagePrintHomeContent *screen = openImagePrint(*window);
        QVERIFY(screen);
        QTemporaryDir dropped;
        const QString first = writePicture(dropped.path(), "p0000.png", QSize(4, 4), Qt::green);
        for (int i = 1; i <= droppedPicturesBound; ++i)
            QVERIFY(QFile::copy(first, dropped.filePath(QStringLiteral("p%1.png").arg(i, 4, 10, QLatin1Char('0')))));
        dropOnto(*screen, {QUrl::fromLocalFile(dropped.path())});
        QTRY_COMPARE_WITH_TIMEOUT(screen->list().slots().size(), droppedPicturesBound, 30000);
        QTRY_VERIFY(window->findChild<Toast *>());
        QCOMPARE(window->findChild<Toast *>()->text(),
                 QStringLiteral("Only the first 2000 pictures of the drop were added"));
    }

    // Adding pictures carries a range that reached the last picture to the new last one; a range the user
    // narrowed stays.
    void addingPicturesExtendsTheRangeUnlessTheUserSetIt()
    {
        FakeTimerScheduler timers;
        ScopedProgramTimers scoped(timers);
        auto window = showFreshMainWindow();
        QVERIFY(window);
        ImagePrintHomeContent *screen = openImagePrint(*window);
        QVERIFY(screen);
        timers.advance(0);
        const auto pick = [&](const QStringList &names) {
            QStringList files;
            for (const QString &name : names)
                files << writePicture(_folder.path(), name, QSize(30, 20), Qt::gray);
            FilePickerHelper::setDialogs(pickingDialogs(files));
            QTest::mouseClick(screen->uploadButton(), Qt::LeftButton);
            FilePickerHelper::setDialogs(std::make_unique<NativeFileDialogs>());
        };
        const auto range = [&] { return screen->rangeStartBox()->text() + " to " + screen->rangeEndBox()->text(); };
        pick({"r1.png", "r2.png"});
        QCOMPARE(range(), QStringLiteral("1 to 2"));
        pick({"r3.png"});
        QCOMPARE(range(), QStringLiteral("1 to 3"));
        screen->rangeEndBox()->input()->selectAll();
        QTest::keyClicks(screen->rangeEndBox()->input(), "2");
        QTest::keyClick(screen->rangeEndBox()->input(), Qt::Key_Return);
        pick({"r4.png", "r5.png"});
        QCOMPARE(screen->list().slots().size(), 5);
        QCOMPARE(range(), QStringLiteral("1 to 2"));
        // Dropped pictures follow the same rule.
        QTest::mouseClick(screen->rangeEndBox()->upArrow(), Qt::LeftButton);
        QTest::mouseClick(screen->rangeEndBox()->upArrow(), Qt::LeftButton);
        QTest::mouseClick(screen->rangeEndBox()->upArrow(), Qt::LeftButton);
        QCOMPARE(range(), QStringLiteral("1 to 5"));
        dropOnto(*screen, {QUrl::fromLocalFile(writePicture(_folder.path(), "r6.png", QSize(30, 20), Qt::gray))});
        QTRY_COMPARE(range(), QStringLiteral("1 to 6"));
    }
};

QEMBRA_TEST_MAIN(TestImagePrintScreen)
#include "test_image_print_screen.moc"
