#include "editor/label_panel_shape_rules.h"

#include "elements/label_shape_element.h"
#include "forms/label_form_values.h"
#include "model/map_readers.h"

#include <array>
#include <cmath>

namespace {

struct ShapeNumberRow {
    const char *key;
    double unreadable;
};

constexpr std::array<ShapeNumberRow, 3> shapeNumbers{{
    {"rotation", 0.0},
    {"strokeWidth", 2.0},
    {"cornerRadius", 0.0},
}};

double numberOr(const QString &text, double unreadable)
{
    return parseDecimalNumber(text.trimmed()).value_or(unreadable);
}

} // namespace

void panelShapeNumber(Json &element, PanelShapeNumber field, const QString &text)
{
    const ShapeNumberRow &row = shapeNumbers[std::size_t(field)];
    element[row.key] = numberOr(text, row.unreadable);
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
