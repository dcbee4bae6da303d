#pragma once

#include "services/file_dialogs.h"

#include <QList>
#include <QStringList>

#include <functional>

// Dialogs that record what they are asked and answer as scripted. An open dialog takes the first of `answers`
// while there are any, else `openAnswer`; `whileOpen` runs inside every open dialog, as things the program does
// while the user has the dialog on screen.
class ScriptedDialogs : public FileDialogs {
public:
    std::optional<QString> openAnswer;
    QList<std::optional<QString>> answers;
    std::function<void()> whileOpen;
    QStringList openFilesAnswer;
    std::optional<QString> saveAnswer;
    QList<FileDialogRequest> requests;

    std::optional<QString> openFile(const FileDialogRequest &request) override
    {
        requests << request;
        if (whileOpen)
            whileOpen();
        return answers.isEmpty() ? openAnswer : answers.takeFirst();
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
    // The titles of the requests, in the order they came.
    QStringList titles() const
    {
        QStringList all;
        for (const FileDialogRequest &request : requests)
            all << request.title;
        return all;
    }
};
