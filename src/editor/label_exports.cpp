#include "editor/label_exports.h"

#include "editor/selected_label_commands.h"
#include "platform/loading_overlay.h"
#include "platform/translations.h"
#include "services/file_picker_helper.h"
#include "services/label_file_name.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QtDebug>

namespace {

QString extensionOf(LabelExportFormat format)
{
    switch (format) {
    case LabelExportFormat::Png: return QStringLiteral("png");
    case LabelExportFormat::Jpeg: return QStringLiteral("jpg");
    case LabelExportFormat::Pdf: break;
    }
    return QStringLiteral("pdf");
}

void offerSaveDialog(const QPointer<QWidget> &view, LabelExportFormat format, const QByteArray &bytes,
                     const QString &base)
{
    const QString extension = extensionOf(format);
    const QString suggested = base + QLatin1Char('.') + extension;
    const ServiceResult<QString> saved = format == LabelExportFormat::Pdf
                                             ? FilePickerHelper::savePdfBytes(bytes, suggested)
                                             : FilePickerHelper::saveImageBytes({extension}, bytes, suggested);
    if (!isShown(view))
        return;
    if (saved.error) {
        qWarning().noquote() << "[LabelExport] not written:" << *saved.error;
        toastAfterNextFrame(view, trKey(QStringLiteral("save_failed")));
    } else if (saved.value) {
        toastAfterNextFrame(view, trKey(QStringLiteral("save_success")));
    }
}

} // namespace

QString exportFileNameBase(const QString &title)
{
    return labelFileBaseName(title, QStringLiteral("label"));
}

void exportSelectedLabel(QWidget *context, LabelExportFormat format)
{
    const std::optional<PageItemModel> tab = selectedLabelTabWithEditsCommitted();
    if (!tab || !tab->data)
        return;
    const QPointer<QWidget> view = context;
    const Json working = labelWorkingCopy(*tab);
    const QString base = exportFileNameBase(tab->title);
    const QPointer<LoadingOverlay> spinner = LoadingOverlay::showOver(context);
    // The render waits for the frame that shows the spinner, and runs even when the view goes meanwhile, so
    // that the spinner always closes.
    QTimer::singleShot(0, spinner.data(), [view, spinner, working, base, format] {
        QByteArray bytes;
        try {
            bytes = buildLabelExportBytes(working, format);
        } catch (const std::exception &error) {
            qWarning().noquote() << "[LabelExport] render failed:" << error.what();
            if (spinner)
                spinner->finish();
            toastAfterNextFrame(view, trKey(QStringLiteral("save_failed")));
            return;
        }
        if (spinner)
            spinner->finish();
        if (isShown(view))
            offerSaveDialog(view, format, bytes, base);
    });
}
