#pragma once

#include "services/file_dialogs.h"

#include <QList>

// File dialogs whose answers the test sets; every request is kept.
class ScriptedFileDialogs : public FileDialogs {
public:
    std::optional<QString> openAnswer;
    QStringList openFilesAnswer;
    std::optional<QString> saveAnswer;
    QList<FileDialogRequest> requests;

    std::optional<QString> openFile(const FileDialogRequest &request) override
    {
        requests << request;
        return openAnswer;
    }
    QStringList openFiles(const FileDialogRequest &request) override
    {
        requests << request;
        return openFilesAnswer;
    }
    std::optional<QString> saveFile(const FileDialogRequest &request) override
    {
        requests << request;
        return saveAnswer;
    }
};
