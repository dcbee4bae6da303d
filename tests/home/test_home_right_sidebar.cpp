/*
 * Checks the home sidebar against scripted account and label services: the user card, the cloud
 * count with its ring, the printer list and the login and logout that change them. A test sets the
 * answers, opens the window with a token or as a guest, and waits until the cards show the result.
 * The token in the static storage decides which state is shown; providers then signal a login or
 * changed cloud files, and the sidebar fetches again. Requests recorded by the server show what
 * was fetched, how often and with which token.
 */
#include "support/login_by_email.h"
#include "support/main_window.h"
#include "support/test_main.h"

#include "helper_home.h"
#include "helper_service_window.h"

#include "app/qb_desktop_home_page.h"
#include "app/title_bar_tiles.h"
#include "app/top_bar.h"
#include "forms/elided_label.h"
#include "forms/popup_card.h"
#include "forms/popup_layer.h"
#include "home/desktop_login_page.h"
#include "home/desktop_personal_center_dialog.h"
#include "home/home_cloud_card.h"
#include "home/home_page.h"
#include "home/home_printer_card.h"
#include "home/home_right_sidebar.h"
#include "home/home_sidebar_widgets.h"
#include "home/home_user_card.h"
#include "model/home_provider.h"
#include "print/qb_printer_list_hint.h"
#include "services/cloud_auth_storage.h"
#include "services/helper_token_doubles.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QtTest>

// Lets the test framework carry an optional string in a data column, which the phone table needs
// to tell no phone from an empty one.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

const QString profilePath = QStringLiteral("/api/apis/profile/info");
const QString listPath = QStringLiteral("/app/flutter/label/list");

// The account and label services for one user with `count` labels; the count answer waits `countDelayMs`.
std::function<ScriptedAnswer(const RecordedRequest &)> accountWith(qint64 count, int countDelayMs = 0)
{
    // Both values are captured by copy because the server calls this function long after
    // accountWith has returned.
    return [count, countDelayMs](const RecordedRequest &request) {
        if (request.rawPath == profilePath.toUtf8())
            return ScriptedAnswer::json(R"({"code":200,"data":{"nickName":"Ada","phonenumber":"13812345678"}})");
        // The count is given only in total while rows stays empty, so a sidebar that counted rows
        // would show 0.
        if (request.rawPath == listPath.toUtf8()) {
            ScriptedAnswer answer =
                ScriptedAnswer::json(QStringLiteral(R"({"code":200,"total":%1,"rows":[]})").arg(count).toUtf8());
            // Only the label list is held back; the profile is answered at once.
            answer.delayMs = countDelayMs;
            return answer;
        }
        return ScriptedAnswer::json("{}", 404);
    };
}

// The row of the menu shown over the window whose text is `text`.
QWidget *menuRow(QWidget *window, const QString &text)
{
    // Looks the menu up anew on each call and gives null while no layer is open, so it can be
    // polled until the menu appears.
    PopupLayer *layer = PopupLayer::openLayerOver(window);
    if (!layer)
        return nullptr;
    for (PopupRow *row : layer->findChildren<PopupRow *>()) {
        // A hidden row with the same text is passed over, since a click on it would not be one a
        // user could make.
        if (row->isVisible() && row->text() == text)
            return row;
    }
    return nullptr;
}

} // namespace

class TestHomeRightSidebar : public HomeServiceTestCase {
    Q_OBJECT
private:
    bool countShown(const QString &text) const { return sidebar()->cloudCard()->countText()->text() == text; }
    // The sidebar's count requests (the recent files view lists the same labels by pages of its own size).
    QList<RecordedRequest> countRequests() const
    {
        QList<RecordedRequest> counts;
        for (const RecordedRequest &request : requestsTo(listPath)) {
            if (request.queryValue("pageSize") == QStringLiteral("1"))
                counts << request;
        }
        return counts;
    }

private Q_SLOTS:
    // The ring is filled against a limit of 30. 12 labels give 12 / 30 = 40%, 1 label gives 3.33,
    // shown as 3%, and 45 would give 150% but is capped at 100%, while the text still says 45/30.
    void theCountFillsTheRing_data()
    {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("percent");
        QTest::newRow("12") << qint64(12) << "12/30"
                            << "40%";
        QTest::newRow("45") << qint64(45) << "45/30"
                            << "100%";
        QTest::newRow("1") << qint64(1) << "1/30"
                           << "3%";
        QTest::newRow("0") << qint64(0) << "0/30"
                           << "0%";
    }

