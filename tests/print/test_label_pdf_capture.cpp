#include "print/label_pdf_capture.h"

#include "elements/element_raster_cache.h"
#include "elements/label_element_paint.h"
#include "helper_print.h"
#include "model/label_element_factory.h"
#include "model/map_readers.h"
#include "print/label_export_canvas.h"
#include "print/label_export_error.h"
#include "print/label_export_files.h"
#include "print/label_print_service.h"
#include "support/console_capture.h"
#include "support/hostile_label_files.h"
#include "support/test_main.h"

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <cmath>

namespace {

Json label(const char *json)
{
    return decodeLabelJson(json);
}

Json withKey(Json map, const char *key, const Json &value)
{
    map[key] = value;
    return map;
}

// The top bar's rows of a 40 × 30 mm capture at ratio 4 are 32..392; its columns 32..2368.
bool barAt(const QImage &picture, const QRect &area)
{
    return darkShare(picture, area) > 0.95;
}
bool clearAt(const QImage &picture, const QRect &area)
{
    return darkShare(picture, area) < 0.01;
}
// A label of the benchmarks: busy_100x150.qbl (200 elements of text, codes and shapes, some turned) or
// shelf_40x30.qbl.
Json benchLabel(const QString &name)
{
    QFile file(QStringLiteral(QEMBRA_BENCH_LABELS "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return Json();
    return decodeLabelJson(file.readAll().toStdString());
}

// The samples of the PDF's n-th picture stream (0 the picture, 1 its soft mask), inflated.
QByteArray pictureStream(const QByteArray &pdf, int n, qsizetype samples)
{
    qsizetype at = -1;
    for (int i = 0; i <= n; ++i)
        at = pdf.indexOf("/Subtype /Image", at + 1);
    const qsizetype lengthAt = pdf.indexOf("/Length ", at) + 8;
    const qsizetype length = pdf.mid(lengthAt, pdf.indexOf(' ', lengthAt) - lengthAt).toLongLong();
    const qsizetype start = pdf.indexOf("stream\n", lengthAt) + 7;
    // qUncompress wants the inflated size in front, big-endian.
    QByteArray zipped(4, Qt::Uninitialized);
    qToBigEndian(quint32(samples), zipped.data());
    return qUncompress(zipped + pdf.mid(start, length));
}

bool coloursNear(const QColor &a, const QColor &b)
{
    return qAbs(a.red() - b.red()) <= 2 && qAbs(a.green() - b.green()) <= 2 && qAbs(a.blue() - b.blue()) <= 2;
}

} // namespace

class TestLabelPdfCapture : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pictureSize_data()
    {
        QTest::addColumn<QString>("map");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<QSize>("pixels");

        QTest::newRow("40 x 30 mm") << "{}" << 4.0 << QSize(2400, 1800);
        QTest::newRow("content scale 2") << R"({"elementContentScale":2})" << 4096.0 / 600 << QSize(4096, 3072);
        QTest::newRow("content scale 2, 20 x 15 mm")
            << R"({"elementContentScale":2,"width":20,"height":15})" << 8.0 << QSize(2400, 1800);
        QTest::newRow("content scale below 1") << R"({"elementContentScale":0.1})" << 4.0 << QSize(2400, 1800);
        QTest::newRow("100 x 150 mm") << R"({"width":100,"height":150})" << 4096.0 / 2250 << QSize(2731, 4096);
        QTest::newRow("quarter turn") << R"({"viewRotationQuarterTurns":1})" << 4.0 << QSize(1800, 2400);
        QTest::newRow("longest side over 32768 export px")
            << R"({"width":999,"height":10,"columns":10,"columnSpacing":2})" << 0.125 << QSize(18765, 19);
    }

    void pictureSize()
    {
        QFETCH(QString, map);
        QFETCH(double, ratio);
        QFETCH(QSize, pixels);
        const Json data = label(map.toUtf8().constData());
        QCOMPARE(labelCapturePixelRatio(data), ratio);
        QCOMPARE(captureLabelImage(data).size(), pixels);
    }

    void pngOfA40By30Label()
    {
        const QImage png = QImage::fromData(buildLabelPngBytes(labelWithTopBar()), "PNG");
        QCOMPARE(png.size(), QSize(2400, 1800));
        QVERIFY(png.hasAlphaChannel());
        QVERIFY(barAt(png, QRect(40, 40, 2320, 340)));
        QCOMPARE(png.pixel(1200, 1000), qRgb(255, 255, 255));
    }

    // The exports draw and encode the picture a band of rows at a time: every pixel must be the one the
    // picture drawn whole holds, also where elements straddle two bands.
    void exportsDrawnInBandsEqualThePictureDrawnWhole_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("quarterTurns");
        QTest::newRow("busy upright") << "busy_100x150.qbl" << 0;
        QTest::newRow("busy quarter turn") << "busy_100x150.qbl" << 1;
        QTest::newRow("shelf") << "shelf_40x30.qbl" << 0;
    }

