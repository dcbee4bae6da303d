#include "support/console_capture.h"
#include "support/main_window.h"
#include "support/painting.h"
#include "support/pictures.h"
#include "support/test_main.h"

#include "app/qb_desktop_home_page.h"
#include "app/top_bar.h"
#include "app/top_bar_item.h"
#include "canvas/label_preview_widget.h"
#include "editor/qb_label_page.h"
#include "elements/label_image_content.h"
#include "elements/label_picture_store.h"
#include "model/home_provider.h"
#include "model/label_json.h"

#include <QApplication>
#include <QFile>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QtTest>

#include <unistd.h>

namespace {

constexpr qint64 megabyte = 1024 * 1024;

// What the process holds in memory now, as the system counts it.
qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * sysconf(_SC_PAGESIZE) : -1;
}

// A 90 × 30 mm label with one 400 px picture element per address, side by side.
QByteArray labelWithPictures(const QStringList &addresses)
{
    Json label = decodeLabelJson(R"({"width":90.0,"height":30.0,"elements":[]})");
    for (int i = 0; i < addresses.size(); ++i) {
        Json element = decodeLabelJson(R"({"type":"image","width":400.0,"height":400.0,"y":25.0})");
        element["id"] = "picture-" + std::to_string(i);
        element["x"] = 25.0 + 450.0 * i;
        element["imagePath"] = addresses[i].toStdString();
        label["elements"].push_back(element);
    }
    return QByteArray::fromStdString(label.dump());
}

// Black and white stripes across the middle row of the canvas: in nine of ten stretches of 24 pixels, one pixel is
// near black and one near white.
bool showsStripes(const QImage &image)
{
    const int y = image.height() / 2;
    int striped = 0;
    int stretches = 0;
    for (int x = 0; x + 24 <= image.width(); x += 24, ++stretches) {
        int low = 255;
        int high = 0;
        for (int i = x; i < x + 24; ++i) {
            low = std::min(low, qGray(image.pixel(i, y)));
            high = std::max(high, qGray(image.pixel(i, y)));
        }
        striped += low < 40 && high > 215;
    }
    return striped * 10 >= stretches * 9;
}

int pixelsNear(const QImage &image, QColor colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            count += coloursClose(image.pixel(x, y), colour);
    return count;
}

} // namespace

class TestLabelPicturesInWindow : public QObject {
    Q_OBJECT
private:
    QTemporaryDir _folder;

private Q_SLOTS:
    void initTestCase() { loadEnglishTranslations(); }

