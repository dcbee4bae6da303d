/*
 * Opens a real main window for each test slot, sends it synthetic mouse events and checks how the
 * top bar looks and what it changes. Tabs are added straight to the shared home page view model,
 * so the chips have to appear because the bar follows that model. Results are read back from
 * widget geometry, from the model's selected page or from the window's own state. The tests of
 * chip layout and title weight use a TopBarItem built on its own, apart from the bar's chips.
 */
#include "support/main_window.h"
#include "support/test_main.h"

#include "model/label_fonts.h"

#include "app/dropdown_menu_button.h"
#include "app/qb_desktop_home_page.h"
#include "app/title_bar_tiles.h"
#include "app/top_bar.h"
#include "app/top_bar_item.h"
#include "app/window_buttons.h"
#include "forms/fade_menu.h"
#include "forms/popup_card.h"
#include "forms/popup_layer.h"
#include "home/new_dialog_label.h"
#include "model/home_provider.h"
#include "model/map_readers.h"

#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

class TestTopBar : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QBDesktopHomePage> _window;

    TopBar *bar() const { return _window->topBar(); }
    static HomePageViewModel &tabs() { return *homePageViewModelProvider().read(); }
    // Returns the new page's id, for selectPage() and comparisons. The page also becomes the
    // selected one, which the tests below rely on.
    static QString addTab(const QString &title) { return tabs().addPage(decodeLabelJson("{}"), title); }
    static QPoint centreOf(const QRectF &box) { return box.center().toPoint(); }