    void exportsDrawnInBandsEqualThePictureDrawnWhole()
    {
        QFETCH(QString, file);
        QFETCH(int, quarterTurns);
        Json label = benchLabel(file);
        QVERIFY(label.is_object());
        label["viewRotationQuarterTurns"] = quarterTurns;
        const QImage whole = captureLabelImage(label);
        const QImage png = QImage::fromData(buildLabelPngBytes(label), "PNG").convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(png.size(), whole.size());
        QVERIFY(png == whole);
        // The PDF holds the same picture, as one grey channel (the labels hold no colour) and its alpha,
        // which an opaque picture goes without; where nothing is drawn the grey is the paper's white.
        const QByteArray pdf = buildLabelPdfBytes(label);
        const QByteArray grey = pictureStream(pdf, 0, whole.width() * whole.height());
        const QByteArray alpha = pdf.contains("/SMask") ? pictureStream(pdf, 1, whole.width() * whole.height())
                                                        : QByteArray(grey.size(), char(255));
        QCOMPARE(grey.size(), qsizetype(whole.width()) * whole.height());
        QCOMPARE(alpha.size(), grey.size());
        for (int y = 0; y < whole.height(); ++y) {
            const auto *pixels = reinterpret_cast<const QRgb *>(whole.constScanLine(y));
            for (int x = 0; x < whole.width(); ++x) {
                const qsizetype at = qsizetype(y) * whole.width() + x;
                const int expectedGrey = qAlpha(pixels[x]) == 0 ? 255 : qGray(pixels[x]);
                if (uchar(grey[at]) != expectedGrey || uchar(alpha[at]) != qAlpha(pixels[x]))
                    QFAIL(qPrintable(QString("pixel %1, %2 differs").arg(x).arg(y)));
            }
        }
    }

    // Worker threads draw an export's bands, elements straight into them: each must hold the pixels the main
    // thread draws for the label, in every family and kind of text.
    void bandsDrawnOnWorkersEqualTheLabelDrawnOnTheMainThread()
    {
        Json ahead = benchLabel("busy_100x150.qbl");
        QVERIFY(ahead.is_object());
        Json &elements = ahead["elements"];
        // A table (its cells in its default family), a KaiTi text and a serial number join the busy label.
        Json table = createLabelElement(LabelEditAddType::form, elements);
        table["x"] = 20.0;
        table["y"] = 1500.0;
        elements.push_back(table);
        Json kaiti = createLabelElement(LabelEditAddType::text, elements);
        kaiti["content"] = "标签 KaiTi 123";
        kaiti["fontFamily"] = "kaiti";
        kaiti["x"] = 20.0;
        kaiti["y"] = 1900.0;
        elements.push_back(kaiti);
        Json serial = createLabelElement(LabelEditAddType::serial_number, elements);
        serial["x"] = 900.0;
        serial["y"] = 1900.0;
        elements.push_back(serial);
        // Every element gets a look of its own in each label, so that no picture kept by an earlier case
        // is copied instead of drawn.
        Json direct = ahead;
        for (Json &element : ahead["elements"])
            element["note"] = "drawn ahead";
        for (Json &element : direct["elements"])
            element["note"] = "drawn in place";

        const QImage drawnAhead =
            QImage::fromData(buildLabelPngBytes(ahead), "PNG").convertToFormat(QImage::Format_ARGB32);
        const OneShotRasterPainting oneShot;
        QImage drawnInPlace(labelCaptureSize(direct), QImage::Format_ARGB32_Premultiplied);
        drawnInPlace.fill(Qt::transparent);
        QPainter painter(&drawnInPlace);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        painter.translate(0, 0);
        const double ratio = labelCapturePixelRatio(direct);
        painter.scale(ratio, ratio);
        const QSizeF strip = LabelExportCanvas::sizeLogical(direct);
        painter.translate(strip.width() / 2, strip.height() / 2);
        painter.rotate(0);
        painter.translate(-strip.width() / 2, -strip.height() / 2);
        LabelExportCanvas(direct).paint(painter);
        painter.end();
        drawnInPlace.convertTo(QImage::Format_ARGB32);
        QCOMPARE(drawnAhead.size(), drawnInPlace.size());
        QVERIFY(drawnAhead == drawnInPlace);
        // The added elements were drawn: the KaiTi text's box is not blank.
        QVERIFY(darkShare(drawnAhead, QRect(QPointF(20, 1900).toPoint() * ratio, QSize(200, 40))) > 0.01);
    }

