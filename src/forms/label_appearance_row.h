#pragma once

#include "forms/label_form_values.h"

#include <QList>
#include <QWidget>

#include <functional>

class LabelFormNumberInput;

// Opacity in whole percent; reported as a fraction 0 to 1 on an arrow or when the field loses the focus.
class LabelAppearanceRow : public QWidget {
    Q_OBJECT
public:
    using OnChanged = std::function<void(double opacity)>;

    LabelAppearanceRow(ElementMapRef element, OnChanged onChanged, QWidget *parent = nullptr);
    ~LabelAppearanceRow() override;

    void setElement(ElementMapRef element);
    LabelFormNumberInput *opacityInput() const { return _opacityCtrl; }

private:
    QList<QObject *> _focusWatches;
    void _step(int direction);
    void _onOpacityChanged();
    void _validateOpacity();

    ElementMapRef _element;
    OnChanged _onChanged;
    LabelFormNumberInput *_opacityCtrl;
};
