#pragma once

#include "canvas/canvas_view_geometry.h"
#include "canvas/element_id_set.h"
#include "model/image_bcs_live_thumb.h"
#include "model/label_json.h"
#include "model/label_table_data.h"

#include <QImage>
#include <QPointF>
#include <QSize>
#include <QString>

#include <memory>
#include <optional>

class QPainter;

// Everything the label box and its elements are drawn from.
struct CanvasContentScene {
    const Json *label = nullptr;
    // The tab's map `label` was copied from, which never changes (CanvasLabelDocument::tabLabel).
    std::shared_ptr<const Json> tabLabel;
    CanvasViewGeometry geometry;
    QSize areaSize;
    qreal devicePixelRatio = 1;
    // Raised whenever anything drawn may have changed other than the view and the drag offset.
    quint64 contentVersion = 0;
    ElementIdSet selection;
    // Movement of the selection's unlocked elements in content pixels while a drag runs.
    QPointF dragOffset;
    std::optional<QString> inlineEditingId;
    std::optional<TableCell> inlineEditingCell;
    std::optional<ImageBcsLiveThumb> liveImageAdjustment;
    // The view's first look at the label: elements that take longer than a frame are drawn on worker threads.
    bool costlyElementsLater = false;
};

// Draws the label box and the elements of the first column in the canvas area, in list order, each
// turned by its rotation less the view's quarter turns about its centre (the view turns them back), the
// selected ones inside their selection frame.
//
// What does not move is kept in two pictures of the canvas area and a margin around it: the elements
// below the first and above the last element that a drag moves. A frame of a drag then draws two
// pictures and the moving elements; a pan by whole pixels only shifts the pictures. Anything else that
// changes the drawing raises the scene's content version and the pictures are drawn anew.
class CanvasContentLayers {
public:
    void paint(QPainter &painter, const CanvasContentScene &scene);

private:
    struct Range {
        qsizetype from = 0; // element indices, `to` excluded
        qsizetype to = 0;
        bool withLabelBox = false;
        bool operator==(const Range &) const = default;
    };
    struct Layer {
        QImage image;
        QPointF areaOrigin; // canvas-area position of the picture's top-left corner when drawn
        LabelCanvasState renderedView;
        Range range;
        QByteArray key;
    };

    static QByteArray sceneKey(const CanvasContentScene &scene);
    // The canvas-area shift of the picture since it was drawn, when it is whole device pixels.
    static std::optional<QPointF> panShift(const Layer &layer, const CanvasContentScene &scene);
    void drawLayer(QPainter &painter, Layer &layer, const CanvasContentScene &scene, const QByteArray &key,
                   Range range);

    Layer _below;
    Layer _above;
};

// Draws the elements with list indices in [from, to) straight onto a painter set to canvas-area coordinates.
void paintCanvasElements(QPainter &painter, const CanvasContentScene &scene, qsizetype from, qsizetype to);
