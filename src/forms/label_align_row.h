#pragma once

#include "forms/label_form_values.h"

#include <QList>
#include <QWidget>

#include <functional>

class LabelToggleButton;

// Horizontal alignment buttons (left 0, centre 1, right 2, spread 3) and, when asked, the scale-mode button
// (4); in cell mode only the first three. A click on the selected button does nothing.
class LabelAlignRow : public QWidget {
    Q_OBJECT
public:
    using OnTextAlignChanged = std::function<void(int textAlign)>;
    // Always true: no button of this row turns scale mode off.
    using OnScaleModeChanged = std::function<void(bool scaleMode)>;

    LabelAlignRow(ElementMapRef element, ElementMapRef styleSource, OnTextAlignChanged onTextAlignChanged,
                  OnScaleModeChanged onScaleModeChanged, bool showScaleMode, bool cellAlignOnly,
                  QWidget *parent = nullptr);

    void setMaps(ElementMapRef element, ElementMapRef styleSource = {});
    // The selected index; a stored value outside the buttons selects none.
    std::int64_t selectedIndex() const { return _selectedIndex; }
    LabelToggleButton *button(int index) const
    {
        return index >= 0 && index < _buttons.size() ? _buttons[index] : nullptr;
    }

private:
    std::int64_t _alignIndexFromData() const;
    void _select(std::int64_t index);
    void _click(int index);

    ElementMapRef _element;
    ElementMapRef _styleSource;
    OnTextAlignChanged _onTextAlignChanged;
    OnScaleModeChanged _onScaleModeChanged;
    bool _cellAlignOnly;
    std::int64_t _selectedIndex = 0;
    QList<LabelToggleButton *> _buttons;
};
