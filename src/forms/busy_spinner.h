#pragma once

#include <QColor>
#include <QWidget>

class QTimer;

// A small turning arc, in the accent blue unless told otherwise, that says "still loading".
class BusySpinner : public QWidget {
    Q_OBJECT
public:
    BusySpinner(int size, int stroke, QWidget *parent = nullptr, QColor colour = {});

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    int _stroke;
    QColor _colour;
    int _angle = 0;
    QTimer *_turn;
};
