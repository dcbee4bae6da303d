#pragma once

#include <QString>

#include <memory>

// The label files that saves in flight are going to write. A save decides its file and holds it in one step, before
// it waits for an upload or the cloud, so that no other save, copy or rename takes that file meanwhile: two labels
// of one title saved at once get two files, whichever answer comes first. Used on the UI thread only.

// Holds a file while it lives.
using LabelFileHold = std::shared_ptr<const void>;

// Holds the file at `path` until the returned hold goes.
LabelFileHold holdLabelFile(const QString &path);

// Whether a save in flight holds the file at `path` (compared by its canonical path, ignoring case as a
// case-insensitive disk would).
bool labelFileHeld(const QString &path);
