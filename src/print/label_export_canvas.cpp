#include "print/label_export_canvas.h"

#include "elements/label_box_painter.h"
#include "elements/label_element_paint.h"
#include "elements/label_image_content.h"
#include "model/element_kinds.h"
#include "model/label_guard.h"
#include "model/label_map.h"
#include "model/map_readers.h"
#include "print/label_element_placement.h"

#include <QPainter>

#include <algorithm>

namespace {

double mmToPoints(double mm)
{
    return mm * kPointsPerMm;
}

// What the toolkit shows for a view that cannot be built: a plain grey box.
const QColor kPlaceholderGrey(0xC0, 0xC0, 0xC0, 0xF0);

} // namespace

LabelExportCanvas::LabelExportCanvas(const Json &labelData, SymbolModuleGrid codeModules)
    : _labelData(labelData), _codeModules(codeModules)
{
}

double LabelExportCanvas::columnPitchPx(const Json &labelData)
{
    return (labelWidthMm(labelData) + static_cast<double>(labelColumnSpacingMm(labelData))) * kPixelsPerMm;
}

int LabelExportCanvas::viewRotationQuarterTurns(const Json &labelData)
{
    return labelViewRotationQuarterTurns(labelData);
}

double LabelExportCanvas::totalStripWidthMm(const Json &labelData)
{
    const int columns = labelColumns(labelData);
    const double spacing = columns >= 2 ? (columns - 1) * static_cast<double>(labelColumnSpacingMm(labelData)) : 0.0;
    return columns * labelWidthMm(labelData) + spacing;
}

double LabelExportCanvas::totalHeightMm(const Json &labelData)
{
    return labelHeightMm(labelData);
}

QSizeF LabelExportCanvas::sizeLogicalUnrotated(const Json &labelData)
{
    return {totalStripWidthMm(labelData) * kPixelsPerMm, totalHeightMm(labelData) * kPixelsPerMm};
}

QSizeF LabelExportCanvas::sizeLogical(const Json &labelData)
{
    const QSizeF size = sizeLogicalUnrotated(labelData);
    return viewRotationQuarterTurns(labelData) % 2 ? size.transposed() : size;
}

PdfPageFormat LabelExportCanvas::pdfPageFormat(const Json &labelData)
{
    const PdfPageFormat format{mmToPoints(totalStripWidthMm(labelData)), mmToPoints(totalHeightMm(labelData)), {}};
    return viewRotationQuarterTurns(labelData) % 2 ? format.transposed() : format;
}

PdfPrintLayout LabelExportCanvas::pdfPrintLayout(const Json &labelData)
{
    // The offsets are not turned with the view: the horizontal one always widens the page as printed.
    const PdfPageFormat strip = pdfPageFormat(labelData);
    const double left = std::max(mmToPoints(labelHorizontalOffsetMm(labelData)), 0.0);
    const double top = std::max(mmToPoints(labelVerticalOffsetMm(labelData)), 0.0);
    return {left, top, strip.width + left, strip.height + top};
}

PdfPageFormat LabelExportCanvas::pdfPageFormatWithPrintOffset(const Json &labelData)
{
    const PdfPrintLayout layout = pdfPrintLayout(labelData);
    return {layout.pageWidth, layout.pageHeight, {}};
}

const std::optional<LabelExportCanvas::StripPlan> &LabelExportCanvas::stripPlan() const
{
    if (!_plan)
        _plan = guardedLabelStep(QStringLiteral("LabelExport"), QStringLiteral("strip not built"),
                                 [&] { return readStrip(); });
    return *_plan;
}

void LabelExportCanvas::paint(QPainter &painter) const
{
    const QSizeF size = sizeLogicalUnrotated(_labelData);
    ElementPaintOptions options;
    options.codeModules = _codeModules;
    const auto drawElement = [&options](QPainter &target, const Json &element) {
        paintLabelElement(target, element, options);
    };
    // A label box that cannot be drawn is found on the first paint; later ones draw the grey box at once.
    if (stripPlan() && !walkStrip(painter, size, *stripPlan(), drawElement))
        _plan->reset();
    if (!stripPlan())
        painter.fillRect(QRectF(QPointF(), size), kPlaceholderGrey);
}

LabelExportCanvas::Ahead LabelExportCanvas::walkAhead(QPainter &painter) const
{
    const LabelPictureDrawsRecorded recorded;
    const LabelCodesRecorded codes;
    ElementPaintOptions options;
    options.codeModules = _codeModules;
    // Only pictures and codes are looked at, and no code is encoded: laying out every text here, or encoding every
    // code on this one thread, would slow a big label's capture, whose bands do both side by side.
    const auto lookAt = [&options](QPainter &target, const Json &element) {
        const ElementKind kind = elementKindOfValue(findMapValue(element, "type"));
        if (kind == ElementKind::Image || elementKindTraits(kind).code)
            paintLabelElement(target, element, options);
    };
    // As in paint: a label box that cannot be drawn is found once.
    if (stripPlan() && !walkStrip(painter, sizeLogicalUnrotated(_labelData), *stripPlan(), lookAt))
        _plan->reset();
    return {recorded.draws(), codes.codes()};
}

bool LabelExportCanvas::paintsOnAnyThread() const
{
    if (!_plan || !*_plan || labelBackgroundImagePath(_labelData))
        return false;
    return std::none_of(_plan->value().placements.cbegin(), _plan->value().placements.cend(),
                        [](const LabelElementPlacement &placed) {
                            return labelElementKind(*placed.element) == ElementKind::Image;
                        });
}

LabelExportCanvas::StripPlan LabelExportCanvas::readStrip() const
{
    // Every key is read before anything is drawn, so a key of the wrong kind leaves no half strip.
    StripPlan plan;
    plan.placements = placeLabelElements(_labelData);
    plan.contentScale = labelElementContentScale(_labelData);
    plan.offset =
        QPointF(labelHorizontalOffsetMm(_labelData) * kPixelsPerMm, labelVerticalOffsetMm(_labelData) * kPixelsPerMm);
    plan.box = QSizeF(labelWidthMm(_labelData) * kPixelsPerMm, sizeLogicalUnrotated(_labelData).height());
    plan.columnPitch = columnPitchPx(_labelData);
    plan.columns = labelColumns(_labelData);
    return plan;
}

bool LabelExportCanvas::walkStrip(QPainter &painter, const QSizeF &strip, const StripPlan &plan,
                                  const ElementStep &step) const
{
    const auto &[placements, contentScale, offset, box, columnPitch, columns] = plan;
    painter.save();
    painter.translate(offset);
    for (int column = 0; column < columns; ++column) {
        painter.save();
        painter.translate(column * columnPitch, 0);
        const bool painted = paintLabelBox(painter, _labelData, box);
        painter.restore();
        // The box painter reads every key before drawing, so a refusal has drawn nothing yet.
        if (!painted) {
            painter.restore();
            return false;
        }
    }
    // The elements scale about the strip's centre and are cut at its edge; the backgrounds keep their size.
    forEachPlacedElement(painter, QRectF(QPointF(), strip), contentScale, placements, step);
    painter.restore();
    return true;
}
