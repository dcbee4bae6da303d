#pragma once

#include "model/label_json.h"

#include <QString>

#include <cstddef>
#include <optional>
#include <vector>

// The bounds every reader of a label holds it to, wherever it comes from.

// The smallest label the program makes: the new-label dialog and the settings take 10 mm and up. The side
// readers of model/label_map.h draw a smaller, negative or missing area at this bound, so that every view,
// export and print of a label has its area, and opening a file reads such a side so.
inline constexpr double smallestLabelSideMm = 10;

// The largest label side, wherever a label comes from (the forms, a file, the cloud, the AI, the tools): the side
// readers of model/label_map.h draw a larger stored side at this bound, and opening a file reads it so.
inline constexpr double largestLabelSideMm = 999;

// A stored side below the smallest (zero and negative sides included) or past the largest (a number that is not
// finite included), brought to that bound in the map: the side's key and its stored value, for the one sentence that
// tells the user. None where both sides are within or not stored.
struct LabelSideHeld {
    const char *key;
    double stored;
};
std::vector<LabelSideHeld> holdLabelSidesWithinRange(Json &label);

// The most a label text may hold, a label file or clipboard text alike: a label of thousands of elements is a
// few megabytes, and anything larger is refused before it is read whole.
inline constexpr qint64 labelTextMaxBytes = 64LL * 1024 * 1024;
inline constexpr const char *labelTextMaxName = "64 MiB";

// The most elements a label holds, whichever road brings them (a file, a clip, a paste, a new element): a label
// is a few centimetres of paper, and every change of it copies the whole list into its undo history.
inline constexpr std::size_t labelElementsMax = 10'000;

// The number of entries of the label's element list (0 when it has none, or none that is a list).
std::size_t labelElementCount(const Json &label);
// Why the label cannot be held ("it holds 12000 elements, more than the 10000 a label may hold"), or none.
std::optional<QString> labelElementsPastLimit(const Json &label);
// The label takes `more` elements and stays within labelElementsMax.
bool labelHasRoomForElements(const Json &label, std::size_t more);
