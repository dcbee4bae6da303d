#pragma once

#include "home/login_controller.h"

#include <QList>
#include <QWidget>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

// The form of the login page: the mark, the title, one tab per mode, the fields of the mode shown and the login
// button. It shows what the page's LoginController holds and reports the user's presses.
class LoginForm : public QWidget {
    Q_OBJECT
public:
    static constexpr int maxWidth = 400;

    explicit LoginForm(bool china, QWidget *parent = nullptr);

    QAbstractButton *tab(AuthSegment segment) const;
    QLineEdit *phoneInput() const { return _phone; }
    QLineEdit *emailInput() const { return _email; }
    QLineEdit *codeInput() const { return _code; }
    QLineEdit *accountInput() const { return _account; }
    QLineEdit *passwordInput() const { return _password; }
    QPushButton *sendButton() const { return _send; }
    QAbstractButton *loginButton() const { return _login; }
    // The note that a login will last only for this run (no credential store answers); hidden until then.
    QLabel *notRememberedNote() const { return _notRemembered; }

    // The tab and the fields of `segment`; the code row moves to a code mode's page.
    void showSegment(AuthSegment segment);
    // The send button: offered, or counting down the seconds of the cooldown.
    void showSend(bool offered, int cooldown);
    void showSubmitting(bool submitting);
    // The login holds for this run only: the fields rest, the note shows and the button says "ok".
    void showNotRemembered();

Q_SIGNALS:
    void segmentChosen(AuthSegment segment);
    void sendPressed();
    void loginPressed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLayout *_buildTabs(bool china);
    QWidget *_buildCodeRow();
    QWidget *_buildFields(bool china);
    QWidget *_buildLoginButton();
    void _styleCodeRow();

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
    QLabel *_notRemembered;
};
