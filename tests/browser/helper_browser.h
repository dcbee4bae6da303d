#pragma once

#include "model/label_json.h"
#include "support/http_server.h"
#include "support/settings_sandbox.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QTemporaryDir>

#include <memory>

class LabelFileTile;
class QWidget;

// The recent files' world for one test program: a label folder in a temporary APPDATA, a logged-in
// token and a loopback label service that lists `cloudRows`, answers a label's info with `payload`, and
// deletes every cloud label but those in `failingDeletes`; it refuses requests without a login, and its account
// service logs in by e-mail with the same token.
class RecentFilesWorld {
public:
    RecentFilesWorld();
    ~RecentFilesWorld();

    // Starts over: an empty label folder and a fresh server.
    void reset();
    QString folder() const;
    // Writes a label file into the label folder and returns its path.
    QString write(const QString &name, const QByteArray &content) const;
    QStringList folderFiles() const;
    QList<QByteArray> deletedCloudIds() const;

    QByteArray cloudRows = "[]";
    QByteArray payload;
    QSet<QByteArray> failingDeletes;
    QHash<QByteArray, int> detailDelayMs; // by cloud id: how long the label's detail takes

private:
    SettingsSandbox _settings;
    QTemporaryDir _appData;
    std::unique_ptr<TestHttpServer> _server;
};

// The tile with this title among the shown ones of `view`'s window, or null.
LabelFileTile *tileTitled(QWidget *within, const QString &title);
// Clicks the entry with this text in the menu open over `window`; false when there is none.
bool chooseMenuEntry(QWidget *window, const QString &text);
