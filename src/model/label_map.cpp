/*
 * Turns the stored label map into values the program can draw with: a shared reader fetches a key
 * with its fallback, and the function here then clamps, folds or translates what it got. Geometry
 * builds on those results, as the canvas size multiplies the clamped sides by a scale that comes
 * from the floored editor fit. The readers leave the map untouched; holdLabelSidesWithinRange
 * alone writes to it. The element functions differ in strictness: counting accepts a malformed
 * list as empty, while collecting the element maps throws on it.
 */
#include "model/label_map.h"

#include "model/label_limits.h"
#include "model/map_readers.h"

#include <algorithm>
#include <cmath>

namespace {

// Below the smallest label the area is drawn at that bound, past the largest at that one.
double labelSideMm(const Json &label, const char *key, double fallback)
{
    // The clamp runs after the fallback is chosen: with the width's fallback of 40, a missing
    // width gives 40, a stored 5 gives 10 and a stored 1200 gives 999.
    return std::clamp(readNumber(label, key, fallback), smallestLabelSideMm, largestLabelSideMm);
}

} // namespace

double labelWidthMm(const Json &label)
{
    return labelSideMm(label, "width", 40);
}

double labelHeightMm(const Json &label)
{
    return labelSideMm(label, "height", 30);
}

// Brings the stored sides into the range that labelSideMm draws at, so the map and the drawing
// agree afterwards. A side that is missing or not a number is left as it is and not reported.
std::vector<LabelSideHeld> holdLabelSidesWithinRange(Json &label)
{
    std::vector<LabelSideHeld> held;
    for (const char *key : {"width", "height"}) {
        const Json *stored = findMapValue(label, key);
        if (!stored || !stored->is_number())
            continue;
        // Copied out before the map is written, because the report needs the value that was
        // stored.
        const double side = stored->get<double>();
        // Written as a negated range test so that NaN, which fails both comparisons, is caught
        // too. It then also fails the test against the largest side and becomes 10, while positive
        // infinity becomes 999.
        if (!(side >= smallestLabelSideMm && side <= largestLabelSideMm)) {
            held.push_back({key, side});
            writeNumber(label, key, side > largestLabelSideMm ? largestLabelSideMm : smallestLabelSideMm);
        }
    }
    return held;
}

// Counts the raw entries, null ones included, so the result can be larger than the list
// labelElementMaps returns.
std::size_t labelElementCount(const Json &label)
{
    const Json *elements = findMapValue(label, "elements");
    return elements && elements->is_array() ? elements->size() : 0;
}

std::optional<QString> labelElementsPastLimit(const Json &label)
{
    const std::size_t count = labelElementCount(label);
    if (count <= labelElementsMax)
        return std::nullopt;
    return QStringLiteral("it holds %1 elements, more than the %2 a label may hold").arg(count).arg(labelElementsMax);
}

bool labelHasRoomForElements(const Json &label, std::size_t more)
{
    const std::size_t count = labelElementCount(label);
    // Subtracting from the limit, once count is known not to exceed it, keeps the unsigned
    // arithmetic from wrapping however large `more` is. With 9990 elements, 10 more fit and 11 do
    // not.
    return count <= labelElementsMax && more <= labelElementsMax - count;
}

QString labelName(const Json &label)
{
    return readText(label, "name");
}

QString labelPaper(const Json &label)
{
    const QString paper = readText(label, "paper", QStringLiteral("gap"));
    if (paper == QStringLiteral("间隙纸"))
        return QStringLiteral("gap");
    if (paper == QStringLiteral("黑标纸"))
        return QStringLiteral("black");
    return paper;
}

QString labelSizePreset(const Json &label)
{
    return readText(label, "sizePreset", QStringLiteral("40x30mm"));
}

int labelColumns(const Json &label)
{
    // Clamped while still 64 bits wide, so a huge stored number becomes 10 instead of being cut
    // down to an arbitrary int.
    return static_cast<int>(std::clamp<std::int64_t>(readWholeNumber(label, "columns", 1), 1, 10));
}

std::int64_t labelColumnSpacingMm(const Json &label)
{
    // Columns may overlap, but never pass each other: the strip is never narrower than one label.
    const auto smallest = -static_cast<std::int64_t>(std::floor(labelWidthMm(label)));
    // The floor rounds the width down before it is negated: a 40.5 mm label allows -40 at the
    // least, so a stored -50 reads as -40 and the next column still starts 0.5 mm further on.
    return std::max<std::int64_t>(readWholeNumber(label, "columnSpacing", 2), smallest);
}

