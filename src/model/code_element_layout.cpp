/*
 * Works out where a code's symbol and caption sit in their box, and resizes the box when the
 * caption or the symbology needs it. The same split is used throughout: padding on both sides, a
 * caption band of the font size plus 5, and the symbol in the rest. A barcode's caption is first
 * built from its content, then measured, and the box grows in both directions from that width. A
 * 2-D code is widened first and its height follows from the new width, so that order must be kept.
 * The elements are changed in place.
 */
#include "model/code_element_layout.h"

#include "model/code_element_map.h"
#include "model/code_symbology.h"
#include "model/element_kinds.h"
#include "model/element_map.h"
#include "model/label_fonts.h"
#include "model/label_italic_slant.h"
#include "model/map_readers.h"
#include "model/text_element_map.h"

#include <algorithm>

namespace {

constexpr qsizetype kLongestItfDigits = 999;

bool hasCaption(const QString &textPosition)
{
    // Any other text, an unknown one included, counts as a visible caption.
    return textPosition != QLatin1String("none");
}

// Both sides together, so 6: what a box's width or height loses before anything is placed in it.
constexpr double paddings = 2 * kCodePadding;

QString keptDigits(const QString &digits, qsizetype count)
{
    // Works from the right: for a count of 7, "12345678" becomes "2345678" and "123" becomes
    // "0000123".
    return digits.size() > count ? digits.right(count) : digits.rightJustified(count, QLatin1Char('0'));
}

void writeWidthAndHeight(Json &element, double width, double height)
{
    writeNumber(element, "height", height);
    writeNumber(element, "width", width);
}

} // namespace

double codeCaptionBandHeight(const QString &textPosition, double fontSize)
{
    return hasCaption(textPosition) ? fontSize + kCodeCaptionBandExtra : 0;
}

LabelCodeLayout labelCodeLayout(const QSizeF &box, const QString &textPosition, double fontSize)
{
    const double width = box.width() - paddings;
    const double height = box.height() - paddings;
    const double band = codeCaptionBandHeight(textPosition, fontSize);
    // A box 40 high with font size 12 has 34 inside the padding and a band of 17, which leaves 17
    // for the symbol. At a height of 23 nothing would be left, so the caption is dropped and the
    // symbol takes the whole area.
    if (band <= 0 || height - band <= 0)
        return {QRectF(kCodePadding, kCodePadding, width, height), std::nullopt};
    if (textPosition == QLatin1String("above"))
        return {QRectF(kCodePadding, kCodePadding + band, width, height - band),
                QRectF(kCodePadding, kCodePadding, width, band)};
    return {QRectF(kCodePadding, kCodePadding, width, height - band),
            QRectF(kCodePadding, kCodePadding + height - band, width, band)};
}

TextLayoutStyle codeCaptionLayoutStyle(const LabelTextStyle &keys)
{
    TextLayoutStyle style;
    style.family = fontFamilyKeyToPainter(keys.fontFamily);
    style.fontPx = keys.fontSize;
    style.bold = keys.fontWeight;
    style.underline = keys.fontDecoration == 1;
    style.strikeOut = keys.fontDecoration == 2;
    return style;
}

QString normalizeBarcodeElementData(const QString &content, const QString &barcodeType)
{
    const SymbologyTraits *row = findBarcodeSymbology(barcodeType);
    // An unknown symbology is treated like one that shows its content, so its text is returned
    // unchanged.
    if (!row || row->caption == SymbologyCaption::Content)
        return content;
    QString digits;
    for (const QChar c : content)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits.append(c);
    if (digits.isEmpty())
        digits = QStringLiteral("0");
    if (row->caption == SymbologyCaption::FixedDigits)
        return keptDigits(digits, row->digits);
    // An odd count is rounded up because ITF encodes digits in pairs: "123" becomes "0123" and "7"
    // becomes "07".
    const qsizetype even = std::max<qsizetype>(digits.size() + digits.size() % 2, 2);
    return keptDigits(digits, std::min(even, kLongestItfDigits));
}

QString barcodeCaptionText(const QString &content, const QString &barcodeType)
{
    const QString data = normalizeBarcodeElementData(content, barcodeType);
    const SymbologyTraits *row = findBarcodeSymbology(barcodeType);
    if (!row || row->caption != SymbologyCaption::FixedDigits)
        return data;
    // The GS1 check digit: the digits weighted 3, 1, 3, … from the right, and what takes the sum to a ten.
    int sum = 0;
    for (qsizetype i = 0; i < data.size(); ++i)
        sum += data.at(data.size() - 1 - i).digitValue() * (i % 2 == 0 ? 3 : 1);
    // For the "ean8" data "1234567" the sum is 21 + 6 + 15 + 4 + 9 + 2 + 3 = 60. The inner part
    // then gives 10, which the outer remainder turns into the digit 0.
    return data + QChar(u'0' + (10 - sum % 10) % 10);
}

double CaptionCharacterWidths::operator()(char32_t character)
{
    // Only a character not met before is laid out. The object holds references to the style and
    // the engine, so both must outlive it.
    auto width = _known.constFind(character);
    if (width == _known.constEnd())
        width = _known.insert(character, _engine.layoutText(QString::fromUcs4(&character, 1), _style).width);
    return *width;
}

