#pragma once

#include "model/label_json.h"
#include "print/printing_service.h"
#include "support/red_band_label.h"

#include <QImage>
#include <QString>

#include <memory>

class FakeTimerScheduler;
class LabelPrintPreviewDialog;

PrinterRecord printerNamed(const QString &name, bool isDefault = false, const QString &model = {});

// A print preview dialog of the label as the program opens it (its preview built with both offsets 0), not shown.
std::unique_ptr<LabelPrintPreviewDialog> newPreviewDialog(std::shared_ptr<PrintingService> service,
                                                          const Json &labelData, const QString &name = "Box A");
// A print preview dialog of the label, shown, its first frame run on the fake timers and its printers listed
// (pages rendered).
std::unique_ptr<LabelPrintPreviewDialog> shownPreviewDialog(std::shared_ptr<PrintingService> service,
                                                            FakeTimerScheduler &timers, const Json &labelData,
                                                            const QString &name = "Box A");

// Saves the picture beside the test program, for people to look at.
void saveScreenshot(const QImage &picture, const QString &name);
