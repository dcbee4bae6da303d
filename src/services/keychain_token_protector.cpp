/*
 * Reads, writes and removes one secret in the OS credential store, on builds for systems other
 * than Windows. Each operation hands a job factory and an answer maker to a shared helper, which
 * sets the options common to the jobs and passes both to the keychain thread. The outcome comes
 * back later through the callback, as a status with an optional token and error text.
 */
#include "services/keychain_token_protector.h"

#ifndef Q_OS_WIN

#include "services/keychain_job_thread.h"
#include "services/platform_token_protector.h"

#include <qt6keychain/keychain.h>

std::unique_ptr<TokenProtector> makePlatformTokenProtector()
{
    return std::make_unique<KeychainTokenProtector>();
}

KeychainTokenProtector::KeychainTokenProtector(QString serviceName) : _serviceName(std::move(serviceName)) {}

static TokenProtector::Answer answerOf(const QKeychain::Job &job)
{
    switch (job.error()) {
    // A missing entry counts as Done without a token, so removing a token that was never stored
    // succeeds.
    case QKeychain::NoError:
    case QKeychain::EntryNotFound: return {TokenProtector::Status::Done, std::nullopt, {}};
    // The store was reached but refused or could not carry out the request, unlike the default
    // case below.
    case QKeychain::AccessDenied:
    case QKeychain::AccessDeniedByUser:
    case QKeychain::CouldNotDeleteEntry: return {TokenProtector::Status::Failed, std::nullopt, job.errorString()};
    default:
        // No backend, or one that cannot be reached (no D-Bus session, no Secret Service on it).
        return {TokenProtector::Status::Unavailable, std::nullopt, job.errorString()};
    }
}

// Every job of the store on the keychain thread, keyed and without a plain-text fallback.
template <typename JobType>
static void run(std::function<JobType *(QObject *parent)> makeJob,
                std::function<TokenProtector::Answer(const JobType &)> makeAnswer, TokenProtector::Callback done)
{
    runKeychainJob(
        [makeJob = std::move(makeJob)](QObject *parent) -> QKeychain::Job * {
            JobType *job = makeJob(parent);
            job->setAutoDelete(true);
            job->setInsecureFallback(false);
            job->setKey(QString::fromLatin1(cloudAuthTokenKey));
            return job;
        },
        [makeAnswer = std::move(makeAnswer)](const QKeychain::Job &job) {
            // The cast holds because the job handed back is the one makeJob built as a JobType.
            return makeAnswer(static_cast<const JobType &>(job));
        },
        std::move(done));
}

void KeychainTokenProtector::read(Callback done)
{
    // The factory runs later on another thread, so it captures a copy of the service name instead
    // of this object.
    run<QKeychain::ReadPasswordJob>(
        [service = _serviceName](QObject *parent) { return new QKeychain::ReadPasswordJob(service, parent); },
        [](const QKeychain::ReadPasswordJob &job) {
            Answer answer = answerOf(job);
            // Only a found entry sets the token: a stored empty text gives an empty token, a
            // missing entry gives none.
            if (job.error() == QKeychain::NoError)
                answer.token = job.textData();
            return answer;
        },
        std::move(done));
}

void KeychainTokenProtector::write(const QString &token, Callback done)
{
    run<QKeychain::WritePasswordJob>(
        [service = _serviceName, token](QObject *parent) {
            auto *job = new QKeychain::WritePasswordJob(service, parent);
            job->setTextData(token);
            return job;
        },
        answerOf, std::move(done));
}

void KeychainTokenProtector::remove(Callback done)
{
    run<QKeychain::DeletePasswordJob>(
        [service = _serviceName](QObject *parent) { return new QKeychain::DeletePasswordJob(service, parent); },
        answerOf, std::move(done));
}

#endif
