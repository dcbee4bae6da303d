/*
 * Shows the open and save dialogs through one shared routine that blocks until the user answers. A
 * cancelled dialog gives an empty list, which the single-file methods turn into nothing.
 */
#include "services/file_dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>

static QString nameFilter(const QStringList &extensions)
{
    // The patterns form one filter: "png" and "jpg" give "*.png *.jpg", so both kinds show
    // together.
    QStringList patterns;
    for (const QString &extension : extensions)
        patterns << QStringLiteral("*.") + extension;
    return patterns.join(QLatin1Char(' '));
}

static QStringList runDialog(const FileDialogRequest &request, QFileDialog::AcceptMode mode,
                             QFileDialog::FileMode files)
{
    QFileDialog dialog(QApplication::activeWindow(), request.title);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(files);
    dialog.setNameFilter(nameFilter(request.extensions));
    if (!request.startFolder.isEmpty())
        dialog.setDirectory(request.startFolder);
    if (mode == QFileDialog::AcceptSave) {
        // Completes a name typed without an ending: with "png" first in the list, "label" comes
        // back as "label.png".
        if (!request.extensions.isEmpty())
            dialog.setDefaultSuffix(request.extensions.first());
        dialog.selectFile(request.suggestedName);
    }
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

static std::optional<QString> firstOf(const QStringList &paths)
{
    // The list is tested before its first entry is touched, because first() must not be called on
    // an empty list.
    if (paths.isEmpty() || paths.first().isEmpty())
        return std::nullopt;
    return paths.first();
}

std::optional<QString> NativeFileDialogs::openFile(const FileDialogRequest &request)
{
    return firstOf(runDialog(request, QFileDialog::AcceptOpen, QFileDialog::ExistingFile));
}

QStringList NativeFileDialogs::openFiles(const FileDialogRequest &request)
{
    return runDialog(request, QFileDialog::AcceptOpen, QFileDialog::ExistingFiles);
}

std::optional<QString> NativeFileDialogs::saveFile(const FileDialogRequest &request)
{
    return firstOf(runDialog(request, QFileDialog::AcceptSave, QFileDialog::AnyFile));
}
