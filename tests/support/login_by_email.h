#pragma once

#include "home/desktop_login_page.h"
#include "home/login_form.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

// Logs in through the login dialog open over `window` by an e-mail code, with the mouse and the keys, and waits
// until the dialog has closed; false when it never opened or never closed.
inline bool logInByEmailCode(QWidget &window)
{
    if (!QTest::qWaitFor([&] { return window.findChild<DesktopLoginPage *>() != nullptr; }))
        return false;
    LoginForm *form = window.findChild<DesktopLoginPage *>()->form();
    QTest::mouseClick(form->tab(AuthSegment::emailCode), Qt::LeftButton);
    form->emailInput()->setFocus();
    QTest::keyClicks(form->emailInput(), "a@b.c");
    form->codeInput()->setFocus();
    QTest::keyClicks(form->codeInput(), "1234");
    QTest::mouseClick(form->loginButton(), Qt::LeftButton);
    return QTest::qWaitFor([&] { return window.findChild<DesktopLoginPage *>() == nullptr; });
}
