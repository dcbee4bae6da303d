#include "helper_canvas_widget.h"

#include "support/test_main.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QRgb pixel(const QImage &image, int x, int y)
{
    return image.pixel(x, y) | 0xFF000000;
}

} // namespace

// A 1000 × 700 canvas of a 40 × 30 mm label at 100 %: a selected element turned by 30° with its handles,
// a selected locked element with its badge and a rubber band being drawn. The picture is written to
// $QEMBRA_SCREENSHOT_DIR (or a temporary folder) as canvas.png for people to look at.
class TestCanvasScreenshot : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void canvasPicture()
    {
        CanvasHarness harness(jsonFrom(R"({"width":40.0,"height":30.0,"bgColor":"ffffff","shape":1,"elements":[
            {"id":"frame","type":"shape","shapeType":"rect","x":30.0,"y":30.0,"width":540.0,"height":390.0,
             "strokeColor":"2f3133","strokeWidth":2.0,"lineStyle":"dashed"},
            {"id":"turned","type":"shape","shapeType":"rect","x":90.0,"y":90.0,"width":180.0,"height":90.0,
             "rotation":30.0,"strokeColor":"0670e8","strokeWidth":4.0,"fillColor":"d6e8ff"},
            {"id":"fixed","type":"shape","shapeType":"circle","x":380.0,"y":80.0,"width":120.0,"height":120.0,
             "strokeColor":"e04438","strokeWidth":4.0,"locked":true},
            {"id":"grid","type":"table","x":120.0,"y":270.0,"width":240.0,"height":120.0,"tableRows":2,"tableCols":3,
             "tableCellContents":[["Item","Qty","Price"],["Tea","2","9.90"]]},
            {"id":"line","type":"shape","shapeType":"line","x":400.0,"y":300.0,"width":150.0,"height":60.0,
             "strokeColor":"333333","strokeWidth":3.0}]})"));
        harness.canvas->content().setSelection({QStringLiteral("turned"), QStringLiteral("fixed")});
        const CanvasViewGeometry geometry = harness.canvas->geometry();
        harness.canvas->content().setBoxSelectStart(geometry.boxToInner(QPointF(380, 250)));
        harness.canvas->content().setBoxSelectCurrent(geometry.boxToInner(QPointF(580, 430)));

        const QImage picture = harness.canvas->grab().toImage();
        const QString folder = qEnvironmentVariable("QEMBRA_SCREENSHOT_DIR", QDir::tempPath());
        QVERIFY(picture.save(QDir(folder).filePath(QStringLiteral("canvas.png"))));

        // The label box spans 190..790 × 115..565 of the canvas area, which starts at (20, 20).
        QCOMPARE(pixel(picture, 20 + 188, 20 + 250), qRgb(0xF2, 0xF2, 0xF2));
        QCOMPARE(pixel(picture, 20 + 192, 20 + 250), qRgb(0xFF, 0xFF, 0xFF));
        QCOMPARE(pixel(picture, 20 + 792, 20 + 250), qRgb(0xF2, 0xF2, 0xF2));
        QCOMPARE(pixel(picture, 20 + 300, 20 + 113), qRgb(0xF2, 0xF2, 0xF2));
        QCOMPARE(pixel(picture, 20 + 300, 20 + 117), qRgb(0xFF, 0xFF, 0xFF));
        // Rulers: majors at 0, 10, 20 ... mm every 150 px from the box's left edge, minors every 15 px, the
        // whole label marked by the band (two elements are selected).
        for (const int major : {190, 340, 490, 640, 790})
            QCOMPARE(pixel(picture, 20 + major, 17), qRgb(0x66, 0x66, 0x66));
        QCOMPARE(pixel(picture, 20 + 205, 18), qRgb(0xB0, 0xB0, 0xB0));
        QCOMPARE(pixel(picture, 20 + 205, 13), qRgb(0xD6, 0xE8, 0xFF));
        QCOMPARE(pixel(picture, 20 + 180, 13), qRgb(0xFF, 0xFF, 0xFF));
        QCOMPARE(pixel(picture, 17, 20 + 115), qRgb(0x66, 0x66, 0x66));
        QCOMPARE(pixel(picture, 17, 20 + 265), qRgb(0x66, 0x66, 0x66));
        QCOMPARE(pixel(picture, 5, 5), qRgb(0xFF, 0xFF, 0xFF));
        // The lock badge sits on the locked circle's bottom-right corner, (500, 200) of the box.
        QCOMPARE(pixel(picture, 20 + 190 + 500 - 8, 20 + 115 + 200 - 8), qRgb(0xE0, 0xE0, 0xE0));
        // The rubber band tints what lies under it.
        const QRgb banded = pixel(picture, 20 + 190 + 560, 20 + 115 + 410);
        QVERIFY(qBlue(banded) > qRed(banded));
    }
};

QEMBRA_TEST_MAIN(TestCanvasScreenshot)
#include "test_canvas_screenshot.moc"
