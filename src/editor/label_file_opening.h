#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QObject;

class QWidget;

// The window's roads that open a label file as a tab (command line, hand-over, the open buttons, the recent
// files). A file that cannot be read as a label changes nothing; the road shows its message in one toast.

// Opens the label file at `path` as a tab, or selects the tab that shows it (see addPageOrSelectByPath). False
// when it cannot be read as a label; then `failure` gets the message naming the file and what is wrong.
bool openLabelFileAsTab(const QString &path, QString *failure);

// Reads the label files at `paths` on a worker thread, so that a big file leaves the window answering, then
// opens each readable one as a tab, in order, as openLabelFileAsTab does. `done` gets the messages of the files
// that could not be read; neither happens once `context` is gone.
void openLabelFilesAsTabs(const QStringList &paths, QObject *context,
                          std::function<void(const QStringList &failures)> done);

// Asks for a ".qbl" file with the open dialog and opens it as a tab, or toasts over the window of `context`
// why it cannot be; then the main window's shortcuts get the keyboard back.
void openChosenLabelFile(QWidget *context, const QString &dialogTitle);
