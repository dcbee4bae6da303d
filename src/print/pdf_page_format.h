#pragma once

#include <QMarginsF>
#include <QRectF>
#include <QSizeF>

#include <optional>

// The sizes of their own a printer takes (a roll: any length at its width), in points, each bound as its driver
// writes it.
struct PageSizeRange {
    QSizeF smallest;
    QSizeF largest;

    PageSizeRange transposed() const { return {smallest.transposed(), largest.transposed()}; }
};

// A PDF page or a printer's paper: size in points (1/72 inch) and the four margins in points; a paper may
// say how many dots an inch its printer prints pictures at (0: it does not say).
struct PdfPageFormat {
    double width = 0;
    double height = 0;
    QMarginsF margins = {};
    double dotsPerInch = 0;
    // A printer's paper only: the printer also takes pages of sizes of their own (a roll cut at any length).
    bool takesCustomSizes = false;
    // Where it takes them, the bounds its driver declares; none where the driver does not say.
    std::optional<PageSizeRange> customSizes = {};

    QSizeF size() const { return {width, height}; }
    PdfPageFormat transposed() const
    {
        return {height, width, margins, dotsPerInch, takesCustomSizes,
                customSizes ? std::optional(customSizes->transposed()) : std::nullopt};
    }
    // The part of the paper a printer prints on; not valid when the margins leave nothing.
    QRectF printableArea() const { return QRectF(0, 0, width, height).marginsRemoved(margins); }
};

inline constexpr double kPointsPerMm = 72.0 / 25.4;
