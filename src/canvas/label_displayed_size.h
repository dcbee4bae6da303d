#pragma once

// The size at which the canvas shows its label at zoom 1, in logical pixels.
struct LabelDisplayedSize {
    double fitRh = 0;
    double fitRw = 0;

    bool operator==(const LabelDisplayedSize &) const = default;
};
