/*
 * Paints label thumbnails off screen and checks the resulting pixels. A row of the main test holds
 * label JSON, a box size and probes; the JSON is decoded, painted into a clear image and read back
 * at the probe points. Where the box is 600 × 450 for a 40 × 30 label, editor pixels and image
 * pixels coincide. Further tests count dark pixels to see whether an element type is drawn, and
 * render the widget itself.
 */
#include "browser/label_thumbnail_widget.h"

#include "model/label_json.h"

#include "support/test_main.h"

#include <QPainter>
#include <QtTest>

namespace {

// The thumbnail painted into a transparent box, so that what lies outside the label stays clear.
QImage thumbnail(const QString &map, QSize box)
{
    const Json data = decodeLabelJson(map.toStdString());
    QImage image(box, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    LabelThumbnailPainter(data).paint(painter, QSizeF(box));
    return image;
}

// A filled black rectangle of the given geometry in editor pixels, with extra keys; the shape painter
// insets it by 8 px on every side.
QString block(int x, int y, int w, int h, const QString &extra = {})
{
    // The extra keys get their comma only when there are some, which keeps the JSON valid.
    // Example: block(30, 30, 60, 60) fills 38 to 82 on both axes.
    return QStringLiteral(R"({"type":"shape","shapeType":"rect","fillMode":"fill","x":%1,"y":%2,"width":%3,)"
                          R"("height":%4%5})")
        .arg(x)
        .arg(y)
        .arg(w)
        .arg(h)
        .arg(extra.isEmpty() ? QString() : QStringLiteral(",") + extra);
}

using Probe = std::pair<QPoint, QColor>; // a pixel and the colour it must have (transparent: not painted)
const QColor black(Qt::black);
const QColor white(Qt::white);
const QColor clear(Qt::transparent);

} // namespace

class TestLabelThumbnail : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pixels_data()
    {
        QTest::addColumn<QString>("map");
        QTest::addColumn<QSize>("box");
        QTest::addColumn<QList<Probe>>("probes");

        // A box of the label's own size (600 × 450 for 40 × 30 mm) draws at 15 px per millimetre.
        const QSize label(600, 450);
        QTest::newRow("empty map: white 40 x 30, square corners")
            << "{}" << label << QList<Probe>{{{0, 0}, white}, {{599, 449}, white}, {{300, 225}, white}};
        // 40 × 30 fitted to a width of 174 is 130.5 high, so the label runs from about y 54 to
        // 184; y 50 and 190 are outside.
        QTest::newRow("empty map in a tile box: fitted whole, centred")
            << "{}" << QSize(174, 238)
            << QList<Probe>{{{87, 119}, white}, {{87, 50}, clear}, {{87, 60}, white}, {{87, 190}, clear}};
        QTest::newRow("three columns: one label, column 0 only")
            << QStringLiteral(R"({"columns":3,"elements":[%1,%2]})")
                   .arg(block(30, 30, 60, 60), block(300, 30, 60, 60, R"("column":1)"))
            << label << QList<Probe>{{{60, 60}, black}, {{330, 60}, white}};
        // Positions are divided by the scale: 30 to 90 becomes 60 to 180. Without that, (50, 50)
        // would be black.
        QTest::newRow("fit 0.5 doubles geometry")
            << QStringLiteral(R"({"_editorFitScale":0.5,"elements":[%1]})").arg(block(30, 30, 60, 60)) << label
            << QList<Probe>{{{50, 50}, white}, {{150, 150}, black}};
        // Each axis has its own scale. Along x the block stays at 38 to 82, along y it is doubled;
        // doubling x too would blacken (100, 100).
        QTest::newRow("fit along x of 0.005 counts as 1")
            << QStringLiteral(R"({"_editorFitScaleW":0.005,"_editorFitScaleH":0.5,"elements":[%1]})")
                   .arg(block(30, 30, 60, 60))
            << label << QList<Probe>{{{80, 150}, black}, {{100, 100}, white}};
        // The block is centred on the label. At 3 its 80 wide box spans 180 to 420, so x 380 is
        // black; at 10 it would cover x 150.
        QTest::newRow("content scale 10 acts as 3")
            << QStringLiteral(R"({"elementContentScale":10,"elements":[%1]})").arg(block(260, 205, 80, 40)) << label
            << QList<Probe>{{{380, 250}, black}, {{150, 225}, white}};
        // At 0.25 the inset block, 64 wide, shrinks to 16 and spans 292 to 308; at 0.1 it would
        // end near 303 and leave x 306 white.
        QTest::newRow("content scale 0.1 acts as 0.25")
            << QStringLiteral(R"({"elementContentScale":0.1,"elements":[%1]})").arg(block(260, 205, 80, 40)) << label
            << QList<Probe>{{{306, 225}, black}, {{312, 225}, white}};
        // Five quarter turns equal one clockwise. The picture is then 450 wide in the 600 box,
        // from x 75 to 525, and the block moves from the top left corner to the top right.
        QTest::newRow("rotation 5 gives a portrait picture")
            << QStringLiteral(R"({"viewRotationQuarterTurns":5,"elements":[%1]})").arg(block(0, 0, 60, 60))
            << QSize(600, 600)
            << QList<Probe>{{{50, 300}, clear},
                            {{100, 300}, white},
                            {{500, 30}, black},
                            {{100, 30}, white},
                            {{550, 300}, clear}};
        // A short colour is filled with zeros on the left, not doubled digit by digit as in CSS.
        QTest::newRow("colour #ABC is 000ABC")
            << R"({"bgColor":"#ABC"})" << label << QList<Probe>{{{300, 225}, QColor(0x00, 0x0A, 0xBC)}};
        QTest::newRow("colour 1234567 uses 123456")
            << R"({"bgColor":"1234567"})" << label << QList<Probe>{{{300, 225}, QColor(0x12, 0x34, 0x56)}};
        QTest::newRow("colour zz at 0.3 is opaque white")
            << R"({"bgColor":"zz","bgAlpha":0.3})" << label << QList<Probe>{{{300, 225}, white}};
        // 90 is a fifth of the 450 px short side, as 30 is of 150 in the next row. From the
        // curve's centre (90, 90), the point (20, 20) is about 99 away and outside, (35, 35) about
        // 78 and inside.
        QTest::newRow("shape 1 on 40 x 30: corners of 90 px")
            << R"({"shape":1})" << label
            << QList<Probe>{{{20, 20}, clear}, {{35, 35}, white}, {{579, 429}, clear}, {{300, 2}, white}};
        QTest::newRow("shape 1 on 10 x 10: corners of 30 px")
            << R"({"shape":1,"width":10,"height":10})" << QSize(150, 150)
            << QList<Probe>{{{5, 5}, clear}, {{12, 12}, white}};
        QTest::newRow("shape 2: a pill") << R"({"shape":2})" << label
                                         << QList<Probe>{{{40, 40}, clear}, {{300, 2}, white}, {{2, 225}, white}};
        // The centre is (200, 120). Turned, the block spans 188 to 212 in x and 28 to 212 in y;
        // unturned it would blacken (110, 120).
        QTest::newRow("an element turned 90 degrees keeps its centre")
            << QStringLiteral(R"({"elements":[%1]})").arg(block(100, 100, 200, 40, R"("rotation":90)")) << label
            << QList<Probe>{{{200, 40}, black}, {{200, 200}, black}, {{110, 120}, white}};
    }

