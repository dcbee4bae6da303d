#pragma once

#include "model/label_guard.h"

#include <QString>

// One "[LabelPreviewWidget] ..." console line for bad label data met at a gesture or command boundary.
void reportCanvasProblem(const QString &message);
// The same for drawing, which meets the same fault on every frame: a message is written once until
// another one comes.
void reportCanvasProblemOnce(const QString &message);

// A gesture or command step of the canvas behind the label layer's boundary.
template <typename Step>
auto guardCanvasStep(const QString &what, Step &&step)
{
    return guardedLabelStep(QStringLiteral("LabelPreviewWidget"), what, std::forward<Step>(step));
}
