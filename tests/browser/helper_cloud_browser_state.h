#pragma once

#include "support/settings_sandbox.h"

#include "helper_cloud_service.h"

#include "browser/cloud_browser_state.h"
#include "platform/observation.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

// A test case of the cloud browser's state, without widgets, against a label service on 127.0.0.1 that
// starts empty for each test function, with a logged-in user and the home tab alone.
class CloudBrowserStateTestCase : public QObject {
    Q_OBJECT
protected:
    SettingsSandbox _settings;
    std::unique_ptr<FakeCloudService> _cloud;
    std::unique_ptr<RecordedHooks> _shown;
    std::unique_ptr<CloudBrowserState> _state;
    // The open tabs live while observed, as the main window observes them in the program: unobserved, a
    // tab opened late is dropped with the released tab list.
    Observation _tabsObserved;

    CloudBrowserStateTestCase();
    void startBrowser();
    // Waits until no load runs and the service has heard nothing new for a while.
    void settle();
    QStringList shownIds() const;
    void addLabels(int count, qint64 folderId = 0, const QString &prefix = QStringLiteral("L"));
    const CloudLabelItem &row(const QString &id) const;

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
};