    void pixels()
    {
        QFETCH(QString, map);
        QFETCH(QSize, box);
        QFETCH(QList<Probe>, probes);
        const QImage image = thumbnail(map, box);
        for (const auto &[point, colour] : probes) {
            const QColor actual = image.pixelColor(point);
            // An unpainted pixel is judged by alpha alone, as its colour carries no meaning; a
            // painted one may differ by up to 7 per channel.
            const bool matches = colour.alpha() == 0 ? actual.alpha() < 16
                                                     : actual.alpha() > 240 && qAbs(actual.red() - colour.red()) < 8
                                                           && qAbs(actual.green() - colour.green()) < 8
                                                           && qAbs(actual.blue() - colour.blue()) < 8;
            QVERIFY2(matches, qPrintable(QStringLiteral("(%1, %2) is %3, expected %4")
                                             .arg(point.x())
                                             .arg(point.y())
                                             .arg(actual.name(QColor::HexArgb), colour.name(QColor::HexArgb))));
        }
    }

    void elementTypes_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("drawn");
        QTest::newRow("text") << "text" << true;
        QTest::newRow("rect draws as text") << "rect" << true;
        QTest::newRow("an unknown type is left out") << "sticker_sheet" << false;
        QTest::newRow("no type is left out") << "" << false;
    }

    void elementTypes()
    {
        QFETCH(QString, type);
        QFETCH(bool, drawn);
        const QString typeKey = type.isEmpty() ? QString() : QStringLiteral(R"("type":"%1",)").arg(type);
        const QString map =
            QStringLiteral(R"({"elements":[{%1"x":50,"y":50,"width":400,"height":120,"content":"HELLO",)"
                           R"("fontSize":60}]})")
                .arg(typeKey);
        const QImage image = thumbnail(map, QSize(600, 450));
        // Counts dark pixels in the element's own 400 × 120 box. qGray ignores alpha, so this
        // relies on the label's white ground being painted there.
        int dark = 0;
        for (int y = 50; y < 170; ++y) {
            for (int x = 50; x < 450; ++x)
                dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
        }
        QCOMPARE(dark > 100, drawn);
    }

    void theWidgetHasItsBoxAndDrawsTheLabelInIt()
    {
        LabelThumbnailWidget grid(decodeLabelJson(R"({"bgColor":"000000"})"), 174, 174, 238);
        QCOMPARE(grid.sizeHint(), QSize(174, 238));
        LabelThumbnailWidget row(decodeLabelJson("{}"), 64);
        QCOMPARE(row.sizeHint(), QSize(64, 64));
        grid.resize(grid.sizeHint());
        QImage image(grid.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        // DrawChildren without DrawWindowBackground keeps the widget's ground out of the image, so
        // a pixel beside the label can stay clear. The label starts near y 54, which puts y 30
        // above it.
        grid.render(&image, {}, {}, QWidget::DrawChildren);
        QCOMPARE(image.pixelColor(87, 119), QColor(Qt::black));
        QCOMPARE(image.pixelColor(87, 30).alpha(), 0);
    }
};

QEMBRA_TEST_MAIN(TestLabelThumbnail)
#include "test_label_thumbnail.moc"