double labelHorizontalOffsetMm(const Json &label)
{
    return readNumber(label, "hOffset", 0);
}

double labelVerticalOffsetMm(const Json &label)
{
    return readNumber(label, "vOffset", 0);
}

QColor labelBackgroundColour(const Json &label)
{
    return readColour(label, "bgColor", QStringLiteral("ffffff"), Qt::white);
}

double labelBackgroundAlpha(const Json &label)
{
    return readNumber(label, "bgAlpha", 1);
}

std::optional<QString> labelBackgroundImagePath(const Json &label)
{
    // Older writers stored an empty text where this program writes null: both mean no picture.
    std::optional<QString> path = readOptionalText(label, "bgImagePath");
    if (path && path->isEmpty())
        return std::nullopt;
    return path;
}

int labelShape(const Json &label)
{
    return static_cast<int>(readInteger(label, "shape", 0));
}

int labelViewRotationQuarterTurns(const Json &label)
{
    // The remainder keeps the sign of the stored number, so negative turns need the shift below:
    // -1 stays -1 and becomes 3, while 7 gives 3 directly.
    const std::int64_t turns = readInteger(label, "viewRotationQuarterTurns", 0) % 4;
    return static_cast<int>(turns < 0 ? turns + 4 : turns);
}

double labelElementContentScale(const Json &label)
{
    return std::clamp(readNumber(label, "elementContentScale", 1), 0.25, 3.0);
}

double effectiveEditorFit(double editorFitScale)
{
    // NaN fails the comparison and counts as 1 as well, so code that divides by the result never
    // meets zero or a negative fit.
    return editorFitScale > 0.01 ? editorFitScale : 1.0;
}

LabelEditorFit labelStoredEditorFit(const Json &label)
{
    return {labelEditorFitScaleW(label), labelEditorFitScaleH(label)};
}

LabelEditorFit labelEffectiveEditorFit(const Json &label)
{
    const LabelEditorFit stored = labelStoredEditorFit(label);
    return {effectiveEditorFit(stored.w), effectiveEditorFit(stored.h)};
}

double pixelsPerMillimetreAtFit(double editorFitScale)
{
    return canvasPixelsPerMillimetre * effectiveEditorFit(editorFitScale);
}

double labelPixelsPerMillimetre(const Json &label)
{
    return pixelsPerMillimetreAtFit(labelEditorFitScale(label));
}

// Both axes use the one scale from labelEditorFitScale, unlike LabelEditorFit::canvasPixels, which
// takes a fit for each axis. A 40 × 30 mm label at fit 1 gives 600 × 450 pixels, at fit 0.5 it
// gives 300 × 225.
QSizeF labelCanvasSizePx(const Json &label)
{
    const double pixelsPerMm = labelPixelsPerMillimetre(label);
    return {labelWidthMm(label) * pixelsPerMm, labelHeightMm(label) * pixelsPerMm};
}

// The pointers lead into the label's own list, so they hold only while the label lives and its
// list is not changed. As null entries are dropped, a position in the result need not be the
// position in the stored list.
std::vector<const Json *> labelElementMaps(const Json &label)
{
    std::vector<const Json *> elements;
    const Json *stored = findMapValue(label, "elements");
    if (!stored)
        return elements;
    if (!stored->is_array())
        throw LabelDataTypeError("elements", "a list");
    for (const Json &element : *stored) {
        if (element.is_null())
            continue;
        if (!element.is_object())
            throw LabelDataTypeError("elements", "a list of element maps");
        elements.push_back(&element);
    }
    return elements;
}

// The calls are made for their exceptions alone and the results are dropped. A new label key needs
// its reader added here, or a value of the wrong kind is first noticed when something uses it.
void requireReadableLabelKeys(const Json &label)
{
    labelWidthMm(label);
    labelHeightMm(label);
    labelName(label);
    labelPaper(label);
    labelSizePreset(label);
    labelColumns(label);
    labelColumnSpacingMm(label);
    labelHorizontalOffsetMm(label);
    labelVerticalOffsetMm(label);
    labelBackgroundColour(label);
    labelBackgroundAlpha(label);
    labelBackgroundImagePath(label);
    labelShape(label);
    labelViewRotationQuarterTurns(label);
    labelElementContentScale(label);
    labelEditorFitScaleW(label);
    labelEditorFitScaleH(label);
    labelElementMaps(label);
}
