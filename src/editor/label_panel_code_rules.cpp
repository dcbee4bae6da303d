/*
 * Writes one changed property of a barcode or 2-D code into its map and refits the box where that
 * family needs it. A row of CodeRules, picked by the element's kind, holds the type key, the
 * content fit and whether layout changes matter. Each rule stores the new value before fitting,
 * because the fit works from the element's map.
 */
#include "editor/label_panel_code_rules.h"

#include "editor/label_panel_text_rules.h"
#include "model/code_element_layout.h"
#include "model/element_kinds.h"
#include "model/map_readers.h"

namespace {

// What tells the two code families apart here.
struct CodeRules {
    const char *typeKey;
    // A 2-D code's box follows its symbology and caption on every layout change; a barcode's only its content.
    bool followsLayout;
    // Both families share this signature, so panelCodeContent can call the fit without asking for
    // the kind.
    void (*fitContent)(Json &element, const QString &content, const TextEngine &engine);
};

const CodeRules barcodeRules{"barcodeType", false, expandBarcodeRect3To1ForCaptionIfNeeded};
const CodeRules qrCodeRules{"qrCodeType", true, syncQrCodeLayoutForContent};

// Any kind other than QrCode gets the barcode rules, so callers must pass only code elements.
const CodeRules &rulesOf(const Json &element)
{
    return labelElementKind(element) == ElementKind::QrCode ? qrCodeRules : barcodeRules;
}

// The content the symbol is fit to: a code without one shows the sample "123456".
QString storedContent(const Json &element)
{
    return readText(element, "content", QStringLiteral("123456"));
}

void fitSymbology(Json &element)
{
    if (rulesOf(element).followsLayout)
        fitQrCodeOuterHeightToSymbology(element, storedContent(element));
}

// Does nothing for a barcode, so a new caption font or alignment leaves its box as it is.
void fitCaption(Json &element, const TextEngine &engine)
{
    if (rulesOf(element).followsLayout)
        syncQrCodeLayoutForContent(element, storedContent(element), engine);
}

} // namespace

void panelCodeContent(Json &element, const QString &content, const TextEngine &engine)
{
    element["content"] = content.toStdString();
    rulesOf(element).fitContent(element, content, engine);
}

void panelCodeType(Json &element, const QString &type)
{
    // The value lands under "barcodeType" or "qrCodeType", depending on the element's kind.
    element[rulesOf(element).typeKey] = type.toStdString();
    fitSymbology(element);
}

void panelCodeTextPosition(Json &element, const QString &textPosition)
{
    element["textPosition"] = textPosition.toStdString();
    fitSymbology(element);
}

void panelCodeErrorCorrectionLevel(Json &element, const QString &level)
{
    element["errorCorrectionLevel"] = level.toStdString();
}

void panelCodeFont(Json &element, const LabelFontRow::Change &change, const TextEngine &engine)
{
    // The null is what gets stored as the size when the entry did not read, replacing any earlier
    // size.
    writePanelFont(element, change, nullptr);
    fitCaption(element, engine);
}

void panelCodeTextAlign(Json &element, int textAlign, const TextEngine &engine)
{
    element["textAlign"] = textAlign;
    fitCaption(element, engine);
}

void panelCodeStyle(Json &element, const LabelStyleRow::Change &change)
{
    writePanelStyle(element, change);
}