    // An export reads what each element looks like once: it keeps no picture of an element, where the
    // canvas keeps the ones it copies on its next paint.
    void anExportKeepsNoElementPicture()
    {
        Json label = benchLabel("busy_100x150.qbl");
        QVERIFY(label.is_object());
        for (Json &element : label["elements"])
            element["note"] = "exported once";
        const qsizetype kept = keptRasterPictureCount();
        QVERIFY(!buildLabelPngBytes(label).isEmpty());
        QVERIFY(!buildLabelPdfBytes(label).isEmpty());
        QCOMPARE(keptRasterPictureCount(), kept);

        QImage canvas(400, 300, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::white);
        QPainter painter(&canvas);
        QVERIFY(paintLabelElement(painter, label["elements"][0], ElementPaintOptions()));
        painter.end();
        QCOMPARE(keptRasterPictureCount(), kept + 1);
    }

    void backgroundRow()
    {
        // Two columns of 20 × 15 mm, 2 mm apart: 630 × 225 export px at ratio 4.
        const QImage picture = captureLabelImage(
            label(R"({"width":20,"height":15,"columns":2,"columnSpacing":2,"bgColor":"ff0000","shape":1})"));
        QCOMPARE(picture.size(), QSize(2520, 900));
        QCOMPARE(picture.pixel(600, 450), qRgb(255, 0, 0));
        QCOMPARE(picture.pixel(1920, 450), qRgb(255, 0, 0));
        QCOMPARE(qAlpha(picture.pixel(1260, 450)), 0); // the gap between the columns
        // Rounded by 8 export px (32 px): the very corners stay clear, 12 px in from the rounding is red.
        QCOMPARE(qAlpha(picture.pixel(1, 1)), 0);
        QCOMPARE(picture.pixel(12 + 32, 12), qRgb(255, 0, 0));
        QCOMPARE(qAlpha(picture.pixel(1320 + 1, 898)), 0);
    }

    void capsuleCorners()
    {
        const QImage picture = captureLabelImage(label(R"({"shape":2})"));
        // Radius 225 export px (900 px): the point at 45 degrees on the corner's quarter circle.
        const int inset = qRound(900 - 900 / std::sqrt(2.0));
        QCOMPARE(qAlpha(picture.pixel(inset - 8, inset - 8)), 0);
        QCOMPARE(picture.pixel(inset + 8, inset + 8), qRgb(255, 255, 255));
        QCOMPARE(picture.pixel(1200, 2), qRgb(255, 255, 255));
    }

    void quarterTurnTurnsClockwise()
    {
        const QImage picture = captureLabelImage(withKey(labelWithTopBar(), "viewRotationQuarterTurns", 1));
        QCOMPARE(picture.size(), QSize(1800, 2400));
        // The top edge now runs down the right side.
        QVERIFY(barAt(picture, QRect(1800 - 390, 40, 350, 2320)));
        QVERIFY(clearAt(picture, QRect(0, 0, 1300, 2400)));
    }

