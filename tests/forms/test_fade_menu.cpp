/*
 * Drives the plain menu, the cascading menu with side branches and the menu with a body of its
 * own, each opened in a popup layer over an 800 by 500 host window. A choice or a dismissal closes
 * the layer, and the answer arrives only when queued events are delivered. The recorded answer has
 * two levels: empty while nothing has been answered, and holding an empty value when the menu
 * closed without a choice. The cascade tests install a fake clock before opening the menu, because
 * leaving a branch starts a timed close. Geometry is checked against a margin of 8 px inside the
 * window.
 */
#include "helper_forms.h"

#include "forms/fade_anchor.h"
#include "forms/fade_cascade_menu.h"
#include "forms/fade_menu.h"
#include "forms/popup_card.h"
#include "forms/popup_layer.h"
#include "forms/popup_list.h"
#include "platform/timer_scheduler.h"

#include "support/main_window.h"
#include "support/pointer.h"
#include "support/scrolling.h"
#include "support/test_main.h"

#include <QLabel>
#include <QScrollArea>
#include <QtTest>

namespace {

const QRgb highlight = 0xFFE8F4FC;

QList<FadeMenuItem> fileMenu()
{
    // The order matters, as the tests address rows by index: 0 and 3 are plain, 1 has two children
    // and 2 has four.
    return {{"new", "New"},
            {"save", "Save as", false, {}, {}, {{"cloud", "To the cloud"}, {"local", "To this computer"}}},
            {"export", "Export", false, {}, {}, {{"pdf", "PDF"}, {"png", "PNG"}, {"jpg", "JPEG"}, {"more", "More"}}},
            {"delete", "Delete", true}};
}

} // namespace

class TestFadeMenu : public PopupHostTest {
    Q_OBJECT
private:
    // Opens the cascade with the shared entries and returns its shell, found within the layer; the
    // answer is recorded by the fixture.
    FadeCascadeMenuShell *openCascade(QPoint anchor)
    {
        PopupLayer *layer = FadeMenu::showCascade(_window.get(), fileMenu(), anchor, recordAnswer());
        return layer->findChild<FadeCascadeMenuShell *>();
    }

    // A failed QVERIFY returns from this helper only: the failure is recorded, but the calling
    // test runs on.
    static void hover(QWidget *widget) { QVERIFY(hoverOver(widget, widget->rect().center())); }
    // The bottom left corner of the window, clear of the cascades, which open at x = 100 or
    // further right.
    void moveOutside() { QVERIFY(hoverOver(_window.get(), QPoint(5, _window->height() - 5))); }

private Q_SLOTS:
    void anchorRuleKeepsCardsInside_data()
    {
        QTest::addColumn<QPoint>("anchor");
        QTest::addColumn<QSize>("card");
        QTest::addColumn<QPoint>("expected");
        const QSize card(140, 108);
        QTest::newRow("inside stays") << QPoint(100, 100) << card << QPoint(100, 100);
        QTest::newRow("right edge") << QPoint(700, 100) << card << QPoint(800 - 8 - 140, 100);
        QTest::newRow("bottom edge") << QPoint(100, 450) << card << QPoint(100, 500 - 8 - 108);
        QTest::newRow("left of the window") << QPoint(-50, 100) << card << QPoint(8, 100);
        QTest::newRow("above the window") << QPoint(100, -20) << card << QPoint(100, 8);
        // Both axes are limited separately: 800 - 8 - 140 = 652 and 500 - 8 - 108 = 384.
        QTest::newRow("past the corner") << QPoint(900, 600) << card << QPoint(652, 384);
        // The right limit would be 800 - 8 - 790 = 2, less than the left margin. The left margin
        // wins, so the card begins at 8 and overruns at the right.
        QTest::newRow("wider than the window") << QPoint(300, 100) << QSize(790, 108) << QPoint(8, 100);
        // The same for the height: 500 - 8 - 495 = -3 gives way to the top margin of 8.
        QTest::newRow("taller than the window") << QPoint(100, 300) << QSize(140, 495) << QPoint(100, 8);
    }

    void anchorRuleKeepsCardsInside()
    {
        QFETCH(QPoint, anchor);
        QFETCH(QSize, card);
        QFETCH(QPoint, expected);
        QCOMPARE(fadeAnchorPosition(anchor, card, QSize(800, 500)), expected);
    }

    void menuAnswersTheChosenValue()
    {
        PopupLayer *layer = FadeMenu::show(_window.get(), fileMenu(), QPoint(780, 20), recordAnswer(), 44, 180);
        auto *card = layer->findChild<PopupCard *>();
        // The last two arguments are the row height and the width. At x = 780 a card of 180 px
        // would leave the window, so it moves to 612.
        QCOMPARE(card->geometry(), QRect(800 - 8 - 180, 20, 180, 4 * 44));
        QCOMPARE(rowTexts(card), QStringList({"New", "Save as", "Export", "Delete"}));
        const QList<PopupRow *> rows = card->findChildren<PopupRow *>();
        QCOMPARE(rows.at(3)->look().textColour.rgba(), QColor(0xFFE53935).rgba());
        // A branch entry is an ordinary row here.
        QTest::mouseClick(rows.at(1), Qt::LeftButton);
        // Nothing is answered within the click itself; the value comes with the queued events.
        QVERIFY(!_answer);
        deliverQueuedEvents();
        QCOMPARE(*_answer, std::optional<QString>("save"));
    }

