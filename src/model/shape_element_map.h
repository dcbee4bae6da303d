#pragma once

#include "model/label_json.h"

#include <QColor>
#include <QString>

#include <optional>

// Keys of a "shape" element as stored, with their defaults.
struct ShapeSettings {
    QString shapeType;
    // No colour means no outline; unreadable colour text outlines in black.
    std::optional<QColor> strokeColor;
    double strokeWidth = 2;
    QString lineStyle;
    QString fillMode;
    double cornerRadius = 0;
};

ShapeSettings readShapeSettings(const Json &element);
