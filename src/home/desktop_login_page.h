#pragma once

#include "platform/timer_scheduler.h"
#include "services/desktop_api_config.h"
#include "services/service_result.h"

#include <QWidget>

#include <functional>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

enum class AuthSegment { password, phoneCode, emailCode };

// The login checks, on trimmed text: a mainland mobile number, an e-mail address, and the password-mode
// account in China (either of the two).
bool loginPhoneOk(const QString &text);
bool loginEmailOk(const QString &text);
bool loginAccountOkPasswordCn(const QString &text);

// The login form: by a code sent to a phone (only with a Chinese system language) or to an e-mail address,
// or by account and password. A login stores the token, then calls `onLoginSuccess` and asks to close.
class DesktopLoginPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int cooldownSeconds = 60;

    explicit DesktopLoginPage(std::function<void()> onLoginSuccess, bool china = DesktopApiConfig::isChinaLocale(),
                              QWidget *parent = nullptr);

    AuthSegment segment() const { return _segment; }
    int cooldown() const { return _cooldown; }
    QAbstractButton *segmentTab(AuthSegment segment) const;
    QLineEdit *phoneInput() const { return _phone; }
    QLineEdit *emailInput() const { return _email; }
    QLineEdit *codeInput() const { return _code; }
    QLineEdit *accountInput() const { return _account; }
    QLineEdit *passwordInput() const { return _password; }
    QPushButton *sendButton() const { return _send; }
    QAbstractButton *loginButton() const { return _login; }
    QAbstractButton *closeButton() const { return _close; }
    // The note that a login will last only for this run (no credential store answers); hidden until then.
    QLabel *notRememberedNote() const { return _notRemembered; }

Q_SIGNALS:
    void closeRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *_buildForm();
    void _setSegment(AuthSegment segment);
    void _showSegment();
    void _sendPhoneCode();
    void _sendEmailCode();
    void _sendCode(const QString &address, bool phone);
    void _startCooldown();
    void _stopCooldown();
    void _tick();
    void _submitOtp();
    void _submitPassword();
    void _submit(std::function<void(QObject *, std::function<void(const ServiceResult<QString> &)>)> login);
    void _setSubmitting(bool submitting);
    // After a login that no store keeps: the note shows and the login button becomes the one that closes.
    void _showNotRemembered();
    void _refreshSendButton();
    void _toast(const QString &text);
    bool _leftScreen() const;

    std::function<void()> _onLoginSuccess;
    bool _china;
    AuthSegment _segment;
    bool _submitting = false;
    bool _sending = false;
    int _cooldown = 0;
    SingleShotTimer _cooldownTimer{this};

    QList<QAbstractButton *> _tabs;
    QStackedWidget *_fields;
    QLineEdit *_phone;
    QLineEdit *_email;
    QLineEdit *_code;
    QLineEdit *_account;
    QLineEdit *_password;
    QWidget *_codeRow;
    QPushButton *_send;
    QAbstractButton *_login;
    QAbstractButton *_close;
    QLabel *_notRemembered;
    bool _loggedIn = false;
};

// Shows the login page over the window of `context`; `closed` runs once it has closed. A login raises the
// login-success counter. Nothing is shown, and `closed` runs at once, when `context` is not on screen.
void showDesktopLoginDialog(QWidget *context, std::function<void()> closed = {},
                            bool china = DesktopApiConfig::isChinaLocale());
