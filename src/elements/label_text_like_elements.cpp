/*
 * Gives each text-like type its shown text, its commit and its reaction to a style toggle, and
 * picks between them by element kind. The free functions at the end look up a table of three
 * function pointers and forward the call. Commits and toggles finish by recomputing the box, since
 * both can change the space the text needs.
 */
#include "elements/label_text_like_elements.h"

#include "model/element_change.h"
#include "model/element_kinds.h"
#include "model/serial_number_content.h"
#include "model/text_element_map.h"
#include "model/text_label_text_metrics.h"
#include "model/time_content.h"
#include "platform/translations.h"

QString LabelTextElement::shownText(const Json &element)
{
    return labelElementContent(element).value_or(trKey(QStringLiteral("text_label_edit_hint")));
}

void LabelTextElement::commitInlineEdit(Json &element, const QString &text)
{
    applyTextLabelContentChange(element, text);
}

void LabelTextElement::inlineStyleChanged(Json &element)
{
    recalcTextLabelHeight(element);
}

QString LabelTimeElement::shownText(const Json &element)
{
    return formatTimeLabelElementContent(element);
}

void LabelTimeElement::commitInlineEdit(Json &element, const QString &text)
{
    // The edit goes to `changed`, and the bounds come last because they are measured from the
    // content just stored. Writing to `element` inside the lambda would bypass the all-or-nothing
    // change.
    changeElementWholly(element, [&](Json &changed) {
        changed["content"] = toStdString(text);
        recalcTimeLabelElementBounds(changed);
    });
}

void LabelTimeElement::inlineStyleChanged(Json &element)
{
    recalcTimeLabelElementBounds(element);
}

QString LabelSerialNumberElement::shownText(const Json &element)
{
    return serialNumberShownText(element);
}

void LabelSerialNumberElement::commitInlineEdit(Json &element, const QString &text)
{
    changeElementWholly(element, [&](Json &changed) {
        changed["content"] = toStdString(text);
        changed["prefixCode"] = toStdString(text);
        // Runs after both keys are set, so the box is never measured from a mix of old and new
        // text.
        recalcSerialNumberLabelElementBounds(changed);
    });
}

void LabelSerialNumberElement::inlineStyleChanged(Json &element)
{
    recalcSerialNumberLabelElementBounds(element);
}

namespace {

struct TextLikeBehaviour {
    QString (*shownText)(const Json &);
    void (*commitInlineEdit)(Json &, const QString &);
    void (*inlineStyleChanged)(Json &);
};

// One constant per class with static storage, so a reference to it stays valid after
// textLikeBehaviour returns. A class fits only if its three static functions match these pointer
// types.
template <typename Element>
constexpr TextLikeBehaviour behaviourOf{&Element::shownText, &Element::commitInlineEdit, &Element::inlineStyleChanged};

// Time and serial numbers have their own; every other type behaves as a plain text element.
const TextLikeBehaviour &textLikeBehaviour(const Json &element)
{
    switch (labelElementKind(element)) {
    case ElementKind::Time: return behaviourOf<LabelTimeElement>;
    case ElementKind::SerialNumber: return behaviourOf<LabelSerialNumberElement>;
    default: return behaviourOf<LabelTextElement>;
    }
}

} // namespace

QString labelTextLikeShownText(const Json &element)
{
    // The kind is read anew on each call, so no choice of behaviour is kept between calls.
    return textLikeBehaviour(element).shownText(element);
}

void commitLabelTextLikeInlineEdit(Json &element, const QString &text)
{
    textLikeBehaviour(element).commitInlineEdit(element, text);
}

void labelTextLikeInlineStyleChanged(Json &element)
{
    textLikeBehaviour(element).inlineStyleChanged(element);
}
