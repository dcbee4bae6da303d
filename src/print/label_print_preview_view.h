#pragma once

#include "model/label_json.h"
#include "print/label_strip_on_paper.h"

#include <QImage>
#include <QList>
#include <QPoint>
#include <QRectF>
#include <QSizeF>
#include <QTransform>
#include <QWidget>

#include <optional>

// Rendering resolution of the preview pages: finer for small labels, coarser for long strips.
double previewDpiForLabelData(const Json &labelData);

// The preview's pan and zoom: the scale stays within these limits.
inline constexpr double kPreviewMinScale = 0.25;
inline constexpr double kPreviewMaxScale = 4.0;
inline constexpr double kPreviewZoomStep = 1.15;
// The largest scale along any axis of a transformation.
double previewScale(const QTransform &transform);
// The transformation scaled on the content side (the content's top-left keeps its place on screen) so
// that its scale becomes `factor` times the current one, within the limits.
QTransform previewZoomed(const QTransform &transform, double factor);

// The print preview's viewport on a blue-grey ground: the label's rendered PDF pages (adaptive layout)
// or the live label at a content scale (custom layout), fitted into 88 % of the viewport, turned a
// quarter clockwise where the job lies so on the paper, then panned and zoomed by the user. On paper of another
// size than the label's the paper is shown too, with the label where and as large as it prints. While the pages are
// being built a spinner turns in their place.
class LabelPrintPreviewView : public QWidget {
    Q_OBJECT
public:
    explicit LabelPrintPreviewView(QWidget *parent = nullptr);

    void setPages(const QList<QImage> &pages);
    // The custom layout's label, or none for the adaptive layout's pages.
    void setCustomLabel(const std::optional<Json> &labelData);
    void setTurned(bool turned);
    // The paper the label lies on, or none where the paper is the label's own page.
    void setPaper(const std::optional<LabelStripOnPaper> &paper);
    const std::optional<LabelStripOnPaper> &paper() const { return _paper; }
    // The pages are being built: a spinner stands in their place.
    void setLoading(bool loading);
    bool loading() const { return _loading; }
    QWidget *loadingSpinner() const { return _spinner; }
    const QTransform &previewTransform() const { return _transform; }
    void setPreviewTransform(const QTransform &transform);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

    void resizeEvent(QResizeEvent *event) override;

private:
    void _paintPages(QPainter &painter, double w, double h) const;
    // The custom label's own size; none where it cannot be read or is empty.
    std::optional<QSizeF> _customLabelSize() const;
    void _paintCustomLabel(QPainter &painter, double w, double h) const;
    // The paper fitted into w × h about the painter's origin, with the label where it prints.
    void _paintOnPaper(QPainter &painter, const LabelStripOnPaper &paper, double w, double h) const;
    // The label (its first page, or the custom layout's live label) filling `box`, upright.
    void _paintLabelInto(QPainter &painter, const QRectF &box) const;

    QList<QImage> _pages;
    std::optional<Json> _customLabel;
    bool _turned = false;
    std::optional<LabelStripOnPaper> _paper;
    bool _loading = false;
    QWidget *_spinner = nullptr;
    QTransform _transform;
    QPoint _dragFrom;
};
