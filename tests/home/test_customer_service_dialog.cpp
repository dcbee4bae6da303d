/*
 * Opens the customer-service dialog over a plain window and checks its page, errors, resizing and
 * time limit. The web view factory is replaced once, so each dialog gets a scripted view that
 * reads its outcomes from one record held by the test. A test therefore fills in that record and
 * the service address before opening the dialog, as the view starts during opening. Callbacks
 * either run at once or are kept, which lets a test end a start after the dialog has closed or
 * timed out.
 */
#include "home/customer_service_h5_dialog.h"

#include "forms/popup_layer.h"
#include "platform/timer_scheduler.h"
#include "support/main_window.h"
#include "support/screen_pixels.h"
#include "support/settings_sandbox.h"
#include "support/test_main.h"
#include "support/url_catcher.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

// A web view whose steps end as the test says: at once with the given errors, or when the test releases them.
struct ScriptedSteps {
    // When set, the start callback is parked in heldStart and the test calls it later, or not at
    // all.
    bool hold = false;
    // No value means success, for the start as for the load.
    std::optional<QString> startError;
    std::optional<QString> loadError;
    CustomerServiceWebView::Done heldStart;
    QList<QUrl> loaded;
    // Counts destroyed views. It is kept here rather than in the view, so that it can be read once
    // the view is gone.
    int released = 0;
};

class ScriptedWebView : public CustomerServiceWebView {
public:
    // The view keeps only a reference, so the record must outlive every view made over it.
    explicit ScriptedWebView(ScriptedSteps &steps) : _steps(steps) {}
    ~ScriptedWebView() override
    {
        ++_steps.released;
        // A parent widget may have deleted the page already. The QPointer is then null, and
        // deleting null does nothing.
        delete _page.data();
    }
    void start(Done done) override
    {
        // The page exists from here on, even if the start is held or fails; before this call
        // widget() gives null.
        _page = new QLabel(QStringLiteral("page"));
        if (_steps.hold)
            _steps.heldStart = std::move(done);
        else
            done(_steps.startError);
    }
    void load(const QUrl &address, Done done) override
    {
        _steps.loaded.append(address);
        done(_steps.loadError);
    }
    QWidget *widget() override { return _page; }

private:
    ScriptedSteps &_steps;
    QPointer<QWidget> _page;
};

} // namespace

// The customer-service dialog over a window, with a scripted web view in place of the web engine.
class TestCustomerServiceDialog : public QObject {
    Q_OBJECT
private:
    SettingsSandbox _settings;
    std::unique_ptr<QWidget> _window;
    ScriptedSteps _steps;
    UrlCatcher _browser;

    CustomerServiceDialog *open(QSize windowSize = QSize(1600, 1200))
    {
        _window = std::make_unique<QWidget>();
        _window->resize(windowSize);
        _window->show();
        // A window that never gets exposed gives null, which the callers check before they use the
        // dialog.
        if (!QTest::qWaitForWindowExposed(_window.get()))
            return nullptr;
        showCustomerServiceH5Dialog(_window.get());
        finishFades(*_window);
        return _window->findChild<CustomerServiceDialog *>();
    }

