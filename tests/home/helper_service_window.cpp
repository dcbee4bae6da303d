/*
 * Puts a main window and its three services on one loopback server that is made anew for each
 * test. The login state is written to the token store first, and the window is opened by the test.
 */
#include "helper_service_window.h"

#include "services/helper_token_doubles.h"
#include "support/main_window.h"

#include "helper_home.h"

#include "app/qb_desktop_home_page.h"
#include "home/home_page.h"
#include "home/home_right_sidebar.h"
#include "services/cloud_auth_storage.h"

#include <QtTest>

bool HomeServiceTestCase::openWindow(const std::optional<QString> &token)
{
    if (token)
        CloudAuthStorage::persist(*token);
    else
        CloudAuthStorage::clear();
    _window = showFreshMainWindow();
    return _window != nullptr;
}

QBHomePage *HomeServiceTestCase::page() const
{
    return homePageOf(*_window);
}

HomeRightSidebar *HomeServiceTestCase::sidebar() const
{
    return page()->sidebar();
}

QList<RecordedRequest> HomeServiceTestCase::requestsTo(const QString &path) const
{
    return _server->requestsTo(path);
}

void HomeServiceTestCase::initTestCase()
{
    loadEnglishTranslations();
    CloudAuthStorage::setProtector(std::make_unique<ScriptedProtector>());
}

void HomeServiceTestCase::init()
{
    _server = std::make_unique<TestHttpServer>();
    // The server is new each time, so the addresses are set again before any window of the test
    // exists.
    for (const char *name : {"QEMBRA_LABEL_SERVICE_URL", "QEMBRA_ACCOUNT_SERVICE_URL", "QEMBRA_AI_SERVICE_URL"})
        qputenv(name, _server->baseUrl().toUtf8());
    qputenv("QEMBRA_AI_ACCESS_KEY", "test-key");
}

void HomeServiceTestCase::cleanup()
{
    // The window goes first, so that it never outlives the server it talks to.
    _window.reset();
    _server.reset();
}
