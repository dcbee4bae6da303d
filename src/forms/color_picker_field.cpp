/*
 * Shows a colour as a small hex box and edits it in a popup card. The five strings in _texts,
 * together with _pickerColour, are the state, with or without a card. Typing only stores a string;
 * when an input loses the focus or the picker moves, one of the _syncFrom methods derives the
 * other values from the side that changed, refreshes the card and reports through _notifyChanged.
 * setOwnerValues brings in outside values without a report. The layer and the card are held by
 * QPointer, so both read as null once deleted.
 */
#include "forms/color_picker_field.h"

#include "forms/colour_picker_control.h"
#include "forms/fade_anchor.h"
#include "forms/form_inputs.h"
#include "forms/popup_card.h"
#include "forms/popup_layer.h"
#include "platform/brand_palette.h"
#include "platform/focus_frame.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int textPx = 12;
constexpr int cardGap = 8;
const QColor textColour(brand::text);
const QColor borderColour(0xFFDDDDDD);

QFont pixelFont(const QWidget *widget, int px)
{
    QFont font = widget->font();
    font.setPixelSize(px);
    return font;
}

QLineEdit *cardInput(QWidget *parent)
{
    auto *input = new QLineEdit(parent);
    input->setFixedHeight(24);
    input->setFont(pixelFont(input, textPx));
    input->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid #DDDDDD; border-radius: 3px; padding: 0 2px;"
                                        " background: white; color: %1; }")
                             .arg(brand::css(brand::text)));
    return input;
}

// Adding the input to the layout makes the box its parent in place of the card, so the box's
// width, such as the 48 px of a channel, also bounds the input.
QWidget *captioned(const QString &caption, QWidget *input, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto *label = new QLabel(caption, box);
    label->setFont(pixelFont(label, textPx));
    column->addWidget(label);
    column->addWidget(input);
    return box;
}

} // namespace

ColorPickerCard::ColorPickerCard(QWidget *parent) : PopupCard(parent)
{
    setObjectName(QStringLiteral("colourCard"));
    QWidget *card = this;
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(10, 10, 10, 4);
    column->setSpacing(10);
    picker = new ColourPickerControl(card);
    column->addWidget(picker);
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    redInput = cardInput(card);
    greenInput = cardInput(card);
    blueInput = cardInput(card);
    alphaInput = cardInput(card);
    const std::pair<QString, QLineEdit *> channels[] = {{QStringLiteral("R"), redInput},
                                                        {QStringLiteral("G"), greenInput},
                                                        {QStringLiteral("B"), blueInput},
                                                        {QStringLiteral("A"), alphaInput}};
    for (const auto &[caption, input] : channels) {
        filterInput(input, keepDigits);
        QWidget *box = captioned(caption, input, card);
        box->setFixedWidth(48);
        row->addWidget(box);
    }
    // The row's own spacing of 8 px and these 4 make the 12 px in front of Hex.
    row->addSpacing(12 - 8);
    hexInput = cardInput(card);
    filterInput(hexInput, [](const QString &text) { return keepHexDigits(text, 6); });
    auto *hexRow = new QWidget(card);
    auto *hexLine = new QHBoxLayout(hexRow);
    hexLine->setContentsMargins(0, 0, 0, 0);
    hexLine->setSpacing(4);
    auto *hash = new QLabel(QStringLiteral("#"), hexRow);
    hash->setFont(pixelFont(hash, textPx));
    hexLine->addWidget(hash);
    hexLine->addWidget(hexInput);
    row->addWidget(captioned(QStringLiteral("Hex"), hexRow, card), 1);
    column->addLayout(row);
    setFixedWidth(cardWidth);
    // The size has to be settled here, because _openColorPicker reads it to place the card before
    // showing it.
    adjustSize();
}

ColorPickerField::ColorPickerField(const QString &hex, double alpha,
                                   std::function<void(const ColourReport &)> onChanged, QWidget *parent)
    : PopupField(parent), _onChanged(std::move(onChanged)), _ownerHex(hex), _ownerAlpha(alpha)
{
    setFixedSize(96, 28);
    setFont(pixelFont(this, textPx));
    setCursor(Qt::PointingHandCursor);
    _texts.hex = normalizeColourHex(hex).toLower();
    // A hex that does not parse counts as white for R, G, B and the picker, while the hex text
    // stays as it was normalised.
    const QColor colour = colourFromHex(_texts.hex).value_or(QColor(Qt::white));
    const ColourTexts fromColour = textsOfColour(colour);
    _texts.red = fromColour.red;
    _texts.green = fromColour.green;
    _texts.blue = fromColour.blue;
    _texts.alpha = alphaText(alpha);
    // Comes from the hex alone; _openColorPicker sets it again with the opacity before a card uses
    // it.
    _pickerColour = colour;
}

