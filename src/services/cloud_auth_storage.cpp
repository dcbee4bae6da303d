#include "services/cloud_auth_storage.h"

#include "services/platform_token_protector.h"

#include <QtDebug>

static std::optional<QString> currentToken;
static std::unique_ptr<TokenProtector> installedProtector;
static bool sessionOnlyNoted = false;

std::optional<QString> CloudAuthStorage::token()
{
    return currentToken;
}

bool CloudAuthStorage::isLoggedIn()
{
    return currentToken && !currentToken->isEmpty();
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
            currentToken = answer.token;
        report(done, _flagFor(answer, "restore"));
    });
}

void CloudAuthStorage::persist(const QString &token, Done done)
{
    currentToken = token;
    _protector().write(token, [done = std::move(done)](const TokenProtector::Answer &answer) {
        report(done, _flagFor(answer, "persist"));
    });
}

void CloudAuthStorage::clear(Done done)
{
    currentToken.reset();
    _protector().remove(
        [done = std::move(done)](const TokenProtector::Answer &answer) { report(done, _flagFor(answer, "clear")); });
}
