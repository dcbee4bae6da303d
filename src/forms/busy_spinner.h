#pragma once

#include <QWidget>

class QTimer;

// A small turning arc in the accent blue that says "still loading".
class BusySpinner : public QWidget {
    Q_OBJECT
public:
    BusySpinner(int size, int stroke, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    int _stroke;
    int _angle = 0;
    QTimer *_turn;
};