private Q_SLOTS:
    void initTestCase() { loadEnglishTranslations(); }

    void init()
    {
        _window = showFreshMainWindow();
        QVERIFY(_window);
    }

    // Destroys the window before the next init() makes another, so two never exist side by side.
    void cleanup() { _window.reset(); }

    void homeOnlyShowsTheFixedParts()
    {
        QCOMPARE(bar()->height(), 36);
        QVERIFY(bar()->homeTile()->isSelected());
        QVERIFY(bar()->chips().isEmpty());
        QVERIFY(bar()->addButton()->isVisible());
        QCOMPARE(bar()->addButton()->x(), 180 + 6);
        QCOMPARE(bar()->gutter()->x(), 180 + 48);
        QCOMPARE(bar()->menuButton()->size(), QSize(46, 36));
        QCOMPARE(bar()->windowButtons()->width(), 3 * 46);
        // The gutter takes everything up to the menu button.
        QCOMPARE(bar()->gutter()->mapTo(bar(), QPoint(bar()->gutter()->width(), 0)).x(), bar()->menuButton()->x());
    }

    // The rows sit on both sides of each switch: 70/69 for compact, 48/47 for scaling. Compact
    // close boxes are 16 wide down to 48; below that the side is 20 * (width - 8) / 40, so 47
    // gives 19.5 and 24 gives 8. Without a close button the side is 0.
    void chipContentFollowsItsWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("closable");
        QTest::addColumn<bool>("compact");
        QTest::addColumn<bool>("title");
        QTest::addColumn<double>("closeSide");
        QTest::newRow("full slot") << 156 << true << false << true << 20.0;
        QTest::newRow("just wide") << 70 << true << false << true << 20.0;
        QTest::newRow("compact with title") << 69 << true << true << true << 16.0;
        QTest::newRow("compact, title gone") << 49 << true << true << false << 16.0;
        QTest::newRow("40 inside the insets") << 48 << true << true << false << 16.0;
        QTest::newRow("scaled down") << 47 << true << true << false << 20.0 * 39 / 40;
        QTest::newRow("tiny") << 24 << true << true << false << 20.0 * 16 / 40;
        QTest::newRow("not closable keeps its row") << 24 << false << true << false << 0.0;
    }

    void chipContentFollowsItsWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, closable);
        QFETCH(bool, compact);
        QFETCH(bool, title);
        QFETCH(double, closeSide);
        TopBarItem chip;
        chip.setTab("Label", closable, false);
        const TopBarItem::Layout layout = chip.layoutFor(width);
        QCOMPARE(layout.compact, compact);
        QCOMPARE(!layout.title.isEmpty(), title);
        // QCOMPARE allows doubles a relative tolerance, so 19.5 need not match to the last bit,
        // but the 0.0 row needs an exact zero.
        QCOMPARE(layout.closeBox.width(), closeSide);
        if (title)
            QCOMPARE(layout.titlePixelSize, compact ? 12.0 : 13.0);
        // Everything stays inside the chip.
        QVERIFY(layout.icon.left() >= 0 && layout.closeBox.right() <= width);
    }

    void selectedTitleIsBoldInTheProgramsFont()
    {
        // The application font is shared by the whole process, so it is kept here to be put back.
        const QFont before = QApplication::font();
        QFont font = before;
        font.setFamilies(interfaceFontFamilies());
        QApplication::setFont(font);
        const auto ink = [](bool selected) {
            TopBarItem chip;
            chip.setTab(QStringLiteral("Shelf labels"), false, selected);
            chip.resize(160, 30);
            const QImage picture = chip.grab().toImage();
            // The width must equal the one given to resize(), or the rectangle would not lie over
            // the painted title.
            const QRectF title = chip.layoutFor(160).title;
            int dark = 0;
            // Counts the pixels darker than mid grey inside the title. The rectangle is in widget
            // coordinates and pixel() takes image pixels, so the two agree at a device pixel ratio
            // of 1.
            for (int y = int(title.top()); y < int(title.bottom()); ++y)
                for (int x = int(title.left()); x < int(title.right()); ++x)
                    dark += qGray(picture.pixel(x, y)) < 128;
            return dark;
        };
        const int regular = ink(false);
        const int bold = ink(true);
        // Restored before the check, because a failing QVERIFY2 leaves the slot at once and later
        // tests would run with the changed font.
        QApplication::setFont(before);
        // Bold needs over a fifth more ink: 500 dark pixels against more than 600. If nothing was
        // painted, 0 > 0 fails too.
        QVERIFY2(bold > regular * 1.2, qPrintable(QStringLiteral("%1 against %2").arg(bold).arg(regular)));
    }

    void chipsShareTheBarUpTo160Pixels()
    {
        for (int i = 0; i < 3; ++i)
            addTab(QString("Tab %1").arg(i));
        for (TopBarItem *chip : bar()->chips())
            QCOMPARE(chip->width(), 160 - 4);
        // Starts at 3 to bring the total to 40, enough to squeeze each chip far below its full
        // 156.
        for (int i = 3; i < 40; ++i)
            addTab(QString("Tab %1").arg(i));
        const QList<TopBarItem *> chips = bar()->chips();
        QCOMPARE(chips.size(), 40);
        QVERIFY(chips.first()->width() < 30);
        // The chips, the add button and the gutter never run into the menu button.
        QVERIFY(bar()->gutter()->mapTo(bar(), QPoint(bar()->gutter()->width(), 0)).x() <= bar()->menuButton()->x());
        QVERIFY(chips.last()->isSelected());
    }

    void tapsSelectAndCloseTabs()
    {
        const QString a = addTab("A");
        const QString b = addTab("B");
        // Adding B left it selected, so A is chosen explicitly to make B the unselected chip.
        tabs().selectPage(a);
        QList<TopBarItem *> chips = bar()->chips();
        QVERIFY(chips.at(0)->isSelected() && !chips.at(1)->isSelected());

        // The close button of an unselected chip closes it without selecting it.
        TopBarItem *chipB = chips.at(1);
        QTest::mouseClick(chipB, Qt::LeftButton, {}, centreOf(chipB->layoutFor(chipB->width()).closeBox));
        // The home page counts as a tab: home and A remain.
        QCOMPARE(tabCount(), 2);
        QCOMPARE(tabs().getSelectPage()->id, a);

        const QString c = addTab("C");
        // C is selected at this point, so the click has a selection to change. The chips are
        // fetched again because the earlier list still holds the closed one.
        QTest::mouseClick(bar()->chips().at(0), Qt::LeftButton, {}, QPoint(20, 15));
        QCOMPARE(tabs().getSelectPage()->id, a);
        QTest::mouseClick(bar()->homeTile(), Qt::LeftButton);
        QCOMPARE(tabs().getSelectPage()->id, PageItemModel::homeId);
        QVERIFY(bar()->homeTile()->isSelected());
        Q_UNUSED(b);
        Q_UNUSED(c);
    }

    void addButtonOpensANewFortyByThirtyLabel()
    {
        QTest::mouseClick(bar()->addButton(), Qt::LeftButton);
        auto *dialog = _window->findChild<NewLabelDialog *>();
        QVERIFY(dialog);
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        // Retried while events are processed, as the tab may arrive after the click has returned.
        QTRY_COMPARE(tabCount(), 2);
        const PageItemModel tab = *tabs().getSelectPage();
        QCOMPARE(tab.pageType, HomePageType::label);
        // The generated title is digits only, at least 13 of them; 12 digits or a single letter
        // would fail.
        QVERIFY(QRegularExpression("^[0-9]{13,}$").match(tab.title).hasMatch());
        QCOMPARE(readNumber(*tab.data, "width", 0), 40.0);
        QCOMPARE(readNumber(*tab.data, "height", 0), 30.0);
        QCOMPARE(bar()->chips().size(), 1);
        QVERIFY(bar()->chips().first()->isSelected());
    }

    void gutterDoubleTapMaximisesAndRestores()
    {
        WindowButton *maximise = bar()->windowButtons()->maximiseButton();
        // The icon names what a click would do next, not the present state: Maximise while normal,
        // Restore while maximised.
        QCOMPARE(maximise->titleBarIcon(), TitleBarIcon::Maximise);
        QTest::mouseDClick(bar()->gutter(), Qt::LeftButton);
        // The window system may apply the new state later, hence the retry.
        QTRY_VERIFY(_window->isMaximized());
        QCOMPARE(maximise->titleBarIcon(), TitleBarIcon::Restore);
        QTest::mouseDClick(bar()->gutter(), Qt::LeftButton);
        QTRY_VERIFY(!_window->isMaximized());
        QCOMPARE(maximise->titleBarIcon(), TitleBarIcon::Maximise);
        QTest::mouseClick(maximise, Qt::LeftButton);
        QTRY_VERIFY(_window->isMaximized());
    }

    void menuEntriesChangeNothing()
    {
        addTab("A");
        const QList<PageItemModel> before = tabs().value();
        DropdownMenuButton *button = bar()->menuButton();
        QTest::mouseClick(button, Qt::LeftButton);
        PopupLayer *layer = button->openMenu();
        QVERIFY(layer);
        QCOMPARE(layer->geometry(), _window->rect());
        auto *menu = layer->findChild<PopupCard *>();
        QVERIFY(menu);
        QCOMPARE(menu->width(), 180);
        // The menu hangs below the button with right edges aligned: for a button 46 wide its left
        // edge is at 46 - 180 = -134 from the button's.
        QCOMPARE(menu->mapToGlobal(QPoint(0, 0)), button->mapToGlobal(QPoint(button->width() - 180, button->height())));
        const QList<PopupRow *> rows = menu->findChildren<PopupRow *>();
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows.at(1)->text(), QStringLiteral("Menu item 2"));
        QCOMPARE(rows.at(1)->size(), QSize(180, 44));
        QTest::mouseClick(rows.at(1), Qt::LeftButton);
        QVERIFY(!button->openMenu());
        QCOMPARE(tabs().value(), before);
    }

    void menuDismissedAnswersNone()
    {
        // The outer optional tells whether the callback ran, the inner one what was chosen. A
        // single optional could not tell "dismissed" from "not answered yet".
        std::optional<std::optional<QString>> answer;
        PopupLayer *layer = FadeMenu::show(_window.get(), {{"1", "One"}}, QPoint(10, 10),
                                           [&answer](const std::optional<QString> &value) { answer = value; });
        // A press outside the menu, on the layer's barrier.
        QTest::mouseClick(layer, Qt::LeftButton, {}, QPoint(600, 500));
        QTRY_VERIFY(answer.has_value());
        QCOMPARE(*answer, std::nullopt);
    }

    void draggingTheBarMovesTheWindow()
    {
        const QString a = addTab("A");
        // B is now the selected tab, so a drag wrongly taken for a tap on A would show in the last
        // check.
        addTab("B");
        const QPoint before = _window->pos();
        TopBarItem *chipA = bar()->chips().at(0);
        QTest::mousePress(chipA, Qt::LeftButton, {}, QPoint(20, 15));
        QTest::mouseMove(chipA, QPoint(80, 25));
        QTest::mouseRelease(chipA, Qt::LeftButton, {}, QPoint(80, 25));
        // From (20, 15) to (80, 25) the pointer travels (60, 10), and the window must move by just
        // that.
        QCOMPARE(_window->pos(), before + QPoint(60, 10));
        // A drag is no tap: the chip was not selected.
        QVERIFY(tabs().getSelectPage()->id != a);
    }

    void closeButtonClosesTheWindow()
    {
        QTest::mouseClick(bar()->windowButtons()->findChild<WindowButton *>("closeButton"), Qt::LeftButton);
        // Closing hides the window but must not delete it: it is still read here and freed by
        // cleanup().
        QVERIFY(!_window->isVisible());
    }
};

QEMBRA_TEST_MAIN(TestTopBar)
#include "test_top_bar.moc"
