#pragma once

#include "model/label_json.h"

// Loads every picture the label names (image elements in list order, then the background) before a
// capture, running the event loop (without user input) while web pictures are still loading; a picture
// that cannot be loaded is left to its view's placeholder. Raises LabelDataTypeError when "elements" is
// not a list or a picture path is not text.
void precacheLabelImagesForCapture(const Json &labelData);