    void offsetsShiftTheStripButNotTheExports()
    {
        const Json shifted = withKey(labelWithTopBar(), "hOffset", 5);
        const QImage captured = captureLabelImage(shifted);
        QVERIFY(clearAt(captured, QRect(0, 40, 300, 340))); // 5 mm = 300 px at ratio 4
        QVERIFY(barAt(captured, QRect(340, 40, 2000, 340)));
        const QImage exported = QImage::fromData(buildLabelPngBytes(shifted), "PNG");
        QCOMPARE(exported, QImage::fromData(buildLabelPngBytes(labelWithTopBar()), "PNG"));
    }

    void elementsAreCutAtTheShiftedStrip()
    {
        Json data = withKey(labelWithTopBar(), "hOffset", -2);
        data["elements"][0]["width"] = 700;
        const QImage picture = captureLabelImage(data);
        QVERIFY(barAt(picture, QRect(40, 40, 2200, 340)));
        QVERIFY(clearAt(picture, QRect(2290, 40, 100, 340))); // beyond 38 mm lies outside the shifted strip
    }

    void contentScaleShrinksAboutTheCentre()
    {
        const QImage picture = captureLabelImage(withKey(labelWithTopBar(), "elementContentScale", 0.5));
        // Bar rows 8..98 and columns 8..592 scale about (300, 225) to 116.5..161.5 and 154..446 export px.
        QVERIFY(barAt(picture, QRect(640, 480, 1100, 150)));
        QVERIFY(clearAt(picture, QRect(0, 0, 2400, 440)));
        QVERIFY(clearAt(picture, QRect(0, 0, 590, 1800)));
    }

    void fitIsDividedOut()
    {
        Json data = labelWithTopBar();
        data["_editorFitScale"] = 0.5;
        data["elements"][0]["width"] = 300;
        data["elements"][0]["height"] = 53;
        // Drawn at twice its stored size: the same bar as the unscaled label within a pixel or two.
        const QImage picture = captureLabelImage(data);
        QVERIFY(barAt(picture, QRect(70, 70, 2260, 300)));
        QVERIFY(clearAt(picture, QRect(0, 420, 2400, 1380)));
    }

    void damagedElementsAreLeftOutOfTheDrawing_data()
    {
        QTest::addColumn<QString>("damaged");
        // What the drawing says of the damaged element.
        QTest::addColumn<QStringList>("warnings");
        const auto skipped = [](const char *what) {
            return QStringList{QStringLiteral("[LabelExport] element 0 skipped: label key %1").arg(what)};
        };
        QTest::newRow("x as true") << R"({"type":"shape","x":true,"width":600.0,"height":450.0})"
                                   << skipped(R"("x" is not a number)");
        QTest::newRow("x as text") << R"({"type":"shape","x":"0","width":600.0,"height":450.0})"
                                   << skipped(R"("x" is not a number)");
        QTest::newRow("column as real") << R"({"type":"shape","column":0.5,"width":600.0,"height":450.0})"
                                        << skipped(R"("column" is not an integer)");
        QTest::newRow("list entry 42") << "42" << QStringList();
        // As deep as the reader lets an element be.
        const int levels = labelJsonDepthLimit - 1;
        QTest::newRow("deep nesting")
            << QStringLiteral(R"({"type":"shape","width":%1%2})").arg(QString(levels, '['), QString(levels, ']'))
            << skipped(R"("width" is not a number)");
        QTest::newRow("imagePath not text")
            << R"({"type":"image","imagePath":3,"width":600.0,"height":450.0})"
            << QStringList{R"([LabelExport] picture not loaded: label key "imagePath" is not a text)",
                           R"([LabelElementPaint] skipped element: label key "imagePath" is not a text)"};
    }

    // What prints is what the editor shows: the damaged element is left out, the rest of the label is drawn.
    void damagedElementsAreLeftOutOfTheDrawing()
    {
        QFETCH(QString, damaged);
        QFETCH(QStringList, warnings);
        Json data = labelWithTopBar();
        data["elements"].insert(data["elements"].begin(), decodeLabelJson(damaged.toStdString()));
        for (const QString &warning : warnings)
            QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
        const QImage picture = captureLabelImage(data);
        QVERIFY(barAt(picture, QRect(70, 70, 2260, 300)));
        QVERIFY(clearAt(picture, QRect(0, 420, 2400, 1380)));
        const QColor corner = picture.pixelColor(5, 1795);
        QVERIFY2(corner.alpha() == 0 || corner == Qt::white, qPrintable(corner.name(QColor::HexArgb)));

        // The PNG is drawn in bands; a damaged element is still reported once, not once per band.
        ConsoleCapture console;
        QVERIFY(!buildLabelPngBytes(data).isEmpty());
        QStringList lines = console.lines();
        QCOMPARE(lines.removeDuplicates(), 0);
    }

