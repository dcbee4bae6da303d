#pragma once

#include "image_print/image_edit_processing.h"
#include "image_print/picked_image.h"

#include <QWidget>

#include <optional>

class PictureCache;

// The eight crop handles, in the order their touch targets are stacked (a later one wins where they overlap).
enum class CropHandleKind { TopLeft, Top, TopRight, Right, BottomRight, Bottom, BottomLeft, Left };

// The crop rectangle after a handle moved by (dx, dy) fractions: edges stay inside the picture and at least 6 %
// apart; movement swallowed by a limit is lost.
CropFractions dragCropHandle(CropFractions crop, CropHandleKind handle, double dx, double dy);
// The handle whose 36-pixel target holds `point` in a box, the later one where targets overlap.
std::optional<CropHandleKind> cropHandleAt(const CropFractions &crop, QSizeF box, QPointF point);

// The picture of the crop-and-split dialog: in crop mode with the dimmed outside, the dashed frame and its
// eight handles; in segment mode with the split lines.
class EditableCropPreview : public QWidget {
    Q_OBJECT
public:
    EditableCropPreview(PictureCache &cache, const PickedImageRef &ref, QWidget *parent = nullptr);

    void setMode(bool crop, int horizontalLines, int verticalLines);
    const CropFractions &crop() const { return _crop; }
    // The picture's box in the preview; empty while its size is unknown.
    QRectF pictureBox() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    PictureCache &_cache;
    PickedImageRef _ref;
    std::optional<QSize> _pixels;
    bool _cropMode = true;
    int _horizontalLines = 0;
    int _verticalLines = 0;
    CropFractions _crop;
    std::optional<CropHandleKind> _dragged;
    QPointF _lastPoint;
};
