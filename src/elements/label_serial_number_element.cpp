/*
 * Paints and measures a serial number through the helpers for text-like elements, and writes
 * in-place edits back to its map. Painting and measuring both take their text from shownText, so
 * the block measured belongs to the text drawn.
 */
#include "elements/label_serial_number_element.h"

#include "elements/label_text_like_paint.h"
#include "model/element_change.h"
#include "model/serial_number_content.h"
#include "model/text_label_text_metrics.h"

QString LabelSerialNumberElement::shownText(const Json &element)
{
    return serialNumberShownText(element);
}

void LabelSerialNumberElement::paint(QPainter &painter, const Json &element, bool inlineEditing)
{
    paintLabelTextLikeElement(painter, element, shownText(element), inlineEditing);
}

QRectF LabelSerialNumberElement::drawnBlock(const Json &element, bool inlineEditing)
{
    return labelTextLikeDrawnBlock(element, shownText(element), inlineEditing);
}

void LabelSerialNumberElement::commitInlineEdit(Json &element, const QString &text)
{
    changeElementWholly(element, [&](Json &changed) {
        changed["content"] = toStdString(text);
        changed["prefixCode"] = toStdString(text);
        // Comes after both texts are written, so that the bounds are worked out from the edited
        // map.
        recalcSerialNumberLabelElementBounds(changed);
    });
}

void LabelSerialNumberElement::inlineStyleChanged(Json &element)
{
    recalcSerialNumberLabelElementBounds(element);
}
