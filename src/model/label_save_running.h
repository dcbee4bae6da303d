#pragma once

#include "model/label_json.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

// A cloud label a save asked the service to create whose answer never came: the service may hold it or not. The
// title and the label as they were sent.
struct UnconfirmedCloudCreate {
    QString title;
    Json label;
};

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
    // Set while the tab's cloud state is unknown: the next save looks for this label before creating another.
    std::optional<UnconfirmedCloudCreate> cloudUnconfirmed;
};

LabelSaveRunningHolder &labelSaveRunningProvider(const QString &pageId);
