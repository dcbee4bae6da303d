/*
 * Turns handle movements into new boxes, text scales and angles written into the label's element
 * map. A resize runs as expandStart, a series of expandUpdate calls, then expandEnd; the start
 * matters for text-like elements in scale mode, whose first box and text scale become a baseline
 * that an accumulated factor multiplies. expandUpdate brings the movement into the element's own
 * axes, picks a sizing rule by kind and rewrites the box round its old centre. Rotation needs no
 * session and adds to the stored angle.
 */
#include "canvas/element_resize.h"

#include "canvas/canvas_element_geometry.h"
#include "canvas/element_move.h"
#include "model/code_element_layout.h"
#include "model/element_kinds.h"
#include "model/element_map.h"
#include "model/map_readers.h"
#include "model/selected_element_style_provider.h"
#include "model/text_label_text_metrics.h"

#include <algorithm>

namespace {

constexpr double usableSide = 1e-6;
constexpr double fitTolerance = 1e-6;
constexpr double minTextScale = 0.02;
constexpr double maxTextScale = 10;
constexpr double minScaleStep = 2 - scaleModeMaxStep;

double clampSide(double value)
{
    return std::clamp(value, resizeMinSide, resizeMaxSide);
}

// A change of the text scale factor towards target, by at most one step from current.
double steppedTextScale(double target, double current)
{
    // From a current scale of 1 the result stays between 0.92 and 1.08: a target of 1.5 gives
    // 1.08, and the rest has to come with later movements.
    return std::clamp(target, std::max(minTextScale, minScaleStep * current),
                      std::min(maxTextScale, scaleModeMaxStep * current));
}

void writeBox(Json &element, double width, double height, QPointF centre)
{
    writeNumber(element, "width", width);
    writeNumber(element, "height", height);
    writeNumber(element, "x", centre.x() - width / 2);
    writeNumber(element, "y", centre.y() - height / 2);
}

} // namespace

void ElementResizeSession::expandStart(const Json &label, const QString &id)
{
    const Json *element = labelElementInLabel(label, id);
    if (!element) {
        expandEnd(id);
        return;
    }
    if (labelElementIsLocked(element))
        return;
    if (labelElementTraits(*element).resize == ElementResize::TextLike && readBool(*element, "scaleMode")) {
        const QRectF box = labelElementDrawBox(*element);
        _baselines.insert(id, {box.height(), readNumber(*element, "textScaleFactor", 1), box.width()});
        _factors.insert(id, 1);
    } else {
        // A baseline left under this id would make a later scale-mode drag measure from an
        // outdated box.
        expandEnd(id);
    }
}

void ElementResizeSession::expandEnd(const QString &id)
{
    _baselines.remove(id);
    _factors.remove(id);
}

bool ElementResizeSession::expandUpdate(Json &label, const QString &id, QPointF delta,
                                        const CanvasViewGeometry &geometry)
{
    Json *found = labelElementInLabel(label, id);
    if (!found || labelElementIsLocked(found))
        return false;
    // The step works on a copy that replaces the element only once every value is written, so a key of
    // the wrong kind or a number out of range leaves the element as it was.
    Json element = *found;
    const QRectF box = labelElementDrawBox(element);
    const double w = box.width();
    const double h = box.height();
    const double x = box.x();
    const double y = box.y();
    const ElementKindTraits &kind = labelElementTraits(element);
    const bool scaleMode = readBool(element, "scaleMode");
    const double rotation = labelElementRotation(element);

    QPointF m = geometry.mapViewportDeltaToContent(delta);
    if (geometry.quarterTurns % 2 != 0)
        m = -m;
    m /= geometry.scale();
    // The negated rotation brings the movement into the element's own axes, so du runs along its
    // width and dv along its height however it is turned.
    const QPointF own = localDragDeltaToStack(m, -rotation);
    const double du = own.x();
    const double dv = own.y();
    const QPointF centre(x + w / 2, y + h / 2);
    const bool usable = w > usableSide && h > usableSide;
    // The mean of the relative growth of both sides: a 100 by 50 box moved by (10, 5) gives (0.1 +
    // 0.1) / 2 + 1 = 1.1. A box without a usable size would divide by zero and takes 1.
    const double f = usable ? (du / w + dv / h) / 2 + 1 : 1;
    const bool textLike = kind.resize == ElementResize::TextLike;

    if (textLike && scaleMode && usable) {
        if (!scaleModeUpdate(element, id, f, centre))
            return false;
        *found = std::move(element);
        return true;
    }

    double W = 0;
    double H = 0;
    if (textLike && !scaleMode) {
        // The centre stays put, so a width that grows by du moves each side edge by du / 2. The
        // height then follows from the text at the new width, and dv is not used.
        W = clampSide(w + du);
        H = computeTextLikeRequiredOuterHeightForWidth(element, W, true, _engine);
    } else if (kind.resize == ElementResize::WideBarcode && usable) {
        // The height leads and the width follows; the cap of 3333 keeps three times the height
        // within resizeMaxSide, 9999.
        H = std::clamp(f * h, resizeMinSide, barcodeMaxHeight);
        W = 3 * H;
    } else if (kind.resize == ElementResize::Proportional && usable) {
        W = clampSide(w * f);
        H = clampSide(h * f);
    } else {
        W = clampSide(w + du);
        H = clampSide(h + dv);
    }
    const bool qrCode = kind.kind == ElementKind::QrCode;
    const bool table = kind.kind == ElementKind::Table;
    const QString qrContent = qrCode ? readText(element, "content", QStringLiteral("123456")) : QString();
    // At least one row and one column, since the box is divided by these counts below: a width of
    // 300 over 3 columns gives cells of 100.
    const int rows = table ? int(std::clamp<std::int64_t>(readWholeNumber(element, "tableRows", 2), 1, 99)) : 1;
    const int cols = table ? int(std::clamp<std::int64_t>(readWholeNumber(element, "tableCols", 2), 1, 99)) : 1;

    writeBox(element, W, H, centre);
    if (table) {
        writeNumber(element, "tableCellWidth", W / cols);
        writeNumber(element, "tableCellHeight", H / rows);
    } else if (qrCode) {
        fitQrCodeOuterHeightToSymbology(element, qrContent);
        // The height is read back after the fit, so y is centred on the height the element now has
        // and not on H.
        writeNumber(element, "y", centre.y() - readNumber(element, "height", H) / 2);
    }
    // A scale-mode text whose box has no usable size keeps its text scale: there is no ratio to apply.
    *found = std::move(element);
    return true;
}

