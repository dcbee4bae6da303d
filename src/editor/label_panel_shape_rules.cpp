/*
 * Stores the panel's shape, image and sticker values in the element's map, turning typed
 * millimetres into canvas pixels where the field needs it. Nothing is refitted here.
 */
#include "editor/label_panel_shape_rules.h"

#include "elements/label_shape_element.h"
#include "forms/form_number_readers.h"
#include "model/map_readers.h"

#include <array>
#include <cmath>
#include <optional>

namespace {

struct ShapeNumberRow {
    const char *key;
    double unreadable; // stored as it is
    bool millimetres;  // typed in millimetres, stored in canvas pixels
};

// PanelShapeNumber is the index into these rows, so both must keep the same order.
constexpr std::array<ShapeNumberRow, 3> shapeNumbers{{
    {"rotation", unreadableEntry::shapeRotation, false},
    {"strokeWidth", unreadableEntry::strokeWidthPixels, true},
    {"cornerRadius", unreadableEntry::cornerRadius, true},
}};

} // namespace

void panelShapeNumber(Json &element, PanelShapeNumber field, std::optional<double> typed, double pixelsPerMillimetre)
{
    const ShapeNumberRow &row = shapeNumbers[std::size_t(field)];
    // At 15 pixels per millimetre, a typed stroke width of 2 stores 30. The default for an unread
    // entry is stored unscaled.
    writeNumber(element, row.key, !typed ? row.unreadable : row.millimetres ? *typed * pixelsPerMillimetre : *typed);
}

void panelShapeChoice(Json &element, const char *key, const QString &value)
{
    element[key] = value.toStdString();
}

void panelLineLength(Json &element, std::optional<double> lengthMm, double pixelsPerMillimetre)
{
    // The rule runs on every selected shape, so the others in a mixed selection must keep their
    // width.
    if (readText(element, "shapeType") != QLatin1String("line"))
        return;
    // At 15 pixels per millimetre, 10 mm gives 10 × 15 + 16 = 166. Unlike the defaults above, this
    // one is in millimetres and is scaled too.
    writeNumber(element, "width",
                lengthMm.value_or(unreadableEntry::lineLengthMm) * pixelsPerMillimetre + 2 * labelShapeInset);
}

void panelImageBcs(Json &element, double brightness, double contrast, double saturation)
{
    element["imageBrightness"] = brightness;
    element["imageContrast"] = contrast;
    element["imageSaturation"] = saturation;
}

void panelStickerOpacity(Json &element, double opacity)
{
    // An opacity of 0.125 gives 12.5 and is stored as the integer 13.
    element["opacity"] = std::int64_t(std::llround(opacity * 100.0));
}
