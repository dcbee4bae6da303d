/*
 * Reads a stored shape element into its settings, giving a default for each missing key.
 */
#include "model/shape_element_map.h"

#include "model/map_readers.h"

ShapeSettings readShapeSettings(const Json &element)
{
    ShapeSettings shape;
    shape.shapeType = readText(element, "shapeType", QStringLiteral("rect"));
    // The optional read keeps a missing key apart from unreadable text; a default here would
    // outline shapes that store no colour.
    if (const std::optional<QString> stroke = readOptionalText(element, "strokeColor"))
        shape.strokeColor = parseColourText(*stroke, Qt::black);
    shape.strokeWidth = readNumber(element, "strokeWidth", 2);
    shape.lineStyle = readText(element, "lineStyle", QStringLiteral("solid"));
    shape.fillMode = readText(element, "fillMode", QStringLiteral("none"));
    shape.cornerRadius = readNumber(element, "cornerRadius", 0);
    return shape;
}