    // A label whose embedded pictures, read whole, need more than the memory kept for pictures opens and draws
    // every one: each is kept no larger than its box is drawn and counts at that size, read whole only while it is
    // decoded, a few at a time, so that the window's memory stays low; closing the tab gives back what no other tab
    // shows.
    void largePicturesStayWithinTheirMemoryAndLeaveWithTheirTab()
    {
        const QString red = dataAddress(pngTakingMegabytes(200, Qt::red));
        const QString green = dataAddress(pngTakingMegabytes(200, Qt::green));
        const QString blue = dataAddress(pngTakingMegabytes(200, Qt::blue));
        const QString wide = writeLabelFile(_folder.path(), "Wide.qbl", labelWithPictures({red, green, blue}));
        const QString small = writeLabelFile(_folder.path(), "Small.qbl", labelWithPictures({red}));
        const QString blueAlone = writeLabelFile(_folder.path(), "Blue.qbl", labelWithPictures({blue}));
        const std::unique_ptr<QBDesktopHomePage> window = showFreshMainWindow();
        QVERIFY(window);
        const qint64 before = residentBytes();

        ConsoleCapture console;
        QVERIFY(handOverLabelFiles(*window, {wide}));
        QCOMPARE(tabCount(), 2);
        QBLabelPage *widePage = selectedLabelPage(*window);
        QVERIFY(widePage);
        QTRY_VERIFY(widePage->canvas().width() > 600);
        // The pictures are decoded off the window's thread.
        widePage->canvas().grab();
        QTRY_VERIFY_WITH_TIMEOUT(labelPicturesSettled(), 60'000);
        for (int frame = 0; frame < 3; ++frame) {
            const QImage shown = widePage->canvas().grab().toImage();
            QVERIFY(pixelsNear(shown, Qt::red) > 1000);
            QVERIFY(pixelsNear(shown, Qt::green) > 1000);
            QVERIFY(pixelsNear(shown, Qt::blue) > 1000);
        }

        // The window takes the next hand-over; the second label shares the red picture.
        QVERIFY(handOverLabelFiles(*window, {small}));
        QCOMPARE(tabCount(), 3);
        QBLabelPage *smallPage = selectedLabelPage(*window);
        QTRY_VERIFY(smallPage->canvas().width() > 600);
        QTRY_VERIFY(pixelsNear(smallPage->canvas().grab().toImage(), Qt::red) > 1000);
        const qint64 open = residentBytes();
        QVERIFY2(open - before < 150 * megabyte, qPrintable(QString::number((open - before) / megabyte)));

        const QList<TopBarItem *> chips = window->topBar()->chips();
        QCOMPARE(chips.first()->title(), QStringLiteral("Wide"));
        QTest::mouseClick(chips.first(), Qt::LeftButton, {},
                          chips.first()->layoutFor(chips.first()->width()).closeBox.center().toPoint());
        QCOMPARE(tabCount(), 2);
        QVERIFY(pixelsNear(smallPage->canvas().grab().toImage(), Qt::red) > 1000);
        // The pictures of the closed tab went with it, the red one stays for the tab that still shows it: the blue
        // picture is read again for its new tab.
        QVERIFY(handOverLabelFiles(*window, {blueAlone}));
        QCOMPARE(tabCount(), 3);
        QBLabelPage *bluePage = selectedLabelPage(*window);
        QTRY_VERIFY(bluePage->canvas().width() > 600);
        QTRY_VERIFY_WITH_TIMEOUT(pixelsNear(bluePage->canvas().grab().toImage(), Qt::blue) > 1000, 60'000);
        QCOMPARE(console.lines().filter("not shown").size(), 0);
    }

    // A big picture is decoded no larger than the canvas draws it; zoomed in to 3000 %, the canvas has it decoded
    // again at its own size and shows its one-pixel stripes sharp, not a smaller decode stretched grey.
    void aBigPictureZoomedInIsSharp()
    {
        resetTabs();
        const QString striped = dataAddress(encodedPicture(stripedPicture(QSize(2400, 1800)), "PNG"));
        Json label = decodeLabelJson(R"({"width":40.0,"height":30.0,"elements":[
            {"id":"picture","type":"image","x":0.0,"y":0.0,"width":600.0,"height":450.0}]})");
        label["elements"][0]["imagePath"] = striped.toStdString();
        const QString file =
            writeLabelFile(_folder.path(), "Striped.qbl", QByteArray::fromStdString(encodeLabelJson(label)));
        const std::unique_ptr<QBDesktopHomePage> window = showFreshMainWindow();
        QVERIFY(window);
        QVERIFY(handOverLabelFiles(*window, {file}));
        QBLabelPage *page = selectedLabelPage(*window);
        QVERIFY(page);
        LabelPreviewWidget &canvas = page->canvas();
        QTRY_VERIFY(canvas.width() > 600);
        canvas.grab();
        QTRY_VERIFY_WITH_TIMEOUT(labelPicturesSettled(), 60'000);
        QVERIFY(keptPictureSize(striped).width() < 2400);
        QVERIFY(!showsStripes(canvas.grab().toImage()));

        // Ctrl with the wheel turned away, over the middle of the canvas, until the zoom stops at 3000 %.
        QWidget &area = canvas.canvasArea();
        const QPointF middle(area.width() / 2.0, area.height() / 2.0);
        for (int notch = 0; notch < 200 && canvas.viewState().view().scale < 30; ++notch) {
            QWheelEvent wheel(middle, area.mapToGlobal(middle), QPoint(), QPoint(0, 120), Qt::NoButton,
                              Qt::ControlModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(&area, &wheel);
        }
        QCOMPARE(canvas.viewState().view().scale, 30.0);
        QTRY_VERIFY_WITH_TIMEOUT(labelPicturesSettled() && showsStripes(canvas.grab().toImage()), 60'000);
        QCOMPARE(keptPictureSize(striped).width(), 2400);
    }

    // Big pictures, one in a file and one embedded, are decoded and scaled off the window's thread: the label
    // shows its frame at once and the window answers a key while they load; then they appear.
    void bigPicturesLoadWhileTheWindowAnswers()
    {
        resetTabs();
        const QString redFile = _folder.filePath("big-red.png");
        QFile red(redFile);
        QVERIFY(red.open(QIODevice::WriteOnly));
        red.write(pngTakingMegabytes(150, Qt::red));
        red.close();
        const QString green = dataAddress(pngTakingMegabytes(150, Qt::green));
        const QString label = writeLabelFile(_folder.path(), "Big.qbl", labelWithPictures({redFile, green}));
        const std::unique_ptr<QBDesktopHomePage> window = showFreshMainWindow();
        QVERIFY(window);
        QSignalSpy settled(&LabelPictureStore::instance(), &LabelPictureStore::pictureSettled);

        QVERIFY(handOverLabelFiles(*window, {label}));
        QCOMPARE(tabCount(), 2);
        QBLabelPage *page = selectedLabelPage(*window);
        QVERIFY(page);
        LabelPreviewWidget &canvas = page->canvas();
        QTRY_VERIFY(canvas.width() > 600);
        // The frame: the white label box is drawn while neither picture is there yet.
        const QImage loading = canvas.grab().toImage();
        QVERIFY(!labelPicturesSettled());
        QVERIFY(pixelsNear(loading, Qt::white) > 1000);
        QCOMPARE(pixelsNear(loading, Qt::red), 0);
        QCOMPARE(pixelsNear(loading, Qt::green), 0);
        // The window answers the zoom key at once.
        const double scale = canvas.viewState().view().scale;
        QTest::keyClick(window->windowHandle(), Qt::Key_Plus, Qt::ControlModifier);
        QCOMPARE(canvas.viewState().view().scale, scale + 0.1);
        QVERIFY(!labelPicturesSettled());

        // Each picture settles; the canvas then shows both.
        QTRY_VERIFY_WITH_TIMEOUT(settled.size() >= 2 && labelPicturesSettled(), 60'000);
        QTRY_VERIFY_WITH_TIMEOUT(pixelsNear(canvas.grab().toImage(), Qt::red) > 1000
                                     && pixelsNear(canvas.grab().toImage(), Qt::green) > 1000,
                                 60'000);
        QVERIFY(labelPicturesSettled());
    }
};

QEMBRA_TEST_MAIN(TestLabelPicturesInWindow)
#include "test_label_pictures_in_window.moc"
