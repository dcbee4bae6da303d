#include "print/label_pdf_capture.h"

#include "elements/element_raster_cache.h"
#include "model/label_fonts.h"
#include "model/label_map.h"
#include "print/label_capture_pictures.h"
#include "print/label_export_canvas.h"
#include "print/label_export_error.h"
#include "print/layout_only_device.h"
#include "print/pdf_document_writer.h"
#include "print/picture_encoding.h"
#include "print/picture_memory.h"
#include "print/picture_pdf_writer.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPromise>
#include <QScopeGuard>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr double kLongestCaptureSide = 4096.0;
// Rows drawn and encoded at a time: a band of the widest picture (4096 px) holds 4 MB where the whole
// picture holds up to 64 MB, so the first export in a process no longer spends its time faulting in
// fresh pages, and few elements span two bands and are drawn twice.
constexpr int kCaptureBandRows = 256;
constexpr int kCaptureBandLeadRows = 8;
// Bands drawn on worker threads while the one before them is written; each thread that draws text loads its
// own font engines, one at a time, so a few threads do better than many.
constexpr int kBandsDrawnAhead = 3;

// The threads that draw bands ahead, the same few for every capture of the process: each thread that draws
// text loads its own font engines and glyphs, which bands drawn on whichever thread of the global pool was
// free (most of them busy deflating) loaded anew on nearly every one of its threads. They stay when idle:
// threads ended after the pool's default half minute left the next export to load everything again.
QThreadPool &bandThreads()
{
    static QThreadPool *pool = [] {
        auto *threads = new QThreadPool(QCoreApplication::instance());
        threads->setMaxThreadCount(kBandsDrawnAhead);
        threads->setExpiryTimeout(-1);
        return threads;
    }();
    return *pool;
}

Json withoutPrintOffsets(const Json &labelData)
{
    Json copy = labelData;
    if (copy.is_object()) {
        copy["hOffset"] = 0.0;
        copy["vOffset"] = 0.0;
    }
    return copy;
}

// The ratio keeps ordinary labels within 4096 px a side; only strips of metres pass these, and they fail as
// a picture that cannot be made instead of a wrong one.
constexpr double kLargestCaptureSide = 32767.0;
constexpr double kLargestCapturePixels = 8192.0 * 8192.0;

// Whole pixels covering `logical` × ratio; the small allowance keeps 4096.0000001 from becoming 4097.
int capturePixels(double logical, double ratio)
{
    const double pixels = std::ceil(logical * ratio - 1e-6);
    if (!(pixels <= kLargestCaptureSide))
        throw LabelExportError("picture");
    return static_cast<int>(std::max(1.0, pixels));
}

} // namespace

double labelCapturePixelRatio(const Json &labelData)
{
    const double contentScale = std::max(labelElementContentScale(labelData), 1.0);
    const QSizeF rotated = LabelExportCanvas::sizeLogical(labelData);
    const double longest = std::max({rotated.width(), rotated.height(), 1.0});
    const double ratio = std::min(std::clamp(4.0 * contentScale, 4.0, 16.0), kLongestCaptureSide / longest);
    return std::clamp(ratio, 0.125, 16.0);
}

void paintLabelCaptureInBands(const Json &labelData, int bandRows, const CaptureBandSink &onBand)
{
    paintLabelInBands(labelData, labelCapturePixelRatio(labelData), bandRows, onBand);
}