    void keysOnlyTheCanvasReadsGiveAGreyPlaceholder_data()
    {
        QTest::addColumn<QString>("map");
        QTest::addColumn<QString>("warning");
        QTest::newRow("bgColor as number")
            << R"({"bgColor":255})"
            << R"([LabelBoxPaint] label box not drawn: label key "bgColor" is not a text)";
        QTest::newRow("shape as real") << R"({"shape":1.0})"
                                       << R"([LabelBoxPaint] label box not drawn: label key "shape" is not an integer)";
    }

    void keysOnlyTheCanvasReadsGiveAGreyPlaceholder()
    {
        QFETCH(QString, map);
        QFETCH(QString, warning);
        QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
        const QImage picture = captureLabelImage(label(map.toUtf8().constData()));
        QCOMPARE(picture.size(), QSize(2400, 1800));
        const QColor corner = picture.pixelColor(5, 1795);
        QCOMPARE(corner.alpha(), 0xF0);
        QVERIFY(qAbs(corner.red() - 0xC0) <= 1 && corner.red() == corner.green() && corner.green() == corner.blue());
    }

    void keysTheGeometryOrPreloadReadFail_data()
    {
        QTest::addColumn<QString>("map");
        QTest::addColumn<bool>("pngFails");
        QTest::newRow("width as text") << R"({"width":"40"})" << true;
        QTest::newRow("hOffset as text: the PNG sets it to 0") << R"({"hOffset":"2"})" << false;
        QTest::newRow("content scale as text") << R"({"elementContentScale":"2"})" << true;
        QTest::newRow("elements not a list") << R"({"elements":{"type":"image"}})" << true;
        QTest::newRow("bgImagePath not text") << R"({"bgImagePath":false})" << true;
    }

    void keysTheGeometryOrPreloadReadFail()
    {
        QFETCH(QString, map);
        QFETCH(bool, pngFails);
        const Json data = label(map.toUtf8().constData());
        if (pngFails)
            QVERIFY_THROWS_EXCEPTION(LabelDataTypeError, buildLabelPngBytes(data));
        else
            QVERIFY(!buildLabelPngBytes(data).isEmpty());
        QVERIFY_THROWS_EXCEPTION(LabelDataTypeError, buildLabelPdfBytes(data));
    }

    void pdfPage_data()
    {
        QTest::addColumn<QString>("map");
        QTest::addColumn<QSizeF>("pageMm");
        QTest::addColumn<QRect>("barMm"); // where the bar lies on the page, in mm (at 10 px per mm)

        QTest::newRow("strip") << "{}" << QSizeF(40, 30) << QRect(1, 1, 38, 5);
        QTest::newRow("hOffset 2") << R"({"hOffset":2})" << QSizeF(42, 30) << QRect(3, 1, 38, 5);
        QTest::newRow("hOffset -2") << R"({"hOffset":-2})" << QSizeF(40, 30) << QRect(1, 1, 38, 5);
        QTest::newRow("both offsets") << R"({"hOffset":1,"vOffset":3})" << QSizeF(41, 33) << QRect(2, 4, 38, 5);
        QTest::newRow("three columns") << R"({"columns":3})" << QSizeF(124, 30) << QRect(1, 1, 38, 5);
        QTest::newRow("quarter turn") << R"({"viewRotationQuarterTurns":1})" << QSizeF(30, 40) << QRect(24, 1, 5, 38);
    }

    void pdfPage()
    {
        QFETCH(QString, map);
        QFETCH(QSizeF, pageMm);
        QFETCH(QRect, barMm);
        Json data = labelWithTopBar();
        const Json extra = label(map.toUtf8().constData());
        for (const auto &[key, value] : extra.items())
            data[key] = value;

        const QByteArray pdf = buildLabelPdfBytes(data);
        const QList<QSizeF> sizes = pdfPageSizes(pdf);
        QCOMPARE(sizes.size(), 1);
        QVERIFY(sameWholePoints(sizes[0], pageMm * kPt));

        const QImage page = renderPdfPage(pdf, 0, 254); // 10 px per mm
        const QRect bar(barMm.topLeft() * 10, barMm.size() * 10);
        QVERIFY(barAt(page, bar.adjusted(2, 2, -2, -2)));
        QVERIFY(clearAt(page, QRect(0, 0, bar.left() - 8, page.height()))); // the bar starts 0.53 mm into the label
    }

