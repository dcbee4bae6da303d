#pragma once

#include "forms/label_font_row.h"
#include "forms/label_style_row.h"
#include "model/label_json.h"
#include "model/text_engine.h"

#include <QString>

// How the properties panel changes the element a text, time or serial-number form shows. Each rule writes its
// keys into the element map it is handed (the patch engine's copy) and ends with the refit the element's type
// needs, so the box keeps fitting what it shows.

void panelTextFont(Json &element, const LabelFontRow::Change &change, const TextEngine &engine);
void panelTextSpacing(Json &element, double lineSpacing, double letterSpacing, const TextEngine &engine);
// Alignment leaves scale mode; spreading over the width also drops the letter spacing. The box stays.
void panelTextAlign(Json &element, int textAlign);
void panelScaleMode(Json &element, bool scaleMode);
void panelTextStyle(Json &element, const LabelStyleRow::Change &change, const TextEngine &engine);
void panelTextDirection(Json &element, bool textReversed, const TextEngine &engine);
void panelTextContent(Json &element, const QString &content, const TextEngine &engine);

// A new format discards a content edited on the canvas and the shifts: the element shows now in that format.
void panelTimeDateFormat(Json &element, const QString &dateFormat, const TextEngine &engine);
void panelTimeShifts(Json &element, int yearDelta, int monthDelta, int dayDelta, const TextEngine &engine);

// The lines that began with the old prefix begin with the new one.
void panelSerialPrefix(Json &element, const QString &prefix, const TextEngine &engine);
// A code is kept as the form reports it; only making a sequence reads it, so the box stays.
void panelSerialCode(Json &element, const char *key, const QString &text);
void panelSerialSequence(Json &element, const QString &content, const QString &prefix, const TextEngine &engine);

// Shared with the code and table rules: the style keys as reported, and the family and size of a font
// (`unreadableSize` is stored for a size entry that did not read, null meaning no size).
void writePanelStyle(Json &element, const LabelStyleRow::Change &change);
void writePanelFont(Json &element, const LabelFontRow::Change &change, const Json &unreadableSize);
