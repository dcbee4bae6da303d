#include "services/cloud_auth_storage.h"

#include "services/platform_token_protector.h"

#include <QtDebug>

static std::optional<QString> currentToken;
static std::unique_ptr<TokenProtector> installedProtector;
static bool sessionOnlyNoted = false; // also: the store answered that it is unavailable

std::optional<QString> CloudAuthStorage::token()
{
    return currentToken;
}

bool CloudAuthStorage::isLoggedIn()
{
    return currentToken && !currentToken->isEmpty();
}

bool CloudAuthStorage::keptForThisRunOnly()
{
    return sessionOnlyNoted;
}

ObservableBase &CloudAuthStorage::tokenChanges()
{
    static ObservableBase changes;
    return changes;
}

static void setToken(std::optional<QString> token)
{
    if (token == currentToken)
        return;
    currentToken = std::move(token);
    Q_EMIT CloudAuthStorage::tokenChanges().changed();
}

void CloudAuthStorage::setProtector(std::unique_ptr<TokenProtector> protector)
{
    installedProtector = std::move(protector);
    sessionOnlyNoted = false;
}

TokenProtector &CloudAuthStorage::_protector()
{
    if (!installedProtector)
        installedProtector = makePlatformTokenProtector();
    return *installedProtector;
}

ServiceFlag CloudAuthStorage::_flagFor(const TokenProtector::Answer &answer, const char *operation)
{
    switch (answer.status) {
    case TokenProtector::Status::Done: return serviceFlagSuccess();
    case TokenProtector::Status::Unavailable:
        if (!sessionOnlyNoted) {
            sessionOnlyNoted = true;
            qWarning().noquote()
                << "[CloudAuthStorage] no credential store answers; the login lasts for this session only"
                << "(" + answer.error + ")";
        }
        return serviceFlagSuccess();
    case TokenProtector::Status::Failed: break;
    }
    qWarning().noquote() << "[CloudAuthStorage]" << operation << "failed:" << answer.error;
    return serviceFlagFailure(answer.error);
}

static void report(const CloudAuthStorage::Done &done, const ServiceFlag &flag)
{
    if (done)
        done(flag);
}

void CloudAuthStorage::restore(Done done)
{
    _protector().read([done = std::move(done)](const TokenProtector::Answer &answer) {
        if (answer.status == TokenProtector::Status::Done && answer.token && !answer.token->isEmpty())
            setToken(answer.token);
        report(done, _flagFor(answer, "restore"));
    });
}

void CloudAuthStorage::persist(const QString &token, Done done)
{
    setToken(token);
    _protector().write(token, [done = std::move(done)](const TokenProtector::Answer &answer) {
        report(done, _flagFor(answer, "persist"));
    });
}

void CloudAuthStorage::clear(Done done)
{
    setToken(std::nullopt);
    _protector().remove(
        [done = std::move(done)](const TokenProtector::Answer &answer) { report(done, _flagFor(answer, "clear")); });
}
