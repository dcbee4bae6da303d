#pragma once

#include "forms/form_number_input.h"

#include <QLabel>

#include <QString>
#include <QWidget>

#include <functional>

// A caption (already translated) in 12 px grey-blue text, 4 px above its field, both aligned left.
class LabelFormFieldGroup : public QWidget {
    Q_OBJECT
public:
    LabelFormFieldGroup(const QString &label, QWidget *child, QWidget *parent = nullptr);
};

// Two equal columns 12 px apart, side by side.
QWidget *labelFormTwoColumns(QWidget *left, QWidget *right);

// The section caption of an element form, already translated.
QLabel *labelFormSectionCaption(const QString &text, QWidget *parent = nullptr);

// The number field of the element forms: digits only (or digits, one point and digits), everything from the
// first character that does not fit on dropped, no minus sign; an optional unit at its right end. It neither
// parses nor reports by itself: the owner hears its arrows and its focus loss.
class LabelFormNumberInput : public FormNumberInput {
    Q_OBJECT
public:
    LabelFormNumberInput(bool integerOnly, const QString &suffix, QWidget *parent = nullptr);
};
