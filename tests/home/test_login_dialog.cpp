/*
 * Drives the login dialog by simulated typing and clicks, then checks what reached the local HTTP
 * server, which toast the window shows, and what CloudAuthStorage and the login counter hold. For
 * each test, init() builds a new server, main window and fake timer scheduler, and cleanup() takes
 * them down in dependency order. Replies come through the real event loop and are waited for with
 * the QTRY macros, while the resend countdown moves only when a test advances the fake clock. The
 * credential store behind CloudAuthStorage is shared by the whole program, so a test that swaps it
 * puts the scripted one back. Slots ending in _data supply the rows for the slot of the same name.
 */
#include "services/helper_token_doubles.h"
#include "support/http_server.h"
#include "support/main_window.h"
#include "support/settings_sandbox.h"
#include "support/test_main.h"

#include "helper_home.h"

#include "app/qb_desktop_home_page.h"
#include "home/desktop_login_page.h"
#include "home/login_checks.h"
#include "home/login_form.h"
#include "model/home_provider.h"
#include "platform/timer_scheduler.h"
#include "platform/translations.h"
#include "services/cloud_auth_storage.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

using Pairs = QList<std::pair<QString, QString>>;

namespace {

// A credential store that never answers, as one that waits for a time-out.
class SilentStore : public TokenProtector {
public:
    // The callback is dropped without being called, so code that waits for the store's result gets
    // no further. The same holds for write and remove.
    void read(Callback) override {}
    void write(const QString &, Callback) override {}
    void remove(Callback) override {}
};

} // namespace

// The login dialog over the main window, against an account service on 127.0.0.1.
class TestLoginDialog : public QObject {
    Q_OBJECT
private:
    // Members are destroyed in reverse order, so the sandbox, declared first, outlives the window.
    SettingsSandbox _settings;
    std::unique_ptr<QBDesktopHomePage> _window;
    // The raw pointers from here on are owned by hand: init() creates the objects and cleanup()
    // deletes them.
    TestHttpServer *_server = nullptr;
    FakeTimerScheduler *_timers = nullptr;
    // Built on *_timers, so it has to be deleted before the scheduler.
    ScopedProgramTimers *_installed = nullptr;

    // Opens the dialog and finds its page by searching the window's children; null means no page
    // was created. The search returns the first match, so an earlier dialog must be gone before
    // the next is opened. The window's object tree owns the page, and the pointer dangles once the
    // dialog has closed; tests that need to notice this hold a QPointer.
    DesktopLoginPage *open(bool china)
    {
        showDesktopLoginDialog(_window.get(), {}, china);
        return _window->findChild<DesktopLoginPage *>();
    }
    // Needs at least one recorded request, so the callers check the request count first.
    const RecordedRequest &sent() const { return _server->requests().last(); }
    // Replaces the field's text key by key, so filters and length limits act as they do for a
    // user. An empty text sends no key and leaves the old content selected but in place. The key
    // events go straight to the given widget, which lets tests also fill fields that belong to
    // another tab.
    static void type(QLineEdit *input, const QString &text)
    {
        input->setFocus();
        input->selectAll();
        QTest::keyClicks(input, text);
    }

private Q_SLOTS:
    // Runs once before the first test. English is loaded because button captions and toasts are
    // compared with English text.
    void initTestCase()
    {
        loadEnglishTranslations();
        CloudAuthStorage::setProtector(std::make_unique<ScriptedProtector>());
    }
    // The storage is cleared first so that no login survives from the test before. The service
    // address is set before the window exists, so whatever reads it from then on finds this test's
    // server. The fake timers go in last: timers started while the window is being shown are not
    // in the fake scheduler and do not disturb its pending count.
    void init()
    {
        CloudAuthStorage::clear();
        _server = new TestHttpServer;
        qputenv("QEMBRA_ACCOUNT_SERVICE_URL", _server->baseUrl().toUtf8());
        _window = showFreshMainWindow();
        QVERIFY(_window);
        _timers = new FakeTimerScheduler;
        _installed = new ScopedProgramTimers(*_timers);
    }
    // The window goes first, as its widgets may still use the timers and the server. The installed
    // scope is then removed before the scheduler it refers to.
    void cleanup()
    {
        _window.reset();
        delete _installed;
        delete _timers;
        delete _server;
    }

