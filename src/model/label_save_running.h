#pragma once

#include <QString>

// Whether a save of a label tab is under way. One per page id, kept for the program's whole life, so that a
// second save of the same tab waits for the first while other tabs save freely.
struct LabelSaveRunningHolder {
    bool running = false;
};

LabelSaveRunningHolder &labelSaveRunningProvider(const QString &pageId);
