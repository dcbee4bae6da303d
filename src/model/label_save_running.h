#pragma once

#include <QString>

#include <functional>
#include <vector>

// The saves of one label tab. One per page id, kept for the program's whole life, so that a tab's saves run one
// at a time while other tabs save freely. A save asked for while one runs is remembered: when the running save
// ends, one more runs with the tab's latest label, however often it was asked for meanwhile.
struct LabelSaveRunningHolder {
    using Finished = std::function<void(bool saved)>;

    bool running = false;
    bool again = false;
    // Told whether the running save wrote the label's file, when it ends.
    std::vector<Finished> waitingForRunning;
    // Told the same of the save that runs next.
    std::vector<Finished> waitingForAgain;
};

LabelSaveRunningHolder &labelSaveRunningProvider(const QString &pageId);
