#include "elements/label_symbol_generator.h"

#include <ZXing/BarcodeFormat.h>
#include <ZXing/BitMatrix.h>
#include <ZXing/CharacterSet.h>
#include <ZXing/MultiFormatWriter.h>

#include <QCache>
#include <QDebug>
#include <QHash>
#include <QMutex>
#include <QPaintEngine>
#include <QPainter>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

ZXing::BarcodeFormat zxingFormat(LabelSymbology symbology)
{
    switch (symbology) {
    case LabelSymbology::Code128: return ZXing::BarcodeFormat::Code128;
    case LabelSymbology::Code39: return ZXing::BarcodeFormat::Code39;
    case LabelSymbology::Ean13: return ZXing::BarcodeFormat::EAN13;
    case LabelSymbology::Ean8: return ZXing::BarcodeFormat::EAN8;
    case LabelSymbology::UpcA: return ZXing::BarcodeFormat::UPCA;
    case LabelSymbology::Itf: return ZXing::BarcodeFormat::ITF;
    case LabelSymbology::QrCode: return ZXing::BarcodeFormat::QRCode;
    case LabelSymbology::Pdf417: return ZXing::BarcodeFormat::PDF417;
    case LabelSymbology::DataMatrix: return ZXing::BarcodeFormat::DataMatrix;
    case LabelSymbology::Aztec: return ZXing::BarcodeFormat::Aztec;
    }
    return ZXing::BarcodeFormat::Code128;
}

// The writer's error-correction scale runs 0..8; QR reads it as pairs (1-2 L, 3-4 M, 5-6 Q, 7-8 H).
int qrEccLevel(QrErrorCorrection level)
{
    switch (level) {
    case QrErrorCorrection::Low: return 2;
    case QrErrorCorrection::Medium: return 4;
    case QrErrorCorrection::Quartile: return 6;
    case QrErrorCorrection::High: return 8;
    }
    return 4;
}

ZXing::MultiFormatWriter writerFor(const LabelSymbolOptions &options, const QString &data)
{
    ZXing::MultiFormatWriter writer(zxingFormat(options.symbology));
    writer.setMargin(0);
    if (options.symbology == LabelSymbology::QrCode)
        writer.setEccLevel(qrEccLevel(options.qrLevel));
    else if (options.symbology == LabelSymbology::Pdf417)
        writer.setEccLevel(2);
    // Aztec keeps the writer's own 33 % error correction and chooses its size itself.
    const bool ascii = std::all_of(data.cbegin(), data.cend(), [](QChar c) { return c.unicode() < 0x80; });
    if (!ascii)
        writer.setEncoding(ZXing::CharacterSet::UTF8);
    return writer;
}

// Dark runs of each row, with equal runs of consecutive rows joined into one taller rectangle.
QVector<QRectF> mergedDarkAreas(const ZXing::BitMatrix &matrix)
{
    QVector<QRectF> areas;
    QHash<std::pair<int, int>, qsizetype> openRuns; // (start, length) of a run in the row above → index in areas
    for (int y = 0; y < matrix.height(); ++y) {
        QHash<std::pair<int, int>, qsizetype> rowRuns;
        for (int x = 0; x < matrix.width();) {
            if (!matrix.get(x, y)) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < matrix.width() && matrix.get(x, y))
                ++x;
            const std::pair run{start, x - start};
            const auto above = openRuns.constFind(run);
            if (above != openRuns.cend()) {
                areas[*above].setBottom(y + 1);
                rowRuns.insert(run, *above);
            } else {
                areas.append(QRectF(start, y, x - start, 1));
                rowRuns.insert(run, areas.size() - 1);
            }
        }
        openRuns = std::move(rowRuns);
    }
    return areas;
}

QPainterPath outlineOf(const QVector<QRectF> &areas)
{
    QPainterPath path;
    for (const QRectF &area : areas)
        path.addRect(area);
    return path;
}

