/*
 * Opens the shortcut help from the button on the home page and checks its content, layout, colours
 * and ways of closing. Tests look the dialog up as a child of the window, and the layer around it
 * through PopupLayer. Closing is awaited before the dialog is opened again, and running fades are
 * finished before pixels are read. One test needs no dialog and measures a ShortcutKeysView by
 * itself.
 */
#include "support/main_window.h"
#include "support/test_main.h"

#include "helper_home.h"

#include "app/qb_desktop_home_page.h"
#include "forms/popup_layer.h"
#include "home/home_page.h"
#include "home/shortcut_help_dialog.h"

#include <QAbstractButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

class TestShortcutHelp : public HomeWindowTestCase {
    Q_OBJECT
private:
    // Uses a real mouse click, so the button's connection is tested too. Returns null if no dialog
    // appeared.
    ShortcutHelpDialog *openFromHome()
    {
        QTest::mouseClick(homePageOf(*_window)->shortcutsButton(), Qt::LeftButton);
        return _window->findChild<ShortcutHelpDialog *>();
    }

private Q_SLOTS:
    void listsTheThreeSections()
    {
        ShortcutHelpDialog *dialog = openFromHome();
        QVERIFY(dialog);
        QCOMPARE(dialog->size(), QSize(1080, 720));
        const QList<QWidget *> sections = dialog->findChildren<QWidget *>("shortcutSection");
        QCOMPARE(sections.size(), 3);
        QList<int> rows;
        for (QWidget *section : sections)
            rows.append(int(section->findChildren<ShortcutKeysView *>().size()));
        // One ShortcutKeysView stands for one shortcut, so these are the shortcut counts of the
        // sections from left to right.
        QCOMPARE(rows, QList<int>({10, 10, 3}));
        const QList<ShortcutKeysView *> common = sections.at(0)->findChildren<ShortcutKeysView *>();
        // The plus signs are pieces of their own, so Ctrl+Shift+Z gives five. A gesture without a
        // key, checked below, stays one piece.
        QCOMPARE(common.at(3)->pieces(), QStringList({"Ctrl", "+", "Shift", "+", "Z"}));
        const QList<ShortcutKeysView *> canvas = sections.at(2)->findChildren<ShortcutKeysView *>();
        QCOMPARE(canvas.at(2)->pieces(), QStringList({"Left drag on the blank area"}));
        QCOMPARE(canvas.at(0)->pieces(), QStringList({"Ctrl", "+", "Mouse wheel"}));
        // Side by side in equal widths.
        QCOMPARE(sections.at(0)->width(), sections.at(2)->width());
        QVERIFY(sections.at(1)->x() > sections.at(0)->x() + sections.at(0)->width());

        // A panel or barrier still fading would give blended colours, so the fades must end before
        // the screenshot.
        finishFades(*_window);
        const QImage shot = screenshot(*_window, "shortcut_help");
        // Widget positions are in logical pixels and the screenshot in device pixels: at a ratio
        // of 2, (50, 400) is read at (100, 800).
        const qreal ratio = _window->devicePixelRatio();
        // The grey header band, the white body and the dimmed barrier beside the panel.
        const QPoint header = dialog->mapTo(_window.get(), QPoint(600, 25));
        const QPoint body = dialog->mapTo(_window.get(), QPoint(540, 700));
        QVERIFY(closeTo(shot.pixel(header * ratio), QColor(0xFFF5F6F8), 2));
        QVERIFY(closeTo(shot.pixel(body * ratio), Qt::white, 2));
        QVERIFY(qGray(shot.pixel(QPoint(50, 400) * ratio)) < 200);
    }

    void keyChipsWrapWhenNarrow()
    {
        ShortcutKeysView redo({"Ctrl", "+", "Shift", "+", "Z"});
        const int oneLine = redo.heightForWidth(1000);
        // At 1000 the five pieces share one row; at 40 they must break into rows that take more
        // than twice that height.
        QVERIFY(redo.heightForWidth(40) > 2 * oneLine);
    }

    void closesByItsCrossAndByTheBarrier()
    {
        ShortcutHelpDialog *dialog = openFromHome();
        QVERIFY(dialog);
        QCOMPARE(PopupLayer::openLayerOver(_window.get())->accessibleName(), QStringLiteral("shortcut_overlay"));
        // Takes the first button found in the dialog, so the test relies on that being the cross.
        auto *cross = dialog->findChild<QAbstractButton *>();
        QVERIFY(cross);
        QTest::mouseClick(cross, Qt::LeftButton);
        QTRY_VERIFY(!_window->findChild<ShortcutHelpDialog *>());
        QVERIFY(openFromHome());
        // The point lies left of the centred panel, on the barrier itself; a click inside the
        // panel would not test the barrier.
        QTest::mouseClick(PopupLayer::openLayerOver(_window.get()), Qt::LeftButton, {}, QPoint(20, 400));
        QTRY_VERIFY(!_window->findChild<ShortcutHelpDialog *>());
    }

    void aLowWindowScrollsTheBodyUnderAFixedHeader()
    {
        _window->resize(1280, 300);
        QTRY_COMPARE(_window->height(), 300);
        ShortcutHelpDialog *dialog = openFromHome();
        QVERIFY(dialog);
        // The dialog gives up its usual 720 pixels and takes the window's 300, which leaves the
        // body something to scroll.
        QCOMPARE(dialog->height(), 300);
        auto *scroll = dialog->findChild<QScrollArea *>();
        QVERIFY(scroll->verticalScrollBar()->maximum() > 0);
        QCOMPARE(dialog->findChild<QWidget *>("shortcutHelpHeader")->y(), 0);
    }
};

QEMBRA_TEST_MAIN(TestShortcutHelp)
#include "test_shortcut_help.moc"
