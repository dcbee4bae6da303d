/*
 * Keeps the login token in a process-wide variable that can be read at once, while a protector,
 * installed or made on first use, stores it. A login or logout changes memory first, signals it,
 * and then asks the store; a restore runs the other way, from the store's answer into memory.
 * Every answer becomes a flag in one function, which also notes that no store answers. Code that
 * needs the stored login waits on a second signal, raised whenever a restore has been answered.
 */
#include "services/cloud_auth_storage.h"

#include "services/platform_token_protector.h"

#include <QtDebug>

#include <memory>
#include <utility>

static std::optional<QString> currentToken;
static std::unique_ptr<TokenProtector> installedProtector;
static bool sessionOnlyNoted = false; // also: the store answered that it is unavailable
static bool sessionOnlyNoticeTaken = false;
// A count, not a flag: when two restores overlap, the first answer takes it from 2 to 1 and the
// waiters stay waiting.
static int restoresWaiting = 0;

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

bool CloudAuthStorage::takeThisRunOnlyNotice()
{
    // The exchange runs only once the note is set, so asking too early does not use up the single
    // notice.
    return sessionOnlyNoted && !std::exchange(sessionOnlyNoticeTaken, true);
}

ObservableBase &CloudAuthStorage::tokenChanges()
{
    static ObservableBase changes;
    return changes;
}

static void setToken(std::optional<QString> token)
{
    // Setting an equal token again emits nothing, so followers hear of real changes only.
    if (token == currentToken)
        return;
    currentToken = std::move(token);
    Q_EMIT CloudAuthStorage::tokenChanges().changed();
}

void CloudAuthStorage::setProtector(std::unique_ptr<TokenProtector> protector)
{
    installedProtector = std::move(protector);
    sessionOnlyNoted = false;
    sessionOnlyNoticeTaken = false;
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
        // A missing store still counts as success, because the token in memory serves the running
        // program.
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

// What waits for the restore to answer.
static ObservableBase &restoreAnswered()
{
    static ObservableBase answered;
    return answered;
}

bool CloudAuthStorage::restoring()
{
    return restoresWaiting > 0;
}

void CloudAuthStorage::whenRestored(QObject *context, std::function<void()> then)
{
    if (!restoring())
        return then();
    // The slot must cut its own connection, which exists only after connect returns; the shared
    // pointer lets it see the value assigned later.
    auto connection = std::make_shared<QMetaObject::Connection>();
    QObject *receiver = context ? context : &restoreAnswered();
    *connection = QObject::connect(&restoreAnswered(), &ObservableBase::changed, receiver, [connection, then] {
        if (restoring())
            return;
        // Cut before the call, so that `then` runs once even if it starts another restore.
        QObject::disconnect(*connection);
        then();
    });
}

void CloudAuthStorage::restore(Done done)
{
    // Counted before the store is asked, so a whenRestored call that follows finds the restore
    // running.
    ++restoresWaiting;
    _protector().read([done = std::move(done)](const TokenProtector::Answer &answer) {
        // The token is in place before anything that waited for it runs; those that follow its changes see the
        // restore still running and leave the start to the waiters.
        if (answer.status == TokenProtector::Status::Done && answer.token && !answer.token->isEmpty())
            setToken(answer.token);
        --restoresWaiting;
        Q_EMIT restoreAnswered().changed();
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

void CloudAuthStorage::forgetExpired(const std::optional<QString> &sentToken)
{
    // A late refusal must not end a newer login: sent with "A" while "B" is current, it changes
    // nothing.
    if (!sentToken || sentToken->isEmpty() || sentToken != currentToken)
        return;
    qInfo().noquote() << "[CloudAuthStorage] the service no longer accepts the login; it is forgotten";
    clear();
}
