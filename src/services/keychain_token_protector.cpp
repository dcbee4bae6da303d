#include "services/keychain_token_protector.h"

#ifndef Q_OS_WIN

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
    case QKeychain::NoError:
    case QKeychain::EntryNotFound: return {TokenProtector::Status::Done, std::nullopt, {}};
    case QKeychain::AccessDenied:
    case QKeychain::AccessDeniedByUser:
    case QKeychain::CouldNotDeleteEntry: return {TokenProtector::Status::Failed, std::nullopt, job.errorString()};
    default:
        // No backend, or one that cannot be reached (no D-Bus session, no Secret Service on it).
        return {TokenProtector::Status::Unavailable, std::nullopt, job.errorString()};
    }
}

template <typename JobType>
static void run(JobType *job, std::function<void(const JobType &)> finished)
{
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(QString::fromLatin1(cloudAuthTokenKey));
    QObject::connect(job, &QKeychain::Job::finished, job,
                     [job, finished = std::move(finished)](QKeychain::Job *) { finished(*job); });
    job->start();
}

void KeychainTokenProtector::read(Callback done)
{
    run<QKeychain::ReadPasswordJob>(new QKeychain::ReadPasswordJob(_serviceName),
                                    [done = std::move(done)](const QKeychain::ReadPasswordJob &job) {
                                        Answer answer = answerOf(job);
                                        if (job.error() == QKeychain::NoError)
                                            answer.token = job.textData();
                                        done(answer);
                                    });
}

void KeychainTokenProtector::write(const QString &token, Callback done)
{
    auto *job = new QKeychain::WritePasswordJob(_serviceName);
    job->setTextData(token);
    run<QKeychain::WritePasswordJob>(
        job, [done = std::move(done)](const QKeychain::WritePasswordJob &job) { done(answerOf(job)); });
}

void KeychainTokenProtector::remove(Callback done)
{
    run<QKeychain::DeletePasswordJob>(
        new QKeychain::DeletePasswordJob(_serviceName),
        [done = std::move(done)](const QKeychain::DeletePasswordJob &job) { done(answerOf(job)); });
}

#endif