    void escapeAndOutsideClickAnswerNothing()
    {
        FadeMenu::show(_window.get(), fileMenu(), QPoint(10, 10), recordAnswer());
        QTest::keyClick(PopupLayer::openLayerOver(_window.get()), Qt::Key_Escape);
        deliverQueuedEvents();
        QCOMPARE(*_answer, std::nullopt);
        // Cleared so that the first menu's answer cannot pass for the second's.
        _answer.reset();
        PopupLayer *layer = FadeMenu::showCascade(_window.get(), fileMenu(), QPoint(10, 10), recordAnswer());
        // The cascade is 200 by 144 px at (10, 10), so this point hits the layer beside it.
        QTest::mouseClick(layer, Qt::LeftButton, {}, QPoint(700, 400));
        deliverQueuedEvents();
        QCOMPARE(*_answer, std::nullopt);
    }

    void aMenuClosesAfterItsOpeningFadeHasEnded()
    {
        PopupLayer *layer = FadeMenu::show(_window.get(), fileMenu(), QPoint(10, 10), recordAnswer());
        // The opening fade deletes itself when it ends; closing must not reach for it.
        finishFades(*_window);
        layer->closeWith(QStringLiteral("late"));
        deliverQueuedEvents();
        QCOMPARE(*_answer, std::optional<QString>("late"));
    }

    void customBodyClosesOnAnOutsideClickOnly()
    {
        auto *panel = FadeMenu::buildMenuShell(new QLabel("Sort by name"), 120);
        bool closed = false;
        PopupLayer *layer =
            FadeMenu::showWithCustomBody(panel, _window.get(), QPoint(790, 100), [&closed] { closed = true; });
        QCOMPARE(panel->width(), 120);
        QCOMPARE(panel->x(), 800 - 8 - 120);
        // A click on the panel itself is not an outside click. Queued events are delivered before
        // the check, so a close that was merely pending would show.
        QTest::mouseClick(panel, Qt::LeftButton);
        deliverQueuedEvents();
        QVERIFY(!closed && !layer->isClosing());
        QTest::mouseClick(layer, Qt::LeftButton, {}, QPoint(20, 400));
        deliverQueuedEvents();
        QVERIFY(closed);
    }

    void cascadeOpensAndClosesBranches()
    {
        // The menu's close timer has to run on this clock, so it is installed before the menu
        // opens; the steps of 279 and 280 ms are then exact.
        FakeTimerScheduler timers;
        ScopedProgramTimers scoped(timers);
        FadeCascadeMenuShell *menu = openCascade(QPoint(100, 50));
        QCOMPARE(menu->size(), QSize(200, 4 * 36));
        const QList<PopupRow *> rows = menu->mainRows();

        hover(rows.at(1));
        // The branch opens on entering the row, with no time advanced.
        QCOMPARE(menu->openBranch(), std::optional<int>(1));
        // The shell grows by the branch's 200 px. Its height stays, as two children beginning at
        // row 1 end above the foot of the four main rows.
        QCOMPARE(menu->size(), QSize(400, 4 * 36));
        QCOMPARE(rowTexts(menu->branchPanel()), QStringList({"To the cloud", "To this computer"}));
        QCOMPARE(menu->branchPanel()->pos(), menu->pos() + QPoint(200, 36));

        // A plain entry closes the branch at once.
        hover(rows.at(0));
        QCOMPARE(menu->openBranch(), std::nullopt);
        QCOMPARE(menu->branchPanel(), nullptr);
        QCOMPARE(menu->size(), QSize(200, 4 * 36));

        // Leaving for less than 280 ms keeps the branch.
        hover(rows.at(2));
        moveOutside();
        QVERIFY(menu->isCloseTimerActive());
        timers.advance(279);
        hover(rows.at(2));
        // 279 + 100 ms is more than 280 since the pointer left, so the branch survives only if
        // coming back stopped the timer.
        timers.advance(100);
        QCOMPARE(menu->openBranch(), std::optional<int>(2));

        // Staying outside for 280 ms closes it and clears the highlight; the menu stays open.
        moveOutside();
        // Counted from the new departure; the earlier 379 ms play no part.
        timers.advance(280);
        QCOMPARE(menu->openBranch(), std::nullopt);
        QCOMPARE(menu->hoveredRow(), std::nullopt);
        QVERIFY(PopupLayer::openLayerOver(_window.get()));

        // Leaving with no branch open starts no timer.
        hover(rows.at(0));
        moveOutside();
        QVERIFY(!menu->isCloseTimerActive());

        // A child answers its value.
        hover(rows.at(2));
        // Checked here because the next line dereferences the panel.
        QVERIFY(menu->branchPanel());
        const QList<PopupRow *> children = menu->branchPanel()->findChildren<PopupRow *>();
        hover(children.at(1));
        QTest::mouseClick(children.at(1), Qt::LeftButton);
        deliverQueuedEvents();
        // Child 1 of the export entry; the answer is the child's value, not that of its parent.
        QCOMPARE(*_answer, std::optional<QString>("png"));
    }

