#pragma once

#include "forms/form_step_arrow.h"

#include <QValidator>
#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;

// Lets an edit through only when the text stays a whole number being typed: empty, "-" alone when negatives
// are allowed, or digits with an optional leading minus. A refused edit keeps the text before it.
class SignedIntInputFormatter : public QValidator {
public:
    explicit SignedIntInputFormatter(bool negativesAllowed, QObject *parent = nullptr);
    State validate(QString &text, int &position) const override;

private:
    bool _negativesAllowed;
};

// What the stepper reports for a text as it is typed (none: nothing), and when the entry is finished.
std::optional<int> stepperTypedValue(const QString &text, int value, int minimum);
int stepperCommittedValue(const QString &text, int value, int minimum);

// A compact field for one whole number from `minimum` to 99 with up and down arrows. The owner keeps the
// number: the field reports numbers through `onChanged` and the owner shows its value again with setValue.
class SplitIntStepperField : public QWidget {
    Q_OBJECT
public:
    static constexpr int maximum = 99;

    SplitIntStepperField(int value, int minimum, std::function<void(int)> onChanged, QWidget *parent = nullptr);

    // Shows the owner's value; the text follows only when the value changed.
    void setValue(int value);
    int value() const { return _value; }
    QLineEdit *input() const { return _input; }
    QWidget *upArrow() const { return _arrows.up; }
    QWidget *downArrow() const { return _arrows.down; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void _report(int number);
    void _applyText(const QString &text);

    int _value;
    int _minimum;
    std::function<void(int)> _onChanged;
    QLineEdit *_input;
    FormStepArrows _arrows;
};
