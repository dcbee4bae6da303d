/*
 * Checks how a label's own box is painted: background colour and opacity, corner shape and
 * background picture. The colour and radius rules are called directly with table rows. The rest
 * goes as JSON through paintedBox(), and single pixels of the result are compared. Since that
 * helper lays black underneath, a black pixel means the box left the place uncovered, and a white
 * one means it was covered with the default or given colour.
 */
#include "elements/label_box_painter.h"
#include "support/painting.h"
#include "support/pictures.h"
#include "support/test_main.h"

#include <QPainter>
#include <QtTest>

namespace {

// The label box painted over black, so that what it leaves out shows.
QImage paintedBox(const Json &label, QSize size = QSize(150, 100))
{
    return paintedOnWhite(size, [&](QPainter &painter) {
        painter.fillRect(QRect(QPoint(0, 0), size), Qt::black);
        paintLabelBox(painter, label, size);
    });
}

Json label(const char *json)
{
    return decodeLabelJson(json);
}

} // namespace

class TestLabelBox : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void colours_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("alpha");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("with #") << "#FF0000" << 1.0 << QColor(255, 0, 0);
        // Short text is filled with zeros on the left, so "12" becomes 000012 and lands in blue,
        // while text past six digits is cut. Text that is no colour gives white and drops its
        // row's alpha of 0.5 too.
        QTest::newRow("padded") << "12" << 1.0 << QColor(0, 0, 0x12);
        QTest::newRow("first six") << "ff00001234" << 1.0 << QColor(255, 0, 0);
        QTest::newRow("half opaque") << "00ff00" << 0.5 << QColor(0, 255, 0, 128);
        QTest::newRow("bad text is opaque white") << "zzzzzz" << 0.5 << QColor(255, 255, 255);
        QTest::newRow("empty text pads to black") << "" << 1.0 << QColor(0, 0, 0);
    }
    void colours()
    {
        QFETCH(QString, text);
        QFETCH(double, alpha);
        QFETCH(QColor, expected);
        // rgba() compares 8 bits a channel, so 0.5 must give alpha 128; QColor's own == would also
        // weigh the finer 16-bit values it stores.
        QCOMPARE(labelBackgroundColor(text, alpha).rgba(), expected.rgba());
    }

    void emptyLabelIsAWhiteSquareBox()
    {
        const QImage image = paintedBox(Json::object());
        QCOMPARE(QColor(image.pixel(0, 0)), QColor(Qt::white));
        // (149, 99) is the last pixel of the 150 × 100 box, so rounding at either of these two
        // corners would show black.
        QCOMPARE(QColor(image.pixel(149, 99)), QColor(Qt::white));
    }

    void opacityShowsWhatLiesBeneath()
    {
        const QImage image = paintedBox(label(R"({"bgColor":"ffffff","bgAlpha":0.5})"));
        // White at half opacity over black gives 255 × 0.5, about 128. At opacity 0 the black must
        // stay untouched.
        QVERIFY(coloursClose(image.pixel(75, 50), QColor(128, 128, 128), 2));
        QCOMPARE(QColor(paintedBox(label(R"({"bgColor":"ffffff","bgAlpha":0})")).pixel(75, 50)), QColor(Qt::black));
    }

    void cornerRadius_data()
    {
        QTest::addColumn<int>("shape");
        QTest::addColumn<QSizeF>("box");
        QTest::addColumn<qreal>("radius");
        QTest::newRow("square") << 0 << QSizeF(150, 100) << 0.0;
        // A fifth of the shorter side would be 20 here and is capped at 8; a 20 × 30 box gets 20 ×
        // 0.2 = 4. Shape 2 takes half the shorter side, 50.
        QTest::newRow("rounded, at most 8") << 1 << QSizeF(150, 100) << 8.0;
        QTest::newRow("rounded, 20 % of the shorter side") << 1 << QSizeF(20, 30) << 4.0;
        QTest::newRow("ends fully rounded") << 2 << QSizeF(150, 100) << 50.0;
        QTest::newRow("unknown value is square") << 3 << QSizeF(150, 100) << 0.0;
    }
    void cornerRadius()
    {
        QFETCH(int, shape);
        QFETCH(QSizeF, box);
        QFETCH(qreal, radius);
        QCOMPARE(labelBoxCornerRadius(shape, box), radius);
    }

    void threeCornerShapes()
    {
        const QImage square = paintedBox(label(R"({"shape":0})"));
        QCOMPARE(QColor(square.pixel(0, 0)), QColor(Qt::white));

        const QImage rounded = paintedBox(label(R"({"shape":1})"));
        // With radius 8 the centre of pixel (0, 0) is about 10.6 from the arc's centre at (8, 8),
        // so it stays uncovered; (10, 0) is already on the straight top edge.
        QCOMPARE(QColor(rounded.pixel(0, 0)), QColor(Qt::black));
        QCOMPARE(QColor(rounded.pixel(8, 8)), QColor(Qt::white));
        QCOMPARE(QColor(rounded.pixel(10, 0)), QColor(Qt::white));

        const QImage pill = paintedBox(label(R"({"shape":2})"));
        // The radius is 50, so the left end is a half circle about (50, 50). Pixel (10, 10) is
        // about 56 away and outside, (1, 50) about 48.5 away and inside.
        QCOMPARE(QColor(pill.pixel(10, 10)), QColor(Qt::black));
        QCOMPARE(QColor(pill.pixel(75, 1)), QColor(Qt::white));
        QCOMPARE(QColor(pill.pixel(1, 50)), QColor(Qt::white));
        QCOMPARE(QColor(pill.pixel(10, 90)), QColor(Qt::black));
    }

    void backgroundPictureFittedWhole()
    {
        Json withPicture = label(R"({"bgColor":"ffffff"})");
        withPicture["bgImagePath"] = dataAddress(pngOfColour(QSize(200, 100), Qt::red)).toStdString();
        const QImage image = paintedBox(withPicture, QSize(100, 100));
        // The 200 × 100 picture shrinks to 100 × 50 and lies at y 25 to 75. The bands above and
        // below show the box colour, and red at (1, 30) proves the full width is used.
        QCOMPARE(QColor(image.pixel(50, 10)), QColor(Qt::white));
        QVERIFY(coloursClose(image.pixel(50, 50), Qt::red));
        QVERIFY(coloursClose(image.pixel(1, 30), Qt::red));
        QCOMPARE(QColor(image.pixel(50, 90)), QColor(Qt::white));

        // Clipped to the corners: a pill-shaped box leaves its corners uncovered.
        withPicture["bgImagePath"] = dataAddress(pngOfColour(QSize(100, 100), Qt::red)).toStdString();
        withPicture["shape"] = 2;
        const QImage pill = paintedBox(withPicture, QSize(100, 100));
        // The square picture now fills the whole box, so black here shows that the picture is
        // clipped along with the colour.
        QCOMPARE(QColor(pill.pixel(3, 3)), QColor(Qt::black));
        QVERIFY(coloursClose(pill.pixel(50, 50), Qt::red));
    }

    // Older writers stored an empty text for no picture: the box shows its colour, as with null.
    void emptyPictureTextIsNoPicture()
    {
        for (const char *json :
             {R"({"bgImagePath":""})", R"({"bgImagePath":null})", R"({"bgColor":"ff0000","bgImagePath":""})"}) {
            const QImage image = paintedBox(label(json));
            const QColor expected = QByteArray(json).contains("ff0000") ? QColor(Qt::red) : QColor(Qt::white);
            for (const QPoint at : {QPoint(75, 50), QPoint(2, 2), QPoint(147, 97)})
                QCOMPARE(QColor(image.pixel(at)), expected);
        }
    }

    void wrongKindsPaintNothing()
    {
        // The expected warning has to be announced before painting. The number 1.0 is not an
        // integer in JSON, and the whole box is then left out rather than drawn with a default
        // shape.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("\\[LabelBoxPaint\\].*shape"));
        const QImage image = paintedBox(label(R"({"shape":1.0})"));
        QCOMPARE(QColor(image.pixel(75, 50)), QColor(Qt::black));
    }
};

QEMBRA_TEST_MAIN(TestLabelBox)
#include "test_label_box.moc"
