#pragma once

#include "home/login_controller.h"
#include "services/desktop_api_config.h"

#include <QWidget>

#include <functional>

class LoginForm;
class QAbstractButton;

// The login page: the picture side and the login form, by a code sent to a phone (only with a Chinese system
// language) or to an e-mail address, or by account and password. A login stores the token, then calls
// `onLoginSuccess` and asks to close.
class DesktopLoginPage : public QWidget {
    Q_OBJECT
public:
    explicit DesktopLoginPage(std::function<void()> onLoginSuccess, bool china = DesktopApiConfig::isChinaLocale(),
                              QWidget *parent = nullptr);

    AuthSegment segment() const { return _controller->segment(); }
    int cooldown() const { return _controller->cooldown(); }
    // The fields, tabs and buttons of the form side.
    LoginForm *form() const { return _form; }
    QAbstractButton *closeButton() const { return _close; }

Q_SIGNALS:
    void closeRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *_buildFormSide();
    void _connectForm();
    void _showSegment();
    void _showSend();
    bool _leftScreen() const;

    LoginController *_controller;
    LoginForm *_form;
    QAbstractButton *_close;
};

// Shows the login page over the window of `context`; `closed` runs once it has closed. A login raises the
// login-success counter. Nothing is shown, and `closed` runs at once, when `context` is not on screen.
void showDesktopLoginDialog(QWidget *context, std::function<void()> closed = {},
                            bool china = DesktopApiConfig::isChinaLocale());
