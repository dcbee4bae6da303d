#pragma once

#include "services/hubo_profile_api.h"

#include <QObject>

#include <functional>
#include <optional>

// The account that the home sidebar shows: the user's profile and the count of the account's cloud labels,
// kept in step with the login token. Both are fetched when the token changes, after a login and (the count)
// when the cloud files change, and forgotten at logout. Nothing is fetched while `shown` says no.
class HomeAccountState : public QObject {
    Q_OBJECT
public:
    HomeAccountState(std::function<bool()> shown, QObject *parent);

    bool loggedIn() const;
    const std::optional<HuboProfileResult> &profile() const { return _profile; }
    // A first profile is being fetched.
    bool profileLoading() const { return _profileLoading && !_profile; }
    qint64 count() const { return _count; }
    bool countLoading() const { return _countLoading; }

    // Fetches what the token now in store makes stale, or forgets the account after a logout.
    void sync();
    // Logs out: the token goes, and with it the account.
    void logOut();

Q_SIGNALS:
    void changed();

private:
    void _syncProfile();
    void _loadProfile(const QString &token);
    void _syncCount();
    void _fetchCount(const QString &token);
    void _forget();

    std::function<bool()> _shown;
    std::optional<HuboProfileResult> _profile;
    bool _profileLoading = false;
    std::optional<QString> _profileToken;
    qint64 _count = 0;
    bool _countLoading = false;
    std::optional<QString> _countToken;
};
