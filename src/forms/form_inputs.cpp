/*
 * Adds behaviour to input widgets from outside, without subclassing them. Leaving a field and
 * Escape are caught by event filters, while text filtering goes through a validator. These helper
 * objects are children of the input they serve, so they die with it and callers may ignore the
 * returned pointers. Enter only clears the focus, so a watch set by onFocusLost hears it like any
 * other way of leaving.
 */
#include "forms/form_inputs.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QValidator>

namespace {

class FocusLossWatch : public QObject {
public:
    FocusLossWatch(QWidget *input, std::function<void()> call) : QObject(input), _call(std::move(call))
    {
        input->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The filter sees the event before the input does. `call` must leave both the watch and
        // the input alive, as they are still used after it returns.
        if (event->type() == QEvent::FocusOut) {
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
                _call();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> _call;
};

// Qt offers an Escape press first as a ShortcutOverride and then, if that was accepted, as a
// KeyPress. Both are claimed here, but the take-back waits for the second.
class EscapeTakeBack : public QObject {
public:
    EscapeTakeBack(QWidget *input, std::function<bool()> typing, std::function<void()> takeBack)
        : QObject(input), _typing(std::move(typing)), _takeBack(std::move(takeBack))
    {
        input->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const bool keyEvent = event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress;
        // The event type is tested first because the casts hold only for key events. Escape with a
        // modifier, or while nothing is being typed, passes on to the field and the window as
        // usual.
        if (!keyEvent || static_cast<QKeyEvent *>(event)->key() != Qt::Key_Escape
            || static_cast<QKeyEvent *>(event)->modifiers() != Qt::NoModifier || !_typing())
            return QObject::eventFilter(watched, event);
        event->accept();
        // Acting on the override as well would run the take-back twice for one press.
        if (event->type() == QEvent::KeyPress)
            _takeBack();
        return true;
    }

private:
    std::function<bool()> _typing;
    std::function<void()> _takeBack;
};

class FilterValidator : public QValidator {
public:
    FilterValidator(std::function<QString(const QString &)> filter, QObject *parent)
        : QValidator(parent), _filter(std::move(filter))
    {
    }

    // Corrects the text in place and never rejects it. Always answering Acceptable also keeps
    // QLineEdit emitting returnPressed, which leaveOnEnter depends on.
    State validate(QString &input, int &pos) const override
    {
        const QString kept = _filter(input);
        if (kept != input) {
            input = kept;
            // The caret may not stand past the shortened text: "12x" with the caret at 3 becomes
            // "12" with it at 2.
            pos = std::min<int>(pos, int(kept.size()));
        }
        return Acceptable;
    }

private:
    std::function<QString(const QString &)> _filter;
};

} // namespace

QObject *onFocusLost(QWidget *input, std::function<void()> call)
{
    return new FocusLossWatch(input, std::move(call));
}

QObject *takeBackOnEscape(QWidget *input, std::function<bool()> typing, std::function<void()> takeBack)
{
    return new EscapeTakeBack(input, std::move(typing), std::move(takeBack));
}

void leaveOnEnter(QLineEdit *input)
{
    QObject::connect(input, &QLineEdit::returnPressed, input, &QWidget::clearFocus);
}

// QLineEdit does not own its validator, hence the input as parent. It holds one at a time, so a
// later call replaces the filter in force.
void filterInput(QLineEdit *input, std::function<QString(const QString &)> filter)
{
    input->setValidator(new FilterValidator(std::move(filter), input));
}

// Drops other characters wherever they stand: "1a2" gives "12". Only ASCII digits count, not those
// of other scripts.
QString keepDigits(const QString &text)
{
    QString kept;
    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            kept.append(c);
    }
    return kept;
}

QString keepHexDigits(const QString &text, int maxLength)
{
    QString kept;
    for (const QChar c : text) {
        // The limit counts kept characters, so dropped ones use up no room: "#12ZF" with a limit
        // of 3 gives "12F". Letter case is preserved. The test below 128 is needed because isDigit
        // also accepts digits of other scripts.
        if (kept.size() < maxLength
            && (c.isDigit() || (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f')))
            && c.unicode() < 128)
            kept.append(c);
    }
    return kept;
}

QString keepLeadingDecimal(const QString &text, bool allowNegative)
{
    static const QRegularExpression signedNumber(QStringLiteral("^-?[0-9]*\\.?[0-9]*"));
    static const QRegularExpression unsignedNumber(QStringLiteral("^[0-9]*\\.?[0-9]*"));
    // Each part of the patterns is optional, so a match always exists and may be empty. "12.5.3"
    // gives "12.5", "a12" gives nothing, and a lone "-" survives when signs are allowed, so that a
    // negative number can be typed.
    return (allowNegative ? signedNumber : unsignedNumber).match(text).captured(0);
}

QString keepLeadingInteger(const QString &text, bool allowNegative)
{
    static const QRegularExpression signedNumber(QStringLiteral("^-?[0-9]*"));
    static const QRegularExpression unsignedNumber(QStringLiteral("^[0-9]*"));
    return (allowNegative ? signedNumber : unsignedNumber).match(text).captured(0);
}
