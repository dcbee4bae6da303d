#pragma once

#include <QMarginsF>
#include <QSizeF>

// A PDF page or a printer's paper: size in points (1/72 inch) and the four margins in points.
struct PdfPageFormat {
    double width = 0;
    double height = 0;
    QMarginsF margins;

    QSizeF size() const { return {width, height}; }
    PdfPageFormat transposed() const { return {height, width, margins}; }
};

inline constexpr double kPointsPerMm = 72.0 / 25.4;
