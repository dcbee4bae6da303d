#pragma once

#include "model/label_json.h"

#include <QString>

#include <functional>
#include <optional>

class QObject;

// What a save of one label is given: the tab's title, label map and cloud link.
struct LabelSaveRequest {
    QString title;
    Json labelData;
    std::optional<QString> cloudId;
    std::optional<QString> filePath;
    std::optional<qint64> cloudVersion;
};

// How a save went: the file written (or why not) and the cloud link the label keeps.
struct LabelSaveOutcome {
    std::optional<QString> cloudId;
    std::optional<qint64> cloudVersion;
    QString filePath;
    std::optional<QString> localError;
    bool localSaved = false;
};

using LabelSaveDone = std::function<void(std::optional<LabelSaveOutcome>)>;

// Stands in for the combined cloud-and-local save until storage provides it: it writes the local file
// only (the cloud is not attempted) to the request's path, or, for a label without a local path, to
// its title's ".qbl" file in the label folder. `done` runs later on the user-interface thread while
// `context` lives; none when the label cannot be saved at all.
void saveLabelLocally(const LabelSaveRequest &request, QObject *context, LabelSaveDone done);

// The toast after a save: `successText` when the file was written, else `failureText`.
QString labelSaveOutcomeToast(const LabelSaveOutcome &outcome, const QString &failureText, const QString &successText);
