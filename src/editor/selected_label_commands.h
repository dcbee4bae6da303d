#pragma once

#include "model/label_json.h"
#include "model/label_save_running.h"
#include "model/page_item_model.h"
#include "services/label_save_service.h"

#include <QPointer>

#include <functional>
#include <optional>

class QObject;
class QWidget;

// The commands on the selected label tab that the main window's shortcuts, the edit bar and its file menu
// share, so that a key and a button do exactly the same. Each does nothing when the selected tab is not a
// label tab (or, where a map is needed, holds none). Toasts go over the window of the given context while
// that window is shown.

// Whether a view is still alive and shown, so that a late answer may toast over it.
bool isShown(const QPointer<QWidget> &view);

// Opens a confirmed new label as the selected tab, titled by its name or, without one (or with one that is
// not a text), by the current time in milliseconds since the epoch.
void addNewLabelPage(Json label);

// The selected tab when it is a label tab.
std::optional<PageItemModel> selectedLabelTab();
// The same after the in-place editor open on its canvas has committed what it shows.
std::optional<PageItemModel> selectedLabelTabWithEditsCommitted();
// The label's own title: the tab's, unless the tab shows a file named otherwise (a numbered file) that keeps it.
QString labelTitleOf(const PageItemModel &tab);
// The working copy of a tab's label: its map with the five view keys of its canvas view, when one is held.
Json labelWorkingCopy(const PageItemModel &tab);

// Undo or redo of the selected label tab; the tab's editor shows the snapshot.
void undoSelectedLabel(bool redo);

using SaveLabel = std::function<void(const LabelSaveRequest &, QObject *context, LabelSaveDone)>;
// The combined save of the selected label (saveLabelTab).
void saveSelectedLabel(QWidget *context, const SaveLabel &saveLabel = &LabelSaveService::save);
// The combined save of one label tab, its saves one at a time: a save asked for while one runs is remembered,
// and when the running save ends one more runs with the tab's latest label, however often it was asked for.
// Then the tab takes the file path and cloud link the outcome reports, both refresh counters rise and the
// outcome is toasted over the window of `context`. The tab's image elements take the addresses of their
// uploaded pictures, in its undo history too, without an undo step. `finished` hears whether the save that
// covers this request wrote the label's file.
void saveLabelTab(QWidget *context, const QString &tabId, const SaveLabel &saveLabel = &LabelSaveService::save,
                  LabelSaveRunningHolder::Finished finished = {});

// The tab's image elements still naming an uploaded path take its address through its page's commit door, in
// every undo step too; the picture store lets go of the uploaded paths.
void takeUploadedPictures(const QString &tabId, const PictureAddressTable &addresses);

// Turns the selected label's view a quarter turn further through the tab's commit door: one undo step, dropped
// during the undo block like every change; the stored map then carries the view keys.
void rotateSelectedLabelView();

// The print preview of the selected label's working copy; a preview that cannot be prepared toasts
// "print_failed".
void printSelectedLabel(QWidget *context);

// Shows the message over the window of `context` after the next frame, when that window is still shown.
void toastAfterNextFrame(QWidget *context, const QString &message);
