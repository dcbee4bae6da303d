#pragma once

#include "model/label_bar_model.h"
#include "model/label_json.h"

#include <QHash>
#include <QPointF>
#include <QSet>
#include <QSizeF>
#include <QString>

// Where elements go when they are aligned to the label or distributed between the outermost ones.
// Pure arithmetic in canvas pixels; the caller writes the results into its copies and commits.

// Half the width and height of the axis-aligned box around a box rotated about its centre.
QSizeF labelElementAabbHalfExtents(double width, double height, double rotationDegrees);

// Commands other than the six alignments leave (x, y) as it is. Edges put the rotated element's
// enclosing box on the label's edge; centring puts the element's centre on the centre line.
QPointF alignLabelElementToCanvasBounds(LabelWidgetEditType command, double labelHeight, double labelWidth,
                                        double elementHeight, double rotation, double elementWidth, double x, double y);
// The same against the label's box in canvas pixels at its editor fit (15 × fit per millimetre), with
// the element's geometry defaults, so that an aligned element stays inside a label shrunk to fit.
QPointF alignLabelElementInLabel(LabelWidgetEditType command, const Json &label, const Json &element);

// New positions by id that spread the centres of the elements of the list whose ids are among `ids` (in list
// order for equal centres) evenly between the outermost two; empty when fewer than three are.
QHash<QString, QPointF> distributeLabelElementsToSelectionBoundsHorizontal(const Json &elements,
                                                                           const QSet<QString> &ids);
QHash<QString, QPointF> distributeLabelElementsToSelectionBoundsVertical(const Json &elements,
                                                                         const QSet<QString> &ids);
