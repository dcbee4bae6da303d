/*
 * Builds translated sentences, each from a fixed key and named values handed to the translation.
 * Measures are brought to one form on the way: millimetres rounded to a tenth, sizes as width ×
 * height, and sizes given in points converted first. The functions only return text. None of them
 * tests whether the case it describes holds, so the caller must have settled that before asking
 * for the sentence.
 */
#include "print/print_outcome_texts.h"

#include "print/label_capture_bands.h"
#include "print/pdf_page_format.h"
#include "platform/translations.h"

#include <cmath>

namespace {

// Millimetres as the sentences write them: to a tenth, without a trailing zero.
QString millimetres(double mm)
{
    // Rounding happens on tenths, halves away from zero: 12.25 becomes 122.5, then 123, then
    // "12.3", while 40.04 becomes 400 and then "40", since the shortest form drops the zero.
    return QString::number(std::round(mm * 10) / 10, 'f', QLocale::FloatingPointShortest);
}

// Width comes first and no unit is added: 40 by 12.25 gives "40 × 12.3".
QString sizeMm(const QSizeF &mm)
{
    return millimetres(mm.width()) + QStringLiteral(" × ") + millimetres(mm.height());
}

QString sizeOfPoints(const QSizeF &points)
{
    return sizeMm(points / kPointsPerMm);
}

} // namespace

QString printerGoneSentence(const QString &printer)
{
    return trKey(QStringLiteral("print_failed_printer_gone"), {{QStringLiteral("printer"), printer}});
}

QString printerRejectingSentence(const QString &printer)
{
    return trKey(QStringLiteral("print_failed_printer_rejecting"), {{QStringLiteral("printer"), printer}});
}

QString printerPausedSentence(const QString &printer)
{
    return trKey(QStringLiteral("print_held_printer_paused"), {{QStringLiteral("printer"), printer}});
}

QString printJobHeldSentence(const QString &printer)
{
    return trKey(QStringLiteral("print_held_by_print_system"), {{QStringLiteral("printer"), printer}});
}

QString printJobNotTakenSentence(const QString &printer, const QString &why)
{
    return trKey(QStringLiteral("print_failed_not_taken"),
                 {{QStringLiteral("printer"), printer}, {QStringLiteral("reason"), why}});
}

QString printFileNotWrittenSentence(const QString &path)
{
    return trKey(QStringLiteral("print_failed_file_not_written"), {{QStringLiteral("file"), path}});
}

// Both sizes are in points and are shown in millimetres. After the rounding to a tenth, two sizes
// that differ by less than that can read the same.
QString pageDoesNotFitSentence(const QString &printer, const QSizeF &pagePoints, const QSizeF &largestPoints)
{
    return trKey(QStringLiteral("print_failed_page_too_large"), {{QStringLiteral("printer"), printer},
                                                                 {QStringLiteral("size"), sizeOfPoints(pagePoints)},
                                                                 {QStringLiteral("largest"), sizeOfPoints(largestPoints)}});
}

// The units differ: the label's size is already in millimetres, while the largest size is in
// points and is converted here. Both are QSizeF, so the compiler does not catch a swap.
QString labelDoesNotFitSentence(const QString &label, const QSizeF &labelMm, const QString &printer,
                                const QSizeF &largestPoints)
{
    return trKey(QStringLiteral("print_label_too_large_for_printer"),
                 {{QStringLiteral("label"), label},
                  {QStringLiteral("size"), sizeMm(labelMm)},
                  {QStringLiteral("printer"), printer},
                  {QStringLiteral("largest"), sizeOfPoints(largestPoints)}});
}

QString labelWiderThanRollSentence(const QString &label, double widthMm, const QString &printer, double rollMm)
{
    return trKey(QStringLiteral("print_label_wider_than_roll"), {{QStringLiteral("label"), label},
                                                                 {QStringLiteral("width"), millimetres(widthMm)},
                                                                 {QStringLiteral("printer"), printer},
                                                                 {QStringLiteral("roll"), millimetres(rollMm)}});
}

QString labelTooManyDotsSentence(const QString &label, const QSizeF &labelMm, const QString &printer, double dpi,
                                 const QSizeF &dots)
{
    // Fixed notation without decimals, so large counts never turn into exponents: 1234.6 dots read
    // "1235".
    const auto whole = [](double count) { return QString::number(count, 'f', 0); };
    // The limits in the sentence come from the same constants that bound a label picture, so the
    // text follows when they change. A megapixel here is 1024 × 1024 pixels: a limit of 67108864
    // would read "64".
    return trKey(QStringLiteral("print_label_too_many_dots"),
                 {{QStringLiteral("label"), label},
                  {QStringLiteral("size"), sizeMm(labelMm)},
                  {QStringLiteral("printer"), printer},
                  {QStringLiteral("dpi"), qRound(dpi)},
                  {QStringLiteral("dots"), whole(dots.width()) + QStringLiteral(" × ") + whole(dots.height())},
                  {QStringLiteral("side"), whole(kLargestLabelPictureSide)},
                  {QStringLiteral("megapixels"), whole(kLargestLabelPicturePixels / (1024 * 1024))}});
}
