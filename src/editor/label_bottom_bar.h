#pragma once

#include "model/label_canvas_state.h"
#include "model/label_json.h"
#include "platform/observable.h"

#include <QPointF>
#include <QWidget>

class QLabel;

// The status line under the canvas: the label's size and columns at the left, and at the right where the
// label's top-left corner lies (its offsets plus the pan of the view, in millimetres), following the view.
class LabelBottomBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int barHeight = 36;

    LabelBottomBar(const Json &labelData, const StateHolder<LabelCanvasState> &canvasState, QWidget *parent = nullptr);

    // A rebuild of the page hands over its label anew.
    void setLabelData(const Json &labelData);

    // "40x30mm, 1" and the column unit, for the label as last handed over.
    static QString sizeText(const Json &labelData);
    // "1.50mm -2.00mm": the label's offsets plus the view's pan in millimetres.
    static QString positionText(QPointF labelOffsetMm, const LabelCanvasState &view);

private:
    void _showPosition();

    const StateHolder<LabelCanvasState> &_canvasState;
    // Only the offsets are kept: the label itself (its pictures and texts included) can be megabytes.
    QPointF _labelOffsetMm;
    QLabel *_sizeValue;
    QLabel *_positionValue;
};
