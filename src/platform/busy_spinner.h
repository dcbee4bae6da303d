#pragma once

#include <QColor>
#include <QWidget>

class QVariantAnimation;

// A small turning arc that says "loading", `size` pixels square, centred in its widget.
class BusySpinner : public QWidget {
    Q_OBJECT
public:
    explicit BusySpinner(int size, QColor colour = QColor(0xFF0670E8), QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    int _size;
    QColor _colour;
    QVariantAnimation *_turn;
};
