#pragma once

#include "print/label_export_error.h"

#include "model/label_json.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class PrintingService;
class QWidget;

// The label printing entry points used by the editor and the print preview.
class LabelPrintService {
public:
    // JPEG (quality 90, no alpha) of PNG bytes, transparent parts flattened onto light grey
    // (250, 250, 250). Raises LabelExportError("png") for bytes that are not a picture.
    static QByteArray pngBytesToJpeg(const QByteArray &png);

    // Opens the print preview dialog over the window of `context`, which builds the preview PDF (both offsets 0) on
    // a worker. `done` runs when the dialog closes, or with the failure when the preview could not be built: at once,
    // without a dialog, for a label whose own keys cannot be read, else when the build fails (the dialog then
    // closes). The system's printing service is used unless one is given.
    static void openPrintPreview(QWidget *context, const Json &labelData, const QString &name,
                                 std::function<void(std::optional<LabelFailureMessage> failure)> done,
                                 std::shared_ptr<PrintingService> service = nullptr);
};
