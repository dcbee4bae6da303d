/*
 * Checks the colour arithmetic behind image filters at three levels: the preset matrices, the
 * matrix built from a preset plus brightness, contrast and saturation, and the matrix derived from
 * a label element's JSON. Matrices are compared entry by entry, mostly against a plain scale and
 * offset worked out by hand. The last test applies matrices to a colour and to an image, where
 * rounding and clamping come in. The tests share no state, so their order does not matter.
 */
#include "elements/label_image_color_adjust.h"
#include "elements/label_image_filter_presets.h"

#include "support/test_main.h"

#include <QtTest>

namespace {

using namespace LabelImageFilterPresets;

bool matricesClose(const ColorMatrix &a, const ColorMatrix &b, double tolerance = 1e-9)
{
    for (size_t i = 0; i < a.size(); ++i)
        if (std::abs(a[i] - b[i]) > tolerance)
            return false;
    return true;
}

// The matrix for each red, green and blue row: factor on its own channel, offset; the other entries 0.
ColorMatrix diagonal(double factor, double offset)
{
    // Alpha's row is 1 on its own channel with no offset, so alpha passes through unchanged.
    return {factor, 0, 0, 0, offset, 0, factor, 0, 0, offset, 0, 0, factor, 0, offset, 0, 0, 0, 1, 0};
}

Json imageElement(const char *json)
{
    return decodeLabelJson(json);
}

} // namespace

