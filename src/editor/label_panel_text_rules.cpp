/*
 * Applies the panel's changes to text, time and serial-number elements, and holds the style and
 * font writers that the code and table rules share. For font and spacing, a text element goes to
 * its own routine, while the other kinds get the values stored and are then refitted. Values must
 * be in the map before the refit, which receives nothing but the element and the text engine.
 */
#include "editor/label_panel_text_rules.h"

#include "model/element_kinds.h"
#include "model/map_readers.h"
#include "model/serial_number_content.h"
#include "model/text_label_text_metrics.h"

namespace {

std::string text(const QString &value)
{
    return value.toStdString();
}

bool isText(const Json &element)
{
    return labelElementKind(element) == ElementKind::Text;
}

// The refit of the element's own type: text height, time or serial-number bounds.
void refit(Json &element, const TextEngine &engine)
{
    recalcLabelTextLikeElementBoundsAfterDirection(element, engine);
}

} // namespace

// Writes all four values each time, so the change must carry the full state of the row and not
// just the button pressed. It does no refit, which lets table styles use it too.
void writePanelStyle(Json &element, const LabelStyleRow::Change &change)
{
    element["fontWeight"] = change.fontWeight;
    element["fontStyle"] = change.fontStyle;
    element["fontDecoration"] = change.fontDecoration;
    element["invert"] = change.invert;
}

// An absent size leaves the stored one alone, a size that read is stored as a number, and one that
// did not read stores `unreadableSize`. The caller picks that value: null for codes and for time
// and serial-number elements, a fixed size for tables.
void writePanelFont(Json &element, const LabelFontRow::Change &change, const Json &unreadableSize)
{
    if (change.fontFamily)
        element["fontFamily"] = text(*change.fontFamily);
    if (!change.fontSize)
        return;
    const std::optional<double> &size = change.fontSize->number;
    element["fontSize"] = size ? Json(*size) : unreadableSize;
}

void panelTextFont(Json &element, const LabelFontRow::Change &change, const TextEngine &engine)
{
    // Text gets the raw entry, so its own routine decides what an unread size means and the null
    // below does not apply.
    if (isText(element))
        return applyTextLabelFontChange(element, change.fontFamily, change.fontSize, engine);
    writePanelFont(element, change, nullptr);
    refit(element, engine);
}

void panelTextSpacing(Json &element, double lineSpacing, double letterSpacing, const TextEngine &engine)
{
    // The routine takes letter spacing first, the reverse of this method's order. Both are
    // doubles, so a swap would compile without notice.
    if (isText(element))
        return applyTextLabelSpacingChange(element, letterSpacing, lineSpacing, engine);
    element["lineSpacing"] = lineSpacing;
    element["letterSpacing"] = letterSpacing;
    refit(element, engine);
}

void panelTextAlign(Json &element, int textAlign)
{
    element["textAlign"] = textAlign;
    element["scaleMode"] = false;
    // Only alignment 3 clears the letter spacing; the others keep it. The table and code rules
    // keep it for every alignment.
    if (textAlign == 3)
        element["letterSpacing"] = 0.0;
}

void panelScaleMode(Json &element, bool scaleMode)
{
    element["scaleMode"] = scaleMode;
}

void panelTextStyle(Json &element, const LabelStyleRow::Change &change, const TextEngine &engine)
{
    writePanelStyle(element, change);
    refit(element, engine);
}

void panelTextDirection(Json &element, bool textReversed, const TextEngine &engine)
{
    element["textReversed"] = textReversed;
    refit(element, engine);
}

// There is no kind check here, unlike the font and spacing rules: every element goes to the text
// routine.
void panelTextContent(Json &element, const QString &content, const TextEngine &engine)
{
    applyTextLabelContentChange(element, content, engine);
}

// A new format starts over: the stored content is emptied and all shifts return to 0, so a time
// set 3 days ahead loses that shift. The refit comes last so that it measures the reset element.
void panelTimeDateFormat(Json &element, const QString &dateFormat, const TextEngine &engine)
{
    element["dateFormat"] = text(dateFormat);
    element["content"] = "";
    element["yearDelta"] = 0;
    element["monthDelta"] = 0;
    element["dayDelta"] = 0;
    refit(element, engine);
}

// Replaces all three shifts at once, so the caller must pass the unchanged ones as well. Format
// and content stay.
void panelTimeShifts(Json &element, int yearDelta, int monthDelta, int dayDelta, const TextEngine &engine)
{
    element["yearDelta"] = yearDelta;
    element["monthDelta"] = monthDelta;
    element["dayDelta"] = dayDelta;
    refit(element, engine);
}

void panelSerialPrefix(Json &element, const QString &prefix, const TextEngine &engine)
{
    // The old prefix must be read before the new one is stored. Read afterwards, both would be
    // equal and the content could not be matched against its former prefix.
    const QString oldPrefix = readText(element, "prefixCode");
    const QString content = readText(element, "content");
    element["prefixCode"] = text(prefix);
    element["content"] = text(applySerialPrefixChange(content, prefix, oldPrefix));
    refit(element, engine);
}

// The caller names the key, and no refit follows, so this suits only values that do not alter the
// element's size.
void panelSerialCode(Json &element, const char *key, const QString &value)
{
    element[key] = text(value);
}

// Content and prefix are stored exactly as given, without the prefix exchange of
// panelSerialPrefix, so the caller must pass a pair that already fits together.
void panelSerialSequence(Json &element, const QString &content, const QString &prefix, const TextEngine &engine)
{
    element["prefixCode"] = text(prefix);
    element["content"] = text(content);
    refit(element, engine);
}
