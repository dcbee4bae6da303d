#pragma once

#include "model/label_json.h"

#include <QRectF>
#include <QString>

class QPainter;

// Draws a "time" element map in its own unrotated box: the text typed over the stamp, else the current date
// and time shifted by the element's deltas in its format, computed on every paint.
class LabelTimeElement {
public:
    static QString shownText(const Json &element);
    static void paint(QPainter &painter, const Json &element, bool inlineEditing);
    static QRectF drawnBlock(const Json &element, bool inlineEditing);

    // The in-place editor's actions: the edited text becomes `content` (a blank one shows the date again) and
    // the box follows the shown text.
    static void commitInlineEdit(Json &element, const QString &text);
    static void inlineStyleChanged(Json &element);
};
