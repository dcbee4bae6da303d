#pragma once

#include <QColor>
#include <QSize>

class QLineEdit;
class QToolButton;
class QWidget;

// The up and down arrows stacked at the right end of a number field, beside its text input.
struct StepperArrows {
    QToolButton *up;
    QToolButton *down;

    // Lays out `field` as the input and the two arrows of `arrowSize`, drawn in `colour`.
    static StepperArrows attach(QWidget *field, QLineEdit *input, QSize arrowSize, const QColor &colour);
    void setColour(const QColor &colour);
};
