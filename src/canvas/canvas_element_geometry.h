#pragma once

#include "canvas/canvas_view_geometry.h"
#include "canvas/element_id_set.h"
#include "model/label_json.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

// Where the elements of a label lie in the inner frame, and what a pointer position or a rubber band
// refers to. Readers raise LabelDataTypeError for keys of the wrong kind.

// A selected element is drawn inside its selection frame, this many content pixels larger on every side.
inline constexpr double selectionFrameMargin = 20;

// One element shown on the canvas.
struct CanvasElementEntry {
    qsizetype index = 0; // in the label's element list
    QString id;          // its `id`, or the index as decimal text
    const Json *element = nullptr;
    QRectF rect;            // inner frame, before the rotation, without the selection margin
    double screenAngle = 0; // degrees clockwise about the rectangle's centre
};

// The elements of the canvas in drawing order: maps of column 0 (other entries and later columns are
// not on the canvas), with the size defaults 80 × 24.
std::vector<CanvasElementEntry> canvasElementEntries(const Json &label, const CanvasViewGeometry &geometry);

// Edges included; a comparison with a value that is not a number counts as outside.
bool pointInRotatedRect(QPointF point, const QRectF &rect, double angleDegrees);
QRectF axisAlignedBoundsForRotatedRect(const QRectF &rect, double angleDegrees);
QRectF rectFromTwoPoints(QPointF a, QPointF b);
QRectF withSelectionMargin(const QRectF &rect, double scale);

// The topmost element under an inner-frame point; selected elements take their margin too.
std::optional<QString> hitTestElementAt(const std::vector<CanvasElementEntry> &entries, QPointF innerPoint,
                                        const ElementIdSet &selection, double scale);
// Union of the turned, margin-enlarged rectangles of the selected canvas elements; none when none is shown.
std::optional<QRectF> selectionBoundingRect(const std::vector<CanvasElementEntry> &entries, const ElementIdSet &ids,
                                            double scale);
// The toolkit's containment rule: left and top edges inside, right and bottom edges outside.
bool halfOpenContains(const QRectF &rect, QPointF point);
// What a rubber band takes: elements whose unrotated rectangle overlaps it with a positive area.
ElementIdSet elementsInRect(const std::vector<CanvasElementEntry> &entries, const QRectF &band);
// Where an inner-frame point lies inside the table with this id, in the table's own unscaled pixels;
// none outside it or for a table without a positive size.
std::optional<QPointF> tableLocalPointer(const std::vector<CanvasElementEntry> &entries, const QString &id,
                                         QPointF innerPoint);

// What the selection handles need of one selected element.
struct ElementViewportData {
    QRectF rect;         // moved by the live drag offset unless the element is locked
    double rotation = 0; // screen angle, degrees
    bool scaleMode = false;
    QString type;
};
using ElementViewportDataList = QList<std::pair<QString, ElementViewportData>>;

// For the selected canvas elements in list order; the drag offset is in content pixels.
ElementViewportDataList selectedElementViewportData(const std::vector<CanvasElementEntry> &entries,
                                                    const ElementIdSet &ids, QPointF dragOffset, double scale);

// Ids of the elements in the set whose `locked` is true, in list order.
ElementIdSet lockedIdsAmong(const Json &label, const ElementIdSet &ids);