    void theCountFillsTheRing()
    {
        QFETCH(qint64, count);
        QFETCH(QString, text);
        QFETCH(QString, percent);
        _server->answerWith(accountWith(count));
        QVERIFY(openWindow(QStringLiteral("tok-1")));
        QTRY_COMPARE(countRequests().size(), 1);
        QTRY_VERIFY(countShown(text));
        QCOMPARE(sidebar()->cloudCard()->ringPercent(), percent);
        const RecordedRequest list = countRequests().first();
        QCOMPARE(list.queryValue("pageSize"), QStringLiteral("1"));
        QCOMPARE(list.queryValue("pageNum"), QStringLiteral("1"));
        // Exactly the two paging keys are sent; asking for one row on page 1 is enough, as the
        // total comes with it.
        QCOMPARE(list.queryKeys().size(), 2);
        const QList<RecordedRequest> profile = requestsTo(profilePath);
        QCOMPARE(profile.size(), 1);
        QCOMPARE(profile.first().method, QByteArray("GET"));
        QCOMPARE(profile.first().header("Authorization"), QByteArray("Bearer tok-1"));
        // The full text is compared because the label may show a long name shortened.
        QTRY_COMPARE(sidebar()->userCard()->nameText()->fullText(), QStringLiteral("Ada"));
        QCOMPARE(sidebar()->userCard()->phoneText()->text(), QStringLiteral("138****5678"));
    }

    void aGuestSeesNoPercentAndTheTipsCard()
    {
        _server->answerWith(accountWith(12));
        QVERIFY(openWindow(std::nullopt));
        // The hint depends on the printers found, so the list has to be loaded before it is asked
        // for.
        QTRY_VERIFY(!sidebar()->printersLoading());
        QCOMPARE(sidebar()->cloudCard()->countText()->text(), QStringLiteral("0/30"));
        // A guest has no percentage at all, unlike a logged-in user without labels, who sees 0%.
        QCOMPARE(sidebar()->cloudCard()->ringPercent(), QString());
        QVERIFY(requestsTo(profilePath).isEmpty());
        QVERIFY(countRequests().isEmpty());
        // Without a label printer the driver hint shows as the tips card, until it is closed for good.
        if (QbPrinterListHint::listNeedsHint(sidebar()->printers())) {
            QVERIFY(sidebar()->printerCard()->hintBar());
            QTRY_VERIFY(sidebar()->printerCard()->hintBar()->isVisible());
        }
        const QImage shot = screenshot(*_window, "home_sidebar_guest");
        // The sidebar's cards are white on the page's grey.
        const QPoint card = sidebar()->userCard()->mapTo(_window.get(), QPoint(4, sidebar()->userCard()->height() / 2));
        QVERIFY(closeTo(shot.pixel(card * _window->devicePixelRatio()), Qt::white, 2));
        // Six pixels left of the card lies the page behind it.
        const QPoint ground = sidebar()->userCard()->mapTo(_window.get(), QPoint(-6, 0));
        QVERIFY(closeTo(shot.pixel(ground * _window->devicePixelRatio()), QColor(0xFFF5F6F8), 3));
    }

