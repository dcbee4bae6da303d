/*
 * Feeds a time element's current shown text to the shared text-like painter and block measurement,
 * and re-measures the box after an edit or style change.
 */
#include "elements/label_time_element.h"

#include "elements/label_text_like_paint.h"
#include "model/element_change.h"
#include "model/text_label_text_metrics.h"
#include "model/time_content.h"

QString LabelTimeElement::shownText(const Json &element)
{
    return formatTimeLabelElementContent(element);
}

void LabelTimeElement::paint(QPainter &painter, const Json &element, bool inlineEditing)
{
    paintLabelTextLikeElement(painter, element, shownText(element), inlineEditing);
}

QRectF LabelTimeElement::drawnBlock(const Json &element, bool inlineEditing)
{
    return labelTextLikeDrawnBlock(element, shownText(element), inlineEditing);
}

void LabelTimeElement::commitInlineEdit(Json &element, const QString &text)
{
    // The content is set before the bounds are recalculated, because the box is measured from the
    // text then shown.
    changeElementWholly(element, [&](Json &changed) {
        changed["content"] = toStdString(text);
        recalcTimeLabelElementBounds(changed);
    });
}

void LabelTimeElement::inlineStyleChanged(Json &element)
{
    recalcTimeLabelElementBounds(element);
}
