#pragma once

#include <QString>

class LabelEditBar;

// Chooses an entry of a label page's file menu as a user does: a click on the file button, a hover over the branch
// (unless `branchKey` is empty), then a click on the entry; the keys are translation keys. False when any of that
// fails or the menu stays open.
bool chooseFileMenuEntry(LabelEditBar &bar, const QString &branchKey, const QString &entryKey);
