#include "forms/shape_stepper_field.h"

#include "forms/form_inputs.h"
#include "forms/form_number_input.h"
#include "forms/form_number_readers.h"
#include "forms/label_form_values.h"

#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

ShapeStepperField::ShapeStepperField(double value, const Traits &traits, OnChanged onChanged, QWidget *parent)
    : QWidget(parent), _value(value), _traits(traits), _onChanged(std::move(onChanged))
{
    FormNumberInput::Options options;
    options.unit = traits.unit;
    options.isInt = false;
    options.allowNegative = true;
    options.filter = [](const QString &text) { return keepLeadingDecimal(text, true); };
    _input = new FormNumberInput(options, this);
    _input->setText(written(value));
    _input->input()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    _input->onIncrement = [this] { _step(+1); };
    _input->onDecrement = [this] { _step(-1); };
    leaveOnEnter(_input->input());
    // A click on an arrow keeps the keyboard in this field (as a spin box does) instead of handing it to the
    // scrolling form, which would count as leaving the field and report the typed text first.
    _input->setFocusPolicy(Qt::ClickFocus);
    _input->setFocusProxy(_input->input());
    _focusWatch = onFocusLost(_input->input(), [this] { _validateAndCorrect(); });
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(_input);
}

ShapeStepperField::~ShapeStepperField()
{
    // A field that loses the focus because the form is torn down reports nothing.
    delete _focusWatch;
}

void ShapeStepperField::setValue(double value)
{
    if (value == _value)
        return;
    _value = value;
    if (!_input->hasInputFocus())
        _input->setText(written(value));
}

QString ShapeStepperField::written(double value) const
{
    return shownFixedDecimals(value, _traits.decimals);
}

void ShapeStepperField::_validateAndCorrect()
{
    const QString typed = _input->text().trimmed();
    const std::optional<double> number = parseDecimalNumber(typed);
    QString reported = typed;
    if (!number || *number < _traits.min || *number > _traits.max) {
        reported = written(number ? std::clamp(*number, _traits.min, _traits.max) : _value);
        _input->setText(reported);
    }
    if (_onChanged)
        _onChanged(reported);
}

void ShapeStepperField::_step(int direction)
{
    if (_onChanged)
        _onChanged(written(std::clamp(_value + direction * _traits.step, _traits.min, _traits.max)));
}
