#pragma once

#include "model/label_guard.h"

#include <utility>

// Runs one step of the editor page (a command, a commit, a sync) for an event handler: an error of the label
// layer ends it with one "[QBLabelPage]" console line, and nothing leaves into the event loop. Answers whether
// the step ran to its end.
template <typename Step>
bool guardedPageStep(const char *what, Step &&step)
{
    return guardedLabelStep(QStringLiteral("QBLabelPage"), QString::fromLatin1(what) + QStringLiteral(" refused"),
                            std::forward<Step>(step));
}
