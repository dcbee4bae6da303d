#pragma once

#include "services/file_dialogs.h"

#include <QList>

// Dialogs that record what they are asked and answer as scripted.
class ScriptedDialogs : public FileDialogs {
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
