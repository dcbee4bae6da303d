#pragma once

#include "services/file_dialogs.h"
#include "services/service_result.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// A picked picture: the name the dialog reports ("image" when blank) and its path.
struct PickedImageSource {
    QString name;
    QString source;
};

// The program's open and save dialogs: each starts in the user's Desktop folder, is modal to the
// main window and carries a translated title.
class FilePickerHelper {
public:
    static std::optional<QString> pickFile(const QStringList &extensions, const QString &title);
    static std::optional<QString> pickImage(const QString &title);
    // Several files of the given extensions; empty when cancelled.
    static QStringList pickFiles(const QStringList &extensions, const QString &title);
    static QList<PickedImageSource> pickImagesSourcesAndNames();
    // The picture files the program opens, as lower-case extensions.
    static const QStringList &pictureExtensions();

    // Ask where to save, then write the bytes there (replacing a file) before giving the path.
    // Cancelled: no path and no error; a failed write: the error.
    static ServiceResult<QString> savePdfBytes(const QByteArray &bytes, const QString &suggestedName);
    static ServiceResult<QString> saveImageBytes(const QStringList &extensions, const QByteArray &bytes,
                                                 const QString &suggestedName);

    // Replaces the dialogs (the native ones by default).
    static void setDialogs(std::unique_ptr<FileDialogs> dialogs);

private:
    static FileDialogs &_dialogs();
    // $USERPROFILE, else $HOME, joined with "Desktop"; empty when neither is set.
    static QString _desktopPath();
    static ServiceResult<QString> _saveBytes(const FileDialogRequest &request, const QByteArray &bytes);
};
