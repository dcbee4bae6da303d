#pragma once

#include "model/label_json.h"

#include <QString>

#include <functional>
#include <memory>

class LabelPrintPreviewDialog;
class QBDesktopHomePage;
class QPrintDialog;
class QTimer;

// Opens the label in a new tab of the window and its print preview with Ctrl+P, as a user does: the preview once its
// printers are listed, or none when it did not open. The tab stays open.
LabelPrintPreviewDialog *openPrintPreviewOf(QBDesktopHomePage &window, const Json &label, const QString &title);

// Answers Qt's print dialog once it shows: `choose` sets it up as the user would, then Print is clicked. The dialog
// runs a loop of its own, which a test's waits do not leave, so it is answered from a timer of that loop: keep the
// timer until the dialog has gone.
std::unique_ptr<QTimer> answerPrintDialog(std::function<void(QPrintDialog &)> choose);
