#pragma once

#include "model/label_json.h"
#include "print/label_element_placement.h"

#include <QList>
#include <QSizeF>
#include <QWidget>

#include <optional>

class QPainter;

// The corner radius of a thumbnail's label box: shape 1 rounds by the larger of 8 px and a fifth of the
// shorter side (larger than the editor's corners, so that they still show at tile size), shape 2 gives a
// pill, anything else square corners.
qreal labelThumbnailCornerRadius(int shape, const QSizeF &box);

// One label drawn small and read only: the first label of the strip (column 0), at 15 px per millimetre
// with the editor's fit divided out, the content scale, the view rotation and the corner shape, then scaled
// whole into a box and centred. Reads the map once, when made; the map must outlive it. Paints with the
// element painters of the canvas and the export, so a tile shows what prints.
class LabelThumbnailPainter {
public:
    explicit LabelThumbnailPainter(const Json &labelData);

    // Paints into the box at the painter's origin; whatever falls outside the box is cut off. A map that
    // cannot be read gives a plain grey box.
    void paint(QPainter &painter, const QSizeF &box) const;

private:
    struct Plan {
        QSizeF label; // W × H, unrotated
        int quarterTurns = 0;
        qreal cornerRadius = 0;
        double contentScale = 1;
        QList<LabelElementPlacement> placements;
    };

    const Json &_labelData;
    std::optional<Plan> _plan; // none when the map cannot be read
};

// The thumbnail view of the file tiles: a box of the given width and height (each the fallback size when
// not given) showing one label of `labelData`; a layout may shrink it, and the label then fits the smaller
// box. It holds its own copy of the map and starts no work; the element painters load pictures as they
// would on the canvas.
class LabelThumbnailWidget : public QWidget {
    Q_OBJECT
public:
    LabelThumbnailWidget(Json labelData, qreal fallbackSize, std::optional<qreal> boxWidth = std::nullopt,
                         std::optional<qreal> boxHeight = std::nullopt, QWidget *parent = nullptr);

    const Json &labelData() const { return _labelData; }
    QSize sizeHint() const override { return _box; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const Json _labelData;
    const QSize _box;
    LabelThumbnailPainter _painter;
};
