#pragma once

#include <QString>

// One "[LabelPreviewWidget] ..." console line for bad label data met at a gesture or command boundary.
void reportCanvasProblem(const QString &message);
// The same for drawing, which meets the same fault on every frame: a message is written once until
// another one comes.
void reportCanvasProblemOnce(const QString &message);
