#pragma once

#include "platform/timer_scheduler.h"

#include <QDialog>
#include <QPointer>

// A busy indicator over a whole window that blocks its input until the work is done. The user cannot
// dismiss it (Escape and closing are ignored); only `finish` takes it away.
class LoadingOverlay : public QDialog {
    Q_OBJECT
public:
    // Shows the overlay over the window of `anyWidget`, modal to that window.
    static LoadingOverlay *showOver(QWidget *anyWidget, const QString &message = {});

    // Hides and deletes the overlay.
    void finish();

protected:
    // Escape and the close request both end here.
    void reject() override;
    void paintEvent(QPaintEvent *event) override;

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
