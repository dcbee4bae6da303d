#pragma once

#include "model/label_json.h"

#include <QRectF>
#include <QString>

class QPainter;

// Draws a "text" element map, and a "rect" text box, in its own unrotated box.
class LabelTextElement {
public:
    // `content`, or the localised edit hint when the element has none; an empty content stays empty.
    static QString shownText(const Json &element);
    static void paint(QPainter &painter, const Json &element, bool inlineEditing);
    // The part of the box that takes a double click (the drawn text or editor with its ground).
    static QRectF drawnBlock(const Json &element, bool inlineEditing);

    // The in-place editor's actions: its committed text, and a bold, italic or underline toggle.
    static void commitInlineEdit(Json &element, const QString &text);
    static void inlineStyleChanged(Json &element);
};
