#pragma once

#include "platform/timer_scheduler.h"
#include "services/service_result.h"

#include <QObject>

#include <functional>

enum class AuthSegment { password, phoneCode, emailCode };

// What a login asks of the screen it runs on.
struct LoginScreen {
    // The screen has left (hidden or closing): late answers change nothing.
    std::function<bool()> gone;
    std::function<void(const QString &text)> toast;
    // Makes a toast over the window the screen is shown in, which still works after the screen has gone.
    std::function<std::function<void(const QString &text)>()> windowToast;
};

// The login's state and its requests, without widgets: the mode, the code's sending and its cooldown, and the
// submit. A submit stays busy until the service gave or refused the token. A login holds as soon as the token is
// in memory: it calls `onLoginSuccess` and asks to close at once, while the credential store keeps the token in
// the background. Once a run, when no credential store keeps it, the user is told that the login lasts only for
// this run: in the dialog, which stays for it, when that is known already, else over the window when the store
// answers.
class LoginController : public QObject {
    Q_OBJECT
public:
    static constexpr int cooldownSeconds = 60;

    LoginController(bool china, std::function<void()> onLoginSuccess, LoginScreen screen, QObject *parent);

    bool china() const { return _china; }
    AuthSegment segment() const { return _segment; }
    int cooldown() const { return _cooldown; }
    // Whether a code may be asked for now: none is being sent and no cooldown runs.
    bool sendOffered() const { return !_sending && _cooldown == 0; }
    // The login answered and the dialog only waits to be closed.
    bool loggedIn() const { return _loggedIn; }

    // Another mode: its cooldown and a running send are forgotten.
    void setSegment(AuthSegment segment);
    // Sends a code to the phone or the e-mail address of the code mode shown.
    void sendCode(const QString &address);
    void submitCode(const QString &address, const QString &code);
    void submitPassword(const QString &account, const QString &password);

Q_SIGNALS:
    void segmentChanged();
    // The sending or the cooldown changed.
    void sendChanged();
    void submittingChanged(bool submitting);
    void closeRequested();
    // The login holds for this run only; the dialog stays to say so.
    void notRemembered();

private:
    using Login = std::function<void(QObject *, std::function<void(const ServiceResult<QString> &)>)>;
    void _startCooldown();
    void _tick();
    void _submit(Login login);

    std::function<void()> _onLoginSuccess;
    LoginScreen _screen;
    bool _china;
    AuthSegment _segment;
    bool _submitting = false;
    bool _sending = false;
    bool _loggedIn = false;
    int _cooldown = 0;
    SingleShotTimer _cooldownTimer{this};
};
