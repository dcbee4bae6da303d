/*
 * Keeps the supported symbologies in one constant table and answers lookups by kind, by symbology
 * or by stored name. The 1-D and 2-D lists are slices of that table, so the order of its rows
 * decides both the split and the default name of each kind. Compile-time checks guard the split
 * and the single row per symbology. The spans, pointers and references handed out point into the
 * table and stay valid as long as the program runs.
 */
#include "model/code_symbology.h"

#include <algorithm>
#include <iterator>

namespace {

using S = LabelSymbology;
using K = ElementKind;
using Caption = SymbologyCaption;
using Height = SymbologyHeight;

// The 1-D rows first, then the 2-D rows, each in the order the forms list them.
constexpr SymbologyTraits rows[] = {
    // symbology, kind, name, alias, shown name, caption, digits, height, least and most symbol share, most data
    {S::Code128, K::Barcode, "code128", nullptr, "CODE128", Caption::Content, 0, Height::None, 0, 0, 80},
    {S::Code39, K::Barcode, "code39", nullptr, "CODE39", Caption::Content, 0, Height::None, 0, 0, 80},
    {S::Ean8, K::Barcode, "ean8", nullptr, "EAN8", Caption::FixedDigits, 7, Height::None, 0, 0, 7},
    {S::Ean13, K::Barcode, "ean13", nullptr, "EAN13", Caption::FixedDigits, 12, Height::None, 0, 0, 12},
    {S::UpcA, K::Barcode, "upca", nullptr, "UPC-A", Caption::FixedDigits, 11, Height::None, 0, 0, 11},
    {S::Itf, K::Barcode, "itf", nullptr, "ITF", Caption::EvenDigits, 0, Height::None, 0, 0, 80},
    {S::QrCode, K::QrCode, "qr_code", "qr", "QR_CODE", Caption::Content, 0, Height::OuterSquare, 1, 1, 7089},
    {S::Pdf417, K::QrCode, "pdf417", nullptr, "PDF417", Caption::Content, 0, Height::ContentRows, 0.11, 0.42, 2710},
    {S::DataMatrix, K::QrCode, "data_matrix", nullptr, "DATA_MATRIX", Caption::Content, 0, Height::SymbolRatio, 1, 1,
     3116},
    {S::Aztec, K::QrCode, "aztec", nullptr, "AZTEC", Caption::Content, 0, Height::SymbolRatio, 0.98, 0.98, 3832},
};

// Must follow the number of 1-D rows; a wrong count fails the check below and stops the build.
constexpr std::size_t barcodeRows = 6;

// The 1-D rows come first and every symbology has exactly one row.
static_assert([] {
    for (std::size_t i = 0; i < std::size(rows); ++i)
        if ((rows[i].kind == K::Barcode) != (i < barcodeRows))
            return false;
    // The loop ends at Aztec, so a symbology with a higher value goes unchecked until this bound
    // is moved.
    for (int s = 0; s <= int(S::Aztec); ++s)
        if (std::count_if(std::begin(rows), std::end(rows), [s](const auto &r) { return int(r.symbology) == s; }) != 1)
            return false;
    return true;
}());

const SymbologyTraits *find(ElementKind kind, const QString &name)
{
    for (const SymbologyTraits &row : labelSymbologiesOf(kind)) {
        // The alias is null in most rows and must be tested before it is compared. Both "qr_code"
        // and "qr" lead to the same row.
        if (name == QLatin1String(row.name) || (row.alias && name == QLatin1String(row.alias)))
            return &row;
    }
    return nullptr;
}

} // namespace

std::span<const SymbologyTraits> labelSymbologies()
{
    return rows;
}

std::span<const SymbologyTraits> labelSymbologiesOf(ElementKind kind)
{
    const std::span<const SymbologyTraits> all(rows);
    switch (kind) {
    case ElementKind::Barcode: return all.first(barcodeRows);
    case ElementKind::QrCode: return all.subspan(barcodeRows);
    // Other kinds get an empty span, so a search in it finds nothing and their default name is
    // empty.
    default: return {};
    }
}

const SymbologyTraits &symbologyTraits(LabelSymbology symbology)
{
    const auto row = std::find_if(std::begin(rows), std::end(rows),
                                  [symbology](const SymbologyTraits &r) { return r.symbology == symbology; });
    // Read without a test for the end, relying on the compile-time check that each symbology has
    // its row.
    return *row;
}

QString defaultSymbologyName(ElementKind kind)
{
    const std::span<const SymbologyTraits> own = labelSymbologiesOf(kind);
    // Gives "code128" for barcodes and "qr_code" for 2-D codes. Putting another row first would
    // change how elements stored without a name are read.
    return own.empty() ? QString() : QLatin1String(own.front().name);
}

const SymbologyTraits *findBarcodeSymbology(const QString &barcodeType)
{
    return find(ElementKind::Barcode, barcodeType);
}

const SymbologyTraits *findQrCodeSymbology(const QString &qrCodeType)
{
    // The table's names are in lower case, so "QR_CODE" is found as well. Barcode names are not
    // converted and must match exactly.
    return find(ElementKind::QrCode, qrCodeType.toLower());
}