// Every module edge is rounded to a whole device pixel once, so that neighbouring modules meet exactly (Qt
// rounds a rectangle's position and size apart). `toDevice` keeps the device's axes.
void fillSnappedToPixels(QPainter &painter, const QTransform &toDevice, const QVector<QRectF> &areas)
{
    QVector<QRect> pixels;
    pixels.reserve(areas.size());
    for (const QRectF &area : areas) {
        const QRectF mapped = toDevice.mapRect(area);
        const QPoint topLeft(qRound(mapped.left()), qRound(mapped.top()));
        const QPoint bottomRight(qRound(mapped.right()), qRound(mapped.bottom()));
        if (bottomRight.x() > topLeft.x() && bottomRight.y() > topLeft.y())
            pixels.append(QRect(topLeft, bottomRight - QPoint(1, 1)));
    }
    painter.resetTransform();
    painter.drawRects(pixels.constData(), int(pixels.size()));
}

// Scaling, mirroring and quarter turns: a rectangle stays a rectangle along the device's pixels.
bool keepsDeviceAxes(const QTransform &transform)
{
    if (transform.type() > QTransform::TxRotate)
        return false;
    return (qFuzzyIsNull(transform.m12()) && qFuzzyIsNull(transform.m21()))
           || (qFuzzyIsNull(transform.m11()) && qFuzzyIsNull(transform.m22()));
}

// From module units to the area's coordinates: the symbol as the area places it.
QTransform modulesInArea(const QRectF &area, const LabelSymbolModules &symbol)
{
    if (symbol.linear)
        return QTransform::fromScale(area.width() / symbol.columns, area.height() / symbol.rows)
               * QTransform::fromTranslate(area.left(), area.top());
    const double module = std::min(area.width() / symbol.columns, area.height() / symbol.rows);
    return QTransform::fromTranslate(-symbol.columns / 2.0, -symbol.rows / 2.0) * QTransform::fromScale(module, module)
           * QTransform::fromTranslate(area.center().x(), area.center().y());
}

// The same with every module the same whole number of device pixels and the symbol's corner on a pixel corner;
// none where the area cannot give a module one pixel.
std::optional<QTransform> modulesOnDevicePixels(const QTransform &toDevice, const QRectF &area,
                                                const LabelSymbolModules &symbol)
{
    // Device pixels per unit of the area along its own two axes.
    const double pixelsX = std::hypot(toDevice.m11(), toDevice.m12());
    const double pixelsY = std::hypot(toDevice.m21(), toDevice.m22());
    const double acrossPixels = area.width() * pixelsX / symbol.columns;
    const double downPixels = area.height() * pixelsY / symbol.rows;
    const double fits = symbol.linear ? acrossPixels : std::min(acrossPixels, downPixels);
    if (!(fits >= 1) || !std::isfinite(fits))
        return std::nullopt;
    const double whole = std::floor(fits + 1e-6);
    const QSizeF module(whole / pixelsX, symbol.linear ? area.height() / symbol.rows : whole / pixelsY);
    const QSizeF size(module.width() * symbol.columns, module.height() * symbol.rows);
    const QPointF corner(area.center().x() - size.width() / 2,
                         symbol.linear ? area.top() : area.center().y() - size.height() / 2);
    // Moved by less than half a pixel so that the corner lands on a pixel corner.
    const QPointF onDevice = toDevice.map(corner);
    const QPointF snapped = toDevice.inverted().map(QPointF(std::round(onDevice.x()), std::round(onDevice.y())));
    return QTransform::fromScale(module.width(), module.height())
           * QTransform::fromTranslate(snapped.x(), snapped.y());
}

struct CacheKey {
    int symbology;
    int qrLevel;
    QString data;
    friend bool operator==(const CacheKey &, const CacheKey &) = default;
};

size_t qHash(const CacheKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.symbology, key.qrLevel, key.data);
}

// What a kept result holds, in KiB: its key's data, its refusal, and its rectangles and outline as allocated. The
// largest symbols hold megabytes, the common ones a few KiB.
int costKiB(const CacheKey &key, const LabelSymbolResult &result)
{
    qint64 bytes = sizeof(CacheKey) + sizeof(LabelSymbolResult)
                   + (key.data.capacity() + result.refusal.capacity()) * sizeof(QChar);
    if (result.modules)
        bytes += sizeof(LabelSymbolModules) + result.modules->darkAreas.capacity() * sizeof(QRectF)
                 + result.modules->darkOutline.capacity() * sizeof(QPainterPath::Element);
    return int(std::max<qint64>(1, bytes / 1024));
}