    void aClickOnTheGuestCardOpensTheLogin()
    {
        _server->answerWith(accountWith(0));
        QVERIFY(openWindow(std::nullopt));
        QTest::mouseClick(sidebar()->userCard(), Qt::LeftButton, {}, QPoint(100, 30));
        QTRY_VERIFY(_window->findChild<DesktopLoginPage *>());
        QVERIFY(_window->findChild<DesktopLoginPage *>()->isVisible());
        // A login there fetches the new user's data.
        CloudAuthStorage::persist(QStringLiteral("tok-new"));
        // The token is stored before the login is announced, because the fetch this sets off takes
        // the token from the storage.
        cloudAuthLoginSuccessProvider().trigger();
        QTRY_COMPARE(sidebar()->cloudCard()->countText()->text(), QStringLiteral("0/30"));
        QTRY_COMPARE(requestsTo(profilePath).size(), 1);
        QCOMPARE(requestsTo(profilePath).first().header("Authorization"), QByteArray("Bearer tok-new"));
        QTRY_COMPARE(sidebar()->userCard()->nameText()->fullText(), QStringLiteral("Ada"));
    }

    void theUserCardTakesTheKeys_data()
    {
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<int>("pressed");
        // Both states are combined with both keys, which gives four rows such as "guest, Enter"
        // and "user, Space".
        for (const bool loggedIn : {false, true}) {
            for (const auto &[key, name] : {std::pair(Qt::Key_Return, "Enter"), std::pair(Qt::Key_Space, "Space")})
                QTest::addRow("%s, %s", loggedIn ? "user" : "guest", name) << loggedIn << int(key);
        }
    }

    // Tab goes from the AI button to the user card (the user's name once logged in), which shows the keyboard and
    // does on Enter or Space what a click does: the guest's card opens the login, the user's name the user's menu.
    void theUserCardTakesTheKeys()
    {
        QFETCH(bool, loggedIn);
        QFETCH(int, pressed);
        _server->answerWith(accountWith(3));
        QVERIFY(openWindow(loggedIn ? std::optional<QString>(QStringLiteral("tok-1")) : std::nullopt));
        HomeUserCard *card = sidebar()->userCard();
        // The place where Tab stops depends on the state: a guest's whole card takes the keyboard,
        // a user's card only through its name row.
        QWidget *stop = card;
        if (loggedIn) {
            // The card turns into the user's card once the profile has arrived, so the name is
            // awaited before the keyboard is moved.
            QTRY_COMPARE(card->nameText()->fullText(), QStringLiteral("Ada"));
            stop = card->nameRow();
        }
        sidebar()->aiGenerateButton()->setFocus(Qt::TabFocusReason);
        // The key goes to the window and not to a widget, so it takes the real path through the
        // focus chain.
        QTest::keyClick(_window->windowHandle(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), stop);
        QTest::keyClick(_window->windowHandle(), Qt::Key(pressed));
        if (loggedIn)
            QTRY_VERIFY(menuRow(_window.get(), QStringLiteral("Personal info")));
        else
            QTRY_VERIFY(_window->findChild<DesktopLoginPage *>());
    }

    // A login in the dialog fetches the new user's profile and label count once each.
    void aLoginFetchesTheProfileAndTheCountOnce()
    {
        const auto account = accountWith(4);
        // The login address is answered here and everything else is left to the account script,
        // whose copy lives on inside this function.
        _server->answerWith([account](const RecordedRequest &request) {
            if (request.rawPath == "/api/apis/auth/email_register")
                return ScriptedAnswer::json(R"({"code":200,"data":{"token":"tok-9"}})");
            return account(request);
        });
        QVERIFY(openWindow(std::nullopt));
        QTest::mouseClick(sidebar()->userCard(), Qt::LeftButton, {}, QPoint(100, 30));
        QVERIFY(logInByEmailCode(*_window));
        QTRY_COMPARE(sidebar()->userCard()->nameText()->fullText(), QStringLiteral("Ada"));
        QTRY_VERIFY(countShown("4/30"));
        // Checked after both the name and the count are on show. The dialog and the sidebar react
        // to the same login, and a second fetch from either would raise these numbers.
        QCOMPARE(requestsTo(profilePath).size(), 1);
        QCOMPARE(countRequests().size(), 1);
        QCOMPARE(requestsTo(profilePath).first().header("Authorization"), QByteArray("Bearer tok-9"));
    }

