/*
 * Edits an element's opacity as a whole percentage and reports it as a fraction. The stored number
 * is read on the percent scale while the callback gets 0 to 1: a stored 50 shows as 50 and is
 * reported as 0.5. The arrows and the loss of focus report; a new map only refreshes the text.
 */
#include "forms/label_appearance_row.h"

#include "forms/form_icons.h"
#include "forms/form_inputs.h"
#include "forms/form_number_readers.h"
#include "forms/label_form_field_group.h"
#include "platform/translations.h"

#include <QHBoxLayout>
#include <QLineEdit>

#include <algorithm>
#include <cmath>

namespace {

constexpr double fullOpacity = 100;

double clampPercent(double value)
{
    return std::clamp(value, 0.0, 100.0);
}

} // namespace

LabelAppearanceRow::LabelAppearanceRow(ElementMapRef element, OnChanged onChanged, QWidget *parent)
    : QWidget(parent), _element(std::move(element)), _onChanged(std::move(onChanged)),
      _opacityCtrl(new LabelFormNumberInput(true, QStringLiteral("%")))
{
    auto *field = new QWidget;
    auto *fieldRow = new QHBoxLayout(field);
    fieldRow->setContentsMargins(0, 0, 0, 0);
    fieldRow->setSpacing(6);
    fieldRow->addWidget(formIconView(FormIcon::Opacity, field));
    _opacityCtrl->setParent(field);
    fieldRow->addWidget(_opacityCtrl, 1);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new LabelFormFieldGroup(trKey(QStringLiteral("text_label_opacity")), field, this));

    _opacityCtrl->setText(shownWholeNumber(formNumber(*_element, "opacity", fullOpacity)));
    _opacityCtrl->onIncrement = [this] { _step(+1); };
    _opacityCtrl->onDecrement = [this] { _step(-1); };
    // The watches are kept because the destructor has to delete them.
    _focusWatches << onFocusLost(_opacityCtrl->input(), [this] { _validateOpacity(); });
}

void LabelAppearanceRow::setElement(ElementMapRef element)
{
    if (element.get() == _element.get())
        return;
    _element = std::move(element);
    const QString shown = shownWholeNumber(formNumber(*_element, "opacity", fullOpacity));
    if (shown != _opacityCtrl->text())
        _opacityCtrl->setText(shown);
}

void LabelAppearanceRow::_step(int direction)
{
    // Unreadable text counts as 100, so a step down from an empty field gives 99. A step up at 100
    // is clamped and reports 1.0 again.
    const double n = double(parseWholeNumber(_opacityCtrl->text()).value_or(std::int64_t(fullOpacity))) + direction;
    _opacityCtrl->setText(shownWholeNumber(clampPercent(n)));
    // Reads the text just written, so the reported value is the one shown: 40 stepped up shows 41
    // and reports 0.41.
    _onOpacityChanged();
}

void LabelAppearanceRow::_onOpacityChanged()
{
    const auto typed = parseWholeNumber(_opacityCtrl->text());
    const double percent = clampPercent(typed ? double(*typed) : fullOpacity);
    if (_onChanged)
        _onChanged(percent / 100.0);
}

void LabelAppearanceRow::_validateOpacity()
{
    const auto typed = parseWholeNumber(_opacityCtrl->text());
    const auto stored = formOptionalNumber(*_element, "opacity");
    // Typed text comes first, then the stored value without its fraction, then 100. An entry of
    // 250 becomes 100; an empty field with 62.7 stored becomes 62 and reports 0.62. The finite
    // check keeps a NaN from passing through the clamp.
    const double n = clampPercent(typed                              ? double(*typed)
                                  : stored && std::isfinite(*stored) ? std::trunc(*stored)
                                                                     : fullOpacity);
    const QString text = shownWholeNumber(n);
    if (_opacityCtrl->text() != text)
        _opacityCtrl->setText(text);
    // Reports on every loss of focus, even when the value is unchanged.
    if (_onChanged)
        _onChanged(n / 100.0);
}

LabelAppearanceRow::~LabelAppearanceRow()
{
    // Runs before QWidget's destructor deletes the child widgets, so the watches go while the
    // input still exists.
    qDeleteAll(_focusWatches);
}