    // The rule column names the check to call. Each refused phone row breaks one condition:
    // 23800000000 has eleven digits but starts with 2, and 1380000000 starts with 1 but has ten
    // digits.
    void validators_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("phone") << "phone"
                               << "13800000000" << true;
        QTest::newRow("phone starting with 2") << "phone"
                                               << "23800000000" << false;
        QTest::newRow("phone of ten digits") << "phone"
                                             << "1380000000" << false;
        QTest::newRow("phone with letters") << "phone"
                                            << "1380000000a" << false;
        // One character each for the name, the domain and the part after the full stop is enough.
        // The refused rows below each spoil a single part of such an address.
        QTest::newRow("shortest e-mail") << "email"
                                         << "a@b.c" << true;
        QTest::newRow("domain without full stop") << "email"
                                                  << "a@bc" << false;
        QTest::newRow("domain ending in its full stop") << "email"
                                                        << "a@bc." << false;
        QTest::newRow("space inside") << "email"
                                      << "a b@c.d" << false;
        QTest::newRow("second at sign") << "email"
                                        << "a@b@c.d" << false;
        QTest::newRow("empty name") << "email"
                                    << "@b.c" << false;
        // This check takes either form, a phone number or an e-mail address; "ada" is neither.
        QTest::newRow("cn account phone") << "cn"
                                          << "13800000000" << true;
        QTest::newRow("cn account e-mail") << "cn"
                                           << "a@b.c" << true;
        QTest::newRow("cn account other") << "cn"
                                          << "ada" << false;
    }

    void validators()
    {
        QFETCH(QString, rule);
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        // Whatever is not "phone" or "email" falls through to the cn check, so a misspelt rule in
        // a new row would test that one without a warning.
        const bool result = rule == "phone"   ? loginPhoneOk(text)
                            : rule == "email" ? loginEmailOk(text)
                                              : loginAccountOkPasswordCn(text);
        QCOMPARE(result, accepted);
    }

    // The choice arrives here as the flag given to open(). With it the dialog starts on the phone
    // code; without it, on the e-mail code, and tab() returns null for the phone mode because the
    // form has no such tab.
    void modesFollowTheSystemLanguage()
    {
        DesktopLoginPage *china = open(true);
        QCOMPARE(china->segment(), AuthSegment::phoneCode);
        QVERIFY(china->form()->tab(AuthSegment::phoneCode));
        finishFades(*_window);
        screenshot(*_window, "login_china");
        QTest::mouseClick(china->closeButton(), Qt::LeftButton);
        // Closing takes effect later through the event loop. Without this wait the next open()
        // could find the old page.
        QTRY_VERIFY(!_window->findChild<DesktopLoginPage *>());

        DesktopLoginPage *elsewhere = open(false);
        QCOMPARE(elsewhere->segment(), AuthSegment::emailCode);
        QVERIFY(!elsewhere->form()->tab(AuthSegment::phoneCode));
        QVERIFY(elsewhere->form()->tab(AuthSegment::password));
        QVERIFY(elsewhere->form()->emailInput()->isVisible());
        QVERIFY(!elsewhere->form()->phoneInput()->isVisible());
        // A shot taken during a fade would hold blended colours and miss the tolerances below.
        finishFades(*_window);
        const QImage shot = screenshot(*_window, "login_international");
        // Widget positions are logical, image pixels are physical. With a ratio of 2 and the page
        // at (100, 50) in the window, its point (20, 300) maps to (120, 350) and is read at pixel
        // (240, 700).
        const qreal ratio = _window->devicePixelRatio();
        // The light blue page, and the accent-blue login button.
        QVERIFY(closeTo(shot.pixel(elsewhere->mapTo(_window.get(), QPoint(20, 300)) * ratio), QColor(0xFFEAF3FF), 8));
        // The button is sampled 6 from its left edge, to read its fill and not its caption.
        QAbstractButton *login = elsewhere->form()->loginButton();
        QVERIFY(closeTo(shot.pixel(login->mapTo(_window.get(), QPoint(6, 23)) * ratio), QColor(0xFF0670E8), 10));
    }

    void fieldsTakeOnlyDigitsUpToTheirLength()
    {
        DesktopLoginPage *page = open(true);
        // The letter is dropped as it is typed, which leaves thirteen digits, of which the first
        // eleven stay. In the code field below, nine digits are left after the x and the first
        // eight stay.
        type(page->form()->phoneInput(), "138a0000000099");
        QCOMPARE(page->form()->phoneInput()->text(), QStringLiteral("13800000000"));
        type(page->form()->codeInput(), "12x3456789");
        QCOMPARE(page->form()->codeInput()->text(), QStringLiteral("12345678"));
    }

    void phoneCodeAndCooldown()
    {
        _server->answerWith([](const RecordedRequest &) { return ScriptedAnswer::json(R"({"code":200,"msg":"ok"})"); });
        DesktopLoginPage *page = open(true);
        // The spaces around the number must neither use up one of the eleven places nor reach the
        // request.
        type(page->form()->phoneInput(), " 13800000000 ");
        QTest::mouseClick(page->form()->sendButton(), Qt::LeftButton);
        // The request and the toast are read below without a further wait, so this relies on the
        // countdown starting with the answer and not with the click.
        QTRY_COMPARE(page->form()->sendButton()->text(), QStringLiteral("60s"));
        QCOMPARE(_server->requests().size(), 1);
        QCOMPARE(sent().rawPath, QByteArray("/api/apis/auth/get_phone_code"));
        QCOMPARE(sent().formItems(), Pairs({{"phone", "13800000000"}}));
        // init() cleared the storage, so there is no token to send.
        QVERIFY(!sent().hasHeader("Authorization"));
        QCOMPARE(shownToast(_window.get()), QStringLiteral("The code has been sent"));
        QVERIFY(!page->form()->sendButton()->isEnabled());

        // The countdown follows the fake clock: 60 less 1 second shows 59s, a further 58 seconds
        // show 1s, and the last second brings the caption back.
        _timers->advance(1000);
        QCOMPARE(page->form()->sendButton()->text(), QStringLiteral("59s"));
        // Send during the cooldown is ignored, whatever reaches it.
        QMetaObject::invokeMethod(page->form()->sendButton(), "clicked");
        _timers->advance(58000);
        QCOMPARE(page->form()->sendButton()->text(), QStringLiteral("1s"));
        _timers->advance(1000);
        QCOMPARE(page->form()->sendButton()->text(), QStringLiteral("Send code"));
        QVERIFY(page->form()->sendButton()->isEnabled());
        // The countdown must stop its own timer at zero; one that kept ticking would still be
        // pending here.
        QCOMPARE(_timers->pendingCount(), 0);
        QCOMPARE(_server->requests().size(), 1);
    }

    // The typed addresses belong to the dialog and survive a change of tab, while the code and the
    // cooldown belong to the mode that is left.
    void aModeSwitchEmptiesOnlyTheCodeAndEndsTheCooldown()
    {
        _server->answerWith([](const RecordedRequest &) { return ScriptedAnswer::json(R"({"code":200,"msg":"ok"})"); });
        DesktopLoginPage *page = open(true);
        type(page->form()->phoneInput(), "13800000000");
        type(page->form()->emailInput(), "a@b.c");
        QTest::mouseClick(page->form()->sendButton(), Qt::LeftButton);
        // cooldown() is the number of seconds behind the button's caption, 0 when sending is
        // allowed.
        QTRY_COMPARE(page->cooldown(), 60);
        type(page->form()->codeInput(), "1234");
        QTest::mouseClick(page->form()->tab(AuthSegment::emailCode), Qt::LeftButton);
        QCOMPARE(page->segment(), AuthSegment::emailCode);
        QCOMPARE(page->cooldown(), 0);
        QCOMPARE(page->form()->codeInput()->text(), QString());
        QCOMPARE(page->form()->phoneInput()->text(), QStringLiteral("13800000000"));
        QCOMPARE(page->form()->emailInput()->text(), QStringLiteral("a@b.c"));
        QVERIFY(page->form()->codeInput()->isVisible());
        // The cancelled countdown never comes back.
        _timers->advance(5000);
        QCOMPARE(page->form()->sendButton()->text(), QStringLiteral("Send code"));
        // Sending works at once in the new mode, although only 5 of the first cooldown's 60
        // seconds have passed.
        QTest::mouseClick(page->form()->sendButton(), Qt::LeftButton);
        // The server keeps the first request too, so the count must reach 2 before sent() means
        // the e-mail one. Its JSON body is compared byte for byte, so the order of the keys
        // matters.
        QTRY_COMPARE(_server->requests().size(), 2);
        QCOMPARE(sent().rawPath, QByteArray("/api/apis/auth/get_email_code"));
        QCOMPARE(sent().body, QByteArray(R"({"email":"a@b.c","type":"login"})"));
    }

    // The segment travels as an int and is cast back in the test. The address goes into the phone,
    // e-mail or account field as the mode asks, the secret into the code or password field, and
    // send picks the button to click.
    void refusalsAreToasts_data()
    {
        QTest::addColumn<bool>("china");
        QTest::addColumn<int>("segment");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("secret");
        QTest::addColumn<bool>("send");
        QTest::addColumn<QString>("toast");
        QTest::newRow("bad phone send") << true << int(AuthSegment::phoneCode) << "23800000000"
                                        << "" << true << "Please enter a valid phone number";
        QTest::newRow("bad e-mail send") << false << int(AuthSegment::emailCode) << "a@bc"
                                         << "" << true << "Please enter a valid e-mail address";
        // The code field takes digits only, so the space leaves it empty.
        QTest::newRow("no code") << true << int(AuthSegment::phoneCode) << "13800000000"
                                 << " " << false << "Please enter the verification code";
        QTest::newRow("cn account") << true << int(AuthSegment::password) << "ada"
                                    << "pw" << false << "Please enter a valid phone number or e-mail address";
        // The same number would pass as a password account in the China dialog; here only an
        // e-mail address will do.
        QTest::newRow("intl account phone") << false << int(AuthSegment::password) << "13800000000"
                                            << "pw" << false << "Please enter a valid e-mail address";
        // A password made of spaces alone counts as missing.
        QTest::newRow("no password") << false << int(AuthSegment::password) << "a@b.c"
                                     << "   " << false << "Please enter the password";
    }

    void refusalsAreToasts()
    {
        QFETCH(bool, china);
        QFETCH(int, segment);
        QFETCH(QString, address);
        QFETCH(QString, secret);
        QFETCH(bool, send);
        QFETCH(QString, toast);
        DesktopLoginPage *page = open(china);
        const auto mode = AuthSegment(segment);
        QTest::mouseClick(page->form()->tab(mode), Qt::LeftButton);
        if (mode == AuthSegment::password) {
            type(page->form()->accountInput(), address);
            type(page->form()->passwordInput(), secret);
        } else {
            type(mode == AuthSegment::phoneCode ? page->form()->phoneInput() : page->form()->emailInput(), address);
            type(page->form()->codeInput(), secret);
        }
        // The cast gives both arms of the conditional a common pointer type.
        QTest::mouseClick(send ? static_cast<QAbstractButton *>(page->form()->sendButton())
                               : page->form()->loginButton(),
                          Qt::LeftButton);
        // Read without waiting: the form refuses by itself, before any request is made.
        QCOMPARE(shownToast(_window.get()), toast);
        // It lies beside the form it is about.
        QVERIFY(toastClearOf(_window.get(), page->form()));
        // Lets queued events run before the requests are counted.
        QTest::qWait(0);
        QCOMPARE(_server->requests().size(), 0);
    }

    void theThreeLoginsSendTheirBodies_data()
    {
        QTest::addColumn<int>("segment");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("phone") << int(AuthSegment::phoneCode) << QByteArray("/api/apis/auth/phone_register")
                               << QByteArray("phone=13800000000&code=1234");
        QTest::newRow("e-mail") << int(AuthSegment::emailCode) << QByteArray("/api/apis/auth/email_register")
                                << QByteArray(R"({"email":"a@b.c","code":"1234"})");
        QTest::newRow("password") << int(AuthSegment::password) << QByteArray("/api/apis/auth/password_login")
                                  << QByteArray(R"({"account":"a@b.c","password":"se cret"})");
    }

    void theThreeLoginsSendTheirBodies()
    {
        QFETCH(int, segment);
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, body);
        _server->answerWith(
            [](const RecordedRequest &) { return ScriptedAnswer::json(R"({"code":200,"data":{"token":"T1"}})"); });
        // The counter lives as long as the program and init() does not reset it, so only its
        // growth can be compared.
        const int before = cloudAuthLoginSuccessProvider().value();
        DesktopLoginPage *page = open(true);
        const auto mode = AuthSegment(segment);
        // The tab is chosen before the typing because a mode switch empties the code. The fields
        // of the other modes are filled as well, to show that they stay out of the body.
        QTest::mouseClick(page->form()->tab(mode), Qt::LeftButton);
        type(page->form()->phoneInput(), "13800000000");
        type(page->form()->emailInput(), " a@b.c ");
        type(page->form()->codeInput(), "1234");
        type(page->form()->accountInput(), " a@b.c ");
        type(page->form()->passwordInput(), "  se cret ");
        // The dialog closes once the token is in memory; the counter grows once.
        bool storedWhenClosed = false;
        // The login state is read at the moment the page asks to close, since a check after the
        // close could not tell which came first. The lambda writes to a local variable, so the
        // page has to be gone before this method returns, which the wait below sees to.
        connect(page, &DesktopLoginPage::closeRequested, this,
                [&] { storedWhenClosed = CloudAuthStorage::isLoggedIn(); });
        QTest::mouseClick(page->form()->loginButton(), Qt::LeftButton);
        QTRY_VERIFY(!_window->findChild<DesktopLoginPage *>());
        QVERIFY(storedWhenClosed);
        QCOMPARE(CloudAuthStorage::token(), std::optional<QString>("T1"));
        QCOMPARE(cloudAuthLoginSuccessProvider().value(), before + 1);
        QCOMPARE(_server->requests().size(), 1);
        QCOMPARE(sent().rawPath, path);
        QCOMPARE(sent().body, body);
    }

    // No credential store answers: the login holds for this run and the dialog closes at once; the window then
    // says once that the login will not be remembered. When a store is known to be missing before a login, the
    // dialog itself says it and closes by its button.
    void withoutACredentialStoreTheLoginHoldsAndIsToldOnce()
    {
        // The expected warning must be announced before it is logged, and Qt Test fails the test
        // if it does not come. Each call therefore stands for one new store and one warning.
        const auto missingStore = [] {
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression("^\\[CloudAuthStorage\\] no credential store answers; "));
            CloudAuthStorage::setProtector(std::make_unique<ScriptedProtector>(TokenProtector::Status::Unavailable));
        };
        missingStore();
        _server->answerWith(
            [](const RecordedRequest &) { return ScriptedAnswer::json(R"({"code":200,"data":{"token":"T1"}})"); });
        const int before = cloudAuthLoginSuccessProvider().value();
        // Only clicks and returns, without waiting for the answer. The QPointer turns null if the
        // dialog is deleted in the meantime.
        auto logIn = [&] {
            DesktopLoginPage *page = open(false);
            type(page->form()->emailInput(), "a@b.c");
            type(page->form()->codeInput(), "1234");
            QTest::mouseClick(page->form()->loginButton(), Qt::LeftButton);
            return QPointer<DesktopLoginPage>(page);
        };
        logIn();
        QTRY_VERIFY(!_window->findChild<DesktopLoginPage *>());
        QCOMPARE(CloudAuthStorage::token(), std::optional<QString>("T1"));
        QCOMPARE(cloudAuthLoginSuccessProvider().value(), before + 1);
        // Waited for, because the window may tell it only after the dialog has closed.
        QTRY_COMPARE(shownToast(_window.get()), trKey(QStringLiteral("login_not_remembered")));

        // Told once: the next login closes and says nothing more.
        CloudAuthStorage::clear();
        logIn();
        QTRY_VERIFY(!_window->findChild<DesktopLoginPage *>());
        QCOMPARE(CloudAuthStorage::token(), std::optional<QString>("T1"));
        // Each login counts, also one that no store keeps.
        QCOMPARE(cloudAuthLoginSuccessProvider().value(), before + 2);

        // Another missing store, found at the start's restore: the dialog says it before it closes.
        missingStore();
        CloudAuthStorage::restore();
        // The missing store has to be known before the next login begins. The clear() that follows
        // drops the token of the second login but not this knowledge, or the note below would not
        // appear.
        QTRY_VERIFY(CloudAuthStorage::keptForThisRunOnly());
        CloudAuthStorage::clear();
        const QPointer<DesktopLoginPage> page = logIn();
        // This time the dialog stays open after the login, so its page can still be read.
        QTRY_VERIFY(page->form()->notRememberedNote()->isVisible());
        QCOMPARE(page->form()->notRememberedNote()->text(), trKey(QStringLiteral("login_not_remembered")));
        QCOMPARE(CloudAuthStorage::token(), std::optional<QString>("T1"));
        QCOMPARE(cloudAuthLoginSuccessProvider().value(), before + 3);
        // The login button now serves to close the dialog. Clicking it sends nothing, so three
        // logins leave three requests.
        QCOMPARE(page->form()->loginButton()->text(), QStringLiteral("OK"));
        QTest::mouseClick(page->form()->loginButton(), Qt::LeftButton);
        QTRY_VERIFY(!_window->findChild<DesktopLoginPage *>());
        QCOMPARE(_server->requests().size(), 3);
        // init() does not replace the store, so the tests that follow depend on this line.
        CloudAuthStorage::setProtector(std::make_unique<ScriptedProtector>());
    }

    // The login button stays busy while the service is asked; the dialog closes as soon as the token is there,
    // without waiting for a credential store that takes its time.
    void aLoginIsBusyUntilTheTokenAndClosesWithoutWaitingForTheStore()
    {
        // With this store, a dialog that waited for the write to finish would not close and the
        // wait below would run out.
        CloudAuthStorage::setProtector(std::make_unique<SilentStore>());
        _server->answerWith([](const RecordedRequest &) {
            ScriptedAnswer answer = ScriptedAnswer::json(R"({"code":200,"data":{"token":"T1"}})");
            // The delay keeps the answer away long enough for the busy state to be seen, and stays
            // far below the time-out of QTRY_VERIFY.
            answer.delayMs = 300;
            return answer;
        });
        const QPointer<DesktopLoginPage> page = open(false);
        type(page->form()->emailInput(), "a@b.c");
        type(page->form()->codeInput(), "1234");
        QTest::mouseClick(page->form()->loginButton(), Qt::LeftButton);
        // Checked straight after the click, before the event loop can deliver the answer.
        QVERIFY(!page->form()->loginButton()->isEnabled());
        QTRY_VERIFY(!_window->findChild<DesktopLoginPage *>());
        QCOMPARE(CloudAuthStorage::token(), std::optional<QString>("T1"));
        CloudAuthStorage::setProtector(std::make_unique<ScriptedProtector>());
    }

    // A long refusal from the service, in either language, is read whole and covers none of the dialog's fields.
    void aLongToastOverTheDialogLeavesItsFieldsFree_data()
    {
        // The language selects the dialog's own texts; the message is sent by the server and must
        // appear unchanged.
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("message");
        QTest::newRow("en")
            << "en"
            << "The verification code you entered has expired or was already used. Ask for a new "
               "code and enter it within ten minutes; after five wrong codes the account waits an hour.";
        QTest::newRow("zh") << "zh"
                            << "您输入的验证码已过期或已被使用。请重新获取验证码，并在十分钟内输入；"
                               "连续输错五次后，账号需等待一小时才能再次登录。";
    }

    void aLongToastOverTheDialogLeavesItsFieldsFree()
    {
        QFETCH(QString, language);
        QFETCH(QString, message);
        Translations::instance().load(qEnvironmentVariable("QEMBRA_ASSETS") + QStringLiteral("/translations"),
                                      language);
        // The refusal is the code inside the body. Building it with QJsonDocument takes care of
        // the escaping, and the handler captures the bytes by value because it runs later.
        const QByteArray answer = QJsonDocument(QJsonObject{{"code", 500}, {"msg", message}}).toJson();
        _server->answerWith([answer](const RecordedRequest &) { return ScriptedAnswer::json(answer); });
        DesktopLoginPage *page = open(false);
        type(page->form()->emailInput(), "a@b.c");
        type(page->form()->codeInput(), "1234");
        QTest::mouseClick(page->form()->loginButton(), Qt::LeftButton);
        QTRY_COMPARE(shownToast(_window.get()), message);
        finishFades(*_window);
        QList<QRect> fields;
        // Hidden fields belong to other modes and cover nothing, so only the visible ones are
        // collected, in window coordinates.
        for (const QLineEdit *field : page->findChildren<QLineEdit *>()) {
            if (field->isVisible())
                fields << QRect(field->mapTo(_window.get(), QPoint()), field->size());
        }
        // With an empty list the check for covered fields would pass without testing anything.
        QVERIFY(!fields.isEmpty());
        const QString problem = unreadableToast(*_window, fields);
        screenshot(*_window, QStringLiteral("login_toast_") + language);
        // English is loaded again before the verdict is checked, because a failing QVERIFY2 leaves
        // the method at once and later tests compare English texts.
        loadEnglishTranslations();
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    // A reply with code 200 but no token is a failure as well.
    void aFailureKeepsTheFields_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("toast");
        QTest::newRow("message") << QByteArray(R"({"code":500,"msg":"wrong code"})") << "wrong code";
        QTest::newRow("no token") << QByteArray(R"({"code":200,"data":{}})") << "Login failed";
    }

    void aFailureKeepsTheFields()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, toast);
        _server->answerWith([answer](const RecordedRequest &) { return ScriptedAnswer::json(answer); });
        DesktopLoginPage *page = open(false);
        type(page->form()->emailInput(), "a@b.c");
        type(page->form()->codeInput(), "1234");
        QTest::mouseClick(page->form()->loginButton(), Qt::LeftButton);
        // The click disables the button at once, so its return to enabled marks the end of the
        // request.
        QTRY_VERIFY(page->form()->loginButton()->isEnabled());
        QVERIFY(!shownToast(_window.get()).isEmpty());
        // For the row without a message from the service, it is enough that some toast is shown.
        if (toast != "Login failed")
            QCOMPARE(shownToast(_window.get()), toast);
        QVERIFY(_window->findChild<DesktopLoginPage *>());
        // Unlike a mode switch, a refused login leaves the code in place too, so the user can
        // correct it.
        QCOMPARE(page->form()->emailInput()->text(), QStringLiteral("a@b.c"));
        QCOMPARE(page->form()->codeInput()->text(), QStringLiteral("1234"));
        QVERIFY(!CloudAuthStorage::isLoggedIn());
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the generated .moc has to be included
// after it; Qt Test finds the slots through that meta-object.
QEMBRA_TEST_MAIN(TestLoginDialog)
#include "test_login_dialog.moc"