    void theUserMenuOpensThePersonalCentreAndLogsOut()
    {
        _server->answerWith(accountWith(12));
        QVERIFY(openWindow(QStringLiteral("tok-1")));
        QTRY_VERIFY(countShown("12/30"));
        QTRY_COMPARE(sidebar()->userCard()->nameText()->fullText(), QStringLiteral("Ada"));
        QTRY_VERIFY(!sidebar()->printersLoading());
        const QImage shot = screenshot(*_window, "home_sidebar_logged_in");
        // The ring's blue arc starts at the top.
        QWidget *ring = sidebar()->findChild<QWidget *>(QStringLiteral("homeCloudRing"));
        // The point lies 3 pixels right of the middle and 4 below the upper edge, where the 40%
        // arc for 12 labels must already have begun.
        const QPoint top = ring->mapTo(_window.get(), QPoint(ring->width() / 2 + 3, 4));
        QVERIFY(closeTo(shot.pixel(top * _window->devicePixelRatio()), QColor(0xFF0670E8), 40));

        QTest::mouseClick(sidebar()->userCard()->nameRow(), Qt::LeftButton, {}, QPoint(10, 8));
        QWidget *profile = nullptr;
        // The assignment is repeated on every poll, so the pointer is set as soon as the menu
        // shows the row.
        QTRY_VERIFY((profile = menuRow(_window.get(), QStringLiteral("Personal info"))));
        QTest::mouseClick(profile, Qt::LeftButton);
        QTRY_VERIFY(_window->findChild<DesktopPersonalCenterDialog *>());
        auto *centre = _window->findChild<DesktopPersonalCenterDialog *>();
        QCOMPARE(centre->nameValue()->toolTip(), QStringLiteral("Ada"));
        QTest::mouseClick(centre->closeButton(), Qt::LeftButton);
        // The dialog has to be gone before the next click, which would otherwise land on it and
        // not on the name row.
        QTRY_VERIFY(!_window->findChild<DesktopPersonalCenterDialog *>());

        QTest::mouseClick(sidebar()->userCard()->nameRow(), Qt::LeftButton, {}, QPoint(10, 8));
        QWidget *logout = nullptr;
        QTRY_VERIFY((logout = menuRow(_window.get(), QStringLiteral("Log out"))));
        QTest::mouseClick(logout, Qt::LeftButton);
        QTRY_VERIFY(!CloudAuthStorage::isLoggedIn());
        // After logout each field has to fall back to its guest value: the count to 0/30, the name
        // and the percentage to empty, and the phone to a single space.
        QTRY_COMPARE(sidebar()->cloudCard()->countText()->text(), QStringLiteral("0/30"));
        QCOMPARE(sidebar()->userCard()->nameText()->fullText(), QString());
        QCOMPARE(sidebar()->userCard()->phoneText()->text(), QStringLiteral(" "));
        QCOMPARE(sidebar()->cloudCard()->ringPercent(), QString());
        // The guest card opens the login again.
        QTest::mouseClick(sidebar()->userCard(), Qt::LeftButton, {}, QPoint(100, 30));
        QTRY_VERIFY(_window->findChild<DesktopLoginPage *>());
    }

    void theCloudFilesCounterRefetchesTheCount()
    {
        _server->answerWith(accountWith(5));
        QVERIFY(openWindow(QStringLiteral("tok-1")));
        QTRY_VERIFY(countShown("5/30"));
        // The answer is replaced before the signal, so 6/30 can only come from a new fetch. The
        // profile count stays at 1, since changed files do not concern the user's data.
        _server->answerWith(accountWith(6));
        cloudFilesRefreshProvider().trigger();
        QTRY_VERIFY(countShown("6/30"));
        QCOMPARE(countRequests().size(), 2);
        QCOMPARE(requestsTo(profilePath).size(), 1);
    }

