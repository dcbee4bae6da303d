#pragma once

#include "model/label_json.h"

#include <QRectF>
#include <QSizeF>
#include <QString>

#include <cstdint>

// Readers of the keys every element map has. Geometry is in canvas pixels of the editor.

// The box a painter assumes for a type when `width` or `height` is missing.
QSizeF labelElementDefaultBoxSize(const QString &type);

// A fresh element id, unique across labels: a UUID without braces.
QString newLabelElementId();
// A deep copy with a fresh id, moved `offset` px right and down; LabelDataTypeError (before anything is
// returned) when x or y is no number.
Json labelElementCopyWithNewId(const Json &element, double offset);

// How every part of the program finds an element: by its `id`, or, for an element without one (hand-written
// or older files, service answers), by its list index written as decimal text, as the canvas knows it.
QString labelElementId(const Json &element, qsizetype index);
// The index of the first element map in the list whose labelElementId is `id`; -1 when there is none.
qsizetype labelElementIndexByCanvasId(const Json &elements, const QString &id);
// That element map, or null.
const Json *labelElementByCanvasId(const Json &elements, const QString &id);
Json *labelElementByCanvasId(Json &elements, const QString &id);
// The same in a label's "elements" (absent: none); LabelDataTypeError when "elements" is not a list.
const Json *labelElementInLabel(const Json &label, const QString &id);
Json *labelElementInLabel(Json &label, const QString &id);
QString labelElementType(const Json &element);
// Both boxes keep position and size within ±100,000 px.
// The unrotated box with the type-independent size defaults 80 × 24 that hit testing, alignment,
// distribution and measuring assume.
QRectF labelElementBox(const Json &element);
// The unrotated box with the size defaults of the element's type, as painters draw it.
QRectF labelElementDrawBox(const Json &element);
// Degrees clockwise about the box centre, not reduced modulo 360.
double labelElementRotation(const Json &element);
std::int64_t labelElementColumn(const Json &element);
// Elements of column 1 or more stay in the label but are never shown, hit or printed.
bool labelElementIsShown(const Json &element);
// Percent, clamped to 0..100.
double labelElementOpacity(const Json &element);
