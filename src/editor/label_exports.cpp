/*
 * Turns the selected label into a PNG, JPEG or PDF file in two stages. A worker first renders a
 * copy of the label into bytes or a failure message; a callback then takes the spinner down and
 * either toasts the failure or opens the save dialog. The label copy and the file name base are
 * taken before the rendering starts, so later edits of the tab do not reach the export.
 */
#include "editor/label_exports.h"

#include "editor/selected_label_commands.h"
#include "platform/loading_overlay.h"
#include "platform/translations.h"
#include "print/label_export_error.h"
#include "print/print_work_in_background.h"
#include "services/file_picker_helper.h"
#include "services/label_file_name.h"

#include <QPointer>
#include <QWidget>
#include <QtDebug>

#include <variant>

namespace {

// The bytes of an export, or why its render failed.
using RenderedExport = std::variant<QByteArray, LabelFailureMessage>;

QString extensionOf(LabelExportFormat format)
{
    switch (format) {
    case LabelExportFormat::Png: return QStringLiteral("png");
    case LabelExportFormat::Jpeg: return QStringLiteral("jpg");
    // Pdf leaves the switch for the return below it, which also gives the function a value on each
    // path.
    case LabelExportFormat::Pdf: break;
    }
    return QStringLiteral("pdf");
}

void offerSaveDialog(const QPointer<QWidget> &view, LabelExportFormat format, const QByteArray &bytes,
                     const QString &base)
{
    const QString extension = extensionOf(format);
    // A base of "Shelf 4" exported as Jpeg is suggested as "Shelf 4.jpg".
    const QString suggested = base + QLatin1Char('.') + extension;
    const ServiceResult<QString> saved = format == LabelExportFormat::Pdf
                                             ? FilePickerHelper::savePdfBytes(bytes, suggested)
                                             : FilePickerHelper::saveImageBytes({extension}, bytes, suggested);
    if (!isShown(view))
        return;
    // A result with neither an error nor a value is a cancelled dialog, so neither branch runs.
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
    // The label is drawn on a worker, so that the window keeps answering (its pictures load on the window's
    // thread meanwhile); the answer comes while the spinner is up, also when the view has gone meanwhile.
    runPrintWorkInBackground<RenderedExport>(
        spinner.data(),
        [working, format]() -> RenderedExport {
            try {
                return buildLabelExportBytes(working, format);
            } catch (const std::exception &error) {
                // The exception becomes a value here, on the worker, so that the callback gets it
                // like any other answer.
                return labelFailureMessage(QStringLiteral("save_failed"), error);
            }
        },
        [view, spinner, base, format](const std::optional<RenderedExport> &rendered) {
            spinner->finish();
            if (!rendered || std::holds_alternative<LabelFailureMessage>(*rendered)) {
                // An empty answer brings no message of its own: it toasts the general
                // "save_failed" and logs nothing.
                const auto *failure = rendered ? std::get_if<LabelFailureMessage>(&*rendered) : nullptr;
                if (failure)
                    qWarning().noquote() << "[LabelExport] render failed:" << failure->console;
                toastAfterNextFrame(view, failure ? failure->toast : trKey(QStringLiteral("save_failed")));
            } else if (isShown(view)) {
                offerSaveDialog(view, format, std::get<QByteArray>(*rendered), base);
            }
        });
}
