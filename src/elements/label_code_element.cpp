#include "elements/label_code_element.h"

#include "model/code_element_layout.h"
#include "model/element_map.h"
#include "model/label_italic_slant.h"
#include "model/label_spread_text.h"
#include "model/text_element_map.h"

#include <QPainter>

#include <algorithm>

namespace {

thread_local LabelCodesRecorded *codesRecorded = nullptr;

LabelLineAlignment captionAlignment(std::int64_t textAlign)
{
    return textAlign == 0   ? LabelLineAlignment::left
           : textAlign == 2 ? LabelLineAlignment::right
                            : LabelLineAlignment::centre;
}

// A spread caption: its characters from the left edge to the right edge with equal gaps, each laid out alone. A
// caption of more characters than the band has pixels is a smear however it is drawn: it is drawn as one line
// squeezed to the band, as spread text draws its long lines, and read only as far as the band shows that line at
// the least squeeze.
void paintSpreadCaption(QPainter &painter, const QString &caption, const TextLayoutStyle &style, double width,
                        double top)
{
    const QtTextEngine &engine = qtTextEngine();
    CaptionCharacterWidths widthOf(style, engine);
    const qsizetype mostSpread = qsizetype(std::clamp(width, 1.0, 1.0e6));
    QList<char32_t> characters;
    QList<double> widths;
    double natural = 0.0;
    qsizetype read = 0;
    while (read < caption.size() && (characters.size() <= mostSpread || natural * kSpreadLineLeastScale <= width)) {
        const bool pair =
            caption[read].isHighSurrogate() && read + 1 < caption.size() && caption[read + 1].isLowSurrogate();
        characters.append(pair ? QChar::surrogateToUcs4(caption[read], caption[read + 1]) : caption[read].unicode());
        widths.append(widthOf(characters.last()));
        natural += widths.last();
        read += pair ? 2 : 1;
    }
    if (read == caption.size() && characters.size() <= mostSpread) {
        const QList<double> lefts = spreadGraphemeLefts(widths, width);
        for (qsizetype i = 0; i < characters.size(); ++i)
            engine.drawText(painter, QPointF(lefts[i], top), QString::fromUcs4(&characters[i], 1), style);
        return;
    }
    // What is left unread lies past what the least squeeze shows.
    if (const std::optional<double> factor = spreadLineScaleFactor(natural, width))
        engine.drawTextScaled(painter, QPointF(0, top), caption.left(read), style, *factor);
}

// One line, vertically centred in the band; a spread caption puts its characters (a surrogate pair is one)
// from the left edge to the right edge with equal gaps. Italic captions lean inside the bleed margins.
void paintCaption(QPainter &painter, const QRectF &band, const LabelTextStyle &keys, const QString &caption)
{
    const QtTextEngine &engine = qtTextEngine();
    const TextLayoutStyle style = codeCaptionLayoutStyle(keys);
    const LabelCaptionTextClip clip(band.width(), band.height(), keys.fontStyle, style.fontPx);
    const QSizeF child = clip.childMaxSize();
    const double top = (child.height() - engine.lineHeight(style)) / 2;
    painter.save();
    painter.translate(band.topLeft());
    painter.setClipRect(clip.clipRect(child), Qt::IntersectClip);
    painter.translate(clip.childOffset());
    painter.setTransform(labelItalicSlantTransform(keys.fontStyle, QRectF(QPointF(0, 0), child)), true);
    if (keys.textAlign == 3 && caption.size() >= 2)
        paintSpreadCaption(painter, caption, style, child.width(), top);
    else
        engine.drawText(painter, QPointF(0, top), caption, style, std::nullopt, captionAlignment(keys.textAlign),
                        child.width());
    painter.restore();
}

} // namespace

void paintLabelCodeElement(QPainter &painter, const Json &element, const LabelCodeContent &content,
                           SymbolModuleGrid grid)
{
    const LabelTextStyle keys = readLabelTextStyle(element);
    const LabelCodeLayout layout =
        labelCodeLayout(labelElementDrawBox(element).size(), content.textPosition, keys.fontSize);
    const double opacity = labelElementOpacity(element) / 100;
    if (opacity <= 0)
        return;
    if (codesRecorded) {
        codesRecorded->record({&element, content.symbol, content.data});
        return;
    }
    painter.save();
    if (opacity < 1)
        painter.setOpacity(painter.opacity() * opacity); // caption and symbol never overlap: no layer needed
    const LabelSymbolResult symbol = cachedLabelSymbol(content.symbol, content.data);
    if (symbol.modules)
        paintLabelSymbol(painter, layout.symbolArea, *symbol.modules, grid);
    if (layout.captionBand)
        paintCaption(painter, *layout.captionBand, keys, content.caption);
    painter.restore();
}

LabelCodesRecorded::LabelCodesRecorded() : _outer(std::exchange(codesRecorded, this)) {}

LabelCodesRecorded::~LabelCodesRecorded()
{
    codesRecorded = _outer;
}
