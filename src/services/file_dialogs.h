#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// What a file dialog is asked to show.
struct FileDialogRequest {
    QString title;
    QString startFolder;    // empty: the dialog's own default
    QStringList extensions; // without dots; the filter admits exactly these
    QString suggestedName;  // save dialogs
};

// The system's file dialogs, modal to the active window. A cancelled dialog gives nothing (an empty
// list). Tests put a scripted double in place of the real one.
class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    virtual std::optional<QString> openFile(const FileDialogRequest &request) = 0;
    virtual QStringList openFiles(const FileDialogRequest &request) = 0;
    virtual std::optional<QString> saveFile(const FileDialogRequest &request) = 0;
};

// The native dialogs through QFileDialog.
class NativeFileDialogs : public FileDialogs {
public:
    std::optional<QString> openFile(const FileDialogRequest &request) override;
    QStringList openFiles(const FileDialogRequest &request) override;
    std::optional<QString> saveFile(const FileDialogRequest &request) override;
};
