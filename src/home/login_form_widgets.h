#pragma once

#include <QPushButton>

class QLabel;
class QLineEdit;

// A field of the login form with its hint (a translation key).
QLineEdit *loginField(const char *hintKey);
// A field that takes up to `maxDigits` digits only.
QLineEdit *loginDigitsField(const char *hintKey, int maxDigits);
// The note under a code field for a code that does not arrive.
QLabel *loginCannotReceiveNote();

// The login button: its text, or a small white spinner while a login runs (disabled).
class LoginButton : public QPushButton {
public:
    LoginButton();

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The application's mark: a blue rounded square with its initial.
class AppMark : public QWidget {
public:
    AppMark();

protected:
    void paintEvent(QPaintEvent *event) override;
};
