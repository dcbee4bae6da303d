#pragma once

#include "model/label_json.h"

#include <QColor>
#include <QString>

#include <cstdint>
#include <optional>

// The text keys of "text", "time", "serial_number" and "rect" elements, and the caption keys of
// "barcode" and "qrcode" elements, with the defaults of the element's type.
struct LabelTextStyle {
    double fontSize = 14;
    double textScaleFactor = 1;
    // No family means the default font.
    std::optional<QString> fontFamily;
    QColor fontColor = Qt::black;
    double lineSpacing = 2;
    double letterSpacing = 0;
    // 0 left, 1 centre, 2 right, 3 spread to both edges.
    std::int64_t textAlign = 0;
    bool scaleMode = false;
    bool fontWeight = false;
    bool fontStyle = false;
    // 0 none, 1 underline, 2 strike-through.
    std::int64_t fontDecoration = 0;
    bool invert = false;
    bool textReversed = false;

    double effectiveFontSize() const { return fontSize * textScaleFactor; }
};

// Captions of barcodes and 2-D codes default to 9 px, centred; text-like elements to 14 px, left.
LabelTextStyle readLabelTextStyle(const Json &element);

// The stored `content`, else the default of the type: "" for a time, the prefix (or "123456") for a
// serial number, "123456" for codes; none for "text" and "rect", whose callers show the edit hint.
std::optional<QString> labelElementContent(const Json &element);
