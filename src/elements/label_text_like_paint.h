#pragma once

#include "model/label_json.h"
#include "model/text_layout_style.h"

#include <QRectF>
#include <QString>

class QPainter;

// Draws a text-like element ("text", "rect", "time", "serial_number") with its shown text, in the element's own
// unrotated box at the origin. Inside a padding of 3 px the text is one block: a block of quarter-turned glyphs in
// vertical direction, spread lines for alignment 3, else lines wrapped at the available width and aligned by
// `textAlign`. Italic text is upright text sheared inside a margin (the bleed) on both sides. The block is
// centred vertically and placed left, centred or right; inverted text lies on a black ground of the block's
// size; the whole is drawn at the element's opacity. While the element is edited in place the block takes
// the whole area the editor is given and no text is drawn: the editor shows it.
// Raises LabelDataTypeError for keys of the wrong JSON kind.
void paintLabelTextLikeElement(QPainter &painter, const Json &element, bool inlineEditing);

// Where paintLabelTextLikeElement puts the block (text or editor with its margins and inverted ground), in
// the element's own coordinates: the part of the box that takes a double click.
QRectF labelTextLikeDrawnBlock(const Json &element, bool inlineEditing);

// What the in-place editor of a text-like element shows: the area the painter leaves to it (the block less
// the italic bleed, in the element's own coordinates), the upright drawing style, the alignment and
// whether the area is sheared like italic text.
struct LabelTextLikeEditorPlacement {
    QRectF area;
    TextLayoutStyle style;
    Qt::Alignment align;
    bool slanted = false;
};
LabelTextLikeEditorPlacement labelTextLikeEditorPlacement(const Json &element);
