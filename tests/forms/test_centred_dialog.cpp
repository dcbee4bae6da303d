/*
 * Opens cards with openCentredDialog over the 800 × 500 host window and compares their geometry
 * with worked-out rectangles, at first and after the window resizes. `open` either leaves a card
 * its own size or passes a fit callback that recomputes the size from the area it is given. The
 * last case closes the layer by a click and reads the recorded answer.
 */
#include "helper_forms.h"

#include "forms/dimmed_layer.h"
#include "forms/popup_layer.h"

#include "support/test_main.h"

#include <QtTest>

// Dialogs on a dimmed layer sit at the window's centre, sized for the window, and follow it when it resizes.
class TestCentredDialog : public PopupHostTest {
    Q_OBJECT
private:
    // Opens a card of `size`; a valid `largest` makes the card take the room within the window's margins.
    QWidget *open(QSize size, QSize largest)
    {
        auto *card = new QWidget;
        card->resize(size);
        FitDialog fit;
        // A default QSize is invalid, so such rows pass an empty `fit` and the card keeps its
        // size.
        if (largest.isValid())
            fit = [card, largest](QSize area) { card->setFixedSize(dialogSizeWithin(area, largest)); };
        openCentredDialog(_window.get(), card, 0.4, recordAnswer(), fit);
        return card;
    }

private Q_SLOTS:
    void cardSitsAtTheCentre_data()
    {
        QTest::addColumn<QSize>("card");
        QTest::addColumn<QSize>("largest");
        QTest::addColumn<QRect>("expected");
        const QSize keeps;
        // Positions are half of the room left: (800 - 300) / 2 = 250. An odd rest rounds down, 499
        // / 2 to 249. Too wide a card overhangs both sides equally, at -50, but too tall a one
        // starts at 0 instead of -100. Fitted cards leave 48 px at the sides and 40 px above and
        // below.
        QTest::newRow("its own size") << QSize(300, 200) << keeps << QRect(250, 150, 300, 200);
        QTest::newRow("odd remainder") << QSize(301, 201) << keeps << QRect(249, 149, 301, 201);
        QTest::newRow("wider than the window") << QSize(900, 200) << keeps << QRect(-50, 150, 900, 200);
        QTest::newRow("taller than the window keeps its top") << QSize(300, 700) << keeps << QRect(250, 0, 300, 700);
        QTest::newRow("largest fits") << QSize() << QSize(400, 300) << QRect(200, 100, 400, 300);
        QTest::newRow("largest beyond the margins") << QSize() << QSize(920, 640) << QRect(48, 40, 800 - 96, 500 - 80);
        QTest::newRow("beyond one margin") << QSize() << QSize(500, 460) << QRect(150, 40, 500, 500 - 80);
    }

    void cardSitsAtTheCentre()
    {
        QFETCH(QSize, card);
        QFETCH(QSize, largest);
        QFETCH(QRect, expected);
        QCOMPARE(open(card, largest)->geometry(), expected);
    }

    void cardFollowsTheWindow()
    {
        QWidget *card = open(QSize(), QSize(920, 640));
        // Now the largest size fits: (1200 - 920) / 2 = 140 and (900 - 640) / 2 = 130. The later
        // shrink to 700 × 400 brings the margins back into play.
        _window->resize(1200, 900);
        QTRY_COMPARE(card->geometry(), QRect(140, 130, 920, 640));
        _window->resize(700, 400);
        QTRY_COMPARE(card->geometry(), QRect(48, 40, 700 - 96, 400 - 80));
    }

    void clickOutsideClosesWithoutResult()
    {
        open(QSize(300, 200), QSize());
        PopupLayer *layer = PopupLayer::openLayerOver(_window.get());
        QVERIFY(layer);
        QTest::mouseClick(layer, Qt::LeftButton, {}, QPoint(20, 20));
        QTRY_VERIFY(_answer);
        // The outer optional is filled and the inner one empty: closed, but with no value.
        QCOMPARE(*_answer, std::nullopt);
    }
};

QEMBRA_TEST_MAIN(TestCentredDialog)
#include "test_centred_dialog.moc"
