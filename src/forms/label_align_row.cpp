/*
 * Offers the horizontal alignments, and optionally scale mode, as a row in which at most one
 * button is selected. The button's index doubles as the stored value, so clicks and maps meet in
 * _selectedIndex. A click selects at once and then reports, while a new map only moves the
 * selection and reports nothing.
 */
#include "forms/label_align_row.h"

#include "forms/label_toggle_button.h"
#include "platform/translations.h"

#include <QHBoxLayout>

namespace {

constexpr int scaleModeIndex = 4;

struct AlignButton {
    FormIcon icon;
    const char *tooltipKey;
};

// The position is the value reported as textAlign, so new entries or another order would change
// what is stored; scaleModeIndex must match the last place.
constexpr AlignButton alignButtons[] = {{FormIcon::AlignLeft, "form_align_left"},
                                        {FormIcon::AlignCentre, "form_align_centre"},
                                        {FormIcon::AlignRight, "form_align_right"},
                                        {FormIcon::AlignSpread, "form_align_spread"},
                                        {FormIcon::ScaleMode, "form_scale_mode"}};

} // namespace

LabelAlignRow::LabelAlignRow(ElementMapRef element, ElementMapRef styleSource, OnTextAlignChanged onTextAlignChanged,
                             OnScaleModeChanged onScaleModeChanged, bool showScaleMode, bool cellAlignOnly,
                             QWidget *parent)
    : QWidget(parent), _element(std::move(element)), _styleSource(std::move(styleSource)),
      _onTextAlignChanged(std::move(onTextAlignChanged)), _onScaleModeChanged(std::move(onScaleModeChanged)),
      _cellAlignOnly(cellAlignOnly)
{
    // Cell mode takes precedence over showScaleMode. Since buttons are only dropped from the end,
    // the remaining indices keep their meaning.
    const int count = cellAlignOnly ? 3 : showScaleMode ? 5 : 4;
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (int index = 0; index < count; ++index) {
        auto *button =
            new LabelToggleButton(alignButtons[index].icon, trKey(QLatin1String(alignButtons[index].tooltipKey)), this);
        connect(button, &QAbstractButton::clicked, this, [this, index] { _click(index); });
        _buttons.append(button);
    }
    addEqualShares(row, QList<QWidget *>(_buttons.begin(), _buttons.end()));
    _select(_alignIndexFromData());
}

void LabelAlignRow::setMaps(ElementMapRef element, ElementMapRef styleSource)
{
    if (element.get() == _element.get() && styleSource.get() == _styleSource.get())
        return;
    _element = std::move(element);
    _styleSource = std::move(styleSource);
    const std::int64_t index = _alignIndexFromData();
    if (index != _selectedIndex)
        _select(index);
}

std::int64_t LabelAlignRow::_alignIndexFromData() const
{
    // A style source, when given, replaces the element entirely as the source of both values;
    // without one the element must not be null.
    const Json &source = _styleSource ? *_styleSource : *_element;
    const std::int64_t textAlign = formInteger(source, "textAlign", 0);
    // Cell mode ignores scaleMode and turns a textAlign of 3 or 7 into 0. Otherwise 7 passes
    // through and selects nothing, and scaleMode wins over a textAlign of 1, giving 4.
    if (_cellAlignOnly)
        return textAlign >= 0 && textAlign <= 2 ? textAlign : 0;
    return formBool(source, "scaleMode") ? scaleModeIndex : textAlign;
}

void LabelAlignRow::_select(std::int64_t index)
{
    _selectedIndex = index;
    for (int i = 0; i < _buttons.size(); ++i)
        _buttons[i]->setSelected(i == index);
}

void LabelAlignRow::_click(int index)
{
    if (index == _selectedIndex)
        return;
    // Selecting before reporting means that a setMaps call made from the callback finds the index
    // already current.
    _select(index);
    if (index == scaleModeIndex) {
        if (_onScaleModeChanged)
            _onScaleModeChanged(true);
    } else if (_onTextAlignChanged) {
        _onTextAlignChanged(index);
    }
}
