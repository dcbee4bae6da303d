/*
 * Turns typing, the Return key and the arrows into whole numbers between the minimum and 99 and
 * hands them to the owner's callback. Two free functions decide what a text means, one while it is
 * typed and one when Return is pressed. After construction `_value` changes only in setValue, so a
 * reported number counts here only once the owner answers with that call. Until then the text in
 * the input may differ from `_value`.
 */
#include "image_print/split_int_stepper_field.h"

#include "image_print/image_print_step_arrows.h"
#include "platform/brand_palette.h"

#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>

namespace {

std::optional<int> parsedInt(const QString &trimmed)
{
    // Digits that overflow an int fail here too, and the validator sets no limit on length, so
    // callers must expect no number even from a text of digits.
    bool ok = false;
    const int number = trimmed.toInt(&ok);
    return ok ? std::optional<int>(number) : std::nullopt;
}

} // namespace

SignedIntInputFormatter::SignedIntInputFormatter(bool negativesAllowed, QObject *parent)
    : QValidator(parent), _negativesAllowed(negativesAllowed)
{
}

QValidator::State SignedIntInputFormatter::validate(QString &text, int &) const
{
    // These unfinished texts are Acceptable, not Intermediate, because QLineEdit emits
    // returnPressed only for acceptable input; otherwise Return on an empty field would do
    // nothing.
    if (text.isEmpty() || (_negativesAllowed && text == QLatin1String("-")))
        return Acceptable;
    static const QRegularExpression signedDigits(QStringLiteral("^-?[0-9]+$"));
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    return (_negativesAllowed ? signedDigits : digits).match(text).hasMatch() ? Acceptable : Invalid;
}

std::optional<int> stepperTypedValue(const QString &text, int value, int minimum)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed == QLatin1String("-"))
        return std::nullopt;
    const std::optional<int> number = parsedInt(trimmed);
    if (!number)
        return std::nullopt;
    // With minimum 1 and value 5, "250" gives 99 and "0" gives 1, while "5" gives nothing because
    // it changes nothing.
    const int clamped = std::clamp(*number, minimum, SplitIntStepperField::maximum);
    return clamped != value ? std::optional<int>(clamped) : std::nullopt;
}

int stepperCommittedValue(const QString &text, int value, int minimum)
{
    const QString trimmed = text.trimmed();
    // An empty text or a lone minus counts as 0 and is then clamped, so with minimum 1 it commits
    // 1. Digits beyond an int fall back to the current value.
    const int number = trimmed.isEmpty() || trimmed == QLatin1String("-") ? 0 : parsedInt(trimmed).value_or(value);
    return std::clamp(number, minimum, SplitIntStepperField::maximum);
}

SplitIntStepperField::SplitIntStepperField(int value, int minimum, std::function<void(int)> onChanged,
                                           QWidget *parent)
    : QWidget(parent), _value(value), _minimum(minimum), _onChanged(std::move(onChanged))
{
    setFixedHeight(32);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    _input = new QLineEdit(QString::number(value), this);
    _input->setValidator(new SignedIntInputFormatter(minimum < 0, _input));
    _input->setFrame(false);
    _input->setStyleSheet(QStringLiteral("background: transparent; color: #1E1D1D; font-size: 12px;"));
    const QColor arrowColour(0x99, 0x99, 0x99, 230);
    const FormStepArrow::Look look{QSize(20, 14), QMarginsF(3, 0, 3, 0), arrowColour, arrowColour};
    // Steps from `_value`, not from the text, and reads it at each press: a second press moves
    // further only if the owner has called setValue in between. At a bound the same number is
    // reported again.
    _arrows = imagePrintStepArrows(
        this, _input, look, [this](int direction) { _report(std::clamp(_value + direction, _minimum, maximum)); });

    // textEdited fires for the user's edits only, not for setText, so the text written by
    // _applyText cannot start another report.
    connect(_input, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (const std::optional<int> typed = stepperTypedValue(text, _value, _minimum))
            _report(*typed);
    });
    connect(_input, &QLineEdit::returnPressed, this, [this] {
        const int committed = stepperCommittedValue(_input->text(), _value, _minimum);
        // The text is rewritten even when the number is unchanged: with `_value` at 99 and "250"
        // typed, Return shows "99" and reports nothing.
        _applyText(QString::number(committed));
        if (committed != _value)
            _report(committed);
    });
}

void SplitIntStepperField::setValue(int value)
{
    // An equal value leaves the text alone, so a field emptied during typing is not refilled when
    // the owner repeats its number.
    if (value == _value)
        return;
    _value = value;
    _applyText(QString::number(value));
}

void SplitIntStepperField::_report(int number)
{
    if (_onChanged)
        _onChanged(number);
}

void SplitIntStepperField::_applyText(const QString &text)
{
    // setText would move the cursor, so an equal text is skipped and the user goes on typing at
    // the same place.
    if (_input->text() == text)
        return;
    _input->setText(text);
    _input->setCursorPosition(int(text.size()));
}

void SplitIntStepperField::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the one-pixel outline on whole pixels, and the extra pixel at the
    // bottom leaves room for the shadow drawn one lower.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -1.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 8));
    painter.drawRoundedRect(box.translated(0, 1), 6, 6);
    painter.setPen(QPen(QColor(brand::lineGrey), 1));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(box, 6, 6);
}
