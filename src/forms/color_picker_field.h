#pragma once

#include "forms/colour_texts.h"
#include "forms/popup_card.h"
#include "forms/popup_field.h"

#include <QPointer>

#include <functional>

class ColourPickerControl;
class PopupLayer;
class QLineEdit;

// What the colour field reports: an opacity in steps of 0.01 and six lower-case hex digits without "#".
struct ColourReport {
    double alpha;
    QString hex;
    // True while the picker is being dragged; its release reports the colour once more with false.
    bool live = false;

    bool operator==(const ColourReport &) const = default;
};

// The card of a colour field: the picker above the R, G, B, A and Hex inputs, 320 px wide.
class ColorPickerCard : public PopupCard {
    Q_OBJECT
public:
    static constexpr int cardWidth = 320;

    explicit ColorPickerCard(QWidget *parent);

    ColourPickerControl *picker;
    QLineEdit *hexInput;
    QLineEdit *redInput;
    QLineEdit *greenInput;
    QLineEdit *blueInput;
    QLineEdit *alphaInput;
};

// The application's colour input: a 96 × 28 box showing "#" and six hex digits; a click (or the keys of a popup
// field, which then hand the card's Hex input the focus) opens its card 8 px above it in the popup layer (below
// it, or moved in, where the window has no room for that). Values take effect when an input loses the focus, on every change of
// the picker and when the picker is let go; each such moment reports the colour once, changed or not. The
// field never reports on its own otherwise.
class ColorPickerField : public PopupField {
    Q_OBJECT
public:
    static constexpr int fadeMs = 150;

    ColorPickerField(const QString &hex, double alpha, std::function<void(const ColourReport &)> onChanged,
                     QWidget *parent = nullptr);

    // The owner's values after a change of its own: a changed hex is taken over, and a changed opacity too
    // while the card is closed (an open card keeps what the user is doing).
    void setOwnerValues(const QString &hex, double alpha);

    const ColourTexts &texts() const { return _texts; }
    QColor pickerColour() const { return _pickerColour; }
    // The open card, until it begins closing; null otherwise.
    ColorPickerCard *openCard() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void openPopup(bool byKeys) override;

private:
    double _getAlpha() const { return alphaOfText(_texts.alpha); }
    // The colour of the Hex text with the current opacity; white when it does not parse.
    QColor _hexToColor() const;
    void _openColorPicker();
    void _syncFromHex();
    void _syncFromRgb();
    void _syncFromColor(const QColor &colour);
    void _notifyChanged(bool live = false);
    void _setPickerColour(const QColor &colour);
    // Puts the texts into the card's inputs that show something else.
    void _showTexts();

    std::function<void(const ColourReport &)> _onChanged;
    QString _ownerHex;
    double _ownerAlpha;
    ColourTexts _texts;
    QColor _pickerColour;
    QPointer<PopupLayer> _layer;
    QPointer<ColorPickerCard> _card;
};
