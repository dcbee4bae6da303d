#include "forms/form_number_input.h"

#include "forms/form_inputs.h"
#include "forms/form_step_arrow.h"
#include "platform/brand_palette.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

FormNumberInput::FormNumberInput(const Options &options, QWidget *parent)
    : QWidget(parent), _options(options), _input(new QLineEdit(this))
{
    setFixedHeight(28);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 2, 0);
    row->setSpacing(2);
    QFont font = _input->font();
    font.setPixelSize(12);
    _input->setFont(font);
    _input->setFrame(false);
    row->addWidget(_input, 1);
    if (!options.unit.isEmpty()) {
        _unit = new QLabel(options.unit, this);
        _unit->setFont(font);
        _unit->setStyleSheet(QStringLiteral("color: %1;").arg(brand::css(brand::mutedGrey)));
        row->addWidget(_unit);
    }
    auto *arrows = new QVBoxLayout;
    // Inert, the arrows fade to half.
    const FormStepArrow::Look look{QSize(16, 12), QMarginsF(3, 1, 3, 1), QColor(0xFF757575), QColor(0xFF757575), 0.5};
    _arrows = FormStepArrows::stacked(arrows, look, this, [this](int direction) {
        // A step commits the typed text it starts from.
        _typingPause.stop();
        _typing = false;
        if (direction > 0)
            onIncrement ? onIncrement() : _step(+1);
        else
            onDecrement ? onDecrement() : _step(-1);
    });
    row->addLayout(arrows);
    // A click on an arrow keeps the keyboard in the field: the focus would otherwise go to the scrolling form
    // around it, and that commits the typed text as a change of its own before the step.
    setFocusProxy(_input);
    setObjectName(QStringLiteral("numberInput"));
    setAttribute(Qt::WA_StyledBackground);
    setDisabledLook(false);

    if (options.filter)
        filterInput(_input, options.filter);
    else if (options.isInt)
        filterInput(_input, keepDigits);
    else
        filterInput(_input,
                    [negative = options.allowNegative](const QString &t) { return keepLeadingDecimal(t, negative); });
    connect(_input, &QLineEdit::textEdited, this, [this] {
        if (!onTyping) {
            if (onChanged)
                onChanged();
            return;
        }
        _typing = true;
        onTyping();
        if (_typingPauseMs > 0)
            _typingPause.start(_typingPauseMs, [this] {
                if (onTypingPause)
                    onTypingPause();
                else if (onChanged)
                    onChanged();
            });
    });
    // Enter commits what was typed and leaves the field.
    connect(_input, &QLineEdit::returnPressed, this, [this] {
        if (!onTyping)
            return;
        _commit();
        _input->clearFocus();
    });
    _focusWatch = onFocusLost(_input, [this] { _commit(); });
    takeBackOnEscape(
        _input, [this] { return _typing && onTypingTakenBack; },
        [this] {
            _typingPause.stop();
            _typing = false;
            onTypingTakenBack();
        });
    _input->installEventFilter(this);
}

FormNumberInput::~FormNumberInput()
{
    // A field torn down while it holds the focus loses it after this input's members are gone: no report.
    delete _focusWatch;
}

QString FormNumberInput::text() const
{
    return _input->text();
}

void FormNumberInput::setText(const QString &text)
{
    if (_input->text() != text)
        _input->setText(text);
}

bool FormNumberInput::hasInputFocus() const
{
    return _input->hasFocus();
}

void FormNumberInput::setDisabledLook(bool disabled)
{
    _disabled = disabled;
    _input->setReadOnly(disabled);
    // Qt hands a focus policy on to the focus proxy: the field's own comes last, so that Tab reaches it.
    setFocusPolicy(disabled ? Qt::NoFocus : Qt::ClickFocus);
    _input->setFocusPolicy(disabled ? Qt::NoFocus : Qt::StrongFocus);
    _arrows.setInert(disabled);
    setStyleSheet(QStringLiteral("#numberInput { background: %1; border: 1px solid %2; border-radius: 4px; }"
                                 " QLineEdit { background: transparent; color: %3; padding-left: 8px; }")
                      .arg(disabled ? brand::css(brand::paleGrey) : QStringLiteral("white"),
                           brand::css(brand::borderGrey), brand::css(disabled ? brand::mutedGrey : brand::text)));
}

void FormNumberInput::paintEvent(QPaintEvent *)
{
    if (!_input->hasFocus())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(brand::blue), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
}

bool FormNumberInput::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _input && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        update();
    return QWidget::eventFilter(watched, event);
}

void FormNumberInput::_commit()
{
    _typingPause.stop();
    _typing = false;
    if (focusLossRule)
        _input->setText(focusLossRule(_input->text()));
    if (onChanged)
        onChanged();
}

void FormNumberInput::_step(int direction)
{
    bool ok = false;
    double value = _input->text().trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        value = _options.minimum;
    if (direction > 0) {
        value += 1;
        if (_options.isInt)
            value = std::trunc(value);
        if (value > _options.maximum)
            return;
    } else {
        // The down arrow tests the value before its step, the up arrow after it.
        if (!(value > _options.minimum))
            return;
        value -= 1;
        if (_options.isInt)
            value = std::trunc(value);
    }
    _input->setText(_options.isInt ? QString::number(qlonglong(value))
                                   : QString::number(value, 'f', _options.decimalPlaces));
    if (onChanged)
        onChanged();
}
