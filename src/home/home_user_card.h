#pragma once

#include "home/home_sidebar_widgets.h"

class ElidedLabel;
class HomeAvatar;
class QStackedWidget;

// The user card of the home sidebar: the avatar beside the guest's invitation to log in, a spinner while the
// user's profile loads, or the user's name (which opens the user's menu) and masked phone number. A click on
// the guest's card asks for the login. The guest's card, or the user's name, is a stop of Tab, and Enter or Space
// on it is its click.
class HomeUserCard : public ClickableCard {
    Q_OBJECT
public:
    explicit HomeUserCard(QWidget *parent = nullptr);

    QWidget *nameRow() const { return _nameRow; }
    ElidedLabel *nameText() const { return _name; }
    QLabel *phoneText() const { return _phone; }

    // The guest's page when logged out, the spinner while a first profile loads, else the user's name and
    // masked phone number.
    void showUser(bool loggedIn, bool loading, const QString &name, const QString &maskedPhone);

Q_SIGNALS:
    void loginWanted();
    void menuWanted();

private:
    QWidget *_buildGuest();
    QWidget *_buildLoading();
    QWidget *_buildUser();

    HomeAvatar *_avatar;
    QStackedWidget *_texts;
    QWidget *_nameRow;
    ElidedLabel *_name;
    QLabel *_phone;
};
