#pragma once

#include "model/label_guard.h"

#include <QString>

// The canvas's steps behind the label layer's boundary, reported as "[LabelPreviewWidget] what: error".
template <typename Step>
auto guardCanvasStep(const QString &what, Step &&step)
{
    return guardedLabelStep(QStringLiteral("LabelPreviewWidget"), what, std::forward<Step>(step));
}

// The same for drawing, which meets the same fault on every frame.
template <typename Step>
auto guardCanvasDrawing(const QString &what, Step &&step)
{
    return guardedLabelStep(QStringLiteral("LabelPreviewWidget"), what, std::forward<Step>(step),
                            LabelProblemRepeat::onceUntilAnother);
}