    static void drag(QWidget *handle, QPoint by)
    {
        const QPoint from = handle->rect().center();
        const QPoint to = from + by;
        QMouseEvent press(QEvent::MouseButtonPress, from, handle->mapToGlobal(from), Qt::LeftButton, Qt::LeftButton,
                          {});
        QApplication::sendEvent(handle, &press);
        // A move event names no button of its own and only reports the left one as held; the
        // release names the left one and reports none held. sendEvent returns after the handler
        // has run, so the new size can be read right after the drag.
        QMouseEvent move(QEvent::MouseMove, to, handle->mapToGlobal(from) + by, Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(handle, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, to, handle->mapToGlobal(from) + by, Qt::LeftButton,
                            Qt::NoButton, {});
        QApplication::sendEvent(handle, &release);
    }

private Q_SLOTS:
    void initTestCase()
    {
        loadEnglishTranslations();
        customerServiceWebViewFactory() = [this] { return std::make_unique<ScriptedWebView>(_steps); };
    }

    void init()
    {
        // Assigning into the same member keeps the reference captured by the factory valid, while
        // errors and held callbacks of the previous test are dropped.
        _steps = ScriptedSteps();
        _browser.opened.clear();
        qputenv("QEMBRA_CUSTOMER_SERVICE_URL", "https://help.example/");
    }

    void cleanup() { _window.reset(); }

    void theDialogIsOnTheScreenAtOnce()
    {
        qputenv("QEMBRA_CUSTOMER_SERVICE_URL", "https://help.example");
        CustomerServiceDialog *dialog = open(QSize(1280, 800));
        QVERIFY(dialog);
        // Its white card, title and page are on the screen without any later repaint.
        const QImage shot = shownOnScreen(*_window, QStringLiteral("customer_service_on_screen"));
        const QRect card = areaInWindow(*dialog);
        // More than three quarters must be white: for a card of 520 × 640 that is over 249,600 of
        // 332,800 pixels, which leaves room for the writing.
        QVERIFY2(pixelsNear(shot, card, Qt::white) > card.width() * card.height() * 3 / 4,
                 qPrintable(QString::number(pixelsNear(shot, card, Qt::white))));
        QVERIFY(pixelsNear(shot, card, QColor(0xFF2F3133), 60) > 50);
    }

    void outcomes_data()
    {
        QTest::addColumn<QByteArray>("address");
        QTest::addColumn<std::optional<QString>>("startError");
        QTest::addColumn<std::optional<QString>>("loadError");
        QTest::addColumn<std::optional<QString>>("shownError");
        QTest::addColumn<QList<QUrl>>("browserOpens");
        const QUrl page("https://help.example/customer-service");
        // The web view's own words go to the console; the user reads a sentence of their language.
        const QString notLoaded = QStringLiteral("The customer service page could not be loaded.");
        QTest::newRow("the page shows") << QByteArray("https://help.example") << std::optional<QString>()
                                        << std::optional<QString>() << std::optional<QString>() << QList<QUrl>{};
        // A failed start and a failed load look the same to the user, and both still offer the
        // page in the browser.
        QTest::newRow("the web view cannot start")
            << QByteArray("https://help.example") << std::optional<QString>("no browser component")
            << std::optional<QString>() << std::optional<QString>(notLoaded) << QList<QUrl>{page};
        QTest::newRow("the page cannot load")
            << QByteArray("https://help.example") << std::optional<QString>() << std::optional<QString>("offline")
            << std::optional<QString>(notLoaded) << QList<QUrl>{page};
        // Without a usable address the button stays, but a click on it must open nothing; the same
        // holds for the http row below.
        QTest::newRow("no address configured")
            << QByteArray() << std::optional<QString>() << std::optional<QString>()
            << std::optional<QString>("The service address is not set.") << QList<QUrl>{};
        QTest::newRow("an address in the clear")
            << QByteArray("http://help.example") << std::optional<QString>() << std::optional<QString>()
            << std::optional<QString>("The service address must use https.") << QList<QUrl>{};
    }

    void outcomes()
    {
        QFETCH(QByteArray, address);
        QFETCH(std::optional<QString>, startError);
        QFETCH(std::optional<QString>, loadError);
        QFETCH(std::optional<QString>, shownError);
        QFETCH(QList<QUrl>, browserOpens);
        qputenv("QEMBRA_CUSTOMER_SERVICE_URL", address);
        // The outcomes are set before opening, because the scripted view reports them at once and
        // the dialog has settled when open() returns.
        _steps.startError = startError;
        _steps.loadError = loadError;
        CustomerServiceDialog *dialog = open();
        QVERIFY(dialog);
        QCOMPARE(dialog->size(), CustomerServiceDialog::initialSize);
        CustomerServiceWebHost *host = dialog->webHost();
        QCOMPARE(host->error(), shownError);
        QCOMPARE(host->isShowingPage(), !shownError.has_value());
        if (!shownError) {
            // The configured address gets the path /customer-service appended. A page that shows
            // has no error text or button to look at, so the row ends here.
            QCOMPARE(_steps.loaded, QList<QUrl>{QUrl("https://help.example/customer-service")});
            return;
        }
        auto *text = host->findChild<QLabel *>("customerServiceError");
        QVERIFY(text && text->isVisible());
        QCOMPARE(text->text(), *shownError);
        QCOMPARE(text->palette().color(QPalette::WindowText), QColor(0xFFE53935));
        QCOMPARE(host->openBrowserButton()->text(), QStringLiteral("Open in the browser"));
        QTest::mouseClick(host->openBrowserButton(), Qt::LeftButton);
        QCOMPARE(_browser.opened, browserOpens);
    }

    void theHandleStopsAtTheLimits_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QPoint>("by");
        QTest::addColumn<QSize>("size");
        // A drag far past both ends gives the smallest size, 360 × 420, and the next row the
        // largest, 1200 × 900.
        QTest::newRow("far left and up") << QSize(1600, 1200) << QPoint(-2000, -2000) << QSize(360, 420);
        QTest::newRow("far right and down") << QSize(1600, 1200) << QPoint(2000, 2000) << QSize(1200, 900);
        // Between the limits the size follows the pointer: from 520 × 640, 30 right and 40 up give
        // 550 × 600.
        QTest::newRow("a little") << QSize(1600, 1200) << QPoint(30, -40) << QSize(550, 600);
        // Here the window is the tighter limit: 48 is kept free each way, so 1000 × 700 allows 952
        // × 652.
        QTest::newRow("a small window") << QSize(1000, 700) << QPoint(2000, 2000) << QSize(952, 652);
    }

