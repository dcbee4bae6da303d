#pragma once

#include "model/label_json.h"

#include <QString>

#include <optional>
#include <type_traits>
#include <utility>

// The one boundary between the label layer and an event handler, a command, a drawing or one element of
// it: an error of the label layer (a key of the wrong kind, a number JSON cannot carry) ends the step with
// one console line "[scope] what: error" and nothing escapes into the event loop. Steps compute every
// value before they write any, so an ended step has changed nothing.

// Drawing meets the same fault on every frame: its line is written once until another one comes.
enum class LabelProblemRepeat { everyTime, onceUntilAnother };

void reportLabelProblem(const QString &scope, const QString &what, const LabelError &error,
                        LabelProblemRepeat repeat = LabelProblemRepeat::everyTime);

// Runs step; returns its result, or none when the label layer refused it. A step without a result gives
// true when it ran to its end.
template <typename Step>
auto guardedLabelStep(const QString &scope, const QString &what, Step &&step,
                      LabelProblemRepeat repeat = LabelProblemRepeat::everyTime)
{
    using Result = std::invoke_result_t<Step>;
    if constexpr (std::is_void_v<Result>) {
        try {
            std::forward<Step>(step)();
            return true;
        } catch (const LabelError &error) {
            reportLabelProblem(scope, what, error, repeat);
            return false;
        }
    } else {
        try {
            return std::optional<Result>(std::forward<Step>(step)());
        } catch (const LabelError &error) {
            reportLabelProblem(scope, what, error, repeat);
            return std::optional<Result>();
        }
    }
}
