#pragma once

#include "platform/observable.h"
#include "services/service_result.h"
#include "services/token_protector.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// The login token of the whole program: one text or nothing, read and written on the UI thread.
// The user counts as logged in while it is present and not empty. It is kept by a TokenProtector;
// when no protected store answers, the token lasts for this session only (one console line says
// so). The token itself is never written to the console.
class CloudAuthStorage {
public:
    using Done = std::function<void(const ServiceFlag &)>;

    static std::optional<QString> token();
    static bool isLoggedIn();
    // True once a store operation found no protected store answering: the token lives only until the program
    // ends, and the user is to be told so.
    static bool keptForThisRunOnly();
    // True the first time it is asked once keptForThisRunOnly holds, so that the user is told that once.
    static bool takeThisRunOnlyNotice();
    // Tells whenever the token in memory changes: a restore that answers late, a login, a logout.
    static ObservableBase &tokenChanges();
    // Whether a restore is waiting for the store's answer.
    static bool restoring();
    // Runs `then` once no restore waits any more (at once when none does), unless `context` is gone by then: a
    // request that carries the token waits so for the stored login.
    static void whenRestored(QObject *context, std::function<void()> then);

    // Makes the stored token, when present and not empty, the current one; else leaves it as it is.
    static void restore(Done done = {});
    // Sets the token in memory, then stores it.
    static void persist(const QString &token, Done done = {});
    // Forgets the token in memory, then removes the stored one.
    static void clear(Done done = {});
    // A request sent with `sentToken` was refused as not logged in: when that token is still the current one, the
    // login has expired and is forgotten (cleared), so that every view shows the guest.
    static void forgetExpired(const std::optional<QString> &sentToken);

    // Replaces the store (the platform's by default).
    static void setProtector(std::unique_ptr<TokenProtector> protector);

private:
    static TokenProtector &_protector();
    static ServiceFlag _flagFor(const TokenProtector::Answer &answer, const char *operation);
};
