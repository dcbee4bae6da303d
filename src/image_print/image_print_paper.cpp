/*
 * Looks up paper sizes in one constant table and works out the length of a roll page from its
 * picture. The table holds digits as text, and the millimetre functions parse what the digit
 * functions return. A roll's length takes its own path: pixel size, then rollPageHeightMm, then
 * heightDigitsForDisplay.
 */
#include "image_print/image_print_paper.h"

#include <QBuffer>
#include <QImageReader>

#include <cmath>

namespace {

// imagePrintSizeIds returns the ids in this order, and a lookup stops at the first match, so ids
// must stay unique.
constexpr ImagePrintSize sizes[] = {
    {"r56", "roll", "image_print_size_roll_56", "56", "30"},
    {"r77", "roll", "image_print_size_roll_77", "77", "30"},
    {"r107", "roll", "image_print_size_roll_107", "107", "30"},
    {"r148", "roll", "image_print_size_roll_148", "148", "30"},
    {"r210", "roll", "image_print_size_roll_210", "210", "30"},
    {"fold_a4", "fold", "image_print_size_fold_a4", "210", "297"},
    {"fold_a5", "fold", "image_print_size_fold_a5", "148", "210"},
};

const ImagePrintSize *sizeOf(const QString &sizeId)
{
    for (const ImagePrintSize &size : sizes)
        if (sizeId == QLatin1String(size.id))
            return &size;
    return nullptr;
}

double digitsOr(const QString &digits, double fallback)
{
    bool ok = false;
    const double value = digits.toDouble(&ok);
    return ok ? value : fallback;
}

std::optional<QSize> readerSize(QImageReader &reader)
{
    // The header's size when the format gives one, else the first frame decoded.
    QSize size = reader.size();
    if (!size.isValid()) {
        const QImage frame = reader.read();
        if (frame.isNull())
            return std::nullopt;
        size = frame.size();
    }
    return size;
}

} // namespace

QStringList imagePrintSizeIds(const QString &paperKind)
{
    const QString kind = paperKind == foldPaperKind ? foldPaperKind : rollPaperKind;
    QStringList ids;
    for (const ImagePrintSize &size : sizes)
        if (kind == QLatin1String(size.paperKind))
            ids << QLatin1String(size.id);
    return ids;
}

QString imagePrintSizeLabelKey(const QString &sizeId)
{
    const ImagePrintSize *size = sizeOf(sizeId);
    return size ? QString::fromLatin1(size->labelKey) : QString();
}

QString imagePrintWidthDigits(const QString &paperKind, const QString &sizeId)
{
    Q_UNUSED(paperKind)
    const ImagePrintSize *size = sizeOf(sizeId);
    return size ? QString::fromLatin1(size->widthDigits) : QString();
}

QString imagePrintHeightDigits(const QString &paperKind, const QString &sizeId)
{
    if (paperKind == rollPaperKind)
        return QStringLiteral("30");
    const ImagePrintSize *size = sizeOf(sizeId);
    // A roll id under the fold kind gives no digits here but still has a width: "r77" with "fold"
    // makes a page 77 mm wide and, by the fallback, 30 mm high.
    return size && QLatin1String(size->paperKind) == foldPaperKind ? QString::fromLatin1(size->heightDigits) : QString();
}

double imagePrintPageWidthMm(const QString &paperKind, const QString &sizeId)
{
    return digitsOr(imagePrintWidthDigits(paperKind, sizeId), 56);
}

double imagePrintPageHeightMm(const QString &paperKind, const QString &sizeId)
{
    return digitsOr(imagePrintHeightDigits(paperKind, sizeId), 30);
}

std::optional<double> rollPageHeightMm(double widthMm, const std::optional<QSize> &pixels)
{
    if (!pixels || pixels->width() < 1 || pixels->height() < 1)
        return std::nullopt;
    const double height = widthMm * pixels->height() / pixels->width();
    // Tested before the clamp, so a very flat picture gives none, not 1 mm: at 56 mm wide, 10000 ×
    // 100 pixels come to 0.56. At the other end, 100 × 10000 come to 5600, cut to 3000.
    if (!std::isfinite(height) || height < 1)
        return std::nullopt;
    return std::clamp(height, 1.0, 3000.0);
}

std::optional<QSize> imageFilePixelSize(const QString &path)
{
    QImageReader reader(path);
    return readerSize(reader);
}

std::optional<QSize> imageBytesPixelSize(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return std::nullopt;
    // Declared before the reader so that it outlives it; the reader opens the buffer itself.
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    return readerSize(reader);
}

QString heightDigitsForDisplay(const QString &paperKind, const QString &sizeId, std::optional<double> rollHeightMm)
{
    // 28.5 shows as 29. On sheets a roll height passed in is ignored.
    if (paperKind == rollPaperKind && rollHeightMm)
        return QString::number(qint64(std::round(*rollHeightMm)));
    return imagePrintHeightDigits(paperKind, sizeId);
}
