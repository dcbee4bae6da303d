#pragma once

#include <QLabel>

#include <chrono>

// A short message over a window: white text in a black rounded box, centred, that fades away on its
// own. It lets pointer input through; a new toast on the same window replaces the one shown.
class Toast : public QLabel {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds defaultVisibleTime{2000};
    static constexpr std::chrono::milliseconds fadeTime{300};

    // Shows the message over the window of `anyWidget` (its top-level widget) and returns the toast,
    // which deletes itself after `visibleFor` and the fade.
    static Toast *showOver(QWidget *anyWidget, const QString &message,
                           std::chrono::milliseconds visibleFor = defaultVisibleTime);

private:
    Toast(QWidget *window, const QString &message);
    void placeIn(const QWidget *window);
    void fadeAway();
};
