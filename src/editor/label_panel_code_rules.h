#pragma once

#include "forms/label_font_row.h"
#include "forms/label_style_row.h"
#include "model/label_json.h"
#include "model/text_engine.h"

#include <QString>

// How the properties panel changes the barcode or 2-D code a code form shows. A barcode is refit only for a new
// content (it grows to three to one when its caption no longer fits); a 2-D code after a content, symbology,
// caption position, caption font or alignment change, never after a style or error-correction change.

void panelCodeContent(Json &element, const QString &content, const TextEngine &engine);
void panelCodeType(Json &element, const QString &type);
void panelCodeTextPosition(Json &element, const QString &textPosition);
void panelCodeErrorCorrectionLevel(Json &element, const QString &level);
// A size entry that did not read stores no size: the caption's default size applies.
void panelCodeFont(Json &element, const LabelFontRow::Change &change, const TextEngine &engine);
// Unlike text, scale mode and letter spacing stay as they are.
void panelCodeTextAlign(Json &element, int textAlign, const TextEngine &engine);
void panelCodeStyle(Json &element, const LabelStyleRow::Change &change);
