#pragma once

#include <QDialog>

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
