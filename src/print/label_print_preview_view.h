#pragma once

#include "model/label_json.h"

#include <QImage>
#include <QList>
#include <QPoint>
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
// quarter clockwise where the job lies so on the paper, then panned and zoomed by the user.
class LabelPrintPreviewView : public QWidget {
    Q_OBJECT
public:
    explicit LabelPrintPreviewView(QWidget *parent = nullptr);

    void setPages(const QList<QImage> &pages);
    // The custom layout's label, or none for the adaptive layout's pages.
    void setCustomLabel(const std::optional<Json> &labelData);
    void setTurned(bool turned);
    const QTransform &previewTransform() const { return _transform; }
    void setPreviewTransform(const QTransform &transform);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void _paintPages(QPainter &painter, double w, double h) const;
    void _paintCustomLabel(QPainter &painter, double w, double h) const;

    QList<QImage> _pages;
    std::optional<Json> _customLabel;
    bool _turned = false;
    QTransform _transform;
    QPoint _dragFrom;
};
