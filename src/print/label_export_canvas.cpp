#include "print/label_export_canvas.h"

#include "elements/label_box_painter.h"
#include "elements/label_element_paint.h"
#include "model/label_fonts.h"
#include "model/label_guard.h"
#include "model/label_map.h"
#include "model/map_readers.h"
#include "print/label_element_placement.h"

#include <QPainter>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <atomic>

namespace {

double mmToPoints(double mm)
{
    return mm * kPointsPerMm;
}

// Each thread that draws text loads its own font engines, one thread at a time under Qt's font database
// lock: past three threads beside the painting one, the waiting costs more than the threads save.
constexpr qsizetype kKeepingThreads = 3;
// A thread of its own costs more than drawing a few elements: those of a small label are left to the painting.
constexpr qsizetype kElementsPerKeepingThread = 8;

// What the toolkit shows for a view that cannot be built: a plain grey box.
const QColor kPlaceholderGrey(0xC0, 0xC0, 0xC0, 0xF0);

} // namespace

LabelExportCanvas::LabelExportCanvas(const Json &labelData) : _labelData(labelData) {}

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
    const auto drawElement = [](QPainter &target, const Json &element) {
        paintLabelElement(target, element, ElementPaintOptions());
    };
    // A label box that cannot be drawn is found on the first paint; later ones draw the grey box at once.
    if (stripPlan() && !walkStrip(painter, size, *stripPlan(), true, drawElement))
        _plan->reset();
    if (!stripPlan())
        painter.fillRect(QRectF(QPointF(), size), kPlaceholderGrey);
}

struct LabelExportCanvas::PicturesAhead::Work {
    struct Kept {
        const Json *element;
        QTransform toDevice;
        QRectF visible;
    };
    QList<Kept> kept;
    std::atomic<bool> stop = false;
    std::atomic<qsizetype> next = 0;

    // Each thread takes the highest element no thread has taken yet.
    void keepNext()
    {
        for (qsizetype i = next++; i < kept.size() && !stop; i = next++)
            keepLabelElementPicture(kept[i].toDevice, kept[i].visible, *kept[i].element, ElementPaintOptions());
    }
};

LabelExportCanvas::PicturesAhead::~PicturesAhead()
{
    if (_work)
        _work->stop = true;
    for (QFuture<void> &worker : _workers)
        worker.waitForFinished();
}

LabelExportCanvas::PicturesAhead LabelExportCanvas::keepElementPicturesAhead(QPainter &painter,
                                                                             const QRectF &visible) const
{
    PicturesAhead ahead;
    if (!stripPlan())
        return ahead;
    auto work = std::make_shared<PicturesAhead::Work>();
    walkStrip(painter, sizeLogicalUnrotated(_labelData), *stripPlan(), false, [&](QPainter &at, const Json &element) {
        const QTransform toDevice = at.worldTransform();
        work->kept.append(
            {&element, toDevice, at.hasClipping() ? visible & toDevice.mapRect(at.clipBoundingRect()) : visible});
    });
    // The bands are painted from the top, so the threads draw from the top, ahead of them.
    std::stable_sort(work->kept.begin(), work->kept.end(), [](const auto &a, const auto &b) {
        return a.toDevice.map(QPointF()).y() < b.toDevice.map(QPointF()).y();
    });
    // One core stays with the caller's painting.
    const qsizetype threads = std::min<qsizetype>(
        {QThread::idealThreadCount() - 1, kKeepingThreads, work->kept.size() / kElementsPerKeepingThread});
    if (threads < 1)
        return ahead;
    ensureLabelFamiliesRegisteredFor(_labelData);
    ahead._work = work;
    for (qsizetype thread = 0; thread < threads; ++thread)
        ahead._workers.append(QtConcurrent::run([work] { work->keepNext(); }));
    return ahead;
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

bool LabelExportCanvas::walkStrip(QPainter &painter, const QSizeF &strip, const StripPlan &plan, bool drawBoxes,
                                  const ElementStep &step) const
{
    const auto &[placements, contentScale, offset, box, columnPitch, columns] = plan;
    painter.save();
    painter.translate(offset);
    for (int column = 0; drawBoxes && column < columns; ++column) {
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
