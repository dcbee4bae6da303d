#pragma once

#include "print/label_capture_bands.h"

#include <functional>

// Hands the bands on in order while worker threads draw the next few, each into a picture of a ring that is
// reused once handed on. `beforeFirstBand` runs on this thread before any band's text is laid out (it
// registers the label's fonts); the sink's `prepare` runs while the first band is drawn. Returns once every
// band is handed on and no worker reads the bands any more, also when the sink throws.
// Only for bands that paint on any thread and number more than one.
void paintCaptureBandsAhead(const LabelCaptureBands &bands, const CaptureBandSink &sink,
                            const std::function<void()> &beforeFirstBand);