void paintLabelInBands(const Json &labelData, double ratio, int bandRows, const CaptureBandSink &onBand)
{
    const QSizeF unrotated = LabelExportCanvas::sizeLogicalUnrotated(labelData);
    const QSizeF rotated = LabelExportCanvas::sizeLogical(labelData);
    const int quarterTurns = LabelExportCanvas::viewRotationQuarterTurns(labelData);
    const QSize size = labelPictureSize(labelData, ratio);
    precacheLabelImagesForCapture(labelData);
    keepLargePictureMemoryForReuse();

    const int rowsPerBand = std::clamp(bandRows, 1, size.height());
    // Each band after the first is drawn from a few rows higher up: antialiased edges that begin just
    // above a band's top come out a step lighter or darker than in the picture drawn whole otherwise.
    const int lead = rowsPerBand < size.height() ? kCaptureBandLeadRows : 0;
    const QSize bandSize(size.width(), rowsPerBand + lead);
    const LabelExportCanvas canvas(labelData);
    // Draws the band of picture rows from `top` down: a whole-pixel shift keeps every band's pixels what the
    // whole picture would hold; elements wholly outside the band are not drawn. An export reads what an
    // element looks like once (twice where it spans two bands): the elements are drawn straight into the
    // band, and no picture of them is kept.
    const auto clearBand = [](QImage &band) {
        mapPictureMemoryForWriting(band.bits(), band.sizeInBytes());
        band.fill(Qt::transparent);
    };
    const auto paintBand = [&](QPaintDevice &band, int top) {
        const OneShotRasterPainting oneShot;
        QPainter painter(&band);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        painter.translate(0, -std::max(0, top - lead));
        painter.scale(ratio, ratio);
        // The strip turns clockwise about its centre, which then sits in the centre of the turned box.
        painter.translate(rotated.width() / 2, rotated.height() / 2);
        painter.rotate(90.0 * quarterTurns);
        painter.translate(-unrotated.width() / 2, -unrotated.height() / 2);
        canvas.paint(painter);
    };
    const auto handOn = [&](const QImage &band, int top) {
        const int from = std::max(0, top - lead);
        const int rows = std::min(rowsPerBand, size.height() - top);
        if (from == top && rows == band.height())
            onBand.take(band);
        else
            onBand.take(QImage(band.constScanLine(top - from), band.width(), rows, band.bytesPerLine(), band.format()));
    };
    const auto newBand = [&bandSize] {
        QImage band(bandSize, QImage::Format_ARGB32_Premultiplied);
        if (band.isNull())
            throw LabelExportError("picture");
        return band;
    };
    // The map is read on the first paint, here one that shows nothing, before any band is drawn; a label
    // without pictures then has its bands drawn side by side.
    {
        const OneShotRasterPainting oneShot;
        QImage probe(1, 1, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&probe);
        painter.setClipRect(QRect());
        canvas.paint(painter);
    }
    const int bands = (size.height() + rowsPerBand - 1) / rowsPerBand;
    if (bands == 1 || !canvas.paintsOnAnyThread()) {
        QImage band = newBand();
        for (int top = 0; top < size.height(); top += rowsPerBand) {
            clearBand(band);
            paintBand(band, top);
            handOn(band, top);
        }
        return;
    }
    // Worker threads draw every band, each into a band of the ring that is reused once handed on; this
    // thread hands them on in order, and takes its writer's memory while the first is drawn. In a first
    // export each drawing thread takes fresh memory and loads its own font engines before its first band
    // is done: this thread drawing the first band as well put that wait in front of all the writing.
    const int bandsAhead = std::min(bands - 1, std::clamp(QThread::idealThreadCount() - 1, 1, kBandsDrawnAhead));
    QList<QImage> ring;
    for (int slot = 0; slot <= bandsAhead; ++slot)
        ring.append(newBand());
    // Turn 0 ends when this thread has registered the label's families; turn i + 1 when the band i has been
    // laid out, for a thread's first band. Qt loads each thread's font engines under one lock: threads
    // loading theirs side by side all end late, while one after another in band order the first band is
    // ready soonest.
    std::vector<QPromise<void>> turns(bandsAhead + 2);
    QList<QFuture<void>> turnsEnded;
    for (QPromise<void> &turn : turns) {
        turn.start();
        turnsEnded.append(turn.future());
    }
    QList<QFuture<void>> ahead(bands);
    // Bands still being drawn read the locals above: they are waited for however this ends, after letting
    // them past every turn.
    const auto waitAhead = qScopeGuard([&] {
        for (QPromise<void> &turn : turns)
            turn.finish();
        for (QFuture<void> &band : ahead)
            band.waitForFinished();
    });
    const auto drawAhead = [&](int index) {
        if (index >= bands)
            return;
        const int turn = std::min(index, bandsAhead + 1);
        ahead[index] = QtConcurrent::run(&bandThreads(), [&, index, turn, myTurn = turnsEnded[turn]]() mutable {
            QImage &band = ring[index % ring.size()];
            const int top = index * rowsPerBand;
            // A thread's first band: its font engines load as the band's text is laid out, while another
            // thread takes the band's memory.
            thread_local bool drawnBefore = false;
            if (!std::exchange(drawnBefore, true)) {
                QFuture<void> cleared = QtConcurrent::run([&] { clearBand(band); });
                const auto waitCleared = qScopeGuard([&] { cleared.waitForFinished(); });
                const auto endTurn = qScopeGuard([&] {
                    if (turn <= bandsAhead)
                        turns[turn + 1].finish();
                });
                myTurn.waitForFinished();
                LayoutOnlyDevice layout(band.size());
                paintBand(layout, top);
            } else {
                clearBand(band);
                myTurn.waitForFinished();
                if (turn <= bandsAhead)
                    turns[turn + 1].finish();
            }
            paintBand(band, top);
        });
    };
    for (int index = 0; index <= bandsAhead; ++index)
        drawAhead(index);
    ensureLabelFamiliesRegisteredFor(labelData);
    turns[0].finish();
    if (onBand.prepare)
        onBand.prepare();
    for (int index = 0; index < bands; ++index) {
        ahead[index].waitForFinished();
        handOn(ring[index % ring.size()], index * rowsPerBand);
        drawAhead(index + bandsAhead + 1);
    }
}

