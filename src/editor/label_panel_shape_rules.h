#pragma once

#include "model/label_json.h"

#include <QString>

// How the properties panel changes the shapes, image or sticker that a shape, image or sticker form shows. The
// shape rules run on every selected element; a number field's text that does not read as a number stores the
// field's default.

enum class PanelShapeNumber { rotation, strokeWidth, cornerRadius };

void panelShapeNumber(Json &element, PanelShapeNumber field, const QString &text);
// "lineStyle" or "fillMode" as chosen.
void panelShapeChoice(Json &element, const char *key, const QString &value);
// Only a line takes a length: its width becomes the millimetres at `pixelsPerMillimetre` plus the 16 px of its
// end caps (an empty or unreadable length counts as 1 mm).
void panelLineLength(Json &element, const QString &text, double pixelsPerMillimetre);

void panelImageBcs(Json &element, double brightness, double contrast, double saturation);
// The opacity as a whole percentage, halves away from zero.
void panelStickerOpacity(Json &element, double opacity);
