/*
 * Reads the text style of an element and finds the content that stands for it. Both take their
 * defaults from the traits of the element's kind, so a caption and a plain text with the same
 * missing keys read differently.
 */
#include "model/text_element_map.h"

#include "model/element_kinds.h"
#include "model/element_map.h"
#include "model/map_readers.h"
#include "model/serial_number_content.h"

LabelTextStyle readLabelTextStyle(const Json &element)
{
    const bool caption = labelElementTraits(element).code;
    LabelTextStyle style;
    style.fontSize = readNumber(element, "fontSize", caption ? 9 : 14);
    style.textScaleFactor = readNumber(element, "textScaleFactor", 1);
    style.fontFamily = readOptionalText(element, "fontFamily");
    style.fontColor = readColour(element, "fontColor", QStringLiteral("000000"), Qt::black);
    style.lineSpacing = readNumber(element, "lineSpacing", 2);
    style.letterSpacing = readNumber(element, "letterSpacing", 0);
    style.textAlign = readInteger(element, "textAlign", caption ? 1 : 0);
    style.scaleMode = readBool(element, "scaleMode");
    style.fontWeight = readBool(element, "fontWeight");
    style.fontStyle = readBool(element, "fontStyle");
    style.fontDecoration = readInteger(element, "fontDecoration", 0);
    style.invert = readBool(element, "invert");
    style.textReversed = readBool(element, "textReversed");
    return style;
}

std::optional<QString> labelElementContent(const Json &element)
{
    const ElementKindTraits &kind = labelElementTraits(element);
    // A stored text wins even when it is empty: the test is on presence, not on length.
    if (std::optional<QString> stored = readOptionalText(element, "content"))
        return stored;
    // An empty text rather than nullopt, since callers take nullopt as the sign to show the edit
    // hint.
    if (kind.kind == ElementKind::Time)
        return QString();
    if (kind.kind == ElementKind::SerialNumber)
        return readText(element, "prefixCode", serialNumberDefaults().prefixCode);
    if (kind.code)
        return QStringLiteral("123456");
    return std::nullopt;
}
