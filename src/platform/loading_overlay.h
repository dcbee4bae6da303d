#pragma once

#include "platform/timer_scheduler.h"

#include <QPointer>
#include <QWidget>

// A busy indicator over a whole window that blocks its input until the work is done. The user cannot
// dismiss it (Escape and closing are ignored); only `finish` takes it away. It is a layer inside the window,
// over its contents, that draws the dim itself: a translucent window of its own would be opaque black on an X
// server without a compositing manager.
class LoadingOverlay : public QWidget {
    Q_OBJECT
public:
    // Shows the overlay over the window of `anyWidget`.
    static LoadingOverlay *showOver(QWidget *anyWidget, const QString &message = {});

    // Hides and deletes the overlay.
    void finish();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    LoadingOverlay(QWidget *window, const QString &message);
};

// The loading overlay of work that may run long: shown over the window of `anyWidget` once the work has run for
// `delayMs`, until `finish` or the end of this object, so quick work never shows it.
class DelayedLoadingOverlay {
public:
    static constexpr int delayMs = 300;

    explicit DelayedLoadingOverlay(QWidget *anyWidget);
    ~DelayedLoadingOverlay() { finish(); }
    void finish();
    DelayedLoadingOverlay(const DelayedLoadingOverlay &) = delete;
    DelayedLoadingOverlay &operator=(const DelayedLoadingOverlay &) = delete;

private:
    TimerScheduler::Ticket _ticket = 0;
    QPointer<LoadingOverlay> _overlay;
};
