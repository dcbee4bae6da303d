#pragma once

#include "model/label_json.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <functional>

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
// Receives the capture's rows top to bottom, a band at a time (ARGB32_Premultiplied); the picture is
// only valid during the call.
using CaptureBandSink = std::function<void(const QImage &band)>;
// Draws the capture `bandRows` rows at a time into one reused picture, so that the whole capture never
// exists at once.
void paintLabelCaptureInBands(const Json &labelData, int bandRows, const CaptureBandSink &onBand);

// The picture of the exports: the capture without the print offsets.
QImage buildLabelImage(const Json &labelData);
// The PNG export: the picture above as PNG.
QByteArray buildLabelPngBytes(const Json &labelData);
// The one-page label PDF: the picture (captured without offsets) at the print layout of the label's own
// offsets, on a page of the strip grown by the positive offsets.
QByteArray buildLabelPdfBytes(const Json &labelData);
