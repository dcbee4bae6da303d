/*
 * Draws the label preview and turns mouse input into one transformation. The setters store their
 * state and ask for a repaint, and paintEvent picks the drawing path from it: only the ground
 * while loading, otherwise the paper with the label on it, the live custom label, or the column of
 * pages. Each path fits itself about an origin at the viewport's centre. Dragging and zooming
 * change only the transformation laid over that result, so new pages or a resize keep the pan and
 * zoom.
 */
#include "print/label_print_preview_view.h"

#include "elements/label_image_content.h"
#include "forms/busy_spinner.h"
#include "elements/label_picture_store.h"
#include "model/label_guard.h"
#include "print/label_export_canvas.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kSpinnerSize = 48;

} // namespace

// The longer side decides, and each bound belongs to the finer step: 72 mm gets 288 dpi, about 816
// pixels, while 73 mm gets 192. Up to 260 mm the longer side stays below 1000 pixels; beyond that
// it grows with the label at 72 dpi.
double previewDpiForLabelData(const Json &labelData)
{
    const double longest =
        std::max(LabelExportCanvas::totalStripWidthMm(labelData), LabelExportCanvas::totalHeightMm(labelData));
    if (longest <= 72)
        return 288;
    if (longest <= 120)
        return 192;
    if (longest <= 180)
        return 120;
    if (longest <= 260)
        return 96;
    return 72;
}

// Measures how long a unit step along x and along y becomes, so rotation does not count: a plain
// quarter turn has m11 = 0 and m12 = 1, which still gives 1.
double previewScale(const QTransform &transform)
{
    return std::max(std::hypot(transform.m11(), transform.m12()), std::hypot(transform.m21(), transform.m22()));
}

QTransform previewZoomed(const QTransform &transform, double factor)
{
    const double scale = previewScale(transform);
    // The limit applies to the resulting scale, not to the factor: at 3.8 a step of 1.15 would
    // reach 4.37, so the target is 4 and the content grows by 4 / 3.8. The current scale is a
    // divisor and must not be zero.
    const double target = std::clamp(scale * factor, kPreviewMinScale, kPreviewMaxScale);
    QTransform zoomed = transform;
    zoomed.scale(target / scale, target / scale);
    return zoomed;
}

LabelPrintPreviewView::LabelPrintPreviewView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("label_preview_viewport"));
    setMinimumSize(120, 120);
    setCursor(Qt::OpenHandCursor);
    // Paints again when a picture settles, since an earlier paint may have left it out while it
    // was decoding.
    connect(&LabelPictureStore::instance(), &LabelPictureStore::pictureSettled, this, qOverload<>(&QWidget::update));
    _spinner = new BusySpinner(kSpinnerSize, 4, this);
    _spinner->setObjectName(QStringLiteral("label_preview_loading"));
    _spinner->hide();
}

void LabelPrintPreviewView::setLoading(bool loading)
{
    _loading = loading;
    _spinner->setVisible(loading);
    update();
}

void LabelPrintPreviewView::setPaper(const std::optional<LabelStripOnPaper> &paper)
{
    if (_paper == paper)
        return;
    _paper = paper;
    update();
}

void LabelPrintPreviewView::resizeEvent(QResizeEvent *event)
{
    // The spinner is in no layout, so it has to be centred again on each resize.
    _spinner->move((width() - _spinner->width()) / 2, (height() - _spinner->height()) / 2);
    QWidget::resizeEvent(event);
}

void LabelPrintPreviewView::setPages(const QList<QImage> &pages)
{
    _pages = pages;
    update();
}

void LabelPrintPreviewView::setCustomLabel(const std::optional<Json> &labelData)
{
    // While a label is set here it takes the place of the pages in both drawing paths, with paper
    // and without.
    _customLabel = labelData;
    update();
}

void LabelPrintPreviewView::setTurned(bool turned)
{
    _turned = turned;
    update();
}

void LabelPrintPreviewView::setPreviewTransform(const QTransform &transform)
{
    _transform = transform;
    update();
}

void LabelPrintPreviewView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0xE4, 0xE9, 0xF0));
    if (width() <= 0 || height() <= 0 || _loading)
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    // Set before the centring and fitting below, so it acts on their finished result and its
    // translation counts in widget pixels.
    painter.setTransform(_transform);
    painter.translate(width() / 2.0, height() / 2.0);
    // Paper carries its own turned flag and label position, so the view's turned state and the
    // plain fitting below do not apply.
    if (_paper) {
        _paintOnPaper(painter, *_paper, 0.88 * width(), 0.88 * height());
        return;
    }
    // A turned label is fitted into the turned box, so it stays whole on screen.
    const double w = 0.88 * (_turned ? height() : width());
    // In a 400 × 600 viewport a turned label gets w = 528 and h = 352, which the rotation then
    // shows 352 wide and 528 high.
    const double h = 0.88 * (_turned ? width() : height());
    if (_turned)
        painter.rotate(90); // the printed page carries the label's top along its right edge
    if (_customLabel)
        _paintCustomLabel(painter, w, h);
    else
        _paintPages(painter, w, h);
}

// The pages one under the other, each w wide with 4 pixels above and below, the column fitted into w × h
// and centred on the painter's origin.
void LabelPrintPreviewView::_paintPages(QPainter &painter, double w, double h) const
{
    // With w = 300, two pages of 600 × 300 pixels take 150 + 8 each, a column of 316. If h is 200,
    // everything, gaps included, shrinks by 200 / 316; a short column is not enlarged. The drawing
    // loop repeats this height formula, and the two must agree for the column to stay centred.
    double columnHeight = 0;
    for (const QImage &page : _pages)
        columnHeight += w * page.height() / std::max(1, page.width()) + 8;
    if (_pages.isEmpty() || columnHeight <= 0)
        return;
    const double fit = std::min(1.0, h / columnHeight);
    painter.scale(fit, fit);
    double top = -columnHeight / 2;
    for (const QImage &page : _pages) {
        const double pageHeight = w * page.height() / std::max(1, page.width());
        painter.drawImage(QRectF(-w / 2, top + 4, w, pageHeight), page);
        top += pageHeight + 8;
    }
}