    // A cloud save or a login made while a label tab is in front shows as soon as the home tab is chosen again.
    void whatChangedInALabelTabShowsOnReturningHome_data()
    {
        QTest::addColumn<bool>("login");
        QTest::newRow("a cloud save raises the count") << false;
        QTest::newRow("a login") << true;
    }
    // The login row starts as a guest and the other row as a user with 5 labels. Both change
    // something while the sidebar is hidden and must show 6/30 after the return, fetched with one
    // request.
    void whatChangedInALabelTabShowsOnReturningHome()
    {
        QFETCH(bool, login);
        _server->answerWith(accountWith(5));
        QVERIFY(openWindow(login ? std::nullopt : std::optional<QString>(QStringLiteral("tok-1"))));
        QTRY_VERIFY(countShown(login ? "0/30" : "5/30"));
        QTRY_VERIFY(!sidebar()->printersLoading());
        homePageViewModelProvider().read()->addPage(decodeLabelJson(R"({"width":40.0})"), QStringLiteral("A"));
        // The change has to fall into the time when the sidebar is hidden; signalled earlier, it
        // would be handled by the visible sidebar.
        QTRY_VERIFY(!sidebar()->isVisible());
        _server->answerWith(accountWith(6));
        if (login) {
            CloudAuthStorage::persist(QStringLiteral("tok-new"));
            cloudAuthLoginSuccessProvider().trigger();
        } else {
            cloudFilesRefreshProvider().trigger();
        }
        // Taken after the signal and before the return, so the one extra request expected below
        // belongs to the return.
        const int countsBefore = int(countRequests().size());
        QTest::mouseClick(_window->topBar()->homeTile(), Qt::LeftButton);
        QTRY_VERIFY(sidebar()->isVisible());
        QTRY_VERIFY(countShown("6/30"));
        QCOMPARE(countRequests().size(), countsBefore + 1);
        if (login) {
            QTRY_COMPARE(sidebar()->userCard()->nameText()->fullText(), QStringLiteral("Ada"));
            QCOMPARE(requestsTo(profilePath).last().header("Authorization"), QByteArray("Bearer tok-new"));
        }
        // Shown again with nothing changed, nothing is fetched again.
        const int counts = int(countRequests().size());
        const int profiles = int(requestsTo(profilePath).size());
        homePageViewModelProvider().read()->addPage(decodeLabelJson(R"({"width":40.0})"), QStringLiteral("B"));
        QTRY_VERIFY(!sidebar()->isVisible());
        QTest::mouseClick(_window->topBar()->homeTile(), Qt::LeftButton);
        QTRY_VERIFY(sidebar()->isVisible());
        // A request that must not happen cannot be waited for, so the event loop gets 50 ms in
        // which a stray one would be sent.
        QTest::qWait(50);
        QCOMPARE(countRequests().size(), counts);
        QCOMPARE(requestsTo(profilePath).size(), profiles);
    }

    // The store answers only after the window is shown (it shows after a wait without the answer): the guest
    // card becomes the user's card, and while it showed the guest a click on it opened the login.
    void aTokenRestoredLateMakesTheGuestCardTheUsersCard()
    {
        _server->answerWith(accountWith(7));
        QVERIFY(openWindow(std::nullopt));
        QTRY_VERIFY(!sidebar()->printersLoading());
        QCOMPARE(sidebar()->cloudCard()->countText()->text(), QStringLiteral("0/30"));
        // The storage now reads from a double that yields "tok-late". Restoring through it stands
        // for a store that answers after the window is already open.
        CloudAuthStorage::setProtector(
            std::make_unique<ScriptedProtector>(TokenProtector::Status::Done, QStringLiteral("tok-late")));
        CloudAuthStorage::restore();
        QTRY_COMPARE(sidebar()->userCard()->nameText()->fullText(), QStringLiteral("Ada"));
        QVERIFY(sidebar()->userCard()->nameText()->isVisible());
        QTRY_VERIFY(countShown("7/30"));
        QCOMPARE(requestsTo(profilePath).last().header("Authorization"), QByteArray("Bearer tok-late"));
        // The user's card takes no click; its name row opens the user menu.
        QTest::mouseClick(sidebar()->userCard(), Qt::LeftButton, {}, QPoint(100, 30));
        QTest::qWait(50);
        QVERIFY(!_window->findChild<DesktopLoginPage *>());
        // The storage is static and outlives this test, so the double holding the token is
        // replaced before the next test runs.
        CloudAuthStorage::setProtector(std::make_unique<ScriptedProtector>());
    }

