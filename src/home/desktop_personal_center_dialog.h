#pragma once

#include <QWidget>

#include <functional>

class QAbstractButton;
class QLabel;

// The read-only personal centre: the avatar, the user name and a password line that the eye reveals. It is
// given no password: the revealed value is a fixed placeholder, the same for every user.
class DesktopPersonalCenterDialog : public QWidget {
    Q_OBJECT
public:
    static const QString revealedPlaceholder;

    explicit DesktopPersonalCenterDialog(const QString &nickName, QWidget *parent = nullptr);
    QLabel *nameValue() const { return _name; }
    QLabel *passwordValue() const { return _password; }
    QAbstractButton *eyeButton() const { return _eye; }
    QAbstractButton *closeButton() const { return _close; }
    bool isRevealed() const { return _revealed; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void _showPassword();

    bool _revealed = false;
    QLabel *_name;
    QLabel *_password;
    QAbstractButton *_eye;
    QAbstractButton *_close;
};

// Shows the personal centre over the window of `context`; `closed` runs once it has closed. Nothing is
// shown, and `closed` runs at once, when `context` is no longer on screen.
void showDesktopPersonalCenterDialog(QWidget *context, const QString &nickName, std::function<void()> closed = {});
