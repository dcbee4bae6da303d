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

    // Builds the preview PDF (both offsets 0) behind a busy overlay over the window of `context`, then
    // opens the print preview dialog. `done` runs when the dialog closes, or with the failure when the
    // preview could not be built. The system's printing service is used unless one is given.
    static void openPrintPreview(QWidget *context, const Json &labelData, const QString &name,
                                 std::function<void(std::optional<LabelFailureMessage> failure)> done,
                                 std::shared_ptr<PrintingService> service = nullptr);
};
