#pragma once

#include <QColor>
#include <QString>

#include <optional>

// What measuring and drawing of label text share: the same style gives the same layout in both.
struct TextLayoutStyle {
    std::optional<QString> family; // none: the label default font
    double fontPx = 14.0;
    bool bold = false;
    bool italic = false;
    double letterSpacing = 0.0;
    // Height of one line box in px; none: the font's own line height.
    std::optional<double> lineHeight;
    bool underline = false;
    bool strikeOut = false;
    QColor colour = Qt::black;

    bool operator==(const TextLayoutStyle &) const = default;
};
