#pragma once

#include "elements/label_code_element.h"
#include "elements/label_picture_store.h"
#include "elements/label_symbol_generator.h"
#include "model/label_json.h"
#include "model/label_map.h"
#include "print/label_element_placement.h"
#include "print/pdf_page_format.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <functional>
#include <optional>

class QPainter;

// Where the label strip sits on a printed page: the strip's top-left corner (left, top) and the page
// size, all in points. Positive print offsets push the strip right and down and grow the page.
struct PdfPrintLayout {
    double left = 0;
    double top = 0;
    double pageWidth = 0;
    double pageHeight = 0;
};

// The whole label strip (every column side by side, backgrounds and elements) as printed and exported,
// drawn at 15 export pixels per millimetre whatever the editor's fit, plus the geometry with which
// captures and PDF pages are sized. Only reads the label map; keys of the wrong JSON kind raise
// LabelDataTypeError from the geometry routines.
class LabelExportCanvas {
public:
    // Export pixels are canvas pixels at an editor fit of 1.
    static constexpr double kPixelsPerMm = canvasPixelsPerMillimetre;

    // `codeModules` says how codes meet the device's pixels: a print job puts them on the printer's dots.
    explicit LabelExportCanvas(const Json &labelData,
                               SymbolModuleGrid codeModules = SymbolModuleGrid::AreaFraction);

    // Draws the strip with its top-left corner at the painter's origin, in export pixels, shifted by
    // the print offsets. A map the strip cannot be built from is drawn as a plain grey box instead.
    // The map is read on the first paint only: a capture drawn in bands reads it, and reports a damaged
    // element, once.
    void paint(QPainter &painter) const;

    // What a capture makes ready before its first band.
    struct Ahead {
        // Where the strip's pictures (its backgrounds' and its image elements') are drawn on the painter's device, by
        // the path as the label names them.
        LabelCapturePictureDraws pictures;
        // The code elements it draws, in the order it draws them.
        QList<LabelCodeLookedAt> codes;
    };
    // A walk of the strip placed as paint() places it that draws nothing. The map is read here when no paint has read
    // it.
    Ahead walkAhead(QPainter &painter) const;

    // Whether paint() may now run on several threads at once, each with its own painter: the map has been
    // read (by a first paint) and the strip shows no picture, which only the window thread may load.
    bool paintsOnAnyThread() const;

    // From one column's left edge to the next one's, in export pixels.
    static double columnPitchPx(const Json &labelData);
    static int viewRotationQuarterTurns(const Json &labelData);
    static QSizeF sizeLogicalUnrotated(const Json &labelData);
    static QSizeF sizeLogical(const Json &labelData);
    static double totalStripWidthMm(const Json &labelData);
    static double totalHeightMm(const Json &labelData);
    static PdfPageFormat pdfPageFormat(const Json &labelData);
    static PdfPrintLayout pdfPrintLayout(const Json &labelData);
    static PdfPageFormat pdfPageFormatWithPrintOffset(const Json &labelData);

private:
    // Everything the strip's drawing reads from the map, read before anything is drawn.
    struct StripPlan {
        QList<LabelElementPlacement> placements;
        double contentScale = 1;
        QPointF offset;
        QSizeF box;
        double columnPitch = 0;
        int columns = 1;
    };
    StripPlan readStrip() const;
    // The plan, read on the first call; none when the strip cannot be built.
    const std::optional<StripPlan> &stripPlan() const;
    using ElementStep = std::function<void(QPainter &, const Json &element)>;
    // Draws the label boxes, then places the painter at each element's box in turn and runs `step` there.
    // False when the label box cannot be drawn from the map (nothing drawn then).
    bool walkStrip(QPainter &painter, const QSizeF &strip, const StripPlan &plan, const ElementStep &step) const;

    const Json &_labelData;
    SymbolModuleGrid _codeModules;
    // Read on the first paint; none inside when the strip cannot be built.
    mutable std::optional<std::optional<StripPlan>> _plan;
};
