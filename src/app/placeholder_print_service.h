#pragma once

#include "model/label_json.h"

#include <functional>
#include <optional>

class QWidget;

// Stands in for label printing until it exists. Like the real preview it shows a busy overlay while
// it prepares the label, then a preview dialog; preparing fails on a label whose data cannot be read.
class PlaceholderPrintService {
public:
    // Calls `done` on the user-interface thread when the preview closes (no failure), or at once with
    // the failure when the label could not be prepared.
    static void openPrintPreview(QWidget *context, const Json &labelData, const QString &title,
                                 std::function<void(std::optional<QString> failure)> done);
};
