/*
 * Drives a dropdown field and the list it opens over a 600 by 400 host window. A click on the
 * field opens the list in a popup layer; a row is then chosen by pointer, wheel or keys, or the
 * list is dismissed. Closing and reporting happen through queued events, so the tests deliver
 * those before they look at the recorded reports. The list's rows can be reached only while it is
 * open. The placement rule is also checked on its own, with plain rectangles and no widgets.
 */
#include "helper_forms.h"

#include "forms/fade_anchor.h"
#include "forms/fade_dropdown.h"
#include "forms/popup_layer.h"
#include "forms/popup_list.h"

#include "support/pointer.h"
#include "support/scrolling.h"
#include "support/test_main.h"
#include "support/window_keys.h"

#include <QApplication>
#include <QScrollArea>
#include <QtTest>

namespace {

const QRgb selectedBlue = 0xFF0670E8;

} // namespace

class TestFadeDropdown : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QWidget> _window;
    QStringList _reports;
    // Whether the field or any layer over the window was still open at the moment of the last
    // report.
    bool _openWhenReported = false;

    FadeDropdown *dropdown(const QString &value, const QList<FadeDropdownItem> &items, QPoint at, int width = 160)
    {
        // The handler needs the field, which does not exist yet while the constructor's arguments
        // are built. The shared pointer is filled in right after construction, before any click
        // can cause a report.
        auto made = std::make_shared<QPointer<FadeDropdown>>();
        auto *field = new FadeDropdown(
            value, items,
            [this, made](const QString &chosen) {
                _reports.append(chosen);
                _openWhenReported = (*made)->isOpen() || PopupLayer::openLayerOver(_window.get());
            },
            28, _window.get());
        *made = field;
        field->setGeometry(at.x(), at.y(), width, 28);
        field->show();
        return field;
    }

    // Call only while the list is open: the layer and the list are dereferenced without a check.
    static QList<PopupRow *> listRows(FadeDropdown *field) { return openedList(field)->rows(); }

    static PopupList *openedList(FadeDropdown *field) { return field->openList()->findChild<PopupList *>(); }

