#pragma once

#include "model/label_json.h"

#include <QList>
#include <QRectF>
#include <QTransform>

#include <functional>

class QPainter;

// One drawing of one element on the export strip: the transform maps the element's own unrotated box
// (origin at its top-left corner, editor canvas pixels) into strip export pixels.
struct LabelElementPlacement {
    const Json *element = nullptr;
    QTransform transform;
};

// How much of a multi-column label is drawn: the whole strip (print and export), or its first label alone
// (the file browsers' thumbnails), where only elements of column 0 or below are drawn, once, at their place.
enum class LabelColumnsDrawn { Strip, FirstLabel };

// Every drawing of the label's elements in drawing order (list order, then columns left to right):
// with several columns an element of column 0 repeats in each column and other columns are not drawn;
// with one column only elements of column 0 or below are drawn. The editor's recorded fit is divided
// out. An element with a key of the wrong JSON kind is left out with one console line, as the canvas
// leaves it out; label keys of the wrong kind raise LabelDataTypeError.
QList<LabelElementPlacement> placeLabelElements(const Json &labelData,
                                                LabelColumnsDrawn drawn = LabelColumnsDrawn::Strip);

// Runs `step` for each placement with the painter at the element's box: the elements scale by
// `contentScale` about the centre of `area` and are cut at `area`. The painter's state is left as it was.
void forEachPlacedElement(QPainter &painter, const QRectF &area, double contentScale,
                          const QList<LabelElementPlacement> &placements,
                          const std::function<void(QPainter &, const Json &element)> &step);
