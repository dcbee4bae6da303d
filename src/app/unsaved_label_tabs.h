#pragma once

#include "model/label_tab_reopening.h"

#include <QString>

#include <functional>

class QWidget;

// Closing label tabs whose labels changed since they were opened or last saved: the user is asked "Save",
// "Don't save" or "Cancel" over the window of `context`, with the tab shown. "Save" saves the tab as Ctrl+S does
// (a save already running for it is waited for, then followed by one more); a save that fails keeps the tab with
// its toast. A tab whose save runs is waited for first, and then asked about only when edits were made after the
// copy that save took. A tab without changes is never asked about.

// Closes the label tab, at once when it has no unsaved changes, else as the user answers. `done` hears whether
// the tab was closed.
void closeLabelTabAsking(QWidget *context, const QString &tabId, std::function<void(bool closed)> done = {});

// Asks about every label tab with unsaved changes, one after the other in tab order, without closing any.
// `done` hears true when each was saved or its changes let go, false at the first "Cancel" or failed save.
void settleUnsavedLabelTabs(QWidget *context, std::function<void(bool settled)> done);

// Asks about a label tab with unsaved changes that an open would replace: "Save" keeps the tab once saved, "Don't
// save" lets it be replaced, "Cancel" leaves everything as it was.
void askBeforeReopeningLabelTab(QWidget *context, const QString &tabId, std::function<void(ReopenChoice)> done);

// Whether any open label tab has unsaved changes or a save running; text being typed in place counts, and is
// committed first.
bool anyLabelTabUnsavedOrSaving();
