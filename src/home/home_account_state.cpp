/*
 * Keeps the profile and the cloud label count in step with the login token through two independent
 * tracks. Each track holds its value, the token it was fetched for and a loading flag, and a token
 * differing from the stored one makes the value stale. The constructor's listeners clear tokens
 * where needed and then sync from a timer callback. Each step that alters what can be shown emits
 * `changed`, from which listeners read the new state.
 */
#include "home/home_account_state.h"

#include "model/home_provider.h"
#include "platform/timer_scheduler.h"
#include "services/cloud_auth_storage.h"
#include "services/label_cloud_save_service.h"

#include <QPointer>

HomeAccountState::HomeAccountState(std::function<bool()> shown, QObject *parent)
    : QObject(parent), _shown(std::move(shown))
{
    // A login anywhere: after the frame the new user's data is fetched.
    connect(&cloudAuthLoginSuccessProvider(), &ObservableBase::changed, this, [this] {
        programTimers().schedule(0, this, [this] {
            // With both tokens empty, the sync below takes the profile and the count as stale,
            // even if the same user logs in again with an equal token.
            _profile.reset();
            _profileToken.reset();
            _countToken.reset();
            Q_EMIT changed();
            sync();
        });
    });
    connect(&cloudFilesRefreshProvider(), &ObservableBase::changed, this, [this] {
        // Only the count is made stale here; the profile and its token stay, so no profile request
        // follows from a change of cloud files.
        _countToken.reset();
        programTimers().schedule(0, this, [this] { _syncCount(); });
    });
    // A token that the store restores after the window is shown, or any other change of it: the cards follow.
    connect(&CloudAuthStorage::tokenChanges(), &ObservableBase::changed, this, [this] {
        programTimers().schedule(0, this, [this] {
            Q_EMIT changed();
            sync();
        });
    });
}

bool HomeAccountState::loggedIn() const
{
    return CloudAuthStorage::isLoggedIn();
}

void HomeAccountState::sync()
{
    _syncProfile();
    _syncCount();
}

void HomeAccountState::_syncProfile()
{
    if (!_shown())
        return;
    if (loggedIn()) {
        const QString token = CloudAuthStorage::token().value_or(QString());
        // An empty `_profileToken` differs from every string, so the first sync after a login
        // always gets here. The loading flag keeps repeated syncs from starting a second request.
        if ((token != _profileToken || !_profile) && !_profileLoading)
            _loadProfile(token);
        return;
    }
    // The check keeps a guest's repeated syncs silent: `changed` goes out only if there was
    // something to forget.
    if (_profile || _profileToken || _count != 0 || _countToken) {
        _forget();
        Q_EMIT changed();
    }
}

void HomeAccountState::_loadProfile(const QString &token)
{
    _profileLoading = true;
    Q_EMIT changed();
    HuboProfileApi::fetchProfile(this, [this, token](const HuboProfileResult &profile) {
        _profileLoading = false;
        _profile = profile;
        _profileToken = token;
        Q_EMIT changed();
    });
}

void HomeAccountState::_syncCount()
{
    if (!_shown())
        return;
    if (loggedIn()) {
        const QString token = CloudAuthStorage::token().value_or(QString());
        if (!_countLoading && token != _countToken)
            _fetchCount(token);
        return;
    }
    if (_count != 0 || _countToken || _countLoading) {
        _count = 0;
        _countToken.reset();
        _countLoading = false;
        Q_EMIT changed();
    }
}

void HomeAccountState::_fetchCount(const QString &token)
{
    _countLoading = true;
    Q_EMIT changed();
    LabelCloudSaveService::list(1, LabelCloudListQuery{}, this,
                                [this, token](const ServiceResult<LabelCloudListResult> &answer) {
                                    _countLoading = false;
                                    // The count of a token that changed meanwhile is not this user's.
                                    if (CloudAuthStorage::token().value_or(QString()) == token) {
                                        // The token is stored even if the list failed, with a
                                        // count of 0, so later syncs don't repeat the request
                                        // until the token changes or is reset.
                                        _countToken = token;
                                        _count = answer.value ? answer.value->total : 0;
                                    }
                                    Q_EMIT changed();
                                });
}

void HomeAccountState::logOut()
{
    // The callback may run after this object is gone, so it holds a guarded pointer instead of
    // `this`.
    const QPointer<HomeAccountState> alive(this);
    CloudAuthStorage::clear([alive](const ServiceFlag &) {
        if (!alive)
            return;
        alive->_forget();
        Q_EMIT alive->changed();
    });
}

void HomeAccountState::_forget()
{
    _profile.reset();
    _profileToken.reset();
    _profileLoading = false;
    _count = 0;
    _countToken.reset();
    _countLoading = false;
}
