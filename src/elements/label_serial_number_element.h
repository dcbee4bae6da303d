#pragma once

#include "model/label_json.h"

#include <QRectF>
#include <QString>

class QPainter;

// Draws a "serial_number" element map in its own unrotated box: its sequence, else its prefix.
class LabelSerialNumberElement {
public:
    static QString shownText(const Json &element);
    static void paint(QPainter &painter, const Json &element, bool inlineEditing);
    static QRectF drawnBlock(const Json &element, bool inlineEditing);

    // The in-place editor's actions: the edited text becomes both `content` and `prefixCode`, and the box
    // follows it.
    static void commitInlineEdit(Json &element, const QString &text);
    static void inlineStyleChanged(Json &element);
};
