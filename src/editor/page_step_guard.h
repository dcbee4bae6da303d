#pragma once

#include <functional>

// Runs one step of the editor page (a command, a commit, a sync) for an event handler: a label key of the
// wrong kind or a number JSON cannot carry ends the step with one "[QBLabelPage]" console line, and nothing
// leaves into the event loop. Answers whether the step ran to its end.
bool guardedPageStep(const char *what, const std::function<void()> &step);
