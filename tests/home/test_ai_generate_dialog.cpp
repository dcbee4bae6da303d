/*
 * Drives the AI label panel with clicks and keys while the test plays the generator. Opening the
 * panel passes in a function that only records each request, so nothing happens until the test
 * calls the stored callback with a result. That lets a test look at the panel before, during and
 * after a request, and also answer one whose panel is already closed. The record is shared by the
 * test functions and emptied at each opening.
 */
#include "support/main_window.h"
#include "support/test_main.h"

#include "helper_home.h"

#include "app/qb_desktop_home_page.h"
#include "forms/popup_layer.h"
#include "home/ai_generate_dialog.h"
#include "services/http_exchange.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPlainTextEdit>
#include <QtTest>

// The panel with a generation the test answers by hand.
class TestAiGenerateDialog : public HomeWindowTestCase {
    Q_OBJECT
private:
    struct Call {
        QString prompt;
        // A QPointer turns null when the cancellation object is deleted, so a record kept past its
        // request does not dangle.
        QPointer<RequestCancellation> cancellation;
        bool deepThinking;
        std::function<void(const AiGenerateResult &)> done;
    };
    QList<Call> _calls;

    AiGenerateDialog *open()
    {
        // The test object lives through all its test functions, so requests of an earlier one
        // would still be counted here.
        _calls.clear();
        showAiGenerateDialog(_window.get(),
                             [this](const QString &prompt, RequestCancellation *cancellation, bool deepThinking,
                                    std::function<void(const AiGenerateResult &)> done) {
                                 _calls << Call{prompt, cancellation, deepThinking, std::move(done)};
                             });
        finishFades(*_window);
        return _window->findChild<AiGenerateDialog *>();
    }

    static void type(AiGenerateDialog *dialog, const QString &text)
    {
        dialog->descriptionField()->setFocus();
        QTest::keyClicks(dialog->descriptionField(), text);
    }

    static void send(AiGenerateDialog *dialog) { QTest::mouseClick(dialog->sendButton(), Qt::LeftButton); }

private Q_SLOTS:
    void sitsAtTheTopRight()
    {
        AiGenerateDialog *dialog = open();
        QVERIFY(dialog);
        // The point at x = width, y = 0 is the panel's top right corner. In a window 1280 wide it
        // must land on (1268, 48), which puts the left edge of the 400 wide panel at 868.
        const QPoint corner = dialog->mapTo(_window.get(), QPoint(dialog->width(), 0));
        QCOMPARE(corner, QPoint(_window->width() - 12, 48));
        QCOMPARE(dialog->width(), 400);
        // No empty template cards: the panel ends under its input card.
        const QWidget *card = dialog->findChild<QWidget *>(QStringLiteral("aiInputCard"));
        QVERIFY(card && card->isVisible());
        QVERIFY2(dialog->height() - card->geometry().bottom() <= 24, qPrintable(QString::number(dialog->height())));
    }

    void onlySpacesAreRefusedAndTypingWakesTheSendIcon()
    {
        AiGenerateDialog *dialog = open();
        type(dialog, "   ");
        QCOMPARE(dialog->sendLook(), AiGenerateDialog::SendLook::before);
        send(dialog);
        QCOMPARE(dialog->errorText()->text(), QStringLiteral("Please describe the label"));
        QVERIFY(dialog->errorText()->isVisible());
        // The refusal comes before the generator is reached: no request is recorded and the panel
        // does not start loading.
        QVERIFY(_calls.isEmpty());
        QVERIFY(!dialog->isLoading());
        QCOMPARE(shownToast(_window.get()), QString());
        type(dialog, "x");
        QCOMPARE(dialog->sendLook(), AiGenerateDialog::SendLook::after);
    }

    void outcomes_data()
    {
        QTest::addColumn<int>("outcome"); // 0 payload, 1 none, 2 error, 3 cancelled
        QTest::addColumn<QString>("toast");
        QTest::addColumn<QString>("error");
        QTest::newRow("payload") << 0 << "The AI label is ready"
                                 << "";
        QTest::newRow("no payload") << 1 << "The AI label could not be generated, please try again"
                                    << "";
        QTest::newRow("error") << 2 << ""
                               << "AI label generation failed: boom";
        QTest::newRow("cancelled") << 3 << ""
                                   << "";
    }