void ColorPickerField::setOwnerValues(const QString &hex, double alpha)
{
    // Compared with what the owner last passed, not with _texts. If the owner gave ff0000, the
    // user picked 00ff00 and the owner passes ff0000 again, the user's colour stays.
    if (hex != _ownerHex) {
        _ownerHex = hex;
        const QString normalized = normalizeColourHex(hex);
        if (normalized != _texts.hex) {
            _texts.hex = normalized.toLower();
            // Needs the new hex in _texts already, as _hexToColor reads it from there; the opacity
            // is still the one of the A text.
            const QColor colour = _hexToColor();
            const ColourTexts fromColour = textsOfColour(colour);
            _texts = {_texts.hex, fromColour.red, fromColour.green, fromColour.blue, fromColour.alpha};
            _setPickerColour(colour);
        }
    }
    if (alpha != _ownerAlpha) {
        _ownerAlpha = alpha;
        if (!openCard()) {
            _texts.alpha = alphaText(alpha);
            QColor colour = _pickerColour;
            colour.setAlphaF(float(_getAlpha()));
            _setPickerColour(colour);
        }
    }
    _showTexts();
    update();
}

ColorPickerCard *ColorPickerField::openCard() const
{
    // A closing layer may still exist, so it is asked as well. _showTexts and _setPickerColour
    // test _card instead and go on updating a card that is on its way out.
    return _layer && !_layer->isClosing() ? _card.data() : nullptr;
}

QColor ColorPickerField::_hexToColor() const
{
    QColor colour = colourFromHex(_texts.hex).value_or(QColor(Qt::white));
    colour.setAlphaF(float(_getAlpha()));
    return colour;
}

void ColorPickerField::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(borderColour, 0.6));
    painter.setBrush(Qt::white);
    // Half of the 0.6 px pen falls outside the path, so an inset of 0.3 keeps the whole border
    // within the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.3, 0.3, -0.3, -0.3), 2, 2);
    painter.setPen(textColour);
    const QString hash = QStringLiteral("#");
    painter.drawText(QRect(8, 0, width() - 8, height()), Qt::AlignLeft | Qt::AlignVCenter, hash);
    // With a "#" 7 px wide, the digits start at 8 + 7 + 2 = 17.
    const int hexLeft = 8 + fontMetrics().horizontalAdvance(hash) + 2;
    painter.drawText(QRect(hexLeft, 0, width() - hexLeft, height()), Qt::AlignLeft | Qt::AlignVCenter, _texts.hex);
    paintFocusFrame(painter, *this, 2);
}

void ColorPickerField::openPopup(bool byKeys)
{
    _openColorPicker();
    // Opening does nothing for a field that is not visible, so there may be no card even now.
    if (byKeys && openCard()) {
        openCard()->hexInput->setFocus(Qt::TabFocusReason);
        openCard()->hexInput->selectAll();
    }
}

