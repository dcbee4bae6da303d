#include "print/label_capture_bands.h"

#include "elements/element_raster_cache.h"
#include "elements/label_image_content.h"
#include "platform/picture_memory.h"
#include "print/label_capture_pictures.h"
#include "print/label_export_error.h"
#include "print/layout_only_device.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Each band after the first is drawn from a few rows higher up: antialiased edges that begin just above a
// band's top come out a step lighter or darker than in the picture drawn whole otherwise.
constexpr int kCaptureBandLeadRows = 8;

// Whole pixels covering `logical` × ratio; the small allowance keeps 4096.0000001 from becoming 4097. A side that is
// not a number counts as one past the largest.
double capturePixels(double logical, double ratio)
{
    const double pixels = std::ceil(logical * ratio - 1e-6);
    return std::max(1.0, std::isnan(pixels) ? kLargestLabelPictureSide + 1 : pixels);
}

} // namespace

QSizeF labelPictureSizeUnbounded(const Json &labelData, double ratio)
{
    const QSizeF rotated = LabelExportCanvas::sizeLogical(labelData);
    return {capturePixels(rotated.width(), ratio), capturePixels(rotated.height(), ratio)};
}

QSize labelPictureSize(const Json &labelData, double ratio)
{
    const QSizeF pixels = labelPictureSizeUnbounded(labelData, ratio);
    const double width = pixels.width();
    const double height = pixels.height();
    if (!(width <= kLargestLabelPictureSide && height <= kLargestLabelPictureSide))
        throw LabelPictureRefused(LabelPictureRefused::Reason::sideTooLong, width, height, qint64(kLargestLabelPictureSide));
    if (width * height > kLargestLabelPicturePixels)
        throw LabelPictureRefused(LabelPictureRefused::Reason::tooManyPixels, width, height,
                                  qint64(kLargestLabelPicturePixels / (1024 * 1024)));
    return {int(width), int(height)};
}

LabelCaptureBands::LabelCaptureBands(const Json &labelData, double ratio, int bandRows,
                                     SymbolModuleGrid codeModules)
    : _ratio(ratio),
      _unrotated(LabelExportCanvas::sizeLogicalUnrotated(labelData)),
      _rotated(LabelExportCanvas::sizeLogical(labelData)),
      _quarterTurns(LabelExportCanvas::viewRotationQuarterTurns(labelData)),
      _size(labelPictureSize(labelData, ratio)),
      _rowsPerBand(std::clamp(bandRows, 1, _size.height())),
      _lead(_rowsPerBand < _size.height() ? kCaptureBandLeadRows : 0),
      _canvas(labelData, codeModules)
{
    // A damaged map is refused before anything is drawn or reported.
    const QStringList paths = labelPicturePathsForCapture(labelData);
    // The map is read before any band is drawn, by a walk that draws nothing and finds the size each picture is
    // drawn at on the whole picture, and the codes drawn; a label without pictures then has its bands drawn side by
    // side. A picture that cannot be drawn as the label shows it is said instead of drawn broken.
    LayoutOnlyDevice whole(_size);
    QPainter painter(&whole);
    placeStrip(painter);
    const LabelExportCanvas::Ahead ahead = _canvas.walkAhead(painter);
    _codes = labelCodesInListOrder(labelData, ahead.codes);
    _pictures = loadLabelPicturesForCapture(paths, ahead.pictures);
    refusePicturesNotShown(labelData, _pictures);
    keepLargePictureMemoryForReuse();
}

void LabelCaptureBands::refuseCodesNotEncoded() const
{
    refuseLabelCodesNotEncoded(_codes);
}

void LabelCaptureBands::placeStrip(QPainter &painter) const
{
    painter.scale(_ratio, _ratio);
    // The strip turns clockwise about its centre, which then sits in the centre of the turned box.
    painter.translate(_rotated.width() / 2, _rotated.height() / 2);
    painter.rotate(90.0 * _quarterTurns);
    painter.translate(-_unrotated.width() / 2, -_unrotated.height() / 2);
}

QImage LabelCaptureBands::newBand() const
{
    QImage band(QSize(_size.width(), _rowsPerBand + _lead), QImage::Format_ARGB32_Premultiplied);
    if (band.isNull())
        throw LabelPictureRefused(LabelPictureRefused::Reason::noMemoryForBand, _size.width(), _rowsPerBand + _lead);
    return band;
}

void LabelCaptureBands::clear(QImage &band)
{
    mapPictureMemoryForWriting(band.bits(), band.sizeInBytes());
    band.fill(Qt::transparent);
}

int LabelCaptureBands::_drawnFrom(int index) const
{
    return std::max(0, _top(index) - _lead);
}

void LabelCaptureBands::paint(QPaintDevice &band, int index) const
{
    // A whole-pixel shift keeps every band's pixels what the whole picture would hold; elements wholly
    // outside the band are not drawn. An export reads what an element looks like once (twice where it spans
    // two bands): the elements are drawn straight into the band, and no picture of them is kept.
    const OneShotRasterPainting oneShot;
    const LabelPicturesSettledForCapture pictures(_pictures);
    QPainter painter(&band);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    painter.translate(0, -_drawnFrom(index));
    placeStrip(painter);
    _canvas.paint(painter);
}

void LabelCaptureBands::handOn(const QImage &band, int index, const CaptureBandSink &sink) const
{
    const int top = _top(index);
    const int from = _drawnFrom(index);
    const int rows = std::min(_rowsPerBand, _size.height() - top);
    if (from == top && rows == band.height())
        sink.take(band);
    else
        sink.take(QImage(band.constScanLine(top - from), band.width(), rows, band.bytesPerLine(), band.format()));
}
