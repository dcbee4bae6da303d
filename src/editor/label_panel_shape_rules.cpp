#include "editor/label_panel_shape_rules.h"

#include "elements/label_shape_element.h"
#include "forms/label_form_values.h"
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

constexpr std::array<ShapeNumberRow, 3> shapeNumbers{{
    {"rotation", 0.0, false},
    {"strokeWidth", 2.0, true},
    {"cornerRadius", 0.0, true},
}};

double numberOr(const QString &text, double unreadable)
{
    return parseDecimalNumber(text.trimmed()).value_or(unreadable);
}

} // namespace

void panelShapeNumber(Json &element, PanelShapeNumber field, const QString &text, double pixelsPerMillimetre)
{
    const ShapeNumberRow &row = shapeNumbers[std::size_t(field)];
    const std::optional<double> typed = parseDecimalNumber(text.trimmed());
    writeNumber(element, row.key, !typed ? row.unreadable : row.millimetres ? *typed * pixelsPerMillimetre : *typed);
}

void panelShapeChoice(Json &element, const char *key, const QString &value)
{
    element[key] = value.toStdString();
}

void panelLineLength(Json &element, const QString &text, double pixelsPerMillimetre)
{
    if (readText(element, "shapeType") != QLatin1String("line"))
        return;
    writeNumber(element, "width", numberOr(text, 1.0) * pixelsPerMillimetre + 2 * labelShapeInset);
}

void panelImageBcs(Json &element, double brightness, double contrast, double saturation)
{
    element["imageBrightness"] = brightness;
    element["imageContrast"] = contrast;
    element["imageSaturation"] = saturation;
}

void panelStickerOpacity(Json &element, double opacity)
{
    element["opacity"] = std::int64_t(std::llround(opacity * 100.0));
}