    void theHandleStopsAtTheLimits()
    {
        QFETCH(QSize, window);
        QFETCH(QPoint, by);
        QFETCH(QSize, size);
        CustomerServiceDialog *dialog = open(window);
        QVERIFY(dialog);
        QCOMPARE(dialog->resizeHandle()->size(), QSize(20, 20));
        QCOMPARE(dialog->resizeHandle()->cursor().shape(), Qt::SizeFDiagCursor);
        drag(dialog->resizeHandle(), by);
        QCOMPARE(dialog->size(), size);
        QCOMPARE(dialog->resizeHandle()->geometry().bottomRight(), dialog->rect().bottomRight());
    }

    void closingDuringTheStartIgnoresItsOutcome()
    {
        _steps.hold = true;
        CustomerServiceDialog *dialog = open();
        QVERIFY(dialog);
        QVERIFY(!dialog->webHost()->error());
        QVERIFY(!dialog->webHost()->isShowingPage());
        QPointer<CustomerServiceDialog> watched = dialog;
        PopupLayer::openLayerOver(_window.get())->closeWith(std::nullopt);
        finishFades(*_window);
        QTRY_VERIFY(!watched);
        QCOMPARE(_steps.released, 1);
        // The start succeeds only after its dialog is gone, so the callback must neither touch the
        // dialog nor go on to load the page.
        _steps.heldStart(std::nullopt);
        QVERIFY(_steps.loaded.isEmpty());
    }

    void aStartThatDoesNotEndInTimeFails()
    {
        FakeTimerScheduler timers;
        // The fake timers are installed before the dialog opens, since the time limit starts to
        // run with the start of the web view.
        ScopedProgramTimers installed(timers);
        _steps.hold = true;
        CustomerServiceDialog *dialog = open();
        QVERIFY(dialog);
        // One millisecond before the limit there is no error yet; the next one brings it.
        timers.advance(CustomerServiceWebHost::startTimeLimitMs - 1);
        QVERIFY(!dialog->webHost()->error());
        timers.advance(1);
        QCOMPARE(dialog->webHost()->error(), std::optional<QString>("The customer service page did not open in time."));
        // A start that ends after all changes nothing.
        _steps.heldStart(std::nullopt);
        QVERIFY(_steps.loaded.isEmpty());
        QVERIFY(!dialog->webHost()->isShowingPage());
    }
};

QEMBRA_TEST_MAIN(TestCustomerServiceDialog)
#include "test_customer_service_dialog.moc"
