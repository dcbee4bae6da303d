#pragma once

#include "model/label_json.h"
#include "print/label_capture_bands.h"
#include "print/picture_pdf_writer.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QTransform>

// Every output of a label (print job, PDF, PNG and JPEG exports, print preview) starts from one picture:
// the strip drawn off screen, turned by the view rotation, at a pixel ratio that keeps the longest side
// at most 4096 pixels. Keys of the wrong JSON kind that the geometry reads raise LabelDataTypeError;
// a picture that cannot be made or encoded raises LabelExportError.

// 4 pixels per export pixel (more for labels whose content is scaled up), bounded by 4096 / longest side.
double labelCapturePixelRatio(const Json &labelData);
// The capture's size in pixels.
QSize labelCaptureSize(const Json &labelData);
// The capture, ARGB32 with a transparent ground.
QImage captureLabelImage(const Json &labelData);
// Draws the capture `bandRows` rows at a time into one reused picture, so that the whole capture never
// exists at once. Once every band is drawn, a code whose data the generator refused (drawn empty) raises
// LabelShownCodeNotEncoded: what the sink took is then no picture of the label.
void paintLabelCaptureInBands(const Json &labelData, int bandRows, const CaptureBandSink &onBand);
// The same at `ratio` pixels per export pixel, codes drawn as `codeModules` says.
void paintLabelInBands(const Json &labelData, double ratio, int bandRows, const CaptureBandSink &onBand,
                       SymbolModuleGrid codeModules = SymbolModuleGrid::AreaFraction);

// The picture of the label without its print offsets at `ratio`, drawn in bands and deflated for PDF
// documents as it is drawn.
PdfPicture drawLabelPdfPicture(const Json &labelData, double ratio,
                               SymbolModuleGrid codeModules = SymbolModuleGrid::AreaFraction);
// Where a picture of the label (as drawLabelPdfPicture draws it) lies on the label's page: in the strip's
// box beside the positive print offsets, as large as fits from its top-left corner (picture pixels to
// points from the page's top-left corner).
QTransform labelPictureOnPage(const Json &labelData, const QSize &picture);

// The picture of the exports: the capture without the print offsets.
QImage buildLabelImage(const Json &labelData);
// The PNG export: the picture above as PNG.
QByteArray buildLabelPngBytes(const Json &labelData);
// The one-page label PDF: the picture (captured without offsets) at the print layout of the label's own
// offsets, on a page of the strip grown by the positive offsets.
QByteArray buildLabelPdfBytes(const Json &labelData);
