#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

// The small glyphs of the forms and popups, drawn rather than loaded so they stay sharp at any size.
enum class FormIcon {
    ChevronRight, // a branch entry of a cascade menu
    ChevronLeft,  // scroll or fold back
    ChevronDown,  // a closed dropdown
    ArrowUp,      // the step arrows of a number field
    ArrowDown,
    Plus,       // add a background picture
    Close,      // remove it
    Help,       // a question mark in a circle
    LineHeight, // the text rows of the element forms
    Kerning,
    Opacity,
    AlignLeft,
    AlignCentre,
    AlignRight,
    AlignSpread,
    ScaleMode,
    Bold,
    Italic,
    Underline,
    Strikethrough,
    Invert,
    TextHorizontal,
    TextVertical,
    Picture,    // an outlined picture: a frame with a sun and a hill
    TableSplit, // a merged cell parted in two
    TableMerge, // two cells joined into one
    ShapeLine,  // the shape kinds of the shape form
    ShapeRect,
    ShapeCircle,
    ShapeEllipse,
    ShapeTriangle,
    Search, // a magnifier in a search field
};

void paintFormIcon(QPainter &painter, FormIcon icon, const QRectF &box, const QColor &colour);

// A 20 × 20 view showing one glyph in the forms' caption colour.
class QWidget;
QWidget *formIconView(FormIcon icon, QWidget *parent);
