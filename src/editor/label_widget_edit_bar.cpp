/*
 * Builds the bar of font dropdowns and tool buttons for the selected elements and keeps it in step
 * with the shared selection style. A press goes through _handleToolbarButtonTap, which for text
 * formatting updates the style notifier and then calls the page's callback; lock, rotation and
 * alignment go to their callback alone. A change of the style comes back through _follow, which
 * sets the buttons and both dropdowns again. _items and _tools run in parallel: a tool and its
 * button must keep the same index.
 */
#include "editor/label_widget_edit_bar.h"

#include "editor/label_edit_bar.h"
#include "forms/fade_dropdown.h"
#include "forms/form_number_readers.h"
#include "forms/label_font_row.h"
#include "forms/scroll_row.h"
#include "model/element_kinds.h"
#include "model/label_font_warmup.h"
#include "model/selected_element_style_provider.h"
#include "platform/translations.h"

#include <QFuture>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QScrollArea>

namespace {

constexpr int sideMargin = 10;
constexpr int gap = 10;
constexpr int familyWidth = 140;
constexpr int sizeWidth = 60;
constexpr int dropdownHeight = 28;
constexpr int toolBox = 36;

using T = LabelWidgetEditType;

bool isTextTool(T type)
{
    return type == T::text_blod || type == T::text_italic || type == T::text_underline || type == T::text_strikethrough
           || type == T::text_fill;
}

// Whether the tool's button is drawn as switched on. Alignment, distribution and rotation are
// one-off actions with no state to show, so they end in the default.
bool isActive(T type, const SelectedElementStyle &style)
{
    // Asked before the text check, so that the lock also lights up for locked elements that hold
    // no text.
    if (type == T::lock)
        return style.allLocked;
    if (!style.isTextLike)
        return false;
    switch (type) {
    case T::text_blod: return style.isBold;
    case T::text_italic: return style.isItalic;
    case T::text_underline: return style.isUnderline;
    case T::text_strikethrough: return style.isStrikethrough;
    case T::text_fill: return style.isInvert;
    default: return false;
    }
}

// The cast is unchecked: the widget must already carry a QGraphicsOpacityEffect.
// _buildFontDropdowns installs one on both dropdowns, so it has to run before the first _follow.
void setInputEnabled(QWidget *widget, bool enabled)
{
    widget->setEnabled(enabled);
    static_cast<QGraphicsOpacityEffect *>(widget->graphicsEffect())->setOpacity(enabled ? 1.0 : 0.5);
}

} // namespace

QList<LabelWidgetEditItem> getLabelEditBarItems()
{
    const auto tool = [](const char *icon, T type, const char *tooltipKey, bool dividerAfter = false) {
        return LabelWidgetEditItem{QStringLiteral("assets/icon/") + QLatin1String(icon), type,
                                   trKey(QString::fromLatin1(tooltipKey)), dividerAfter};
    };
    return {
        tool("label_text_bold.png", T::text_blod, "label_text_bold"),
        tool("label_text_italic.png", T::text_italic, "label_text_italic"),
        tool("label_text_underline.png", T::text_underline, "label_text_underline"),
        tool("label_text_cross.png", T::text_strikethrough, "label_text_cross"),
        tool("label_text_filling.png", T::text_fill, "label_text_fill", true),
        tool("label_align_left.png", T::algin_left, "label_align_left"),
        tool("label_align_hor.png", T::algin_center_horizontal, "label_align_center"),
        tool("label_align_right.png", T::algin_right, "label_align_right"),
        tool("label_align_top.png", T::algin_top, "label_align_top"),
        tool("label_align_ver.png", T::algin_center_vertical, "label_align_vertical"),
        tool("label_align_bottom.png", T::algin_bottom, "label_align_bottom", true),
        tool("label_align_all_hor.png", T::algin_all_horizontal, "label_align_horizontal"),
        tool("label_align_all_ver.png", T::algin_all_vertical, "label_align_vertical", true),
        tool("label_com_rotate.png", T::rotate_left_90, "label_rotate_90"),
        tool("label_com_unlock.png", T::lock, "label_lock", true),
    };
}

