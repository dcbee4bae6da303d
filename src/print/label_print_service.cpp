#include "print/label_print_service.h"

#include "platform/loading_overlay.h"
#include "platform/timer_scheduler.h"
#include "print/label_export_error.h"
#include "print/label_pdf_capture.h"
#include "print/label_print_preview_dialog.h"
#include "print/picture_encoding.h"
#include "print/qt_printing_service.h"

#include <QImage>
#include <QPointer>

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
    QPointer<LoadingOverlay> spinner = LoadingOverlay::showOver(context);
    const QPointer<QWidget> window = context->window();
    // After the overlay's first frame, so the user sees it while the PDF is built.
    programTimers().schedule(0, window, [window, spinner, labelData, name, done = std::move(done), service] {
        QByteArray pdf;
        try {
            Json previewData = labelData;
            previewData["hOffset"] = 0.0;
            previewData["vOffset"] = 0.0;
            pdf = buildLabelPdfBytes(previewData);
        } catch (const std::exception &error) {
            if (spinner)
                spinner->finish();
            done(labelFailureMessage(QStringLiteral("print_failed"), error));
            return;
        }
        if (spinner)
            spinner->finish();
        auto *dialog = new LabelPrintPreviewDialog(
            pdf, labelData, name, service ? service : std::make_shared<QtPrintingService>(window), window);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(dialog, &QDialog::finished, dialog, [done] { done(std::nullopt); });
        dialog->open();
    });
}
