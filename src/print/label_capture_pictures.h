#pragma once

#include "elements/label_code_element.h"
#include "elements/label_picture_store.h"
#include "model/label_json.h"

// The pictures the label names for a capture: its image elements' in list order, then its background's (a path of
// blanks names a picture too, which is no file). Raises LabelDataTypeError when "elements" is not a list or a picture
// path is not text.
QStringList labelPicturePathsForCapture(const Json &labelData);

// Loads the pictures of the paths for a capture on any thread, each decoded for where `draws` says the capture draws
// it (at its own size where it says nothing), and waits until each has settled or the picture store's decode budget
// has passed, running the event loop (without user input) meanwhile; a picture that is not loaded by then is answered
// as not loaded in time.
LabelCapturePictures loadLabelPicturesForCapture(const QStringList &paths, const LabelCapturePictureDraws &draws);

// Raises LabelShownPictureNotDrawn for the first picture the label shows (its image elements' in list order, then its
// background's) that `pictures` does not hold ready: an export or print says why instead of drawing a broken mark
// where the picture belongs.
void refusePicturesNotShown(const Json &labelData, const LabelCapturePictures &pictures);

// A code a capture draws, with its element's position in the label's list, counted from 1.
struct LabelCodeInList {
    int element = 0;
    LabelCodeLookedAt code;
};
// The codes in the label's list order, each with its element's position.
QList<LabelCodeInList> labelCodesInListOrder(const Json &labelData, const QList<LabelCodeLookedAt> &codes);

// Raises LabelShownCodeNotEncoded for the first of the codes whose data the generator refuses (as its cache answers
// once the bands have encoded them): an export or print says why instead of leaving the code's area empty.
void refuseLabelCodesNotEncoded(const QList<LabelCodeInList> &codes);
