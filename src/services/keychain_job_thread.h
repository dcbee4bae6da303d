#pragma once

#include "services/token_protector.h"

#include <QtGlobal>

#ifndef Q_OS_WIN

#include <functional>

class QObject;
namespace QKeychain {
class Job;
}

// Builds a QtKeychain job (under the given parent) on the keychain thread and starts it there; once it
// has finished, `done` gets what `answerOf` made of it, queued on the calling thread (the UI thread).
//
// The keychain thread has an event loop of its own, and with it (under Qt's GLib dispatcher) a GLib main
// context of its own, on which libsecret continues its D-Bus round trips: a slow or silent credential
// store never waits for the UI thread, nor the UI thread for it. It is one thread for the whole process,
// started on the first job: QtKeychain runs every job of the process one after another through a single
// queue that belongs to the thread of the first job. At the application's end the thread is stopped; a
// store that has not answered holds no thread, so that takes no time.
void runKeychainJob(std::function<QKeychain::Job *(QObject *parent)> makeJob,
                    std::function<TokenProtector::Answer(const QKeychain::Job &)> answerOf,
                    TokenProtector::Callback done);

#endif
