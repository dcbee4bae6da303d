#pragma once

#include "model/element_kinds.h"

#include <QString>

#include <span>

// The symbologies that barcode and 2-D code elements draw.
enum class LabelSymbology { Code128, Code39, Ean13, Ean8, UpcA, Itf, QrCode, Pdf417, DataMatrix, Aztec };

// What a barcode's symbol data and caption are made of.
enum class SymbologyCaption {
    Content,     // the content exactly as stored
    FixedDigits, // the digits, cut or padded to `digits`; the caption adds the check digit the symbol carries
    EvenDigits,  // the digits, padded to an even count of at least 2
};

// How a 2-D code's box height follows its width.
enum class SymbologyHeight {
    None,        // 1-D: the caption rule alone sizes the box
    OuterSquare, // the whole box is square, caption included
    SymbolRatio, // the symbol's height is a share of its width, the caption band comes on top
    ContentRows, // the share falls as the content grows, within the row's least and most shares
};

// One row per symbology: the one place that names the codes and says how each is captioned and sized.
struct SymbologyTraits {
    LabelSymbology symbology;
    ElementKind kind;      // Barcode or QrCode
    const char *name;      // as stored in `barcodeType` or `qrCodeType`
    const char *alias;     // a second stored name read as this one, or nullptr
    const char *shownName; // the form's label, the same in every language
    SymbologyCaption caption;
    int digits; // FixedDigits: the data digits before the check digit
    SymbologyHeight height;
    double leastSymbolShare; // symbol height / symbol width, SymbolRatio and ContentRows
    double mostSymbolShare;
    // The most characters (UTF-16 units) of data its largest symbol holds, in its densest mode (digits): more is
    // refused before it reaches the generator, whose work grows faster than the data. The 1-D codes have no
    // largest symbol: theirs is the generator's own limit.
    int mostDataLength;
};

// Every row, in the order the forms list them: the 1-D codes, then the 2-D codes.
std::span<const SymbologyTraits> labelSymbologies();
// The rows of one element kind, in the same order.
std::span<const SymbologyTraits> labelSymbologiesOf(ElementKind kind);
const SymbologyTraits &symbologyTraits(LabelSymbology symbology);
// The name a code element of that kind assumes when its symbology key is missing.
QString defaultSymbologyName(ElementKind kind);

// The symbology a stored `barcodeType` names, compared exactly (upper-case names are unknown); nullptr when it
// names none. Each caller decides what an unknown name draws.
const SymbologyTraits *findBarcodeSymbology(const QString &barcodeType);
// The symbology a stored `qrCodeType` names once lower-cased, so in any case; nullptr when it names none.
const SymbologyTraits *findQrCodeSymbology(const QString &qrCodeType);