bool ElementResizeSession::scaleModeUpdate(Json &element, const QString &id, double f, QPointF centre)
{
    const QRectF box = labelElementDrawBox(element);
    const double w = box.width();
    const double h = box.height();
    const double t = readNumber(element, "textScaleFactor", 1);
    // A movement without a recorded start takes the present box and scale as its baseline.
    if (!_baselines.contains(id)) {
        _baselines.insert(id, {h, t, w});
        _factors.insert(id, 1);
    }
    const Baseline base = _baselines.value(id);
    const double b = base.tsf <= 1e-9 ? 1 : base.tsf;
    const double step = std::clamp(f, minScaleStep, scaleModeMaxStep);

    const double fmin = std::clamp(minTextScale / b, 0.0, 1.0);
    const double wMin = std::max(base.w * fmin, resizeMinSide);
    const double hMin = std::max(base.h * fmin, resizeMinSide);
    // The smallest total factor that keeps the text scale and both sides above their minimum. A
    // 200 by 100 baseline at scale 1 gives 0.02, 8 / 200 = 0.04 and 8 / 100 = 0.08, so lo is 0.08;
    // hi is 10, from the text scale.
    const double lo = std::max({fmin, wMin / base.w, hMin / base.h});
    const double hi = std::min({maxTextScale / b, resizeMaxSide / base.w, resizeMaxSide / base.h});
    // No factor satisfies both ends, as for a 9999 by 4 baseline, where lo is 2 and hi is 1;
    // std::clamp below requires lo <= hi.
    if (lo > hi)
        return false;
    // The factor gathers the steps of the whole drag: two steps of 1.08 give 1.1664, which makes a
    // 200 wide baseline 233.28. Sizes come from the baseline and not from the last box, so the
    // limits of single results do not add up.
    const double F = std::clamp(_factors.value(id, 1) * step, lo, hi);
    _factors.insert(id, F);
    const double W = std::clamp(base.w * F, wMin, resizeMaxSide);
    const double H = std::clamp(base.h * F, hMin, resizeMaxSide);
    // Shrinking further at the smallest text scale and box would change nothing, so the caller is
    // told there is nothing to redraw.
    if (step <= 1 && t <= 0.020001 && w <= wMin + fitTolerance && h <= hMin + fitTolerance)
        return false;

    writeBox(element, W, H, centre);
    const double target = base.w > 1e-9 && base.h > 1e-9 ? base.tsf * F : step * t;
    writeNumber(element, "textScaleFactor", steppedTextScale(std::clamp(target, minTextScale, maxTextScale), t));
    fitScaledTextToHeight(element, W, H);
    return true;
}

void ElementResizeSession::fitScaledTextToHeight(Json &element, double width, double height) const
{
    // The needed height is measured again after a correction, because a smaller text may wrap
    // differently. Each round lowers the scale by at most one step: a height of 100 with a need of
    // 125 asks for 0.8 and gets 0.92.
    for (int correction = 0; correction < 2; ++correction) {
        const double need = computeTextLikeRequiredOuterHeightForWidth(element, width, false, _engine);
        if (need <= height + fitTolerance)
            return;
        const double t1 = readNumber(element, "textScaleFactor", 1);
        const double ratio = std::clamp(height / need, minScaleStep, scaleModeMaxStep);
        writeNumber(element, "textScaleFactor", steppedTextScale(t1 * ratio, t1));
    }
}

bool rotateElementBy(Json &label, const QString &id, double degrees)
{
    Json *element = labelElementInLabel(label, id);
    if (!element || labelElementIsLocked(element))
        return false;
    // The angle is added to the stored one, so degrees is the turn since the previous call and not
    // since the gesture began.
    writeNumber(*element, "rotation", labelElementRotation(*element) + degrees);
    return true;
}
