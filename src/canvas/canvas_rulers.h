#pragma once

#include "canvas/ruler_scale.h"

#include <QWidget>

// A millimetre ruler along the top (horizontal) or the left (vertical) edge of the canvas, 20 px thick:
// the extent band, minor ticks every tenth of the major interval and labelled major ticks. It takes no
// input and repaints only when one of its inputs changes.
class CanvasRuler : public QWidget {
    Q_OBJECT
public:
    CanvasRuler(RulerOrientation orientation, QWidget *parent = nullptr);

    void setInputs(const RulerInputs &inputs);
    const RulerInputs &inputs() const { return _inputs; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    RulerOrientation _orientation;
    RulerInputs _inputs;
};
