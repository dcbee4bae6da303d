#include "print/picture_pdf_writer.h"

#include "helper_print.h"
#include "print/label_export_error.h"
#include "support/painting.h"
#include "support/test_main.h"
#include "support/tool_run.h"

#include <QFile>
#include <QPainter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A 200 × 100 picture: a grey ramp in its top half, `lower` in its bottom half.
QImage picture(QColor lower)
{
    QImage image(200, 100, QImage::Format_ARGB32);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 200; ++x)
            image.setPixel(x, y, qRgb(x, x, x));
    for (int y = 50; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            image.setPixel(x, y, lower.rgba());
    return image;
}

// The one-page PDF of the picture on a 200 × 100 point page, its rows handed over in bands of 30.
QByteArray pdfOf(const QImage &straight, QImage::Format rows = QImage::Format_ARGB32_Premultiplied)
{
    const QImage image = straight.convertToFormat(rows);
    PicturePdfWriter writer(image.width(), image.height());
    for (int top = 0; top < image.height(); top += 30)
        writer.addRows(image.copy(0, top, image.width(), std::min(30, image.height() - top)));
    return writer.finish({200, 100, {}}, QRectF(0, 0, 200, 100));
}

} // namespace

class TestPicturePdfWriter : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsBackAsThePicture_data()
    {
        QTest::addColumn<QColor>("lower");
        QTest::addColumn<QByteArray>("colourSpace");
        QTest::addColumn<bool>("softMask");
        QTest::addColumn<QRgb>("lowerOnPaper");
        QTest::addColumn<QImage::Format>("rows");
        const QImage::Format premultiplied = QImage::Format_ARGB32_Premultiplied, rgb = QImage::Format_RGB888;
        QTest::newRow("grey and opaque") << QColor(90, 90, 90) << QByteArray("/DeviceGray") << false
                                         << qRgb(90, 90, 90) << premultiplied;
        // Colour appears only after the first bands were written as one grey channel.
        QTest::newRow("colour below grey")
            << QColor(200, 30, 10) << QByteArray("/DeviceRGB") << false << qRgb(200, 30, 10) << premultiplied;
        // The soft mask starts with the opaque rows above the first transparent one.
        QTest::newRow("transparent below grey")
            << QColor(0, 0, 0, 0) << QByteArray("/DeviceGray") << true << qRgb(255, 255, 255) << premultiplied;
        QTest::newRow("half transparent colour")
            << QColor(0, 0, 255, 128) << QByteArray("/DeviceRGB") << true << qRgb(127, 127, 255) << premultiplied;
        QTest::newRow("RGB rows, grey") << QColor(90, 90, 90) << QByteArray("/DeviceGray") << false
                                        << qRgb(90, 90, 90) << rgb;
        QTest::newRow("RGB rows, colour below grey")
            << QColor(200, 30, 10) << QByteArray("/DeviceRGB") << false << qRgb(200, 30, 10) << rgb;
        // A page rendered on white comes as 32-bit opaque rows, packed into the channels row by row.
        const QImage::Format rgb32 = QImage::Format_RGB32;
        QTest::newRow("RGB32 rows, grey") << QColor(90, 90, 90) << QByteArray("/DeviceGray") << false
                                          << qRgb(90, 90, 90) << rgb32;
        QTest::newRow("RGB32 rows, colour below grey")
            << QColor(200, 30, 10) << QByteArray("/DeviceRGB") << false << qRgb(200, 30, 10) << rgb32;
    }

    void readsBackAsThePicture()
    {
        QFETCH(QColor, lower);
        QFETCH(QByteArray, colourSpace);
        QFETCH(bool, softMask);
        QFETCH(QRgb, lowerOnPaper);
        QFETCH(QImage::Format, rows);
        const QByteArray pdf = pdfOf(picture(lower), rows);
        QVERIFY(pdf.contains(colourSpace));
        QCOMPARE(pdf.contains("/SMask"), softMask);
        QCOMPARE(pdfPageSizes(pdf), QList<QSizeF>{QSizeF(200, 100)});
        const QImage page = renderPdfPage(pdf, 0, 72);
        QCOMPARE(page.size(), QSize(200, 100));
        for (const int x : {10, 100, 190})
            QVERIFY2(coloursClose(page.pixel(x, 25), qRgb(x, x, x)),
                     qPrintable(QString::number(page.pixel(x, 25), 16)));
        QVERIFY2(coloursClose(page.pixel(100, 75), lowerOnPaper), qPrintable(QString::number(page.pixel(100, 75), 16)));
    }

    // A page of a photograph as a sheet shows it (white above and below, the photo's rows enlarged so that each
    // repeats) is deflated to far fewer bytes at a photograph's level than at the fastest, and inflates back to its
    // rows.
    void aPhotographIsDeflatedSmaller()
    {
        QImage photo(600, 400, QImage::Format_RGB888);
        photo.fill(Qt::white);
        for (int y = 100; y < 300; ++y)
            for (int x = 0; x < photo.width(); ++x)
                photo.setPixel(x, y, qRgb(x * 255 / 600, (x * 97 / 600) % 256, 255 - x * 255 / 600));
        const QByteArray rows(reinterpret_cast<const char *>(photo.constBits()), photo.sizeInBytes());
        const auto deflated = [&](PictureDeflate deflate) {
            PicturePdfWriter writer(photo.width(), photo.height(), deflate);
            writer.addRows(photo);
            const QByteArray colour = writer.finishPicture().colour;
            // qUncompress reads the length first, then the zlib stream.
            const qsizetype length = rows.size();
            const QByteArray sized = QByteArray(1, char(length >> 24)) + char(length >> 16) + char(length >> 8)
                                     + char(length) + colour;
            return std::pair(colour.size(), qUncompress(sized) == rows);
        };
        const auto [fastest, fastestReadsBack] = deflated(PictureDeflate::fastest);
        const auto [photograph, photographReadsBack] = deflated(PictureDeflate::photograph);
        QVERIFY(fastestReadsBack && photographReadsBack);
        QVERIFY2(photograph < fastest * 0.8, qPrintable(QStringLiteral("%1 against %2 bytes").arg(photograph).arg(fastest)));
    }

    // Several hundred kilobytes of grey rows are deflated in pieces before the first colour arrives and
    // they are written again as three channels.
    void colourAfterManyGreyRowsReadsBack()
    {
        QImage image(2000, 300, QImage::Format_ARGB32_Premultiplied);
        image.fill(qRgb(120, 120, 120));
        QPainter(&image).fillRect(0, 200, 2000, 100, qRgb(200, 30, 10));
        PicturePdfWriter writer(image.width(), image.height());
        for (int top = 0; top < image.height(); top += 16)
            writer.addRows(image.copy(0, top, image.width(), std::min(16, image.height() - top)));
        const QByteArray pdf = writer.finish({200, 30, {}}, QRectF(0, 0, 200, 30));
        QVERIFY(pdf.contains("/DeviceRGB"));
        const QImage page = renderPdfPage(pdf, 0, 72);
        QCOMPARE(page.size(), QSize(200, 30));
        QVERIFY2(coloursClose(page.pixel(100, 5), qRgb(120, 120, 120)),
                 qPrintable(QString::number(page.pixel(100, 5), 16)));
        QVERIFY2(coloursClose(page.pixel(100, 25), qRgb(200, 30, 10)),
                 qPrintable(QString::number(page.pixel(100, 25), 16)));
    }

    void otherReadersFindOnePictureAndNoFault()
    {
        const QString pdfinfo = QStandardPaths::findExecutable("pdfinfo");
        const QString pdfimages = QStandardPaths::findExecutable("pdfimages");
        if (pdfinfo.isEmpty() || pdfimages.isEmpty())
            QSKIP("poppler-utils are not installed");
        QTemporaryDir folder;
        const QString path = folder.filePath("picture.pdf");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(pdfOf(picture(QColor(0, 0, 0, 0))));
        file.close();
        const ToolRun info = runTool(pdfinfo, {path});
        QCOMPARE(info.exitCode, 0);
        QCOMPARE(info.errors, QByteArray());
        QVERIFY(info.output.simplified().contains("Page size: 200 x 100 pts"));
        const ToolRun images = runTool(pdfimages, {"-list", path});
        QCOMPARE(images.errors, QByteArray());
        const QList<QByteArray> lines = images.output.trimmed().split('\n');
        QCOMPARE(lines.size(), 4); // two heading lines, the picture and its soft mask
        QVERIFY(lines[2].simplified().startsWith("1 0 image 200 100 gray 1 8"));
        QVERIFY(lines[3].simplified().startsWith("1 1 smask 200 100 gray 1 8"));
    }

    void missingRowsOrAnEmptyPageFail()
    {
        PicturePdfWriter shortOfRows(200, 100);
        shortOfRows.addRows(
            picture(Qt::black).convertToFormat(QImage::Format_ARGB32_Premultiplied).copy(0, 0, 200, 60));
        QVERIFY_THROWS_EXCEPTION(LabelExportError, shortOfRows.finish({200, 100, {}}, QRectF(0, 0, 200, 100)));
        PicturePdfWriter noPage(200, 100);
        noPage.addRows(picture(Qt::black).convertToFormat(QImage::Format_ARGB32_Premultiplied));
        QVERIFY_THROWS_EXCEPTION(LabelExportError, noPage.finish({0, 100, {}}, QRectF(0, 0, 200, 100)));
    }
};

QEMBRA_TEST_MAIN(TestPicturePdfWriter)
#include "test_picture_pdf_writer.moc"