    // A count is worth showing only for the token it was asked with. The answer takes 300 ms, the
    // token changes meanwhile, and the 9 has to be thrown away while the ring still stops loading.
    void aCountForATokenChangedMeanwhileIsDropped()
    {
        _server->answerWith(accountWith(9, 300));
        QVERIFY(openWindow(QStringLiteral("tok-1")));
        auto *ring = static_cast<CloudRing *>(sidebar()->findChild<QWidget *>(QStringLiteral("homeCloudRing")));
        QTRY_VERIFY(ring->isLoading());
        CloudAuthStorage::persist(QStringLiteral("tok-2"));
        QTRY_VERIFY_WITH_TIMEOUT(!ring->isLoading(), 10000);
        // Storing a token without announcing a login starts no fetch, so the dropped count is not
        // asked for again.
        QCOMPARE(countRequests().size(), 1);
        QCOMPARE(sidebar()->cloudCard()->countText()->text(), QStringLiteral("0/30"));
        // The percentage is 0% and not empty, because a user is still logged in; the dropped
        // answer would have given 9 / 30 = 30%.
        QCOMPARE(sidebar()->cloudCard()->ringPercent(), QStringLiteral("0%"));
    }

    // After trimming, a text of eight or more characters keeps its first three and last four with
    // four stars between, whatever its length or kind: "abcdefgh" loses only the d and becomes
    // "abc****efgh". Seven characters would have nothing left to hide and stay as they are. No
    // phone and an empty one both give an empty text.
    void maskPhone_data()
    {
        QTest::addColumn<std::optional<QString>>("phone");
        QTest::addColumn<QString>("masked");
        QTest::newRow("none") << std::optional<QString>() << "";
        QTest::newRow("eleven digits") << std::optional<QString>("13812345678") << "138****5678";
        QTest::newRow("spaces around") << std::optional<QString>("  13812345678 ") << "138****5678";
        QTest::newRow("eight letters") << std::optional<QString>("abcdefgh") << "abc****efgh";
        QTest::newRow("seven") << std::optional<QString>("1234567") << "1234567";
        QTest::newRow("eleven, not digits") << std::optional<QString>("1381234567x") << "138****567x";
        QTest::newRow("twelve digits") << std::optional<QString>("138123456789") << "138****6789";
        QTest::newRow("empty") << std::optional<QString>("") << "";
    }

    void maskPhone()
    {
        QFETCH(std::optional<QString>, phone);
        QFETCH(QString, masked);
        QCOMPARE(HomeRightSidebar::_maskPhone(phone), masked);
    }

    void aMenuChangeReloadsThePrintersWithoutTheSpinner()
    {
        _server->answerWith(accountWith(0));
        QVERIFY(openWindow(std::nullopt));
        QTRY_VERIFY(!sidebar()->printersLoading());
        QWidget *list = sidebar()->findChild<QWidget *>(QStringLiteral("homePrinterList"));
        QVERIFY(list->isVisible());
        QVERIFY(!sidebar()->printers().isEmpty());
        QTest::mouseClick(page()->menuEntry(1), Qt::LeftButton);
        // Checked right after the click without waiting, because a spinner that replaced the list
        // for even a moment would be the failure looked for.
        QVERIFY(list->isVisible());
        QVERIFY(!sidebar()->printersLoading());
        // The reload may still be running here, so the printers are awaited and not read once.
        QTRY_VERIFY(!sidebar()->printers().isEmpty());
    }
};

QEMBRA_TEST_MAIN(TestHomeRightSidebar)
#include "test_home_right_sidebar.moc"
