#pragma once

#include <QLabel>

#include <chrono>

// A short message over a window: white text in a black rounded box, centred, that fades away on its
// own. It lets pointer input through; a new toast on the same window replaces the one shown. While a dialog that
// marked a part of itself for toasts is shown, the window's toasts lie centred over that part instead, so that they
// never cover the fields they are about.
class Toast : public QLabel {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds defaultVisibleTime{2000};
    static constexpr std::chrono::milliseconds fadeTime{300};

    // Shows the message over the window of `anyWidget` (its top-level widget) and returns the toast,
    // which deletes itself after `visibleFor` and the fade.
    static Toast *showOver(QWidget *anyWidget, const QString &message,
                           std::chrono::milliseconds visibleFor = defaultVisibleTime);
    // Marks `area`, a part of a dialog that holds no fields, as where its window's toasts lie while it is shown.
    static void placeOver(QWidget *area);

private:
    Toast(QWidget *window, const QString &message);
    void placeIn(const QWidget *window);
    static const QWidget *areaIn(const QWidget *window);
    void fadeAway();
};