private Q_SLOTS:
    void init()
    {
        _window = showHostWindow(QSize(600, 400));
        QVERIFY(_window);
        _reports.clear();
        // Starts as true, so a test that finds it false knows that the handler really ran.
        _openWhenReported = true;
    }

    void cleanup() { _window.reset(); }

    void choosingReportsAfterTheListClosed_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("expected");
        QTest::newRow("another value") << 1 << "black";
        // Choosing the value already set is still a report, not a silent close.
        QTest::newRow("the current value again") << 0 << "gap";
    }

    void choosingReportsAfterTheListClosed()
    {
        QFETCH(int, row);
        QFETCH(QString, expected);
        FadeDropdown *field = dropdown("gap", {{"gap", "Gap paper", {}}, {"black", "Black mark", {}}}, QPoint(20, 20));
        QTest::mouseClick(field, Qt::LeftButton);
        QVERIFY(field->isOpen());
        PopupCard *list = field->openList()->findChild<PopupCard *>();
        // The list hangs from the field's foot, 20 + 28 = 48, is as wide as the field and has two
        // rows of 36 px.
        QCOMPARE(list->geometry(), QRect(20, 48, 160, 72));
        QCOMPARE(rowTexts(list), QStringList({"Gap paper", "Black mark"}));
        QTest::mouseClick(listRows(field).at(row), Qt::LeftButton);
        // The click alone must not report: the owner is told only once the list has gone, from the
        // event queue.
        QVERIFY(_reports.isEmpty());
        deliverQueuedEvents();
        QCOMPARE(_reports, QStringList{expected});
        QVERIFY(!_openWhenReported);
        QVERIFY(!field->isOpen());
        // The owner sets the value back; until then the field shows the old choice.
        QCOMPARE(field->displayLabel(), QStringLiteral("Gap paper"));
    }

    void outsideClickAndEscapeReportNothing()
    {
        FadeDropdown *field = dropdown("gap", FadeDropdownItem::fromStrings({"gap", "black"}), QPoint(20, 20));
        QTest::mouseClick(field, Qt::LeftButton);
        // The position is in the layer's coordinates and lies well outside the list, which begins
        // at (20, 48).
        QTest::mouseClick(field->openList(), Qt::LeftButton, {}, QPoint(400, 300));
        deliverQueuedEvents();
        QVERIFY(!field->isOpen());
        // Opening a second time also shows that the first dismissal left the field usable.
        QTest::mouseClick(field, Qt::LeftButton);
        QVERIFY(field->isOpen());
        QTest::keyClick(field->openList(), Qt::Key_Escape);
        deliverQueuedEvents();
        QVERIFY(!field->isOpen());
        QVERIFY(!PopupLayer::openLayerOver(_window.get()));
        QVERIFY(_reports.isEmpty());
    }

    void unmatchedValueShowsItselfAndDuplicatesAreBothBlue()
    {
        // The value matches neither item, so the field falls back to the raw value and no row is
        // blue.
        FadeDropdown *field = dropdown("45x30", FadeDropdownItem::fromStrings({"40x30mm", "50x30mm"}), QPoint(20, 20));
        QCOMPARE(field->displayLabel(), QStringLiteral("45x30"));
        QTest::mouseClick(field, Qt::LeftButton);
        for (PopupRow *row : listRows(field))
            QCOMPARE(row->look().textColour.rgba(), QColor(0xFF2F3133).rgba());
        // The first list has to be closed before the second field in the same window is clicked.
        QTest::keyClick(field->openList(), Qt::Key_Escape);
        deliverQueuedEvents();

        // Two items share the value "a": the label comes from the first match, while the colour is
        // decided row by row, so rows 0 and 2 are both blue.
        FadeDropdown *twins =
            dropdown("a", {{"a", "First", {}}, {"b", "Other", {}}, {"a", "Second", {}}}, QPoint(220, 20));
        QCOMPARE(twins->displayLabel(), QStringLiteral("First"));
        QTest::mouseClick(twins, Qt::LeftButton);
        const QList<PopupRow *> rows = listRows(twins);
        QCOMPARE(rows.at(0)->look().textColour.rgba(), selectedBlue);
        QCOMPARE(rows.at(1)->look().textColour.rgba(), QColor(0xFF2F3133).rgba());
        QCOMPARE(rows.at(2)->look().textColour.rgba(), selectedBlue);
    }

    // With no items the field still shows its value and still opens; the card has no rows and so a
    // height of 0.
    void emptyListIsAnEmptyCard()
    {
        FadeDropdown *field = dropdown("x", {}, QPoint(20, 20));
        QCOMPARE(field->displayLabel(), QStringLiteral("x"));
        QTest::mouseClick(field, Qt::LeftButton);
        QCOMPARE(field->openList()->findChild<PopupCard *>()->height(), 0);
    }

    void listNearTheBottomOpensUpwardsAndIsPictured()
    {
        QStringList sizes;
        for (int i = 0; i < 8; ++i)
            sizes.append(QStringLiteral("%1x30mm").arg(40 + 10 * i));
        // The sizes run from 40x30mm to 110x30mm, so the value is row 1. The field ends at 368,
        // which leaves 400 - 8 - 368 = 24 px below it for a list of 288 px.
        FadeDropdown *field = dropdown("50x30mm", FadeDropdownItem::fromStrings(sizes), QPoint(40, 340), 200);
        QTest::mouseClick(field, Qt::LeftButton);
        PopupList *list = openedList(field);
        // 8 rows have no room below the field in the 400 px window: they open above it, whole.
        QCOMPARE(list->geometry(), QRect(40, 340 - 8 * 36, 200, 8 * 36));
        QCOMPARE(list->currentRow(), 1);
        QTest::qWait(0);
        // The fade must be at its end before the grab, or the exact colours compared below would
        // be blends.
        endFadeIn(field->openList());
        const QImage picture = grabAndSave(_window.get(), QStringLiteral("dropdown_open.png"));
        // The current row (the second, 88..124) has blue text; the first row has none.
        QVERIFY(containsColour(picture, QRect(40, 88, 200, 36), selectedBlue));
        // The first row takes 52 to 87; blue there would mean that the wrong row is marked as
        // current.
        QVERIFY(!containsColour(picture, QRect(40, 52, 200, 36), selectedBlue));
        // The open field's border is blue (at its foot: the list's shadow lies over its top), the list's
        // background white.
        QCOMPARE(picture.pixel(140, 340 + 27), selectedBlue);
        QCOMPARE(picture.pixel(230, 64), qRgb(255, 255, 255));
    }

    void listBesideTheFieldStaysInside_data()
    {
        QTest::addColumn<QRect>("field");
        QTest::addColumn<int>("height");
        QTest::addColumn<QRect>("expected");
        QTest::newRow("room below") << QRect(20, 20, 160, 28) << 72 << QRect(20, 48, 160, 72);
        // Above the field there are 340 - 8 = 332 px, enough for all 288, so the list ends where
        // the field begins: 340 - 288 = 52.
        QTest::newRow("room above only") << QRect(20, 340, 160, 28) << 288 << QRect(20, 52, 160, 288);
        // 1080 px fit on neither side. Below there are 264 px and above 100 - 8 = 92, so the
        // larger side is taken and the height cut to it.
        QTest::newRow("more room below") << QRect(20, 100, 160, 28) << 1080 << QRect(20, 128, 160, 400 - 8 - 128);
        // The reverse case: 292 px above against 400 - 8 - 328 = 64 below. The list then starts at
        // the 8 px margin and still touches the field.
        QTest::newRow("more room above") << QRect(20, 300, 160, 28) << 1080 << QRect(20, 8, 160, 300 - 8);
        // The field itself reaches x = 660, past the window, so the list moves left until 8 px
        // remain at its right.
        QTest::newRow("past the right edge") << QRect(500, 20, 160, 28) << 72 << QRect(600 - 8 - 160, 48, 160, 72);
    }

    void listBesideTheFieldStaysInside()
    {
        QFETCH(QRect, field);
        QFETCH(int, height);
        QFETCH(QRect, expected);
        QCOMPARE(listBesideField(field, QSize(field.width(), height), QSize(600, 400)), expected);
    }

    void aLongListReachesItsLastRow_data()
    {
        QTest::addColumn<QString>("way");
        for (const char *way : {"wheel", "End", "Down", "Page Down", "letters"})
            QTest::newRow(way) << QString::fromLatin1(way);
    }

    // 30 queues under a field in a 400 px window: the list takes the room below it and scrolls.
    void aLongListReachesItsLastRow()
    {
        QFETCH(QString, way);
        QStringList queues;
        // Two digits with a leading zero, from "Queue 01" to "Queue 30", so no name is the
        // beginning of another and typed letters can single one out.
        for (int i = 1; i <= 30; ++i)
            queues.append(QStringLiteral("Queue %1").arg(i, 2, 10, QLatin1Char('0')));
        FadeDropdown *field = dropdown("Queue 01", FadeDropdownItem::fromStrings(queues), QPoint(20, 100));
        QTest::mouseClick(field, Qt::LeftButton);
        PopupList *list = openedList(field);
        QCOMPARE(list->geometry(), QRect(20, 128, 160, 400 - 8 - 128));
        // The keys below are sent to the window and reach the list only because it holds the
        // focus.
        QCOMPARE(QApplication::focusWidget(), list);
        QScrollArea &scroll = *list->scrollArea();
        PopupRow *last = list->rows().last();
        // Were the last row visible from the start, the ways of reaching it would prove nothing.
        QVERIFY(!shownIn(scroll, *last));
        const auto press = [this](Qt::Key key) { QTest::keyClick(_window->windowHandle(), key); };
        if (way == "wheel") {
            // The limit of 30 turns lets the test fail instead of hanging when the wheel does not
            // scroll.
            for (int turn = 0; turn < 30 && !shownIn(scroll, *last); ++turn)
                turnWheel(scroll.viewport());
            QVERIFY(shownIn(scroll, *last));
            QTest::mouseClick(last, Qt::LeftButton);
        } else {
            if (way == "End") {
                press(Qt::Key_End);
            } else if (way == "letters") {
                // Typed in lower case, although the row reads "Queue 30": the search has to ignore
                // case.
                typeAtWindow(_window->windowHandle(), "queue 30");
            } else {
                const Qt::Key key = way == "Down" ? Qt::Key_Down : Qt::Key_PageDown;
                // A page is the rows the list shows whole: 7 of 36 px in 264 px.
                const int step = key == Qt::Key_Down ? 1 : 7;
                // Down visits rows 1 to 28, Page Down rows 7, 14, 21 and 28. Either way the loop
                // stops just before the last row, 29.
                for (int expected = step; expected < 29; expected += step) {
                    press(key);
                    QCOMPARE(list->currentRow(), expected);
                    QVERIFY(shownIn(scroll, *list->rows().at(expected)));
                }
                // The first press reaches row 29, for Page Down a step cut short from 28 + 7; the
                // second must stay there and not wrap round.
                press(key);
                press(key);
            }
            QCOMPARE(list->currentRow(), 29);
            QVERIFY(shownIn(scroll, *last));
            press(Qt::Key_Return);
        }
        deliverQueuedEvents();
        QCOMPARE(_reports, QStringList{"Queue 30"});
        QVERIFY(!field->isOpen());
    }

    void keysMoveTheCurrentRow()
    {
        FadeDropdown *field = dropdown("cherry", FadeDropdownItem::fromStrings({"apple", "banana", "blueberry",
                                                                                "cherry", "date"}),
                                       QPoint(20, 20));
        QTest::mouseClick(field, Qt::LeftButton);
        PopupList *list = openedList(field);
        // The list opens on the current value.
        QCOMPARE(list->currentRow(), 3);
        QVERIFY(list->rows().at(3)->isHighlighted());
        QWindow *window = _window->windowHandle();
        QTest::keyClick(window, Qt::Key_Up);
        QCOMPARE(list->currentRow(), 2);
        QVERIFY(!list->rows().at(3)->isHighlighted());
        QTest::keyClick(window, Qt::Key_Home);
        QCOMPARE(list->currentRow(), 0);
        // Up on the first row stays there.
        QTest::keyClick(window, Qt::Key_Up);
        QCOMPARE(list->currentRow(), 0);
        // A page is longer than the five rows, so the move stops at the last one, 4.
        QTest::keyClick(window, Qt::Key_PageDown);
        QCOMPARE(list->currentRow(), 4);
        QTest::keyClick(window, Qt::Key_PageUp);
        QCOMPARE(list->currentRow(), 0);
        // One letter steps through the rows beginning with it, round to the first again.
        for (int expected : {1, 2, 1}) {
            QTest::keyClick(window, Qt::Key_B);
            QCOMPARE(list->currentRow(), expected);
        }
        // The pointer makes the row it enters current; the keys go on from there, and only the current row
        // is highlighted.
        PopupRow *date = list->rows().at(4);
        QVERIFY(hoverOver(date, date->rect().center()));
        QCOMPARE(list->currentRow(), 4);
        QTest::keyClick(window, Qt::Key_Up);
        QCOMPARE(list->currentRow(), 3);
        // The pointer has not moved, so the row stays hovered; the highlight has gone with the
        // current row to row 3.
        QVERIFY(date->isHovered() && !date->isHighlighted());
        QTest::keyClick(window, Qt::Key_Escape);
        deliverQueuedEvents();
        QVERIFY(!field->isOpen());
        // Moving the current row is not a choice: after Escape nothing may have been reported.
        QVERIFY(_reports.isEmpty());
    }
};

QEMBRA_TEST_MAIN(TestFadeDropdown)
#include "test_fade_dropdown.moc"
