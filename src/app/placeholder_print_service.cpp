/*
 * Preparing and previewing run in a deferred step behind a busy overlay. The label's size is read
 * first: a failure there ends the overlay and reports the error's text. Otherwise a dialog shows
 * the title and size, and closing it reports no failure.
 */
#include "app/placeholder_print_service.h"

#include "model/label_map.h"
#include "model/map_readers.h"
#include "platform/loading_overlay.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLocale>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// What the real service needs first: a label size it can lay out on a page.
QSizeF printableSizeMm(const Json &labelData)
{
    // The offsets are zeroed in a copy, so the caller's label keeps its own.
    Json job = deepCopyLabelData(labelData);
    job["hOffset"] = 0;
    job["vOffset"] = 0;
    const QSizeF size(labelWidthMm(job), labelHeightMm(job));
    // A 40 × 0 label is refused here; the exception is caught in openPrintPreview and becomes its
    // failure text.
    if (size.width() <= 0 || size.height() <= 0)
        throw LabelDataTypeError("width", "a positive size");
    return size;
}

} // namespace

void PlaceholderPrintService::openPrintPreview(QWidget *context, const Json &labelData, const QString &title,
                                         std::function<void(std::optional<QString>)> done)
{
    LoadingOverlay *overlay = LoadingOverlay::showOver(context);
    // The label and title are captured by value because the caller's references may be gone when
    // the timer fires.
    QTimer::singleShot(0, context, [context, overlay, labelData, title, done = std::move(done)] {
        QSizeF sizeMm;
        try {
            sizeMm = printableSizeMm(labelData);
        } catch (const std::exception &error) {
            overlay->finish();
            done(QString::fromUtf8(error.what()));
            return;
        }
        overlay->finish();
        auto *preview = new QDialog(context);
        // open() returns at once and no pointer is kept, so the dialog must delete itself.
        preview->setAttribute(Qt::WA_DeleteOnClose);
        preview->setWindowTitle(title);
        auto *column = new QVBoxLayout(preview);
        column->addWidget(new QLabel(QStringLiteral("%1 — %2 × %3 mm")
                                         .arg(title, QLocale().toString(sizeMm.width()),
                                              QLocale().toString(sizeMm.height())),
                                     preview));
        auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, preview);
        QObject::connect(buttons, &QDialogButtonBox::rejected, preview, &QDialog::reject);
        column->addWidget(buttons);
        // finished follows the Close button and Escape alike, so one connection covers both ways
        // out.
        QObject::connect(preview, &QDialog::finished, preview, [done] { done(std::nullopt); });
        preview->open();
    });
}