QSize labelCaptureSize(const Json &labelData)
{
    return labelPictureSize(labelData, labelCapturePixelRatio(labelData));
}

QSize labelPictureSize(const Json &labelData, double ratio)
{
    const QSizeF rotated = LabelExportCanvas::sizeLogical(labelData);
    const QSize size(capturePixels(rotated.width(), ratio), capturePixels(rotated.height(), ratio));
    if (double(size.width()) * size.height() > kLargestCapturePixels)
        throw LabelExportError("picture");
    return size;
}

QImage captureLabelImage(const Json &labelData)
{
    QImage picture;
    paintLabelCaptureInBands(labelData, std::numeric_limits<int>::max(),
                             {[&](const QImage &whole) { picture = whole; }});
    // Straight alpha, converted in place.
    picture.convertTo(QImage::Format_ARGB32);
    return picture;
}

QImage buildLabelImage(const Json &labelData)
{
    return captureLabelImage(withoutPrintOffsets(labelData));
}

QByteArray buildLabelPngBytes(const Json &labelData)
{
    const Json flat = withoutPrintOffsets(labelData);
    const QSize size = labelCaptureSize(flat);
    PngRowWriter png(size.width(), size.height());
    paintLabelCaptureInBands(flat, kCaptureBandRows,
                             {[&](const QImage &band) { png.addRows(band); }, [&] { png.prepare(); }});
    return png.finish();
}

PdfPicture drawLabelPdfPicture(const Json &labelData, double ratio)
{
    const Json flat = withoutPrintOffsets(labelData);
    const QSize size = labelPictureSize(flat, ratio);
    PicturePdfWriter pdf(size.width(), size.height());
    paintLabelInBands(flat, ratio, kCaptureBandRows,
                      {[&](const QImage &band) { pdf.addRows(band); }, [&] { pdf.prepare(); }});
    return pdf.finishPicture();
}

QTransform labelPictureOnPage(const Json &labelData, const QSize &picture)
{
    const PdfPrintLayout layout = LabelExportCanvas::pdfPrintLayout(labelData);
    const QRectF stripBox(layout.left, layout.top, layout.pageWidth - layout.left, layout.pageHeight - layout.top);
    const QRectF box = fitPictureTopLeft(picture, stripBox);
    return QTransform::fromScale(box.width() / picture.width(), box.height() / picture.height())
           * QTransform::fromTranslate(box.left(), box.top());
}

QByteArray buildLabelPdfBytes(const Json &labelData)
{
    const PdfPageFormat page = LabelExportCanvas::pdfPageFormatWithPrintOffset(labelData);
    const PdfPicture picture = drawLabelPdfPicture(labelData, labelCapturePixelRatio(withoutPrintOffsets(labelData)));
    return writePicturePdf(picture, page, labelPictureOnPage(labelData, QSize(picture.width, picture.height)), 1);
}
