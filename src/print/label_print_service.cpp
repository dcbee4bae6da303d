#include "print/label_print_service.h"

#include "model/label_map.h"
#include "print/label_export_error.h"
#include "print/label_print_preview_dialog.h"
#include "print/picture_encoding.h"
#include "print/qt_printing_service.h"

#include <QImage>

QByteArray LabelPrintService::pngBytesToJpeg(const QByteArray &png)
{
    const QImage picture = QImage::fromData(png, "PNG");
    if (picture.isNull())
        throw LabelExportError("png");
    return encodeJpegOnLightGrey(picture);
}

void LabelPrintService::openPrintPreview(QWidget *context, const Json &labelData, const QString &name,
                                         std::function<void(std::optional<LabelFailureMessage>)> done,
                                         std::shared_ptr<PrintingService> service)
{
    if (!context || !context->window())
        return;
    // A label whose own keys cannot be read opens no preview: it fails at once, as its build would.
    try {
        requireReadableLabelKeys(labelData);
    } catch (const std::exception &error) {
        done(labelFailureMessage(QStringLiteral("print_failed"), error));
        return;
    }
    QWidget *window = context->window();
    // The dialog opens at once and builds its preview on a worker, a spinner in the preview's place: the window
    // paints and answers meanwhile, and closing the dialog ends the build.
    auto *dialog = new LabelPrintPreviewDialog(labelData, name,
                                               service ? service : std::make_shared<QtPrintingService>(window), window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto told = std::make_shared<bool>(false);
    dialog->onPreviewFailed = [dialog, done, told](const LabelFailureMessage &failure) {
        *told = true;
        done(failure);
        dialog->reject();
    };
    QObject::connect(dialog, &QDialog::finished, dialog, [done, told] {
        if (!*told)
            done(std::nullopt);
    });
    dialog->open();
}
