#pragma once

#include <QWidget>

// The user's avatar: a pale blue disc of `size` pixels with a person on it, blue for a logged-in user and
// grey for a guest.
class HomeAvatar : public QWidget {
    Q_OBJECT
public:
    explicit HomeAvatar(int size, bool loggedIn = true, QWidget *parent = nullptr);
    void setLoggedIn(bool loggedIn);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool _loggedIn;
};