    void cascadeNearTheRightEdgeShiftsLeftWhileABranchIsOpen()
    {
        FakeTimerScheduler timers;
        ScopedProgramTimers scoped(timers);
        FadeCascadeMenuShell *menu = openCascade(QPoint(500, 60));
        // Alone, the menu ends at 700, inside the limit of 792, so it stays at the anchor.
        QCOMPARE(menu->pos(), QPoint(500, 60));
        QTest::mouseClick(menu->mainRows().at(2), Qt::LeftButton);
        QCOMPARE(menu->openBranch(), std::optional<int>(2));
        // With the branch it is 400 px wide and would end at 900, so it moves left to 392.
        QCOMPARE(menu->pos(), QPoint(800 - 8 - 400, 60));
        // Clicking an entry with children opens its branch and answers nothing, unlike in the
        // plain menu.
        QVERIFY(!_answer);

        QTest::qWait(0);
        endFadeIn(PopupLayer::openLayerOver(_window.get()));
        const QImage picture = grabAndSave(_window.get(), QStringLiteral("cascade_open.png"));
        // The open branch's row is highlighted; the branch panel is white beside it, level with it.
        QCOMPARE(picture.pixel(392 + 8, 60 + 2 * 36 + 4), highlight);
        // The point lies 10 px from the panel's right edge at 792.
        QCOMPARE(picture.pixel(392 + 200 + 190, 60 + 2 * 36 + 4), qRgb(255, 255, 255));
        QCOMPARE(picture.pixel(392 + 8, 60 + 4), qRgb(255, 255, 255));

        // The last entry has no children, so entering it closes the branch. The menu is narrow
        // again and must return to its anchor instead of keeping the shifted place.
        hover(menu->mainRows().at(3));
        QCOMPARE(menu->pos(), QPoint(500, 60));
    }

    // A menu taller than the window is cut to it, 8 px inside, and scrolls: the keys reach its last entry.
    void aMenuTallerThanTheWindowScrolls()
    {
        QList<FadeMenuItem> items;
        for (int i = 1; i <= 30; ++i)
            items.append({QStringLiteral("r%1").arg(i), QStringLiteral("Recent label %1").arg(i)});
        PopupLayer *layer = FadeMenu::show(_window.get(), items, QPoint(100, 200), recordAnswer());
        auto *menu = layer->findChild<PopupList *>();
        // 30 rows are taller than the window, so the anchor's y of 200 gives way to the top margin
        // and the height is cut to 500 - 16 = 484.
        QCOMPARE(menu->geometry(), QRect(100, 8, 140, 500 - 16));
        // No row is current when a menu opens, unlike a dropdown, which starts on its value; the
        // first Down therefore goes to row 0.
        QCOMPARE(menu->currentRow(), -1);
        QTest::keyClick(_window->windowHandle(), Qt::Key_Down);
        QCOMPARE(menu->currentRow(), 0);
        QTest::keyClick(_window->windowHandle(), Qt::Key_End);
        QVERIFY(shownIn(*menu->scrollArea(), *menu->rows().last()));
        // Key_Enter is the key of the number pad; it has to choose the current row as Return does.
        QTest::keyClick(_window->windowHandle(), Qt::Key_Enter);
        deliverQueuedEvents();
        QCOMPARE(*_answer, std::optional<QString>("r30"));
    }

    void aBranchNearTheBottomEndsInsideTheWindow()
    {
        FakeTimerScheduler timers;
        ScopedProgramTimers scoped(timers);
        FadeCascadeMenuShell *menu = openCascade(QPoint(100, 480));
        // The menu itself is already moved up from 480 to 348, which puts the third entry at 348 +
        // 72 = 420.
        QCOMPARE(menu->pos(), QPoint(100, 500 - 8 - 4 * 36));
        QTest::mouseClick(menu->mainRows().at(2), Qt::LeftButton);
        // The four exports would reach 72 px past the bottom level with their entry: they move up.
        QCOMPARE(menu->branchPanel()->geometry(), QRect(300, 500 - 8 - 4 * 36, 200, 4 * 36));
    }
};

QEMBRA_TEST_MAIN(TestFadeMenu)
#include "test_fade_menu.moc"
