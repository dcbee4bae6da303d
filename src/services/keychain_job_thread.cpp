#include "services/keychain_job_thread.h"

#ifndef Q_OS_WIN

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QtDebug>

#include <qt6keychain/keychain.h>

#include <utility>

namespace {

// Only a library call that blocks the thread itself (never a store that does not answer: that is awaited
// by the thread's event loop) can hold it past the quit; the program's exit does not wait longer.
constexpr int exitWaitMs = 500;

class KeychainThread {
public:
    static KeychainThread &instance()
    {
        if (!_instance) {
            _instance = new KeychainThread;
            qAddPostRoutine(&KeychainThread::_end);
        }
        return *_instance;
    }

    void run(std::function<QKeychain::Job *(QObject *)> makeJob,
             std::function<TokenProtector::Answer(const QKeychain::Job &)> answerOf, TokenProtector::Callback done)
    {
        Q_ASSERT(QThread::currentThread() == _callerSide.thread());
        QMetaObject::invokeMethod(
            _jobHome,
            [this, makeJob = std::move(makeJob), answerOf = std::move(answerOf), done = std::move(done)]() mutable {
                QKeychain::Job *job = makeJob(_jobHome);
                QObject::connect(job, &QKeychain::Job::finished, job,
                                 [this, answerOf = std::move(answerOf),
                                  done = std::move(done)](QKeychain::Job *job) mutable {
                                     QMetaObject::invokeMethod(
                                         &_callerSide,
                                         [done = std::move(done), answer = answerOf(*job)] { done(answer); },
                                         Qt::QueuedConnection);
                                 });
                job->start();
            },
            Qt::QueuedConnection);
    }

private:
    KeychainThread()
    {
        _thread.setObjectName(QStringLiteral("keychain"));
        _jobHome->moveToThread(&_thread);
        // Jobs still waiting for the store go with the thread's end.
        QObject::connect(&_thread, &QThread::finished, _jobHome, &QObject::deleteLater);
        _thread.start();
    }

    static void _end()
    {
        KeychainThread *ending = std::exchange(_instance, nullptr);
        ending->_thread.quit();
        if (ending->_thread.wait(QDeadlineTimer(exitWaitMs))) {
            delete ending;
            return;
        }
        // A running thread cannot be destroyed: it ends with the process.
        qWarning().noquote() << "[Keychain] the credential store thread is still busy; leaving it to the exit";
    }

    static inline KeychainThread *_instance = nullptr;
    QThread _thread;
    QObject *_jobHome = new QObject; // lives on the thread; parent of the jobs
    QObject _callerSide;             // lives on the calling thread; receives the answers
};

} // namespace

void runKeychainJob(std::function<QKeychain::Job *(QObject *)> makeJob,
                    std::function<TokenProtector::Answer(const QKeychain::Job &)> answerOf,
                    TokenProtector::Callback done)
{
    KeychainThread::instance().run(std::move(makeJob), std::move(answerOf), std::move(done));
}

#endif
