#pragma once

#include "support/http_server.h"
#include "support/settings_sandbox.h"

#include <QObject>
#include <QString>

#include <memory>

class HomeRightSidebar;
class QBDesktopHomePage;
class QBHomePage;

// A test case whose services (account, label, AI) all answer from one loopback server, with a private token
// store; each test opens its main window itself, logged in or not.
class HomeServiceTestCase : public QObject {
    Q_OBJECT
protected:
    SettingsSandbox _settings;
    std::unique_ptr<TestHttpServer> _server;
    std::unique_ptr<QBDesktopHomePage> _window;

    // Sets the login token (none: logged out), then shows a fresh main window.
    bool openWindow(const std::optional<QString> &token);
    QBHomePage *page() const;
    HomeRightSidebar *sidebar() const;
    // The requests the server saw for one path.
    QList<RecordedRequest> requestsTo(const QString &path) const;

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
};
