#pragma once

#include "forms/popup_layer.h"

#include <functional>

class QAbstractButton;

// A modal layer over the window of `anyWidget` whose barrier is black at `dimOpacity` (a click on it closes
// the layer without a result). `place` puts the
// layer's cards whenever the window resizes; the opener calls it once after adding them.
PopupLayer *openDimmedLayer(QWidget *anyWidget, double dimOpacity, PopupLayer::Done done,
                            std::function<void(PopupLayer *)> place, int fadeMs = PopupLayer::defaultFadeMs);

// The cross of a dialog's header: a flat button of `size` pixels with a hand cursor.
QAbstractButton *makeCloseCross(QWidget *parent, int size);
