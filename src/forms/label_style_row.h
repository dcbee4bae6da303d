#pragma once

#include "forms/label_form_values.h"

#include <QList>
#include <QWidget>

#include <array>
#include <functional>

class LabelToggleButton;

// Bold, italic, underline, strikethrough and, when asked, invert toggles. Underline and strikethrough exclude
// each other. Every click reports all four values and updates the shared selected-element style at once.
class LabelStyleRow : public QWidget {
    Q_OBJECT
public:
    struct Change {
        bool fontWeight = false;
        bool fontStyle = false;
        int fontDecoration = 0; // 1 underline, 2 strikethrough, 0 none
        bool invert = false;
    };
    using OnChanged = std::function<void(const Change &)>;
    enum Flag { bold, italic, underline, strikethrough, invert };

    LabelStyleRow(ElementMapRef element, ElementMapRef styleSource, OnChanged onChanged, bool showInvert,
                  QWidget *parent = nullptr);

    void setMaps(ElementMapRef element, ElementMapRef styleSource = {});
    LabelToggleButton *button(Flag flag) const { return flag < _buttons.size() ? _buttons[flag] : nullptr; }

private:
    void _syncStyleSelectedFromData();
    void _showFlags();
    void _handleStyleChange(int flag);

    ElementMapRef _element;
    ElementMapRef _styleSource;
    OnChanged _onChanged;
    std::array<bool, 5> _styleSelected{};
    QList<LabelToggleButton *> _buttons;
};
