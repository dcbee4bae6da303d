/*
 * Checks the two layers shown over a window: a short message that leaves by itself, and a loading
 * cover that stays until it is told to finish. Both are asked for through some widget and attach
 * themselves to the window around it. The tests hold them by QPointer, which turns null on
 * deletion, so they can tell a layer that is merely hidden from one that is gone.
 */
#include "platform/loading_overlay.h"
#include "platform/toast.h"

#include "support/test_main.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

using namespace std::chrono_literals;

class TestOverlays : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void toastShowsOverTheWindowAndGoesAway()
    {
        QWidget window;
        window.resize(800, 600);
        // A nested button is passed to showOver, so the parent check below shows that the toast
        // climbs to the window and does not stay inside the button.
        auto *button = new QPushButton(QStringLiteral("inner"), &window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QPointer<Toast> toast = Toast::showOver(button, QStringLiteral("Saved"), 50ms);
        QVERIFY(toast);
        QCOMPARE(toast->parentWidget(), &window);
        QVERIFY(toast->isVisible());
        QCOMPARE(toast->text(), QStringLiteral("Saved"));
        QVERIFY(window.rect().contains(toast->geometry()));
        // Mouse events pass through the toast to the widgets beneath it.
        QVERIFY(toast->testAttribute(Qt::WA_TransparentForMouseEvents));
        // Shown for 50 ms, but given up to 3 s to disappear so that a slow machine does not fail
        // the test.
        QTRY_VERIFY_WITH_TIMEOUT(toast.isNull(), 3000);
    }

    void newToastReplacesTheShownOne()
    {
        QWidget window;
        window.resize(400, 300);
        window.show();
        QPointer<Toast> first = Toast::showOver(&window, QStringLiteral("one"));
        QPointer<Toast> second = Toast::showOver(&window, QStringLiteral("two"));
        // No event loop runs between the two calls, so the first toast has to be deleted within
        // the second showOver, not later.
        QVERIFY(first.isNull());
        QCOMPARE(window.findChildren<Toast *>().size(), 1);
        QCOMPARE(second->text(), QStringLiteral("two"));
    }

    // The overlay is a layer over the whole window that no key, click or close gets past; only finish removes it,
    // and the window's widgets take the keyboard again.
    void loadingOverlayBlocksTheWindowAndOnlyFinishRemovesIt()
    {
        QWidget window;
        window.resize(640, 480);
        auto *field = new QLineEdit(&window);
        auto *button = new QPushButton(QStringLiteral("inner"), &window);
        // Moved down so that the button does not lie over the field at the window's top left
        // corner.
        button->move(0, 100);
        int clicks = 0;
        connect(button, &QPushButton::clicked, &window, [&] { ++clicks; });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        field->setFocus();

        QPointer<LoadingOverlay> overlay = LoadingOverlay::showOver(button, QStringLiteral("Preparing"));
        QVERIFY(overlay->isVisible());
        QCOMPARE(overlay->parentWidget(), &window);
        QCOMPARE(overlay->geometry(), window.rect());
        // Input goes to the window's handle, not to a widget, so Qt routes it by focus and
        // position as it does real input; sent straight to the field or button it would bypass the
        // overlay.
        QTest::keyClick(window.windowHandle(), 'x');
        QTest::keyClick(window.windowHandle(), Qt::Key_Escape);
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, button->geometry().center());
        // close() returns false when the widget refuses its close event.
        QVERIFY(!overlay->close());
        QVERIFY(overlay->isVisible());
        QCOMPARE(field->text(), QString());
        QCOMPARE(clicks, 0);
        window.resize(700, 500);
        QTRY_COMPARE(overlay->geometry(), window.rect());

        overlay->finish();
        // finish hides the overlay at once, while its deletion may wait for the event loop, hence
        // the retrying check next.
        QVERIFY(!overlay->isVisible());
        QTRY_VERIFY(overlay.isNull());
        field->setFocus();
        QTest::keyClick(window.windowHandle(), 'x');
        QCOMPARE(field->text(), QStringLiteral("x"));
    }
};

QEMBRA_TEST_MAIN(TestOverlays)
#include "test_overlays.moc"
