/*
 * Draws label JSON into pixels and packs them as a QImage, PNG bytes or a PDF. The drawing runs
 * through paintLabelInBands, whose sink takes finished bands, so that the PNG and PDF writers can
 * take rows while others are still to be drawn. The export builders zero the print offsets before
 * drawing; buildLabelPdfBytes brings them back through the page size and labelPictureOnPage, and
 * so needs the label's unchanged data.
 */
#include "print/label_pdf_capture.h"

#include "model/label_fonts.h"
#include "model/label_map.h"
#include "print/capture_bands_ahead.h"
#include "print/label_capture_bands.h"
#include "print/label_export_canvas.h"
#include "print/pdf_document_writer.h"
#include "print/picture_encoding.h"
#include "print/picture_pdf_writer.h"

#include <algorithm>
#include <limits>

namespace {

constexpr double kLongestCaptureSide = 4096.0;
// Rows drawn and encoded at a time: a band of the widest picture (4096 px) holds 4 MB where the whole
// picture holds up to 64 MB, so the first export in a process no longer spends its time faulting in
// fresh pages, and few elements span two bands and are drawn twice.
constexpr int kCaptureBandRows = 256;

// Sets both offsets even where the keys were missing; a value that is not an object comes back as
// it is.
Json withoutPrintOffsets(const Json &labelData)
{
    Json copy = labelData;
    if (copy.is_object()) {
        copy["hOffset"] = 0.0;
        copy["vOffset"] = 0.0;
    }
    return copy;
}

} // namespace

double labelCapturePixelRatio(const Json &labelData)
{
    const double contentScale = std::max(labelElementContentScale(labelData), 1.0);
    const QSizeF rotated = LabelExportCanvas::sizeLogical(labelData);
    const double longest = std::max({rotated.width(), rotated.height(), 1.0});
    // At content scale 1 the wanted ratio is 4: a longest side of 800 gives min(4, 4096 / 800 =
    // 5.12) = 4, one of 2000 gives 2.048. Content scale 3 asks for 12, and from 4 upwards the wish
    // stays at 16.
    const double ratio = std::min(std::clamp(4.0 * contentScale, 4.0, 16.0), kLongestCaptureSide / longest);
    return std::clamp(ratio, 0.125, 16.0);
}

void paintLabelCaptureInBands(const Json &labelData, int bandRows, const CaptureBandSink &onBand)
{
    paintLabelInBands(labelData, labelCapturePixelRatio(labelData), bandRows, onBand);
}

void paintLabelInBands(const Json &labelData, double ratio, int bandRows, const CaptureBandSink &onBand,
                       SymbolModuleGrid codeModules)
{
    const LabelCaptureBands bands(labelData, ratio, bandRows, codeModules);
    if (bands.count() > 1 && bands.paintsOnAnyThread()) {
        paintCaptureBandsAhead(bands, onBand, [&] { ensureLabelFamiliesRegisteredFor(labelData); });
    } else {
        // One image serves the whole loop, so it is cleared before each band: it still holds the
        // rows of the band before.
        QImage band = bands.newBand();
        for (int index = 0; index < bands.count(); ++index) {
            LabelCaptureBands::clear(band);
            bands.paint(band, index);
            bands.handOn(band, index, onBand);
        }
    }
    bands.refuseCodesNotEncoded();
}

QSize labelCaptureSize(const Json &labelData)
{
    return labelPictureSize(labelData, labelCapturePixelRatio(labelData));
}

QImage captureLabelImage(const Json &labelData)
{
    QImage picture;
    // The largest int as band height makes the whole picture one band, so the sink runs once and
    // its assignment keeps the full picture.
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
    // Measured on the same offset-free data that is painted, because the writer is told its
    // dimensions before the first row arrives and the bands must add up to them.
    const QSize size = labelCaptureSize(flat);
    PngRowWriter png(size.width(), size.height());
    paintLabelCaptureInBands(flat, kCaptureBandRows,
                             {[&](const QImage &band) { png.addRows(band); }, [&] { png.prepare(); }});
    return png.finish();
}

PdfPicture drawLabelPdfPicture(const Json &labelData, double ratio, SymbolModuleGrid codeModules)
{
    const Json flat = withoutPrintOffsets(labelData);
    const QSize size = labelPictureSize(flat, ratio);
    PicturePdfWriter pdf(size.width(), size.height());
    paintLabelInBands(flat, ratio, kCaptureBandRows,
                      {[&](const QImage &band) { pdf.addRows(band); }, [&] { pdf.prepare(); }}, codeModules);
    return pdf.finishPicture();
}

QTransform labelPictureOnPage(const Json &labelData, const QSize &picture)
{
    const PdfPrintLayout layout = LabelExportCanvas::pdfPrintLayout(labelData);
    const QRectF stripBox(layout.left, layout.top, layout.pageWidth - layout.left, layout.pageHeight - layout.top);
    const QRectF box = fitPictureTopLeft(picture, stripBox);
    // Scale first, then move: a picture 800 pixels wide in a box 200 points wide is scaled by
    // 0.25, and its pixel (0, 0) lands on the box's top-left corner.
    return QTransform::fromScale(box.width() / picture.width(), box.height() / picture.height())
           * QTransform::fromTranslate(box.left(), box.top());
}

QByteArray buildLabelPdfBytes(const Json &labelData)
{
    const PdfPageFormat page = LabelExportCanvas::pdfPageFormatWithPrintOffset(labelData);
    // The ratio comes from the data without offsets, as the picture does; page and placement read
    // the full data.
    const PdfPicture picture = drawLabelPdfPicture(labelData, labelCapturePixelRatio(withoutPrintOffsets(labelData)));
    return writePicturePdf(picture, page, labelPictureOnPage(labelData, QSize(picture.width, picture.height)), 1);
}
