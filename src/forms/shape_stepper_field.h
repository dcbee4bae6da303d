#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class FormNumberInput;

// A decimal field of the shape form with a unit and up and down arrows, reporting its value as text. Typing
// keeps only an optional minus sign, digits, a point and digits, and reports nothing; leaving the field
// reports: a number within min..max as typed ("5." or "007" stay), anything else corrected to the nearest
// bound, or to the value when it is no number, and shown with `decimals` places. The arrows report the value
// (never the typed text) stepped and kept within min..max, and leave the text alone.
class ShapeStepperField : public QWidget {
    Q_OBJECT
public:
    struct Traits {
        QString unit;
        double step;
        int decimals;
        double min;
        double max;
    };
    using OnChanged = std::function<void(const QString &text)>;

    ShapeStepperField(double value, const Traits &traits, OnChanged onChanged, QWidget *parent = nullptr);
    ~ShapeStepperField() override;

    // A different value is shown at once, unless the user is typing in the field.
    void setValue(double value);
    double value() const { return _value; }
    // A value as the field writes it: with `decimals` places.
    QString written(double value) const;
    FormNumberInput *input() const { return _input; }

private:
    void _validateAndCorrect();
    void _step(int direction);

    double _value;
    Traits _traits;
    OnChanged _onChanged;
    FormNumberInput *_input;
    QObject *_focusWatch;
};
