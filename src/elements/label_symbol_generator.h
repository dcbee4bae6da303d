#pragma once

#include "model/code_symbology.h"

#include <QPainterPath>
#include <QRectF>
#include <QString>
#include <QVector>

#include <memory>
#include <optional>
#include <stdexcept>

class QPainter;

enum class QrErrorCorrection { Low, Medium, Quartile, High };

struct LabelSymbolOptions {
    LabelSymbology symbology = LabelSymbology::Code128;
    // Read for QR Code only.
    QrErrorCorrection qrLevel = QrErrorCorrection::Medium;

    friend bool operator==(const LabelSymbolOptions &, const LabelSymbolOptions &) = default;
};

// Why the generator refused data: there is none; more characters than the symbology's largest symbol holds,
// refused at once; or the encoder's own refusal (characters outside its set, too much data for its symbols, an
// odd digit count for ITF), in its words.
enum class LabelSymbolRefusal { NoData, PastLargestSymbol, EncoderRefused };

// The generator refuses data that the symbology cannot carry.
class LabelSymbolError : public std::runtime_error {
public:
    LabelSymbolError(LabelSymbolRefusal kind, const std::string &words) : std::runtime_error(words), _kind(kind) {}
    LabelSymbolRefusal kind() const { return _kind; }

private:
    LabelSymbolRefusal _kind;
};

// One symbol as its dark modules, merged into rectangles in module units (one unit per module; PDF417 rows
// are several units high). A 1-D symbol is one unit high: its bars span whatever height it is given. The same
// rectangles as one outline serve vector devices, whose viewers would show seams between separate ones.
struct LabelSymbolModules {
    int columns = 0;
    int rows = 0;
    bool linear = false;
    QVector<QRectF> darkAreas;
    QPainterPath darkOutline;
};

// Encodes data without a quiet zone; EAN-13, EAN-8 and UPC-A take 12, 7 and 11 digits and get their check
// digit added. Throws LabelSymbolError on refusal.
LabelSymbolModules encodeLabelSymbol(const LabelSymbolOptions &options, const QString &data);

// What painting needs of one symbol: its modules, or the generator's refusal (its words and kind).
struct LabelSymbolResult {
    std::shared_ptr<const LabelSymbolModules> modules;
    QString refusal;
    LabelSymbolRefusal refusalKind = LabelSymbolRefusal::EncoderRefused;
};

// encodeLabelSymbol behind a program-wide cache keyed by the options and the data, so that painting at
// any zoom never encodes twice. A refusal is cached like a symbol and written to the console when the data is
// encoded. The cache keeps at most labelSymbolCacheKiB: past it the least recently used results give way.
LabelSymbolResult cachedLabelSymbol(const LabelSymbolOptions &options, const QString &data);
inline constexpr qint64 labelSymbolCacheKiB = 32 * 1024;
// The memory the cache keeps now, in KiB.
qint64 keptLabelSymbolKiB();

// How a symbol's modules meet the device. A printer prints whole dots: a module that is a fraction of a dot
// wide comes out a dot wider or narrower than its neighbours, and the code may not scan.
enum class SymbolModuleGrid {
    // Modules are a fraction of the area, as the canvas, thumbnails and exports show them.
    AreaFraction,
    // Each module is the same whole number of device pixels, the largest that lets the symbol fit its area,
    // its edges on pixel edges. Where the area cannot give a module one pixel, or the symbol does not lie
    // along the device's axes (a turn other than a quarter), it is drawn as AreaFraction.
    WholeDevicePixels,
};

// Fills the dark modules in opaque black, aliased so that bars print without grey fringes: a 1-D symbol spreads
// its modules over the area's whole width with bars as high as the area; a 2-D symbol keeps its proportions,
// as large as fits and centred both ways. On whole device pixels a 1-D symbol narrower than its area is
// centred across it.
void paintLabelSymbol(QPainter &painter, const QRectF &area, const LabelSymbolModules &symbol,
                      SymbolModuleGrid grid = SymbolModuleGrid::AreaFraction);