// Symbols of distinct data push the least recently used ones out once they hold the budget: a count of
// entries would let large symbols keep gigabytes.
struct SymbolCache {
    QMutex mutex;
    QCache<CacheKey, LabelSymbolResult> results{labelSymbolCacheKiB};
};

SymbolCache &symbolCache()
{
    static SymbolCache cache;
    return cache;
}

} // namespace

LabelSymbolModules encodeLabelSymbol(const LabelSymbolOptions &options, const QString &data)
{
    if (data.isEmpty())
        throw LabelSymbolError(LabelSymbolRefusal::NoData, "no data to encode");
    if (data.size() > symbologyTraits(options.symbology).mostDataLength)
        throw LabelSymbolError(
            LabelSymbolRefusal::PastLargestSymbol,
            QStringLiteral("%1 characters are more than its largest symbol holds").arg(data.size()).toStdString());
    ZXing::BitMatrix matrix;
    try {
        matrix = writerFor(options, data).encode(data.toStdWString(), 0, 0);
    } catch (const std::exception &error) {
        throw LabelSymbolError(LabelSymbolRefusal::EncoderRefused, error.what());
    }
    if (matrix.width() <= 0 || matrix.height() <= 0)
        throw LabelSymbolError(LabelSymbolRefusal::EncoderRefused, "the generator made an empty symbol");
    LabelSymbolModules symbol;
    symbol.columns = matrix.width();
    symbol.rows = matrix.height();
    symbol.linear = symbologyTraits(options.symbology).kind == ElementKind::Barcode;
    symbol.darkAreas = mergedDarkAreas(matrix);
    symbol.darkOutline = outlineOf(symbol.darkAreas);
    return symbol;
}

LabelSymbolResult cachedLabelSymbol(const LabelSymbolOptions &options, const QString &data)
{
    const CacheKey key{int(options.symbology), int(options.qrLevel), data};
    SymbolCache &cache = symbolCache();
    {
        const QMutexLocker lock(&cache.mutex);
        if (const LabelSymbolResult *found = cache.results.object(key))
            return *found;
    }
    // Encoded outside the lock, so that the codes of a capture drawn side by side encode side by side.
    auto result = std::make_unique<LabelSymbolResult>();
    try {
        result->modules = std::make_shared<const LabelSymbolModules>(encodeLabelSymbol(options, data));
    } catch (const LabelSymbolError &error) {
        result->refusal = QString::fromUtf8(error.what());
        result->refusalKind = error.kind();
    }
    const LabelSymbolResult copy = *result;
    {
        const QMutexLocker lock(&cache.mutex);
        // Bands drawn side by side may encode the same data at once: the first to keep its result reports.
        if (const LabelSymbolResult *found = cache.results.object(key))
            return *found;
        const int cost = costKiB(key, *result);
        cache.results.insert(key, result.release(), cost);
    }
    if (!copy.refusal.isEmpty())
        qWarning().noquote() << QStringLiteral("[LabelSymbolGenerator] %1 refused the data: %2")
                                    .arg(QString::fromUtf8(ZXing::ToString(zxingFormat(options.symbology))),
                                         copy.refusal);
    return copy;
}

qint64 keptLabelSymbolKiB()
{
    SymbolCache &cache = symbolCache();
    const QMutexLocker lock(&cache.mutex);
    return cache.results.totalCost();
}

void paintLabelSymbol(QPainter &painter, const QRectF &area, const LabelSymbolModules &symbol, SymbolModuleGrid grid)
{
    if (symbol.columns <= 0 || symbol.rows <= 0 || area.width() <= 0 || area.height() <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    const bool raster = painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Raster;
    const QTransform toDevice = painter.combinedTransform();
    std::optional<QTransform> onPixels;
    if (raster && grid == SymbolModuleGrid::WholeDevicePixels && keepsDeviceAxes(toDevice))
        onPixels = modulesOnDevicePixels(toDevice, area, symbol);
    painter.setTransform(onPixels.value_or(modulesInArea(area, symbol)), true);
    if (!raster)
        painter.drawPath(symbol.darkOutline);
    else if (onPixels || painter.combinedTransform().type() <= QTransform::TxScale)
        fillSnappedToPixels(painter, painter.combinedTransform(), symbol.darkAreas);
    else
        painter.drawRects(symbol.darkAreas.constData(), int(symbol.darkAreas.size()));
    painter.restore();
}
