#pragma once

#include "platform/timer_scheduler.h"

#include <QPointer>
#include <QWidget>

// Whether the window's closing buttons (marked with markClosing) stay live under an overlay: work that a close
// waits for (a save) leaves them live, work that must not be cut short blocks them too.
enum class OverlayClosing { blocked, live };

// A busy indicator over a whole window that blocks its input until the work is done. The user cannot
// dismiss it (Escape and closing are ignored); only `finish` takes it away. It is a layer inside the window,
// over its contents, that draws the dim itself: a translucent window of its own would be opaque black on an X
// server without a compositing manager.
class LoadingOverlay : public QWidget {
    Q_OBJECT
public:
    // Shows the overlay over the window of `anyWidget`.
    static LoadingOverlay *showOver(QWidget *anyWidget, const QString &message = {},
                                    OverlayClosing closing = OverlayClosing::blocked);

    // A widget that closes something (a tab, the window): the whole of it, or only `area` of it (in its own
    // coordinates; an empty area is none), stays live and undimmed under an overlay that leaves closing live.
    static void markClosing(QWidget *widget);
    static void markClosingArea(QWidget *widget, const QRect &area);

    // Hides and deletes the overlay.
    void finish();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    LoadingOverlay(QWidget *window, const QString &message, OverlayClosing closing);
    // Leaves the closing areas of the window out of the overlay, so that presses there reach them.
    void _uncoverClosing();

    bool _closingLive;
    bool _uncoverQueued = false;
};

// The loading overlay of work that may run long: shown over the window of `anyWidget` once the work has run for
// `delayMs`, until `finish` or the end of this object, so quick work never shows it.
class DelayedLoadingOverlay {
public:
    static constexpr int delayMs = 300;

    explicit DelayedLoadingOverlay(QWidget *anyWidget, OverlayClosing closing = OverlayClosing::blocked);
    ~DelayedLoadingOverlay() { finish(); }
    void finish();
    DelayedLoadingOverlay(const DelayedLoadingOverlay &) = delete;
    DelayedLoadingOverlay &operator=(const DelayedLoadingOverlay &) = delete;

private:
    TimerScheduler::Ticket _ticket = 0;
    QPointer<LoadingOverlay> _overlay;
};
