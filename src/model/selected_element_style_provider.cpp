/*
 * Turns the canvas selection into the one style value that toolbars observe. setSelection() builds
 * a fresh value from the first selected element's JSON, while updateFont() and updateStyle() lay a
 * few changed fields over the current one; each hands its result to set(). The element is only
 * read, so a changed style here does not reach the label's JSON by itself. The free functions work
 * out lock state, millimetre geometry and layer moves from JSON without touching the notifier.
 */
#include "model/selected_element_style_provider.h"

#include "model/element_kinds.h"
#include "model/element_map.h"
#include "model/label_map.h"
#include "model/label_table_data.h"
#include "model/map_readers.h"

#include <cmath>

namespace {
// Aliases draw with the same font as the key they become.
QString normalisedFontFamily(const QString &family)
{
    // Applied only to what setSelection() reads from an element; updateFont() keeps the family it
    // is given.
    if (family == QLatin1String("nsimsun"))
        return QStringLiteral("simsun");
    if (family == QLatin1String("simhei") || family == QLatin1String("youyuan"))
        return QStringLiteral("microsoft_yahei");
    if (family == QLatin1String("lisu"))
        return QStringLiteral("kaiti");
    return family;
}
} // namespace

SelectedElementStyle SelectedElementStyle::copyWith(const Changes &changes) const
{
    // Starts as a full copy, so geometry, count and layer abilities, which Changes cannot name,
    // carry over. For a flag, false is a value and switches it off; only an empty optional keeps
    // the current one.
    SelectedElementStyle copy = *this;
    copy.fontFamily = changes.fontFamily.value_or(fontFamily);
    copy.fontSize = changes.fontSize.value_or(fontSize);
    copy.isBold = changes.isBold.value_or(isBold);
    copy.isInvert = changes.isInvert.value_or(isInvert);
    copy.isItalic = changes.isItalic.value_or(isItalic);
    copy.isStrikethrough = changes.isStrikethrough.value_or(isStrikethrough);
    copy.isUnderline = changes.isUnderline.value_or(isUnderline);
    return copy;
}

bool labelElementIsLocked(const Json *element)
{
    if (!element || !element->is_object())
        return false;
    const auto locked = element->find("locked");
    return locked != element->end() && locked->is_boolean() && locked->get<bool>();
}

LabelElementGeometryMm labelElementGeometryMm(const Json &element, double editorFitScale)
{
    // At a fit of 2 there are 30 pixels to a millimetre, so a stored width of 600 gives 20 mm.
    const double perMm = pixelsPerMillimetreAtFit(editorFitScale);
    return {
        .heightMm = readNumber(element, "height", 0) / perMm,
        .widthMm = readNumber(element, "width", 0) / perMm,
        .xMm = readNumber(element, "x", 0) / perMm,
        .yMm = readNumber(element, "y", 0) / perMm,
    };
}

LayerOrderAbility layerOrderAbilityForElementId(const Json &elements, const QString &id)
{
    if (!elements.is_array())
        return {};
    const qsizetype index = labelElementIndexByCanvasId(elements, id);
    if (index < 0)
        return {};
    // Later elements lie further forward. Of three elements the first can only go forward and the
    // last only backward; a lone element can do neither.
    return {.canSendBackward = index > 0, .canBringForward = std::size_t(index) + 1 < elements.size()};
}

void SelectedElementStyleNotifier::setSelection(const Json *element, bool canBringForward, bool canSendBackward,
                                                bool allLocked, int count, double editorFitScale)
{
    if (!element) {
        clearSelection();
        return;
    }
    // Layer moves are offered for a single element only, whatever the caller passed, although the
    // style below is still shown for several.
    if (count != 1) {
        canBringForward = false;
        canSendBackward = false;
    }
    const LabelElementGeometryMm geometry = labelElementGeometryMm(*element, editorFitScale);
    // Built aside and handed over as the last step, so an error raised while reading a key leaves
    // the observed value as it was.
    SelectedElementStyle next{
        .hasSelection = true,
        .widthMm = geometry.widthMm,
        .heightMm = geometry.heightMm,
        .xMm = geometry.xMm,
        .yMm = geometry.yMm,
        .selectionCount = count,
        .canBringForward = canBringForward,
        .canSendBackward = canSendBackward,
        .allLocked = allLocked,
    };
    const QString type = labelElementType(*element);
    const ElementKind kind = elementKindOfType(type);
    // Other kinds keep the defaults: simsun, 14, no type and isTextLike false.
    if (elementKindTraits(kind).carriesTextStyle) {
        // A table's text style comes from the helper's result, not straight from the table's own
        // keys.
        const Json styleSource =
            kind == ElementKind::Table ? tableEffectiveTextStyleForFirstSelection(*element) : *element;
        // One number holds the decoration, so underline and strikethrough are never both on after
        // a selection, though updateStyle() can set both.
        const std::int64_t decoration = readInteger(styleSource, "fontDecoration", 0);
        next.isBold = readBool(styleSource, "fontWeight");
        next.isItalic = readBool(styleSource, "fontStyle");
        next.isUnderline = decoration == 1;
        next.isStrikethrough = decoration == 2;
        next.isInvert = readBool(styleSource, "invert");
        next.isTextLike = true;
        next.fontFamily = normalisedFontFamily(readText(styleSource, "fontFamily", QStringLiteral("simsun")));
        // Rounded to the nearest whole number, halves away from zero: 12.5 shows as "13". Format
        // 'f' with no decimals keeps exponents out of the text.
        next.fontSize = QString::number(std::round(readNumber(styleSource, "fontSize", 14)), 'f', 0);
        next.type = type;
    }
    set(std::move(next));
}

const SelectedElementStyle &SelectedElementStyleNotifier::clearSelection()
{
    set({});
    // Refers to the notifier's own value, so it shows later changes too.
    return value();
}

void SelectedElementStyleNotifier::updateFont(std::optional<QString> fontFamily, std::optional<QString> fontSize)
{
    set(value().copyWith({.fontFamily = std::move(fontFamily), .fontSize = std::move(fontSize)}));
}

void SelectedElementStyleNotifier::updateStyle(const StyleFlagChanges &flags)
{
    set(value().copyWith({
        .isBold = flags.isBold,
        .isInvert = flags.isInvert,
        .isItalic = flags.isItalic,
        .isStrikethrough = flags.isStrikethrough,
        .isUnderline = flags.isUnderline,
    }));
}

AutoReleasedHolder<SelectedElementStyleNotifier> &selectedElementStyleProvider()
{
    static AutoReleasedHolder<SelectedElementStyleNotifier> provider;
    return provider;
}
