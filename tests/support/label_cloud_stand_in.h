#pragma once

#include "support/loopback_services.h"

#include "model/label_json.h"

#include <QList>
#include <QString>

#include <functional>

// The label service on the loopback server, keeping the labels and folders the program saves: a save without an id
// creates a label in the top folder, one with an id updates it (a new version) when it names the version the service
// holds, and is refused with HTTP 409 otherwise, and with the code 404 when the service holds no label of that id; the
// list pages the labels of a folder and the detail gives a label's payload, or the code 404. Folders are listed by
// parent with the fields the service's rows have (id, parentId, name and version, no time), created and renamed (a
// rename checks the version as labels do). Every other request answers as the base services do (404). The label folder
// and the service addresses are the loopback services'.
class LabelCloudStandIn {
public:
    struct Label {
        QString id;
        QString title;
        qint64 version = 1;
        qint64 folderId = 0;
        Json payload;
    };

    struct Folder {
        qint64 id = 0;
        qint64 parentId = 0;
        QString name;
        qint64 version = 1;
    };

    LabelCloudStandIn();

    LoopbackServices services;
    QList<Label> labels;
    QList<Folder> folders;
    // Decides the answer to a request the stand-in has acted on: as it is, later (`delayMs`) or never
    // (`closeWithoutAnswer`, the connection dropped once the label was stored).
    std::function<void(const RecordedRequest &, ScriptedAnswer &)> adjust;

    // Stores a label as if saved elsewhere and returns its id.
    QString add(const QString &title, const Json &payload);
    QList<RecordedRequest> requestsTo(const QString &path) const { return services.server.requestsTo(path); }

    static const QString savePath;
    static const QString listPath;
    static const QString detailPrefix;
    static const QString folderListPath;
    static const QString folderSavePath;

private:
    ScriptedAnswer _answer(const RecordedRequest &request);
    ScriptedAnswer _folderAnswer(const RecordedRequest &request);
    qint64 _nextId = 100;
};
