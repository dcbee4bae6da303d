#pragma once

#include "services/label_save_outcome.h"

class QObject;

// The combined save of one label, in an order that loses nothing whatever step the program dies at (a kill, a
// logout, a power cut):
//  1. the file is chosen and held until the save ends;
//  2. the file takes the edit, marked as of unknown cloud outcome (a label kept on this computer only ends here);
//  3. the local pictures go up (one that cannot ends the save: the file keeps the local paths, the cloud is left);
//  4. a save of this label whose answer never came is looked for, and a label saved over a changed cloud copy takes
//     the version the service holds;
//  5. the file takes the mark of exactly what is sent, where that differs from the one it holds, and the label is
//     sent; a refusal of a linked label is checked, as the label may have been deleted elsewhere;
//  6. the file takes what the cloud answered, and the caller hears.
// A file that cannot be written at step 2 does not stop the cloud from taking the edit; a label with no file to go to
// (its folder cannot be made, no name is free) is neither written nor sent, and the outcome says why. `done` gets
// nothing when a step fails unexpectedly. A picture reference of the wrong kind raises LabelDataTypeError before
// anything is written or sent.
void runLabelSave(const LabelSaveRequest &request, QObject *context, LabelSaveDone done);
