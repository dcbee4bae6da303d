#pragma once

#include "model/label_canvas_state.h"
#include "model/label_json.h"

#include <QColor>
#include <QSizeF>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// Readers of the label data map: each key with the value assumed when it is absent or null, clamped
// where the label format clamps on reading. They never write defaults back; a key of the wrong JSON
// kind raises LabelDataTypeError.

// Canvas pixels per millimetre at an editor fit of 1; the selection's millimetre fields use it as is.
inline constexpr double canvasPixelsPerMillimetre = 15.0;

// Label sides within smallestLabelSideMm..largestLabelSideMm (model/label_limits.h): smaller, negative and larger
// stored sizes are drawn at the bound.
double labelWidthMm(const Json &label);
double labelHeightMm(const Json &label);
QString labelName(const Json &label);
// "gap" or "black"; the older names "间隙纸" and "黑标纸" read as those, any other text unchanged.
QString labelPaper(const Json &label);
QString labelSizePreset(const Json &label);
// Integer part clamped to 1..10.
int labelColumns(const Json &label);
std::int64_t labelColumnSpacingMm(const Json &label);
double labelHorizontalOffsetMm(const Json &label);
double labelVerticalOffsetMm(const Json &label);
// Opaque; `labelBackgroundAlpha` alone gives the background its opacity. Unreadable text gives white.
QColor labelBackgroundColour(const Json &label);
double labelBackgroundAlpha(const Json &label);
std::optional<QString> labelBackgroundImagePath(const Json &label);
int labelShape(const Json &label);
// 0..3, whatever multiple of four turns is stored.
int labelViewRotationQuarterTurns(const Json &label);
// Clamped to 0.25..3.
double labelElementContentScale(const Json &label);

// The fit wherever element geometry turns into millimetres or back: 0.01 and below count as 1.
double effectiveEditorFit(double editorFitScale);

// The fit element geometry was laid out at, along x and y.
struct LabelEditorFit {
    double w = 1;
    double h = 1;

    // A size in label millimetres in canvas pixels at this fit: 15 × the fit per millimetre on each axis.
    QSizeF canvasPixels(const QSizeF &millimetres) const
    {
        return {millimetres.width() * canvasPixelsPerMillimetre * w,
                millimetres.height() * canvasPixelsPerMillimetre * h};
    }
    bool operator==(const LabelEditorFit &) const = default;
};
// The recorded fit of each axis as stored, without a floor: new elements are placed in the box it gives.
LabelEditorFit labelStoredEditorFit(const Json &label);
// The recorded fit of each axis wherever geometry is drawn at it or undone: 0.01 and below count as 1.
LabelEditorFit labelEffectiveEditorFit(const Json &label);
// Canvas pixels per millimetre in the editor: 15 × the effective fit.
double pixelsPerMillimetreAtFit(double editorFitScale);
double labelPixelsPerMillimetre(const Json &label);
// The label box in canvas pixels, the frame of element geometry.
QSizeF labelCanvasSizePx(const Json &label);

// The element maps of "elements" in drawing order, null entries skipped.
std::vector<const Json *> labelElementMaps(const Json &label);

// Reads every label key above once, so that a map whose label keys are of the wrong kind is found before it
// is shown: raises LabelDataTypeError as the first reader that fails. Element maps are not looked into.
void requireReadableLabelKeys(const Json &label);