std::optional<QSizeF> LabelPrintPreviewView::_customLabelSize() const
{
    // A label the geometry cannot read shows nothing.
    const std::optional<QSizeF> read = guardedLabelStep(
        QStringLiteral("LabelPrintPreview"), QStringLiteral("custom layout"),
        [this] { return LabelExportCanvas::sizeLogicalUnrotated(*_customLabel); },
        LabelProblemRepeat::onceUntilAnother);
    // Callers divide by both sides, so an empty size has to end here.
    if (!read || read->width() <= 0 || read->height() <= 0)
        return std::nullopt;
    return read;
}

void LabelPrintPreviewView::_paintCustomLabel(QPainter &painter, double w, double h) const
{
    const std::optional<QSizeF> strip = _customLabelSize();
    if (!strip)
        return;
    // The smaller ratio keeps the proportions: a 40 × 30 label in a 400 × 400 box is shown at 400
    // × 300.
    const QSizeF shown = *strip * std::min(w / strip->width(), h / strip->height());
    _paintLabelInto(painter, QRectF(QPointF(-shown.width() / 2, -shown.height() / 2), shown));
}

void LabelPrintPreviewView::_paintOnPaper(QPainter &painter, const LabelStripOnPaper &paper, double w, double h) const
{
    // Also keeps the divisions below from meeting a zero side.
    if (paper.paper.isEmpty())
        return;
    const double fit = std::min(w / paper.paper.width(), h / paper.paper.height());
    painter.scale(fit, fit);
    // From here the painter works in the paper's own units with the origin at its top-left corner,
    // which is how the strip's box is given.
    painter.translate(-paper.paper.width() / 2, -paper.paper.height() / 2);
    // The paper: white, with a thin edge against the ground.
    const QRectF sheet(QPointF(), paper.paper);
    painter.fillRect(sheet, Qt::white);
    painter.save();
    // Dividing by the fit undoes the scaling of the pen: at a fit of 4 the pen is 0.25 wide and
    // draws one pixel before the user's zoom.
    painter.setPen(QPen(QColor(0xC0, 0xC6, 0xCF), 1 / fit));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(sheet);
    painter.restore();
    // Whatever part of the label lies beyond the sheet is not shown.
    painter.setClipRect(sheet);
    if (!paper.turned) {
        _paintLabelInto(painter, paper.strip);
        return;
    }
    // Turned a quarter clockwise: the label's top edge runs along the box's right edge.
    painter.translate(paper.strip.center());
    painter.rotate(90);
    // The strip's box is measured as it lies on the paper. A 100 × 40 box needs an upright label
    // of 40 × 100, which the rotation lays back into it.
    const QSizeF upright = paper.strip.size().transposed();
    _paintLabelInto(painter, QRectF(QPointF(-upright.width() / 2, -upright.height() / 2), upright));
}

void LabelPrintPreviewView::_paintLabelInto(QPainter &painter, const QRectF &box) const
{
    if (box.isEmpty())
        return;
    if (!_customLabel) {
        if (!_pages.isEmpty())
            painter.drawImage(box, _pages.first());
        return;
    }
    const std::optional<QSizeF> read = _customLabelSize();
    if (!read)
        return;
    painter.save();
    painter.translate(box.topLeft());
    // Each axis has its own factor, so the label fills the box exactly; keeping the proportions is
    // up to the caller's box.
    painter.scale(box.width() / read->width(), box.height() / read->height());
    // Intersecting keeps the clip to the paper's sheet that the caller may have set; replacing it
    // would let the label draw past the edge.
    painter.setClipRect(QRectF(QPointF(), *read), Qt::IntersectClip);
    // A picture still decoding shows once it has settled: the preview never waits for a worker.
    const LabelPicturesDrawnWhenReady picturesInBackground;
    LabelExportCanvas(*_customLabel).paint(painter);
    painter.restore();
}

void LabelPrintPreviewView::mousePressEvent(QMouseEvent *event)
{
    _dragFrom = event->position().toPoint();
}

void LabelPrintPreviewView::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const QPoint now = event->position().toPoint();
    const QPoint step = now - _dragFrom;
    // Each move is measured from the last one, not from the press, because the transformation
    // already holds the earlier steps.
    _dragFrom = now;
    // Multiplied on the right, the shift comes after the zoom: ten pixels of dragging move the
    // content ten pixels at any scale.
    setPreviewTransform(_transform * QTransform::fromTranslate(step.x(), step.y()));
}

void LabelPrintPreviewView::wheelEvent(QWheelEvent *event)
{
    const double factor = event->angleDelta().y() > 0 ? kPreviewZoomStep : 1 / kPreviewZoomStep;
    const double scale = previewScale(_transform);
    const double target = std::clamp(scale * factor, kPreviewMinScale, kPreviewMaxScale);
    // Zoom about the pointer: the content point under it stays under it.
    const QPointF at = event->position();
    // Already limited, so at the largest scale a further step in gives k = 1 and nothing moves.
    // With the pointer at (200, 100) and k = 1.15, the point shown at (300, 100) goes to (315,
    // 100).
    const double k = target / scale;
    setPreviewTransform(_transform * QTransform::fromTranslate(-at.x(), -at.y()) * QTransform::fromScale(k, k)
                        * QTransform::fromTranslate(at.x(), at.y()));
    event->accept();
}
