#pragma once

#include "model/label_json.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QRect>
#include <QSize>

#include <functional>

class QPainter;

// A white picture of the given size painted by `paint`.
QImage paintedOnWhite(QSize size, const std::function<void(QPainter &)> &paint);
// Paints an element through the shared dispatch onto white, at its own box size.
QImage paintedElement(const Json &element, bool selected = false);
// Pixels that are clearly not white.
int inkedPixelCount(const QImage &image);
bool isInked(const QImage &image, int x, int y);
// The lengths of the inked and clear runs between the first and the last inked pixel of each line of `region`,
// along its rows, or down its columns; a line without ink gives none.
QList<int> darkRunLengths(const QImage &image, const QRect &region, bool down);
// Colours compared per channel within a small tolerance (antialiasing, rounding).
bool coloursClose(QColor a, QColor b, int tolerance = 3);

// The grey box of a picture that could not be drawn, with its broken-picture mark in the middle: the picture
// shows the box alone.
bool showsBrokenPicture(const QImage &image);
