/*
 * Builds printer records and print preview dialogs, and saves pictures to disk. shownPreviewDialog
 * gets its dialog from newPreviewDialog, shows it, advances the fake timers and then waits for
 * loading to end. The caller owns the dialog it is given.
 */
#include "helper_print_dialog.h"

#include "platform/timer_scheduler.h"
#include "print/label_print_preview_dialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QtTest>

PrinterRecord printerNamed(const QString &name, bool isDefault, const QString &model)
{
    PrinterRecord printer;
    printer.url = QStringLiteral("ipp://localhost/printers/") + name;
    printer.name = name;
    if (!model.isEmpty())
        printer.model = model;
    printer.isDefault = isDefault;
    return printer;
}

std::unique_ptr<LabelPrintPreviewDialog> newPreviewDialog(std::shared_ptr<PrintingService> service,
                                                          const Json &labelData, const QString &name)
{
    return std::make_unique<LabelPrintPreviewDialog>(labelData, name, std::move(service));
}

std::unique_ptr<LabelPrintPreviewDialog> shownPreviewDialog(std::shared_ptr<PrintingService> service,
                                                            FakeTimerScheduler &timers, const Json &labelData,
                                                            const QString &name)
{
    auto dialog = newPreviewDialog(std::move(service), labelData, name);
    dialog->show();
    // Either wait running out returns null and destroys the dialog, so callers check the result
    // first. Both waits keep processing events meanwhile.
    if (!QTest::qWaitForWindowExposed(dialog.get()))
        return nullptr;
    timers.advance(0);
    // The printers are listed and the preview built on worker threads.
    if (!QTest::qWaitFor([&] { return !dialog->printersLoading() && !dialog->previewLoading(); }))
        return nullptr;
    return dialog;
}

void saveScreenshot(const QImage &picture, const QString &name)
{
    // A relative name is resolved against the program's folder, not the working directory. Its
    // suffix picks the image format, as none is passed.
    picture.save(QDir(QCoreApplication::applicationDirPath()).filePath(name));
}