    void outcomes()
    {
        QFETCH(int, outcome);
        QFETCH(QString, toast);
        QFETCH(QString, error);
        AiGenerateDialog *dialog = open();
        // Deep thinking is switched on before sending, so the recorded request must carry it. The
        // second click below comes during loading and must not switch it off again.
        QTest::mouseClick(dialog->deepThinkingChip(), Qt::LeftButton);
        type(dialog, "  a tea label ");
        send(dialog);
        QCOMPARE(_calls.size(), 1);
        QCOMPARE(_calls[0].prompt, QStringLiteral("a tea label"));
        QVERIFY(_calls[0].deepThinking);
        QVERIFY(dialog->isLoading());
        QCOMPARE(dialog->sendLook(), AiGenerateDialog::SendLook::stop);
        // While loading the field and the chip do not react.
        QTest::mouseClick(dialog->deepThinkingChip(), Qt::LeftButton);
        QVERIFY(dialog->deepThinking());
        QVERIFY(!dialog->descriptionField()->isEnabled());
        QVERIFY(!dialog->closeButton()->isEnabled());
        AiGenerateResult result;
        // Outcome 1 matches no branch and leaves the result as it was made: no payload, no error,
        // not cancelled.
        if (outcome == 0)
            result.payload = Json::object();
        else if (outcome == 2)
            result.error = QStringLiteral("boom");
        else if (outcome == 3)
            result.cancelled = true;
        _calls[0].done(result);
        QVERIFY(!dialog->isLoading());
        QCOMPARE(shownToast(_window.get()), toast);
        // A hidden error line counts as empty whatever text it still holds, so the rows without an
        // error pass when nothing is visible.
        QCOMPARE(dialog->errorText()->isVisible() ? dialog->errorText()->text() : QString(), error);
        // Only the prompt is trimmed; the field keeps the text as typed, outer spaces included.
        QCOMPARE(dialog->descriptionField()->toPlainText(), QStringLiteral("  a tea label "));
        QVERIFY(!dialog->progressStrip()->isVisible());
    }

    void stopCancelsTheRequestAndTheNextSendClearsTheError()
    {
        AiGenerateDialog *dialog = open();
        type(dialog, "tea");
        send(dialog);
        _calls[0].done({std::nullopt, QStringLiteral("boom"), false});
        QVERIFY(dialog->errorText()->isVisible());
        send(dialog);
        QCOMPARE(_calls.size(), 2);
        QVERIFY(!dialog->errorText()->isVisible());
        QVERIFY(!_calls[1].cancellation->isCancelled());
        send(dialog); // the stop icon
        // The same button sends when idle and stops while loading, so this click cancels the
        // second request and adds no third.
        QCOMPARE(_calls.size(), 2);
        QVERIFY(_calls[1].cancellation->isCancelled());
    }

    void closingDuringARequestShowsNothingLater()
    {
        AiGenerateDialog *dialog = open();
        type(dialog, "tea");
        send(dialog);
        PopupLayer::openLayerOver(_window.get())->closeWith(std::nullopt);
        // The panel is deleted some time after closing. The late answer below must wait for that,
        // since the case tested is a callback that outlives its panel.
        QTRY_VERIFY(!_window->findChild<AiGenerateDialog *>());
        _calls[0].done({Json::object(), std::nullopt, false});
        QCOMPARE(shownToast(_window.get()), QString());
    }

    void theStripFlowsWhileLoading()
    {
        AiGenerateDialog *dialog = open();
        type(dialog, "tea");
        send(dialog);
        QVERIFY(dialog->progressStrip()->isVisible());
        QCOMPARE(dialog->progressStrip()->height(), 4);
        const QImage shot = screenshot(*_window, "home_ai_dialog_loading");
        QWidget *strip = dialog->progressStrip();
        // Some of the gradient's warm and cool colours are on the strip.
        bool warm = false;
        bool cool = false;
        for (int x = 0; x < strip->width(); x += 2) {
            // The strip is 4 high, so y = 2 runs along its middle. The screenshot counts device
            // pixels: at a ratio of 2, window point (100, 50) is read at (200, 100).
            const QRgb pixel = shot.pixel(strip->mapTo(_window.get(), QPoint(x, 2)) * _window->devicePixelRatio());
            // Both flags gather over the whole strip, because the colours move and no fixed x can
            // be relied on for either.
            warm = warm || (qRed(pixel) > 240 && qBlue(pixel) < 190);
            cool = cool || (qBlue(pixel) > 240 && qRed(pixel) < 140);
        }
        QVERIFY(warm);
        QVERIFY(cool);
        _calls[0].done({});
    }
};

QEMBRA_TEST_MAIN(TestAiGenerateDialog)
#include "test_ai_generate_dialog.moc"
