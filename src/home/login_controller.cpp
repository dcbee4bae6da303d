/*
 * Takes a login from typed text to a token in memory, and reports through signals and the
 * LoginScreen callbacks. Sending a code and both submits trim and check their input first, and
 * either toast what is wrong or call a service with a callback. The two submits meet in _submit(),
 * which owns the busy flag, hands the token to CloudAuthStorage and chooses between closing and
 * staying open. Service answers ask _screen.gone() before they change any state.
 */
#include "home/login_controller.h"

#include "home/login_checks.h"
#include "platform/translations.h"
#include "services/cloud_auth_storage.h"
#include "services/hubo_auth_apis.h"
#include "services/service_texts.h"

#include <utility>

// The first mode is a code mode, by phone in China and by e-mail elsewhere; the password mode is
// reached through setSegment().
LoginController::LoginController(bool china, std::function<void()> onLoginSuccess, LoginScreen screen, QObject *parent)
    : QObject(parent), _onLoginSuccess(std::move(onLoginSuccess)), _screen(std::move(screen)), _china(china),
      _segment(china ? AuthSegment::phoneCode : AuthSegment::emailCode)
{
}

void LoginController::setSegment(AuthSegment segment)
{
    // Choosing the mode already shown must not wipe its running cooldown.
    if (segment == _segment)
        return;
    _cooldownTimer.stop();
    _segment = segment;
    _cooldown = 0;
    _sending = false;
    // The send state was reset too, but sendChanged() is not emitted, so a listener must redraw
    // the send button on this signal as well.
    Q_EMIT segmentChanged();
}

void LoginController::sendCode(const QString &text)
{
    // Every mode but phoneCode is handled as e-mail here, so call this in a code mode only.
    const bool phone = _segment == AuthSegment::phoneCode;
    const QString address = text.trimmed();
    if (phone ? !loginPhoneOk(address) : !loginEmailOk(address)) {
        _screen.toast(trKey(phone ? QStringLiteral("login_invalid_phone") : QStringLiteral("login_invalid_email")));
        return;
    }
    // Tested after the address, so a wrong address is still toasted during a cooldown, while a
    // repeated press is dropped without a word.
    if (_cooldown > 0 || _sending)
        return;
    _sending = true;
    Q_EMIT sendChanged();
    const auto answered = [this](const ServiceFlag &sent) {
        if (_screen.gone())
            return;
        _sending = false;
        // Only a sent code starts the cooldown; after a failure the user may try again at once.
        if (sent.succeeded()) {
            _screen.toast(trKey(QStringLiteral("login_code_sent")));
            _startCooldown();
        } else {
            const QString error = localizedCloudError(sent.error);
            _screen.toast(!error.isEmpty() ? error : trKey(QStringLiteral("login_send_failed")));
        }
        Q_EMIT sendChanged();
    };
    if (phone)
        HuboPhoneAuthApi::sendVerificationCode(address, this, answered);
    else
        HuboEmailAuthApi::sendLoginCode(address, this, answered);
}

void LoginController::_startCooldown()
{
    _cooldownTimer.stop();
    _cooldown = cooldownSeconds;
    Q_EMIT sendChanged();
    _cooldownTimer.start(1000, [this] { _tick(); });
}

void LoginController::_tick()
{
    // The timer fires once and is started again by each tick. From 60, the 59th tick leaves 1 and
    // the 60th sets 0 without a restart, which ends the cooldown.
    if (_cooldown <= 1) {
        _cooldown = 0;
    } else {
        --_cooldown;
        _cooldownTimer.start(1000, [this] { _tick(); });
    }
    Q_EMIT sendChanged();
}

void LoginController::submitCode(const QString &addressText, const QString &codeText)
{
    const bool phone = _segment == AuthSegment::phoneCode;
    const QString address = addressText.trimmed();
    const QString code = codeText.trimmed();
    if (phone ? !loginPhoneOk(address) : !loginEmailOk(address)) {
        _screen.toast(trKey(phone ? QStringLiteral("login_invalid_phone") : QStringLiteral("login_invalid_email")));
        return;
    }
    if (code.isEmpty()) {
        _screen.toast(trKey(QStringLiteral("login_enter_verification_code")));
        return;
    }
    _submit([phone, address, code](QObject *context, auto done) {
        if (phone)
            HuboPhoneAuthApi::loginWithPhone(address, code, context, done);
        else
            HuboEmailAuthApi::loginWithEmail(address, code, context, done);
    });
}

void LoginController::submitPassword(const QString &accountText, const QString &passwordText)
{
    const QString account = accountText.trimmed();
    if (_china ? !loginAccountOkPasswordCn(account) : !loginEmailOk(account)) {
        _screen.toast(
            trKey(_china ? QStringLiteral("login_invalid_account_cn") : QStringLiteral("login_invalid_email")));
        return;
    }
    // Blanks at the ends are dropped, so a password of blanks alone counts as empty.
    const QString password = passwordText.trimmed();
    if (password.isEmpty()) {
        _screen.toast(trKey(QStringLiteral("login_enter_password")));
        return;
    }
    _submit([account, password](QObject *context, auto done) {
        HuboPasswordAuthApi::loginWithPassword(account, password, context, done);
    });
}

// The `login` function hides which service is asked: all ways to log in share the busy flag and
// the handling of the token.
void LoginController::_submit(Login login)
{
    if (_submitting)
        return;
    _submitting = true;
    Q_EMIT submittingChanged(true);
    login(this, [this](const ServiceResult<QString> &token) {
        if (_screen.gone())
            return;
        // An answer that succeeds with an empty token is treated as a failure.
        if (!token.value || token.value->isEmpty()) {
            _submitting = false;
            Q_EMIT submittingChanged(false);
            const QString error = localizedCloudError(token.error);
            _screen.toast(!error.isEmpty() ? error : trKey(QStringLiteral("login_failed_generic")));
            return;
        }
        // Read before persist() starts, because it decides who gives the notice: the dialog if the
        // lack of a store was known already, else the callback of this save.
        const bool knownThisRunOnly = CloudAuthStorage::keptForThisRunOnly();
        // Fetched now, while the screen is still there. The callback below holds only this
        // function and not `this`, since it may run after the controller has gone.
        const auto windowToast = _screen.windowToast ? _screen.windowToast() : nullptr;
        CloudAuthStorage::persist(*token.value, [windowToast](const ServiceFlag &) {
            // A store found missing only now: the dialog has gone, the window says it.
            if (windowToast && CloudAuthStorage::takeThisRunOnlyNotice())
                windowToast(trKey(QStringLiteral("login_not_remembered")));
        });
        // The token is in memory: the login holds, whatever the store answers later.
        if (_onLoginSuccess)
            _onLoginSuccess();
        // The success callback may itself have made the screen go; then there is nothing left to
        // close.
        if (_screen.gone())
            return;
        // The order of the tests matters: the notice is taken here only if the lack was known
        // before, and is otherwise left for the callback above.
        if (knownThisRunOnly && CloudAuthStorage::takeThisRunOnlyNotice()) {
            // The dialog stays to say that this login will not be remembered.
            _loggedIn = true;
            _submitting = false;
            Q_EMIT submittingChanged(false);
            return Q_EMIT notRemembered();
        }
        // _submitting stays true on this path, so no second login can start while the dialog
        // closes.
        Q_EMIT closeRequested();
    });
}
