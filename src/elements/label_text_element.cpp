/*
 * Resolves a text element's shown string once for both painting and hit area, so the two agree on
 * the text, and hands edits to the text metrics helpers.
 */
#include "elements/label_text_element.h"

#include "elements/label_text_like_paint.h"
#include "model/text_element_map.h"
#include "model/text_label_text_metrics.h"
#include "platform/translations.h"

QString LabelTextElement::shownText(const Json &element)
{
    return labelElementContent(element).value_or(trKey(QStringLiteral("text_label_edit_hint")));
}

void LabelTextElement::paint(QPainter &painter, const Json &element, bool inlineEditing)
{
    paintLabelTextLikeElement(painter, element, shownText(element), inlineEditing);
}

QRectF LabelTextElement::drawnBlock(const Json &element, bool inlineEditing)
{
    return labelTextLikeDrawnBlock(element, shownText(element), inlineEditing);
}

void LabelTextElement::commitInlineEdit(Json &element, const QString &text)
{
    // The change is made on the caller's element itself, so the caller sees the new text and box
    // at once.
    applyTextLabelContentChange(element, text);
}

void LabelTextElement::inlineStyleChanged(Json &element)
{
    recalcTextLabelHeight(element);
}
