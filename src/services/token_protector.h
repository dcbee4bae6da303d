#pragma once

#include <QString>

#include <functional>
#include <optional>

// Keeps the login token for the current user account, protected from other users and from anyone
// reading the user's files. The platform decides how (DPAPI on Windows, the OS credential store
// elsewhere); tests put a double in its place.
class TokenProtector {
public:
    enum class Status {
        Done,        // the operation took place (a read may still find no token)
        Unavailable, // no protected store answers on this system
        Failed,      // the store answered with an error
    };
    struct Answer {
        Status status = Status::Done;
        std::optional<QString> token; // reads only
        QString error;                // never holds the token
    };
    using Callback = std::function<void(const Answer &)>;

    virtual ~TokenProtector() = default;
    // Each calls `done` later, on this thread.
    virtual void read(Callback done) = 0;
    virtual void write(const QString &token, Callback done) = 0;
    virtual void remove(Callback done) = 0;
};

// The settings key under which the token is kept.
inline constexpr char cloudAuthTokenKey[] = "qb_cloud_auth_token";
