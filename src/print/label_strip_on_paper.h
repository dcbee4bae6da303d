#pragma once

#include <QRectF>
#include <QSizeF>

// Where the label strip lies on the paper its job is laid onto: the paper's size (a roll cut at the label's length)
// and the strip's box on it, in points from the paper's top-left corner, and whether it lies turned a quarter
// clockwise (its top edge along the box's right edge).
struct LabelStripOnPaper {
    QSizeF paper;
    QRectF strip;
    bool turned = false;
    bool operator==(const LabelStripOnPaper &) const = default;
};
