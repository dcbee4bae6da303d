/*
 * Opens the personal center dialog over a window and checks the texts, sizes and visibility of its
 * parts. The open helper shows the dialog and then looks it up among the window's children, so one
 * dialog has to be gone before the next is opened. The closing callback is checked both for a
 * dialog closed by its button and for a context widget that was never shown.
 */
#include "support/main_window.h"
#include "support/test_main.h"

#include "helper_home.h"

#include "app/qb_desktop_home_page.h"
#include "home/desktop_personal_center_dialog.h"

#include <QAbstractButton>
#include <QLabel>
#include <QtTest>

class TestPersonalCenter : public HomeWindowTestCase {
    Q_OBJECT
private:
    // Returns null if no dialog was created. findChild returns the first match, so an older dialog
    // still present could be returned instead.
    DesktopPersonalCenterDialog *open(const QString &nickName)
    {
        showDesktopPersonalCenterDialog(_window.get(), nickName);
        return _window->findChild<DesktopPersonalCenterDialog *>();
    }

private Q_SLOTS:
    void anEmptyNameShowsADash()
    {
        DesktopPersonalCenterDialog *dialog = open(QString());
        QVERIFY(dialog);
        QCOMPARE(dialog->nameValue()->text(), QStringLiteral("—"));
        QCOMPARE(dialog->width(), 520);
    }

    void theEyeRevealsAndAReopenedDialogHides()
    {
        DesktopPersonalCenterDialog *dialog = open("Ada");
        QCOMPARE(dialog->passwordValue()->text(), QStringLiteral("******"));
        QTest::mouseClick(dialog->eyeButton(), Qt::LeftButton);
        QCOMPARE(dialog->passwordValue()->text(), DesktopPersonalCenterDialog::revealedPlaceholder);
        QTest::mouseClick(dialog->eyeButton(), Qt::LeftButton);
        QCOMPARE(dialog->passwordValue()->text(), QStringLiteral("******"));
        // Leaves the password revealed before closing, so the hidden text in the reopened dialog
        // shows that the state was not carried over.
        QTest::mouseClick(dialog->eyeButton(), Qt::LeftButton);
        bool closed = false;
        QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
        // The dialog may go away only after further events; waiting here keeps the lookup below
        // from finding the old one.
        QTRY_VERIFY(!_window->findChild<DesktopPersonalCenterDialog *>());
        showDesktopPersonalCenterDialog(_window.get(), "Ada", [&closed] { closed = true; });
        dialog = _window->findChild<DesktopPersonalCenterDialog *>();
        QVERIFY(!dialog->isRevealed());
        QCOMPARE(dialog->passwordValue()->text(), QStringLiteral("******"));
        QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
        QTRY_VERIFY(closed);
    }

    void aLongNameStaysOnOneLine()
    {
        DesktopPersonalCenterDialog *dialog = open(QString(200, QLatin1Char('W')));
        // 200 wide letters cannot fit in a dialog 520 wide, so the text must end in an ellipsis
        // instead of wrapping.
        QVERIFY(dialog->nameValue()->text().endsWith(QStringLiteral("…")));
        QVERIFY(dialog->nameValue()->height() < 30);
        QVERIFY(dialog->nameValue()->geometry().right() < dialog->eyeButton()->geometry().right());
    }

    void aHiddenContextShowsNothing()
    {
        QWidget hidden;
        bool closed = false;
        showDesktopPersonalCenterDialog(&hidden, "Ada", [&closed] { closed = true; });
        // No events are processed in between, so the callback must have run before the call
        // returned.
        QVERIFY(closed);
        QVERIFY(!hidden.findChild<DesktopPersonalCenterDialog *>());
    }
};

QEMBRA_TEST_MAIN(TestPersonalCenter)
#include "test_personal_center.moc"
