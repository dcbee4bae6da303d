#pragma once

#include "elements/label_picture_store.h"
#include "model/label_json.h"

// The pictures the label names for a capture: its image elements' in list order, then its background's. Raises
// LabelDataTypeError when "elements" is not a list or a picture path is not text.
QStringList labelPicturePathsForCapture(const Json &labelData);

// Loads the pictures of the paths for a capture on any thread, each decoded for where `draws` says the capture draws
// it (at its own size where it says nothing), and waits until each has settled or the picture store's decode budget
// has passed, running the event loop (without user input) meanwhile; a picture that is not loaded by then is left
// to its view's broken mark.
LabelCapturePictures loadLabelPicturesForCapture(const QStringList &paths, const LabelCapturePictureDraws &draws);

// Raises LabelShownPictureTooLarge for the first picture the label shows (its image elements' in list order, then its
// background's) that `pictures` holds as too large to hold: an export or print says so instead of drawing a broken
// mark where the picture belongs.
void refusePicturesTooLargeToHold(const Json &labelData, const LabelCapturePictures &pictures);
