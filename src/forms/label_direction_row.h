#pragma once

#include "forms/label_form_values.h"

#include <QWidget>

#include <functional>

class QAbstractButton;

// Horizontal or vertical text: two segments; a click on the inactive one reports its value.
class LabelDirectionRow : public QWidget {
    Q_OBJECT
public:
    using OnChanged = std::function<void(bool textReversed)>;

    LabelDirectionRow(ElementMapRef element, OnChanged onChanged, QWidget *parent = nullptr);

    void setElement(ElementMapRef element);
    bool textReversed() const { return _textReversed; }
    QAbstractButton *segment(bool vertical) const { return vertical ? _vertical : _horizontal; }

private:
    void _click(bool vertical);

    ElementMapRef _element;
    OnChanged _onChanged;
    bool _textReversed = false;
    QAbstractButton *_horizontal;
    QAbstractButton *_vertical;
};
