#include "platform/loading_overlay.h"
#include "platform/toast.h"

#include "support/test_main.h"

#include <QApplication>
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
        auto *button = new QPushButton(QStringLiteral("inner"), &window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QPointer<Toast> toast = Toast::showOver(button, QStringLiteral("Saved"), 50ms);
        QVERIFY(toast);
        QCOMPARE(toast->parentWidget(), &window);
        QVERIFY(toast->isVisible());
        QCOMPARE(toast->text(), QStringLiteral("Saved"));
        QVERIFY(window.rect().contains(toast->geometry()));
        QVERIFY(toast->testAttribute(Qt::WA_TransparentForMouseEvents));
        QTRY_VERIFY_WITH_TIMEOUT(toast.isNull(), 3000);
    }

    void newToastReplacesTheShownOne()
    {
        QWidget window;
        window.resize(400, 300);
        window.show();
        QPointer<Toast> first = Toast::showOver(&window, QStringLiteral("one"));
        QPointer<Toast> second = Toast::showOver(&window, QStringLiteral("two"));
        QVERIFY(first.isNull());
        QCOMPARE(window.findChildren<Toast *>().size(), 1);
        QCOMPARE(second->text(), QStringLiteral("two"));
    }

    void loadingOverlayIsModalAndOnlyFinishRemovesIt()
    {
        QWidget window;
        window.resize(640, 480);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QPointer<LoadingOverlay> overlay = LoadingOverlay::showOver(&window, QStringLiteral("Preparing"));
        QVERIFY(overlay->isVisible());
        QVERIFY(overlay->isModal());
        QCOMPARE(overlay->geometry(), window.geometry());
        QTest::keyClick(overlay, Qt::Key_Escape);
        QVERIFY(!overlay->close());
        QVERIFY(overlay->isVisible());

        overlay->finish();
        QVERIFY(!overlay->isVisible());
        QTRY_VERIFY(overlay.isNull());
    }
};

QEMBRA_TEST_MAIN(TestOverlays)
#include "test_overlays.moc"
