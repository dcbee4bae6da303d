#pragma once

#include "model/label_json.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

// A cloud save of a label whose answer never came: the service may hold what was sent or not. What was sent, so that
// the service's label can be told for this computer's: its title, the digest of its label (cloudLabelDigest), and
// for an update the label's id and the version the update was sent with. Kept in the label's file
// (`_cloudUnconfirmed`), so that a restart forgets it no more than a tab does.
struct UnconfirmedCloudSave {
    QString title;
    QByteArray labelDigest;
    std::optional<QString> id;     // none for a create
    std::optional<qint64> version; // the version the update was sent with

    bool operator==(const UnconfirmedCloudSave &) const = default;
};

// The digest of a label as the service holds it: the same for the same content whatever the order of the keys or
// the kind of a number (40 and 40.0), which a service need not keep; hexadecimal text.
QByteArray cloudLabelDigest(const Json &label);

// The saves of one label tab. One per page id, kept for the program's whole life, so that a tab's saves run one
// at a time while other tabs save freely. A save asked for while one runs is remembered: when the running save
// ends, one more runs with the tab's latest label, however often it was asked for meanwhile.
struct LabelSaveRunningHolder {
    using Finished = std::function<void(bool saved)>;

    bool running = false;
    bool again = false;
    // Told whether the running save wrote the label's file, when it ends.
    std::vector<Finished> waitingForRunning;
    // Told the same of the save that runs next.
    std::vector<Finished> waitingForAgain;
    // Set while the tab's cloud state is unknown: the next save looks for this label before it sends it again.
    std::optional<UnconfirmedCloudSave> cloudUnconfirmed;
    // The user chose to save this computer's label over a cloud copy changed elsewhere: the next save sends it with
    // the version the service holds then.
    bool overwriteCloud = false;
    // The user chose to keep this label on this computer only (after its cloud label was deleted elsewhere): its saves
    // write its file alone, until the user chooses to save it to the cloud as a new label.
    bool keptLocal = false;
    // The tab's file holds edits its cloud label lacks (the cloud part of its last save failed): the tab shows no
    // version of the cloud label, whatever its cloud version says.
    bool cloudBehind = false;
    // The label's own title when the tab shows another (the name of a numbered file): what its saves send.
    std::optional<QString> labelTitle;
    // The file menu's last cloud copy of this label, sent without an answer: the next copy looks for it first.
    std::optional<UnconfirmedCloudSave> cloudCopyUnconfirmed;
};

LabelSaveRunningHolder &labelSaveRunningProvider(const QString &pageId);
