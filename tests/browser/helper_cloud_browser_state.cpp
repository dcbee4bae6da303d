/*
 * Runs the cloud browser's state against a fake service and recording hooks, both made anew for
 * each test function. A test fills the service, calls startBrowser() and reads the rows, calling
 * settle() after each action that loads.
 */
#include "helper_cloud_browser_state.h"

#include "model/home_provider.h"

#include <QtTest>

CloudBrowserStateTestCase::CloudBrowserStateTestCase() : _tabsObserved(homePageViewModelProvider().observe(this, [] {}))
{
}

void CloudBrowserStateTestCase::startBrowser()
{
    _state = std::make_unique<CloudBrowserState>(_shown->hooks());
    _state->start();
    settle();
}

void CloudBrowserStateTestCase::settle()
{
    // Starting at -1 makes the first poll differ even with no requests. A new request or a running
    // load sets the count back to 0, so 15 unchanged polls in a row are needed, within 10 seconds.
    int seen = -1;
    int quietRounds = 0;
    QVERIFY(QTest::qWaitFor(
        [&] {
            const int now = int(_cloud->server().requests().size());
            quietRounds = now == seen && !_state->loading() ? quietRounds + 1 : 0;
            seen = now;
            return quietRounds >= 15;
        },
        10000));
}

QStringList CloudBrowserStateTestCase::shownIds() const
{
    QStringList ids;
    for (const CloudLabelItem &row : _state->labels())
        ids << row.id;
    return ids;
}

void CloudBrowserStateTestCase::addLabels(int count, qint64 folderId, const QString &prefix)
{
    for (int i = 1; i <= count; ++i)
        _cloud->labels << FakeCloudService::Label{prefix + QString::number(i), folderId, prefix + QString::number(i)};
}

const CloudLabelItem &CloudBrowserStateTestCase::row(const QString &id) const
{
    for (const CloudLabelItem &item : _state->labels()) {
        if (item.id == id)
            return item;
    }
    qFatal("no such row");
}

void CloudBrowserStateTestCase::initTestCase()
{
    prepareCloudTests();
}

void CloudBrowserStateTestCase::init()
{
    _cloud = FakeCloudService::loggedIn();
    _shown = std::make_unique<RecordedHooks>();
}

void CloudBrowserStateTestCase::cleanup()
{
    // The state goes first because it uses the service and the hooks.
    _state.reset();
    _cloud.reset();
}