LabelWidgetEditBar::LabelWidgetEditBar(Callbacks callbacks, QWidget *parent)
    : QWidget(parent), _callbacks(std::move(callbacks)), _items(getLabelEditBarItems())
{
    setObjectName(QStringLiteral("labelWidgetEditBar"));
    setFixedHeight(barHeight);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(sideMargin, 0, sideMargin, 0);
    row->setSpacing(0);
    _buildFontDropdowns();
    row->addWidget(_familyDropdown, 0, Qt::AlignVCenter);
    row->addSpacing(gap);
    row->addWidget(_sizeDropdown, 0, Qt::AlignVCenter);
    row->addSpacing(gap);
    row->addWidget(_buildToolRow(), 1);

    // Comes after both builders, since _follow reaches into the dropdowns and _tools. The direct
    // call then shows the present selection without waiting for a change.
    _styleObservation = selectedElementStyleProvider().observe(this, [this] { _follow(); });
    _follow();
}

void LabelWidgetEditBar::_buildFontDropdowns()
{
    const SelectedElementStyle &style = selectedElementStyleProvider().read()->value();
    _familyDropdown = new FadeDropdown(
        style.fontFamily, labelFontFamilyItems(),
        [this](const QString &family) {
            // The family is measured with its own font: it is applied once that is loaded.
            LabelEditorFontWarmup::instance().ensure(family).then(this, [this, family] {
                // The load can end well after the choice. If the bar is hidden by then, the choice
                // is dropped rather than applied to the selection of that moment; if the bar is
                // gone, the context object given to then() keeps this from running.
                if (!isVisible())
                    return;
                selectedElementStyleProvider().read()->updateFont(family, std::nullopt);
                if (_callbacks.onFontChange)
                    _callbacks.onFontChange(family, std::nullopt);
            });
        },
        dropdownHeight, this);
    _familyDropdown->setFixedWidth(familyWidth);
    _sizeDropdown = new FadeDropdown(
        style.fontSize, labelFontSizeItems(),
        [this](const QString &size) {
            // A size needs no loading, so it is applied at once: as text to the style, parsed to
            // the page.
            selectedElementStyleProvider().read()->updateFont(std::nullopt, size);
            if (_callbacks.onFontChange)
                _callbacks.onFontChange(std::nullopt, readDecimalEntry(size));
        },
        dropdownHeight, this);
    _sizeDropdown->setFixedWidth(sizeWidth);
    for (QWidget *dropdown : {static_cast<QWidget *>(_familyDropdown), static_cast<QWidget *>(_sizeDropdown)})
        dropdown->setGraphicsEffect(new QGraphicsOpacityEffect(dropdown));
}

QWidget *LabelWidgetEditBar::_buildToolRow()
{
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    makeScrollRow(*scroll, Qt::Horizontal);
    scroll->setWidgetResizable(true);
    auto *tools = new QWidget;
    auto *toolRow = new QHBoxLayout(tools);
    toolRow->setContentsMargins(0, 0, 0, 0);
    toolRow->setSpacing(0);
    // 15 tools of 36, 14 gaps of 10 and 3 visible lines make 540 + 140 + 3 = 683 px; a narrower
    // view has to scroll.
    for (qsizetype i = 0; i < _items.size(); ++i) {
        const LabelWidgetEditItem &item = _items.at(i);
        if (i > 0) {
            // A 10 px gap, then a line that shows only after a tool that ends a group.
            toolRow->addSpacing(gap);
            QWidget *line = LabelEditBar::groupDividerLine(tools);
            line->setFixedWidth(_items.at(i - 1).dividerAfter ? 1 : 0);
            toolRow->addWidget(line, 0, Qt::AlignVCenter);
        }
        const LabelWidgetEditType type = item.type;
        auto *button = new DesktopActionButton({.tooltip = item.tooltip,
                                                .label = std::nullopt,
                                                .iconAsset = item.icon,
                                                .minWidth = toolBox,
                                                .iconSize = 30,
                                                .onPressed = [this, type] { _handleToolbarButtonTap(type); },
                                                .style = DesktopActionButtonStyle::imageOnly},
                                               tools);
        button->setFixedSize(toolBox, toolBox);
        // Appended in the order of _items, because toolButton and _follow find a button by its
        // tool's index.
        _tools.append(button);
        toolRow->addWidget(button, 0, Qt::AlignCenter);
    }
    toolRow->addStretch(1);
    scroll->setWidget(tools);
    scroll->viewport()->setAutoFillBackground(false);
    // QScrollArea::setWidget turns on the background filling of its widget, so this has to come
    // after it; otherwise the tools would cover the bar's own background.
    tools->setAutoFillBackground(false);
    return scroll;
}

DesktopActionButton *LabelWidgetEditBar::toolButton(LabelWidgetEditType type) const
{
    for (qsizetype i = 0; i < _items.size(); ++i) {
        if (_items.at(i).type == type)
            return _tools.at(i);
    }
    return nullptr;
}

