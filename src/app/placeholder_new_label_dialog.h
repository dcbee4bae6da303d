#pragma once

#include "model/label_json.h"

#include <functional>
#include <optional>

class QWidget;

// Stands in for the new-label dialog until the home screen provides it: it answers at once, as a
// user confirming the defaults would, with a new 40 × 30 mm label without a name.
class NewLabelDialog {
public:
    // Calls `done` later on the user-interface thread with the new label's data map, or with none
    // when the dialog is dismissed.
    static void show(QWidget *context, std::function<void(std::optional<Json>)> done);
};
