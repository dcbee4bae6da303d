#pragma once

#include "model/label_json.h"

#include <QString>

#include <optional>

// How the properties panel changes the shapes, image or sticker that a shape, image or sticker form shows. The
// shape rules run on every selected element; a number field's entry that did not read (none) stores the
// field's default. Stroke width, corner radius and line length are typed in millimetres and stored in canvas
// pixels, `pixelsPerMillimetre` (15 × the label's fit) to the millimetre.

enum class PanelShapeNumber { rotation, strokeWidth, cornerRadius };

// Degrees as typed; a stroke width or corner radius in millimetres.
void panelShapeNumber(Json &element, PanelShapeNumber field, std::optional<double> typed, double pixelsPerMillimetre);
// "lineStyle" or "fillMode" as chosen.
void panelShapeChoice(Json &element, const char *key, const QString &value);
// Only a line takes a length: its width becomes the millimetres in pixels plus the 16 px of its end caps (an
// empty or unreadable length counts as 1 mm).
void panelLineLength(Json &element, std::optional<double> lengthMm, double pixelsPerMillimetre);

void panelImageBcs(Json &element, double brightness, double contrast, double saturation);
// The opacity as a whole percentage, halves away from zero.
void panelStickerOpacity(Json &element, double opacity);