class TestImageColorMatrix : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void presetRowsAndOrder()
    {
        // Entries run row by row, five to a row, so index 4 is red's offset, 12 is blue's factor
        // on itself and 18 is alpha's.
        QCOMPARE(matrixFor("chocolate")[4], 12.0);
        QCOMPARE(matrixFor("highlight")[12], 1.04);
        // A name outside the presets yields the identity rather than an error.
        QVERIFY(matricesClose(matrixFor("sepia"), diagonal(1, 0)));
        for (const char *name : {"bw", "chocolate", "vintage", "film", "vivid", "highlight"})
            QCOMPARE(matrixFor(name)[18], 1.0);
        QCOMPARE(indexOf("bw"), std::optional<int>(0));
        QCOMPARE(indexOf("highlight"), std::optional<int>(5));
        QCOMPARE(indexOf("none"), std::nullopt);
        // Lookup is case-sensitive.
        QCOMPARE(indexOf("Vivid"), std::nullopt);
    }

    void vividIsSaturationAtOnePointFourTwo()
    {
        // Saturation 0.5 is neutral and the factor moves by 1.85 per unit: 1 + (s - 0.5) * 1.85.
        const double s = 0.5 + 0.42 / 1.85; // factor 1.42
        QVERIFY(matricesClose(combinedColorMatrix("none", 0.5, 0.5, s), matrixFor("vivid"), 1e-6));
    }

    void adjustments_data()
    {
        QTest::addColumn<double>("brightness");
        QTest::addColumn<double>("contrast");
        QTest::addColumn<double>("factor");
        QTest::addColumn<double>("offset");
        QTest::newRow("neutral") << 0.5 << 0.5 << 1.0 << 0.0;
        QTest::newRow("brightness 1") << 1.0 << 0.5 << 1.0 << 108.375;
        // Contrast scales about mid-grey 127.5 after brightness has been added: 108.375 * 1.95 +
        // 127.5 * (1 - 1.95) = 90.20625.
        QTest::newRow("brightness and contrast 1") << 1.0 << 1.0 << 1.95 << 90.20625;
        // Unclamped, the factor would be 1 - 0.5 * 1.9 = 0.05; the offset follows the held value,
        // 127.5 * (1 - 0.1) = 114.75.
        QTest::newRow("contrast 0 held at 0.1") << 0.5 << 0.0 << 0.1 << 114.75;
        QTest::newRow("brightness 0") << 0.0 << 0.5 << 1.0 << -108.375;
    }
    void adjustments()
    {
        QFETCH(double, brightness);
        QFETCH(double, contrast);
        QFETCH(double, factor);
        QFETCH(double, offset);
        QVERIFY(matricesClose(combinedColorMatrix("none", brightness, contrast, 0.5), diagonal(factor, offset), 1e-9));
    }

    void saturationZeroKeepsItsFactor()
    {
        // The lowest slider position leaves 1 - 0.5 * 1.85 of the colour, so the result is not
        // fully grey.
        const double f = 0.075;
        const ColorMatrix m = combinedColorMatrix("none", 0.5, 0.5, 0.0);
        QVERIFY(std::abs(m[0] - (0.2126 * (1 - f) + f)) < 1e-12);
        QVERIFY(std::abs(m[1] - 0.7152 * (1 - f)) < 1e-12);
        // Green's share of red and red's share of green differ, so a transposed matrix fails here.
        QVERIFY(std::abs(m[5] - 0.2126 * (1 - f)) < 1e-12);
    }

    void presetActsBeforeBrightness()
    {
        // Offsets of the preset are carried through the brightness: red row offset 12 + 108.375.
        const ColorMatrix m = combinedColorMatrix("chocolate", 1.0, 0.5, 0.5);
        QVERIFY(std::abs(m[4] - 120.375) < 1e-9);
        // Neutral contrast has factor 1, so the preset's own coefficient comes through unscaled.
        QVERIFY(std::abs(m[0] - 0.52) < 1e-12);
    }

    void elementMatrix_data()
    {
        QTest::addColumn<QByteArray>("element");
        QTest::addColumn<bool>("filtered");
        QTest::addColumn<double>("brightness");
        QTest::newRow("defaults draw unfiltered") << QByteArray("{}") << false << 0.5;
        QTest::newRow("within the tolerance") << QByteArray(R"({"imageBrightness":0.50005})") << false << 0.5;
        QTest::newRow("just outside") << QByteArray(R"({"imageBrightness":0.5002})") << true << 0.5002;
        QTest::newRow("offset sum clamped to 1")
            << QByteArray(R"({"imageBrightness":0.9,"imageBcsOffsetB":0.3})") << true << 1.0;
        QTest::newRow("negative offset") << QByteArray(R"({"imageBcsOffsetB":-0.4})") << true << 0.1;
        // The slider is clamped before the offset is added: 7 becomes 1, then 1 - 0.6 = 0.4.
        // Clamping only the sum, 6.4, would give 1.
        QTest::newRow("slider read clamped")
            << QByteArray(R"({"imageBrightness":7,"imageBcsOffsetB":-0.6})") << true << 0.4;
        QTest::newRow("unknown preset still filters") << QByteArray(R"({"imageSimpleFilter":"sepia"})") << true << 0.5;
    }
    void elementMatrix()
    {
        QFETCH(QByteArray, element);
        QFETCH(bool, filtered);
        QFETCH(double, brightness);
        const std::optional<ColorMatrix> matrix = LabelImageColorAdjust::matrixFor(imageElement(element.constData()));
        // A mismatch returns from the test here, so the matrix is dereferenced below only when it
        // exists.
        QCOMPARE(matrix.has_value(), filtered);
        if (filtered)
            QVERIFY(matricesClose(*matrix, combinedColorMatrix("none", brightness, 0.5, 0.5)));
    }

    void liveValuesReplaceStoredOnesAndKeepOffsets()
    {
        const Json element = imageElement(R"({"id":"a","imageBrightness":0.9,"imageBcsOffsetC":0.2})");
        const ImageBcsLiveThumb live("a", 0.5, 0.5, 0.5);
        // Live brightness 0.5 displaces the stored 0.9, while the stored contrast offset still
        // applies: 0.5 + 0.2 = 0.7.
        QVERIFY(matricesClose(*LabelImageColorAdjust::matrixFor(element, live),
                              combinedColorMatrix("none", 0.5, 0.7, 0.5)));
        const ImageBcsLiveThumb outOfRange("a", 3.0, 0.5, 0.5);
        QVERIFY(matricesClose(*LabelImageColorAdjust::matrixFor(element, outOfRange),
                              combinedColorMatrix("none", 1.0, 0.7, 0.5)));
    }

    void simplePreview()
    {
        QCOMPARE(LabelImageColorAdjust::simplePreviewMatrix("none"), std::nullopt);
        QVERIFY(matricesClose(*LabelImageColorAdjust::simplePreviewMatrix("film"), matrixFor("film")));
    }

    void applyingClampsChannels()
    {
        const ColorMatrix bright = combinedColorMatrix("none", 1.0, 1.0, 0.5);
        // With factor 1.95 and offset 90.20625, red reaches 480.2 and is cut to 255, green 109.7
        // rounds to 110 and blue 90.2 to 90.
        QCOMPARE(applyColorMatrix(QColor(200, 10, 0), bright), QColor(255, 110, 90));
        QCOMPARE(applyColorMatrix(QColor(0, 0, 0), combinedColorMatrix("none", 0.0, 0.5, 0.5)), QColor(0, 0, 0));
        QImage image(2, 1, QImage::Format_ARGB32);
        image.fill(QColor(10, 20, 30));
        const QImage grey = applyColorMatrix(image, matrixFor("bw"));
        // The weighted sum is 18.596, which rounds to 19.
        const int expected = qRound(0.2126 * 10 + 0.7152 * 20 + 0.0722 * 30);
        QCOMPARE(QColor(grey.pixel(1, 0)), QColor(expected, expected, expected));
    }
};

QEMBRA_TEST_GUILESS_MAIN(TestImageColorMatrix)
#include "test_image_color_matrix.moc"
