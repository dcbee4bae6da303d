#pragma once

#include "print/label_export_files.h"

#include <QString>

class QWidget;

// The file-name base of an export: the title made a file name as every name the program makes, "label" when
// nothing of it is left.
QString exportFileNameBase(const QString &title);

// Exports the selected label's working copy: renders it on a worker behind the busy overlay, then offers the save dialog
// with the title's base and the format's extension. A render or write that fails toasts "save_failed", a
// written file "save_success"; a cancelled dialog shows nothing.
void exportSelectedLabel(QWidget *context, LabelExportFormat format);
