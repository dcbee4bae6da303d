#pragma once

#include "forms/label_form_values.h"

#include <QList>
#include <QWidget>

#include <functional>

class LabelFormNumberInput;

// Line spacing and letter spacing, two whole-number fields side by side. An edit is reported when its field
// loses the focus (even unchanged) or on an arrow; letter spacing is dimmed and inert while the text is
// spread over the width without scale mode.
class LabelSpacingRow : public QWidget {
    Q_OBJECT
public:
    // Both values, always together, as whole numbers.
    using OnChanged = std::function<void(double lineSpacing, double letterSpacing)>;

    LabelSpacingRow(ElementMapRef element, ElementMapRef styleSource, OnChanged onChanged, QWidget *parent = nullptr);
    ~LabelSpacingRow() override;

    void setMaps(ElementMapRef element, ElementMapRef styleSource = {});

    LabelFormNumberInput *lineInput() const { return _lineHeightCtrl; }
    LabelFormNumberInput *letterInput() const { return _kerningCtrl; }
    QWidget *letterGroup() const { return _letterGroup; }

private:
    QList<QObject *> _focusWatches;
    const Json &_source() const { return _styleSource ? *_styleSource : *_element; }
    void _applyLetterState();
    void _step(LabelFormNumberInput *input, double fallback, int direction);
    void _onSpacingChanged();
    void _validate(LabelFormNumberInput *input);

    ElementMapRef _element;
    ElementMapRef _styleSource;
    OnChanged _onChanged;
    LabelFormNumberInput *_lineHeightCtrl;
    LabelFormNumberInput *_kerningCtrl;
    QWidget *_letterGroup;
};
