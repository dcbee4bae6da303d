#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QObject;
class QWidget;

// The window's roads that open a label file as a tab (command line, hand-over, the open buttons, the recent
// files). A file that cannot be read as a label changes nothing; the road shows its message in one toast.

// Reads the label files at `paths` on a worker thread, so that a big file leaves the window answering, then
// opens each readable one as a tab, in order, or selects the tab that already shows it (addPageOrSelectByPath).
// `done` gets the messages of the files that could not be read; neither happens once `context` is gone.
void openLabelFilesAsTabs(const QStringList &paths, QObject *context,
                          std::function<void(const QStringList &failures)> done);

// Asks for a ".qbl" file with the open dialog and opens it as openLabelFilesAsTabs does, or toasts over the
// window of `context` why it cannot be; then the main window's shortcuts get the keyboard back.
void openChosenLabelFile(QWidget *context, const QString &dialogTitle);