bool LabelWidgetEditBar::_isToolEnabled(LabelWidgetEditType type) const
{
    const SelectedElementStyle &style = selectedElementStyleProvider().read()->value();
    const bool editable = style.isTextLike || style.hasSelection;
    // Decided before the allLocked test below: with everything locked, the lock is the one tool
    // left on, as the way to unlock.
    if (type == T::lock)
        return editable;
    if (!editable || style.allLocked)
        return false;
    // Equal distribution needs something between two outer elements: 2 selected leave these tools
    // off, 3 turn them on.
    if (type == T::algin_all_horizontal || type == T::algin_all_vertical)
        return style.selectionCount >= 3;
    if (type == T::text_fill)
        return style.isTextLike && elementTypeTraits(style.type.value_or(QString())).textLike;
    if (isTextTool(type))
        return style.isTextLike;
    return true;
}

void LabelWidgetEditBar::_follow()
{
    const SelectedElementStyle &style = selectedElementStyleProvider().read()->value();
    for (qsizetype i = 0; i < _items.size(); ++i) {
        const LabelWidgetEditItem &item = _items.at(i);
        // A copy of the button's present options is changed and put back, so the tooltip, the
        // sizes and the press handler stay as _buildToolRow set them.
        DesktopActionButton::Options options = _tools.at(i)->options();
        options.enabled = _isToolEnabled(item.type);
        options.active = isActive(item.type, style);
        // Set both ways, because the copied options may still hold the locked icon from the last
        // round.
        if (item.type == T::lock)
            options.iconAsset = style.allLocked ? QStringLiteral("assets/icon/label_com_lock.png") : item.icon;
        _tools.at(i)->setOptions(std::move(options));
    }
    const bool fontsEnabled = style.isTextLike && !style.allLocked;
    _familyDropdown->setValue(style.fontFamily);
    _sizeDropdown->setValue(style.fontSize);
    setInputEnabled(_familyDropdown, fontsEnabled);
    setInputEnabled(_sizeDropdown, fontsEnabled);
}

void LabelWidgetEditBar::_handleToolbarButtonTap(LabelWidgetEditType type)
{
    // This method is public and can be called without a press on the button, so the rule is
    // checked again here.
    if (!_isToolEnabled(type))
        return;
    // A copy, not a reference: updateStyle changes the notifier's value, while sendStyle still
    // needs the flags from before. Through a reference, turning bold on could set the flag first
    // and then send its opposite, false.
    const SelectedElementStyle style = selectedElementStyleProvider().read()->value();
    SelectedElementStyleNotifier &notifier = *selectedElementStyleProvider().read();
    const auto sendStyle = [this](const LabelStyleChange &change) {
        if (_callbacks.onStyleChange)
            _callbacks.onStyleChange(change);
    };
    switch (type) {
    case T::lock:
        if (_callbacks.onLockToggle)
            _callbacks.onLockToggle();
        return;
    case T::rotate_left_90:
        if (_callbacks.onRotate90)
            _callbacks.onRotate90();
        return;
    case T::text_blod:
        notifier.updateStyle({.isBold = !style.isBold});
        sendStyle({.fontWeight = !style.isBold});
        return;
    case T::text_italic:
        notifier.updateStyle({.isItalic = !style.isItalic});
        sendStyle({.fontStyle = !style.isItalic});
        return;
    case T::text_underline: {
        // Underline and strike-through exclude each other: turning one on turns the other off.
        const bool underline = !style.isUnderline;
        notifier.updateStyle({.isUnderline = underline, .isStrikethrough = underline ? false : style.isStrikethrough});
        // One number carries both decorations: 1 is underline, 2 strike-through, 0 neither. With
        // strike-through on, a tap on underline makes the style underline alone and sends 1; a
        // second tap sends 0, as strike-through is already off.
        sendStyle({.fontDecoration = underline ? 1 : (style.isStrikethrough ? 2 : 0)});
        return;
    }
    case T::text_strikethrough: {
        const bool strike = !style.isStrikethrough;
        notifier.updateStyle({.isUnderline = strike ? false : style.isUnderline, .isStrikethrough = strike});
        sendStyle({.fontDecoration = strike ? 2 : (style.isUnderline ? 1 : 0)});
        return;
    }
    case T::text_fill:
        notifier.updateStyle({.isInvert = !style.isInvert});
        sendStyle({.invert = !style.isInvert});
        return;
    // What is left are the six alignments and the two distributions, which the page tells apart by
    // the type.
    default:
        if (_callbacks.onAlign)
            _callbacks.onAlign(type);
        return;
    }
}
