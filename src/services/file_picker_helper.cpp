/*
 * Builds a dialog request for each open or save action, hands it to one process-wide FileDialogs
 * object and turns the outcome into paths, named sources or a ServiceResult. The pickers and
 * savers all reach that object through _dialogs(), which creates the native one on first use
 * unless setDialogs has installed another. The two save functions differ in title and extensions
 * and share _saveBytes, which asks first and writes second. Nothing locks the shared object, so
 * calls must come from one thread.
 */
#include "services/file_picker_helper.h"

#include "platform/translations.h"
#include "services/atomic_file_write.h"

#include <QDir>
#include <QFileInfo>

static std::unique_ptr<FileDialogs> installedDialogs;


const QStringList &FilePickerHelper::pictureExtensions()
{
    static const QStringList extensions = {QStringLiteral("bmp"), QStringLiteral("gif"), QStringLiteral("jpeg"),
                                           QStringLiteral("jpg"), QStringLiteral("png"), QStringLiteral("webp")};
    return extensions;
}

// Takes ownership and destroys the previous object, so a reference from _dialogs() must not be
// kept across this call. Passing null brings the native dialogs back at the next use.
void FilePickerHelper::setDialogs(std::unique_ptr<FileDialogs> dialogs)
{
    installedDialogs = std::move(dialogs);
}

FileDialogs &FilePickerHelper::_dialogs()
{
    if (!installedDialogs)
        installedDialogs = std::make_unique<NativeFileDialogs>();
    return *installedDialogs;
}

QString FilePickerHelper::_desktopPath()
{
    QString home = qEnvironmentVariable("USERPROFILE");
    // HOME counts only when USERPROFILE is not set at all; one that is set but empty gives an
    // empty result.
    if (!qEnvironmentVariableIsSet("USERPROFILE"))
        home = qEnvironmentVariable("HOME");
    // QDir would take an empty home as the current directory and yield a relative "Desktop".
    if (home.isEmpty())
        return {};
    return QDir::toNativeSeparators(QDir(home).filePath(QStringLiteral("Desktop")));
}

std::optional<QString> FilePickerHelper::pickFile(const QStringList &extensions, const QString &title)
{
    return _dialogs().openFile({title, _desktopPath(), extensions, {}});
}

QStringList FilePickerHelper::pickFiles(const QStringList &extensions, const QString &title)
{
    return _dialogs().openFiles({title, _desktopPath(), extensions, {}});
}

std::optional<QString> FilePickerHelper::pickImage(const QString &title)
{
    return _dialogs().openFile({title, _desktopPath(), pictureExtensions(), {}});
}

QList<PickedImageSource> FilePickerHelper::pickImagesSourcesAndNames()
{
    const QStringList paths =
        _dialogs().openFiles({trKey(QStringLiteral("file_picker_choose_file")), _desktopPath(), pictureExtensions(), {}});
    QList<PickedImageSource> picked;
    for (const QString &path : paths) {
        if (path.isEmpty())
            continue;
        const QString name = QFileInfo(path).fileName();
        // Trimming only decides whether the name is blank; a name with outer spaces is kept as it
        // is.
        picked << PickedImageSource{name.trimmed().isEmpty() ? QStringLiteral("image") : name, path};
    }
    return picked;
}

ServiceResult<QString> FilePickerHelper::_saveBytes(const FileDialogRequest &request, const QByteArray &bytes)
{
    const std::optional<QString> path = _dialogs().saveFile(request);
    // A cancelled dialog returns before anything is written, and stays distinct from a failed
    // write.
    if (!path)
        return ServiceResult<QString>::nothing();
    QString error;
    if (!writeFileAtomically(*path, bytes, &error))
        return ServiceResult<QString>::failure(error);
    return ServiceResult<QString>::success(*path);
}

ServiceResult<QString> FilePickerHelper::savePdfBytes(const QByteArray &bytes, const QString &suggestedName)
{
    return _saveBytes(
        {trKey(QStringLiteral("file_picker_save_pdf")), _desktopPath(), {QStringLiteral("pdf")}, suggestedName}, bytes);
}

ServiceResult<QString> FilePickerHelper::saveImageBytes(const QStringList &extensions, const QByteArray &bytes,
                                                        const QString &suggestedName)
{
    return _saveBytes({trKey(QStringLiteral("file_picker_save_image")), _desktopPath(), extensions, suggestedName},
                      bytes);
}
