#pragma once

#include "forms/popup_layer.h"

#include <functional>

class QAbstractButton;
class QLabel;
class QPainter;

// Shows `card` on a modal layer over the window of `anyWidget` whose barrier is black at `dimOpacity` (a click
// on it closes the layer without a result); presses on the card stay with it, and it takes the keys of a
// dialog (`giveDialogKeys`), the keyboard in its first text field where it has one (`focusFirstTextField`). `place`
// puts the card now and whenever the window resizes.
PopupLayer *openDimmedLayer(QWidget *anyWidget, QWidget *card, double dimOpacity, PopupLayer::Done done,
                            std::function<void(PopupLayer *)> place, int fadeMs = PopupLayer::defaultFadeMs);

// Gives a dialog its size for the window's area; runs before each centring.
using FitDialog = std::function<void(QSize area)>;

// Shows `card` centred on a dimmed layer (see openDimmedLayer), sized first by `fit` when one is given. A card
// taller than the window keeps its top, with its header, inside it.
PopupLayer *openCentredDialog(QWidget *anyWidget, QWidget *card, double dimOpacity, PopupLayer::Done done,
                              FitDialog fit = {}, int fadeMs = PopupLayer::defaultFadeMs);

// The size of a dialog of at most `largest` that keeps `inset` clear of each of the window's edges; never
// negative.
QSize dialogSizeWithin(QSize area, QSize largest, QSize inset = QSize(48, 40));

// The cross of a dialog's header: a flat button of `size` pixels with a hand cursor.
QAbstractButton *makeCloseCross(QWidget *parent, int size);

// A semi-bold title of `px` pixels.
QLabel *makeDialogTitle(const QString &text, int px);

// A dialog's white card with rounded corners over the whole of `widget`; the painter is left clipped to it.
void paintDialogCard(QPainter &painter, const QWidget *widget, qreal radius);