    void jpegKeepsTheWhiteGroundAndFlattensTheRestOntoLightGrey()
    {
        const QImage jpeg = QImage::fromData(
            LabelPrintService::pngBytesToJpeg(buildLabelPngBytes(withKey(labelWithTopBar(), "shape", 2))), "JPEG");
        QCOMPARE(jpeg.size(), QSize(2400, 1800));
        QVERIFY(!jpeg.hasAlphaChannel());
        QVERIFY(coloursNear(jpeg.pixelColor(1200, 1200), QColor(255, 255, 255)));
        QVERIFY(coloursNear(jpeg.pixelColor(20, 1780), QColor(250, 250, 250))); // outside the capsule's corner
        QVERIFY(barAt(jpeg, QRect(940, 40, 500, 340)));
    }

    // A side below the smallest label (a map from elsewhere than a file) is drawn at the smallest label: no
    // export is ever narrower than a label.
    void aLabelWithoutAreaIsDrawnAtTheSmallestLabel()
    {
        const Json flat = label(R"({"width":0})");
        QCOMPARE(captureLabelImage(flat).size(), QSize(600, 1800));
        QVERIFY(buildLabelPdfBytes(flat).startsWith("%PDF"));
    }

    void craftedLabelsExportBoundedOrFailAsAPicture_data()
    {
        QTest::addColumn<int>("row");
        const std::vector<HostileLabelFile> rows = hostileLabelFiles();
        for (int row = 0; row < int(rows.size()); ++row)
            if (rows[row].opens)
                QTest::newRow(rows[row].name) << row;
    }

    void craftedLabelsExportBoundedOrFailAsAPicture()
    {
        QFETCH(int, row);
        const HostileLabelFile file = hostileLabelFiles()[row];
        const QByteArray failure = file.exportFailure.value_or(QByteArray());
        const Json labelData = decodeLabelJson(file.content.toStdString());
        expectHostileConsoleLine(file);
        for (const LabelExportFormat format : {LabelExportFormat::Png, LabelExportFormat::Pdf}) {
            try {
                const QByteArray bytes = buildLabelExportBytes(labelData, format);
                QVERIFY2(failure.isEmpty(), "the export was reported as done");
                if (format == LabelExportFormat::Png) {
                    const QImage picture = QImage::fromData(bytes, "PNG");
                    QVERIFY(!picture.isNull());
                    QVERIFY(picture.width() > 1 && picture.height() > 1);
                } else {
                    QVERIFY(bytes.startsWith("%PDF"));
                }
            } catch (const LabelPictureRefused &) {
                QCOMPARE(QByteArray("picture"), failure);
            } catch (const LabelExportError &error) {
                QCOMPARE(QByteArray(error.what()), failure);
            }
        }
    }

    void jpegOfSomethingElseFails()
    {
        QVERIFY_THROWS_EXCEPTION(LabelExportError, LabelPrintService::pngBytesToJpeg("not a png"));
    }

    void exportFilesAreWrittenWhole()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("label.jpg");
        writeLabelExportFile(path, buildLabelExportBytes(labelWithTopBar(), LabelExportFormat::Jpeg));
        QCOMPARE(QImage(path).size(), QSize(2400, 1800));
    }

    void aFailingWriteIsAFailure()
    {
        QTemporaryDir dir;
        QFile blocker(dir.filePath("not-a-folder"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        try {
            writeLabelExportFile(dir.filePath("not-a-folder/label.png"), QByteArray("png"));
            QFAIL("the write was reported as done");
        } catch (const LabelExportError &error) {
            QCOMPARE(QByteArray(error.what()), QByteArray("write"));
        }
    }
};

QEMBRA_TEST_MAIN(TestLabelPdfCapture)
#include "test_label_pdf_capture.moc"