void ColorPickerField::_openColorPicker()
{
    // The card shows what the texts mean: an empty or out-of-range A becomes its effective value.
    const QColor colour = _hexToColor();
    const ColourTexts fromColour = textsOfColour(colour);
    // The hex text is carried over as it is; the other four are written afresh from the colour.
    _texts = {_texts.hex, fromColour.red, fromColour.green, fromColour.blue, fromColour.alpha};
    _pickerColour = colour;
    if (!isVisible())
        return;
    const QRect field(mapTo(window(), QPoint(0, 0)), size());
    _layer = PopupLayer::open(this, {}, fadeMs);
    _card = new ColorPickerCard(_layer);
    // Done before colourChanged is connected, and setColour does not emit it anyway, so opening
    // the card reports nothing.
    _card->picker->setColour(_pickerColour);
    // Above the field, its left edges level; below it, or moved in, where the window has no room for that.
    _card->move(cardBesideField(field, _card->size(), _layer->area(), PopupSide::above, cardGap));
    _card->show();
    const std::pair<QLineEdit *, QString ColourTexts::*> inputs[] = {{_card->hexInput, &ColourTexts::hex},
                                                                     {_card->redInput, &ColourTexts::red},
                                                                     {_card->greenInput, &ColourTexts::green},
                                                                     {_card->blueInput, &ColourTexts::blue},
                                                                     {_card->alphaInput, &ColourTexts::alpha}};
    // The member pointer ties each input to its own string in _texts. textEdited fires for the
    // user's typing but not for setText, so filling the inputs from code does not write back into
    // _texts.
    for (const auto &[input, text] : inputs) {
        input->setText(_texts.*text);
        connect(input, &QLineEdit::textEdited, this,
                [this, member = text](const QString &typed) { _texts.*member = typed; });
    }
    onFocusLost(_card->hexInput, [this] { _syncFromHex(); });
    for (QLineEdit *input : {_card->redInput, _card->greenInput, _card->blueInput, _card->alphaInput})
        onFocusLost(input, [this] { _syncFromRgb(); });
    connect(_card->picker, &ColourPickerControl::colourChanged, this, &ColorPickerField::_syncFromColor);
    // The drag has already stored its last colour through _syncFromColor, so its end only has to
    // report that colour with live false.
    connect(_card->picker, &ColourPickerControl::dragEnded, this, [this] { _notifyChanged(); });
}

void ColorPickerField::_syncFromHex()
{
    const QString six = normalizeColourHex(_texts.hex);
    const std::optional<QColor> parsed = colourFromHex(six);
    // Text that is no colour is left standing as typed: nothing is derived and nothing reported,
    // and the picker keeps the last colour.
    if (!parsed)
        return;
    _texts.hex = six.toLower();
    // The A text is not rewritten here, even if it is empty; only its effective value goes into
    // the picker's colour.
    const ColourTexts fromColour = textsOfColour(*parsed);
    _texts.red = fromColour.red;
    _texts.green = fromColour.green;
    _texts.blue = fromColour.blue;
    QColor colour = *parsed;
    colour.setAlphaF(float(_getAlpha()));
    _setPickerColour(colour);
    _showTexts();
    _notifyChanged();
}

// Serves the A input as well as R, G and B. Only the hex is derived, so 255, 128 and 0 give the
// digits ff8000, while the four typed texts stay as they are.
void ColorPickerField::_syncFromRgb()
{
    QColor colour(channelOfText(_texts.red), channelOfText(_texts.green), channelOfText(_texts.blue));
    colour.setAlphaF(float(_getAlpha()));
    _texts.hex = hexOfColour(colour);
    _setPickerColour(colour);
    _showTexts();
    _notifyChanged();
}

void ColorPickerField::_syncFromColor(const QColor &colour)
{
    _texts = textsOfColour(colour);
    // Stored directly and not through _setPickerColour, since the picker is where the colour came
    // from and already shows it.
    _pickerColour = colour;
    _showTexts();
    _notifyChanged(true);
}

void ColorPickerField::_notifyChanged(bool live)
{
    update();
    // The hex is normalised once more because _texts.hex may hold digits that the user has typed
    // but not yet left.
    if (_onChanged)
        _onChanged({_getAlpha(), normalizeColourHex(_texts.hex).toLower(), live});
}

// Setting the picker from here cannot start a second report, because setColour does not emit
// colourChanged and so _syncFromColor is not called.
void ColorPickerField::_setPickerColour(const QColor &colour)
{
    _pickerColour = colour;
    if (_card)
        _card->picker->setColour(colour);
}

void ColorPickerField::_showTexts()
{
    if (!_card)
        return;
    const std::pair<QLineEdit *, QString> inputs[] = {{_card->hexInput, _texts.hex},
                                                      {_card->redInput, _texts.red},
                                                      {_card->greenInput, _texts.green},
                                                      {_card->blueInput, _texts.blue},
                                                      {_card->alphaInput, _texts.alpha}};
    for (const auto &[input, text] : inputs) {
        // setText would move the cursor to the end and drop the selection even for equal text, so
        // inputs that already show the right text are left alone.
        if (input->text() != text)
            input->setText(text);
    }
}