double codeCaptionWidthNeed(const Json &element, const QString &caption, const TextEngine &engine)
{
    const LabelTextStyle keys = readLabelTextStyle(element);
    const TextLayoutStyle style = codeCaptionLayoutStyle(keys);
    // An empty caption is measured as one space, so the engine is not given an empty text.
    const QString text = caption.isEmpty() ? QStringLiteral(" ") : caption;
    double measured = 0.0;
    // Spread captions place characters one by one, so their widths are summed singly. A caption of
    // one unit has nothing to spread and is measured whole.
    if (keys.textAlign == 3 && text.size() >= 2) {
        // One text per character, a surrogate pair counting as one.
        CaptionCharacterWidths widths(style, engine);
        for (const char32_t character : text.toUcs4())
            measured += widths(character);
    } else {
        measured = engine.layoutText(text, style).width;
    }
    return measured + 2.0 * labelItalicHorizontalBleed(keys.fontStyle, style.fontPx) + 8.0;
}

void expandBarcodeRect3To1ForCaptionIfNeeded(Json &element, const QString &content, const TextEngine &engine)
{
    if (labelElementKind(element) != ElementKind::Barcode)
        return;
    const BarcodeSettings settings = readBarcodeSettings(element);
    if (!hasCaption(settings.textPosition))
        return;
    const QString caption = barcodeCaptionText(content, settings.barcodeType);
    const double need = codeCaptionWidthNeed(element, caption, engine);
    // The slack of 0.5 absorbs small rounding differences. Once grown, the box has room for the
    // same caption, so a repeated call stops here.
    if (need <= readNumber(element, "width", 120.0) - paddings + 0.5)
        return;
    // The caption band, the least symbol height and the padding.
    constexpr double bandAndSymbolBeyondFont = kCodeCaptionBandExtra + kBarcodeMinSymbolHeight + paddings;
    // With font size 12 the height is at least 31. A need of 150 gives 156 / 3 = 52 and a box of
    // 156 by 52; a need of 80 gives only 28.7, so the box becomes 93 by 31. The present height is
    // not consulted.
    const double height =
        std::max(readLabelTextStyle(element).fontSize + bandAndSymbolBeyondFont, (need + paddings) / 3.0);
    // The height chosen above already satisfies this in exact arithmetic. Only floating-point
    // rounding can leave the width a hair short, and then it is taken straight from the need.
    if (3.0 * height - paddings < need)
        writeWidthAndHeight(element, need + paddings, (need + paddings) / 3.0);
    else
        writeWidthAndHeight(element, 3.0 * height, height);
}

void expandQrCodeWidthForCaptionIfNeeded(Json &element, const QString &content, const TextEngine &engine)
{
    if (labelElementKind(element) != ElementKind::QrCode || !hasCaption(readQrCodeSettings(element).textPosition))
        return;
    const double need = codeCaptionWidthNeed(element, content, engine);
    // The width only ever grows here; a shorter caption does not make the box narrower again.
    if (need > readNumber(element, "width", 120.0) - paddings + 0.5)
        writeNumber(element, "width", need + paddings);
}

void fitQrCodeOuterHeightToSymbology(Json &element, const QString &content)
{
    if (labelElementKind(element) != ElementKind::QrCode)
        return;
    const double width = readNumber(element, "width", 120.0);
    // The lower bound of 8 keeps the symbol's size positive in a box narrower than its padding.
    const double symbolWidth = std::max(width - paddings, 8.0);
    const QrCodeSettings settings = readQrCodeSettings(element);
    // The caption's keys are read only when it shows.
    const double band = hasCaption(settings.textPosition)
                            ? codeCaptionBandHeight(settings.textPosition, readLabelTextStyle(element).fontSize)
                            : 0.0;
    // An unknown name gets a symbol as high as it is wide, with the caption band on top.
    const SymbologyTraits *row = findQrCodeSymbology(settings.qrCodeType);
    const SymbologyHeight rule = row ? row->height : SymbologyHeight::SymbolRatio;
    double height = width;
    // An outer square keeps the height equal to the width, so its caption band takes room from
    // inside the square. The other rules add the band to the symbol's height.
    if (rule != SymbologyHeight::OuterSquare) {
        double symbolHeight = (row ? row->leastSymbolShare : 1.0) * symbolWidth;
        // Only a row from the table can carry this rule, as an unknown name got SymbolRatio above,
        // so `row` is not null inside.
        if (rule == SymbologyHeight::ContentRows) {
            const double characters = std::max<qsizetype>(content.isEmpty() ? 6 : content.size(), 1);
            const double rows = std::clamp(characters / 42.0, 0.0, 5.5);
            // For a symbol 100 wide, 84 characters give 2 rows and a height of 100 / 5.75, about
            // 17.4. From 231 characters on the rows stay at 5.5, and the resulting 10.8 is lifted
            // to the PDF417 minimum of 11.
            symbolHeight = std::clamp(symbolWidth / (rows + 3.75), row->leastSymbolShare * symbolWidth,
                                      row->mostSymbolShare * symbolWidth);
        }
        height = band + symbolHeight + paddings;
    }
    writeNumber(element, "height", std::clamp(height, 24.0, 9999.0));
}

void syncQrCodeLayoutForContent(Json &element, const QString &content, const TextEngine &engine)
{
    expandQrCodeWidthForCaptionIfNeeded(element, content, engine);
    fitQrCodeOuterHeightToSymbology(element, content);
}
