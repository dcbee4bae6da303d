#pragma once

#include "model/label_json.h"
#include "model/label_save_running.h"
#include "services/picture_address_swap.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// What the combined save of one label is given: the label's title, the caller's own copy of the label
// map (view keys added) and its cloud link and file path.
struct LabelSaveRequest {
    // Sent to the cloud and the base of a file named after it; kept in a file whose name is another.
    QString title;
    Json labelData;
    std::optional<QString> cloudId;
    std::optional<QString> filePath;
    std::optional<qint64> cloudVersion;
    // Told the pictures that were uploaded, also when a later upload failed, so that the open tab can
    // take their addresses.
    std::function<void(const PictureAddressTable &)> picturesUploaded;
    // An earlier save of this label that went unanswered: before sending it again, the save asks the service
    // whether it holds that one, and goes on from the version the service gave it when it does.
    std::optional<UnconfirmedCloudSave> cloudUnconfirmed = {};
    // Save this label over the cloud copy whatever version the service holds now (the user chose so after a
    // version conflict).
    bool overwriteCloud = false;
    // The files other open tabs hold: the save never writes into one of them.
    QStringList otherTabFiles = {};
    // The user chose to keep this label on this computer only: it is written to its file alone, nothing is uploaded
    // or sent, until the user saves it to the cloud on purpose.
    bool keptLocal = false;
    // The file menu's unanswered cloud copy of this label as it stands at each write: the file keeps it.
    std::function<std::optional<UnconfirmedCloudSave>()> cloudCopyMark = {};
};

// How a combined save went.
struct LabelSaveOutcome {
    // False when a picture could not be uploaded: the file keeps its local path and the cloud is not tried.
    bool picturesUploaded = true;
    bool cloudAttempted = true;
    std::optional<QString> cloudError = {};
    std::optional<QString> cloudId = {}; // the saved id, or the given one after a failed cloud save
    bool cloudSaved = false;
    std::optional<qint64> cloudVersion = {}; // only the version a successful cloud save returned
    QString filePath = {};              // written or tried
    std::optional<QString> localError = {};
    bool localSaved = false;
    // Whether the service holds the label is unknown after this save (a save whose answer never came, or an
    // earlier one the service could not be asked about): the next save is to look for it first.
    std::optional<UnconfirmedCloudSave> cloudUnconfirmed = {};
    // The service refused the cloud part because the cloud copy changed since this label's version.
    bool cloudConflict = false;
    // The answer to the cloud part's last request never came (the service may have acted on it).
    bool cloudAnswerLost = false;
    // The cloud label this one was linked to is no longer on the service: the file was written without the link,
    // kept on this computer only until the user chooses to save it to the cloud as a new label.
    bool cloudLabelDeleted = false;
    // The file was written as a label kept on this computer only: nothing went to the cloud.
    bool keptLocal = false;
    // The file was written marked as holding edits its cloud label lacks.
    bool cloudBehind = false;
};

// Nothing when the label could not be saved at all for a failure nobody expected.
using LabelSaveDone = std::function<void(std::optional<LabelSaveOutcome>)>;

// The toast after a save; the callers pass the translations of "save_failed" and "save_success".
QString labelSaveOutcomeToast(const LabelSaveOutcome &outcome, const QString &failureText, const QString &successText);
