#include "elements/label_code_element.h"

#include "model/code_element_layout.h"
#include "model/element_map.h"
#include "model/label_italic_slant.h"
#include "model/label_spread_text.h"
#include "model/text_element_map.h"

#include <QPainter>

namespace {

LabelLineAlignment captionAlignment(std::int64_t textAlign)
{
    return textAlign == 0   ? LabelLineAlignment::left
           : textAlign == 2 ? LabelLineAlignment::right
                            : LabelLineAlignment::centre;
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
    if (keys.textAlign == 3 && caption.size() >= 2) {
        QStringList characters;
        QList<double> widths;
        for (const char32_t codePoint : caption.toUcs4()) {
            characters.append(QString::fromUcs4(&codePoint, 1));
            widths.append(engine.layoutText(characters.last(), style).width);
        }
        const QList<double> lefts = spreadGraphemeLefts(widths, child.width());
        for (qsizetype i = 0; i < characters.size(); ++i)
            engine.drawText(painter, QPointF(lefts[i], top), characters[i], style);
    } else {
        engine.drawText(painter, QPointF(0, top), caption, style, std::nullopt, captionAlignment(keys.textAlign),
                        child.width());
    }
    painter.restore();
}

} // namespace

void paintLabelCodeElement(QPainter &painter, const Json &element, const LabelCodeContent &content)
{
    const LabelTextStyle keys = readLabelTextStyle(element);
    const LabelCodeLayout layout =
        labelCodeLayout(labelElementDrawBox(element).size(), content.textPosition, keys.fontSize);
    const double opacity = labelElementOpacity(element) / 100;
    if (opacity <= 0)
        return;
    painter.save();
    if (opacity < 1)
        painter.setOpacity(painter.opacity() * opacity); // caption and symbol never overlap: no layer needed
    const LabelSymbolResult symbol = cachedLabelSymbol(content.symbol, content.data);
    if (symbol.modules)
        paintLabelSymbol(painter, layout.symbolArea, *symbol.modules);
    if (layout.captionBand)
        paintCaption(painter, *layout.captionBand, keys, content.caption);
    painter.restore();
}
