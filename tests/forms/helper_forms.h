#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

#include <memory>

class PopupLayer;

// A plain top-level window of the given size, shown and exposed, to host fields and their popups.
std::unique_ptr<QWidget> showHostWindow(QSize size);
// Lets the event loop deliver what is queued (a popup's result) without waiting for any timer.
void deliverQueuedEvents();
// The window as drawn, saved as `name` (a PNG) beside the tests for people to look at.
QImage grabAndSave(QWidget *window, const QString &name);
// Whether some pixel of `box` in `picture` is within `tolerance` of `colour` on every channel.
bool containsColour(const QImage &picture, const QRect &box, QRgb colour, int tolerance = 24);
// The text of the layer's topmost popup rows, top to bottom.
QStringList rowTexts(const QWidget *card);
// Draws the layer as it looks once its fade-in has ended, without waiting for it.
void endFadeIn(PopupLayer *layer);
