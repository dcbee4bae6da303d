#pragma once

#include "model/label_json.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

#include <functional>

// A 40 × 30 mm label with a red band along its top edge and a red square in its middle: a picture of it shows
// which way the label lies.
Json labelWithRedTopBand();
// The bounding box of the pixels matching `test`, empty when none do.
QRect boundingBoxOf(const QImage &picture, const std::function<bool(QColor)> &test);
bool isRed(QColor colour);
// Which way a picture shows that label, found from the box of its `marked` pixels (its band and square):
// "upright" with the band along the box's top, "turned" a quarter clockwise with it along the right edge, "other"
// for any other way, "none" when too little is marked.
QString redBandLabelLie(const QImage &picture, const std::function<bool(QColor)> &marked = isRed);
