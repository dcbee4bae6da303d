#pragma once

#include "model/label_json.h"
#include "model/qt_text_engine.h"

#include <QHash>
#include <QRectF>
#include <QString>

#include <optional>

struct LabelTextStyle;

// A code's symbol and caption keep this padding inside its box, all round.
inline constexpr double kCodePadding = 3;
// The caption band is one line: the caption's font size and this much more.
inline constexpr double kCodeCaptionBandExtra = 5;
// The least height left for a barcode's symbol under or over its caption.
inline constexpr double kBarcodeMinSymbolHeight = 8;

// The height of the caption band: none for the text position "none".
double codeCaptionBandHeight(const QString &textPosition, double fontSize);

// Where a barcode or 2-D code element puts its symbol and its one-line caption inside its own box.
struct LabelCodeLayout {
    QRectF symbolArea;
    // Absent when the caption is hidden or the box is too short for it.
    std::optional<QRectF> captionBand;
};

// Inside the padding the column is the caption band above the symbol for the text position "above", below it
// for any other text but "none", and the symbol alone when the caption is "none" or the band would leave no
// height for the symbol.
LabelCodeLayout labelCodeLayout(const QSizeF &box, const QString &textPosition, double fontSize);

// Layout rules that keep the box of a barcode or 2-D code element in step with its caption and symbology. They
// write only "width" and "height" (in place), and leave elements of another type alone.

// The caption (and data) text of a barcode: for "ean8", "ean13" and "upca" the ASCII digits ("0" when none),
// their last 7, 12 or 11 or left-padded with "0" to that count; for "itf" the digits left-padded to an even
// count of at least 2 (at most 999: longer contents keep their last 999); any other symbology the raw content.
QString normalizeBarcodeElementData(const QString &content, const QString &barcodeType);
// The human-readable line of a barcode: every digit the symbol encodes, so for "ean8", "ean13" and "upca" the
// normalised data followed by its check digit, which the symbol generator adds; any other symbology its data.
QString barcodeCaptionText(const QString &content, const QString &barcodeType);

// The style a caption is measured and drawn in: black, upright (italic is a slant), the caption's size, weight,
// decoration and family.
TextLayoutStyle codeCaptionLayoutStyle(const LabelTextStyle &keys);

// The width of single characters of a caption, each laid out alone; a long caption repeats few characters, and
// each distinct one is laid out once.
class CaptionCharacterWidths {
public:
    CaptionCharacterWidths(const TextLayoutStyle &style, const TextEngine &engine) : _style(style), _engine(engine) {}
    double operator()(char32_t character);

private:
    const TextLayoutStyle &_style;
    const TextEngine &_engine;
    QHash<char32_t, double> _known;
};

// The width a caption needs: its laid-out width (spread captions: the sum of their characters' widths) + twice
// the italic bleed + 8.
double codeCaptionWidthNeed(const Json &element, const QString &caption, const TextEngine &engine = qtTextEngine());

// A barcode whose caption does not fit grows to a box of three to one (at least fontSize + 19 high).
void expandBarcodeRect3To1ForCaptionIfNeeded(Json &element, const QString &content,
                                             const TextEngine &engine = qtTextEngine());
// A 2-D code widens for its caption (content used unchanged).
void expandQrCodeWidthForCaptionIfNeeded(Json &element, const QString &content,
                                         const TextEngine &engine = qtTextEngine());
// A 2-D code's height from its width, caption band and symbology, within 24..9999.
void fitQrCodeOuterHeightToSymbology(Json &element, const QString &content);
// Widens for the caption, then fits the height.
void syncQrCodeLayoutForContent(Json &element, const QString &content, const TextEngine &engine = qtTextEngine());
