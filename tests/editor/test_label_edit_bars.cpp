/*
 * Clicks and types into the bars of a label page and checks the stored label, the undo history and
 * the state of the buttons. Most tests build a fresh FakeTimedPage from the same four elements,
 * select some by their ids, act through mouse and key events, then read the stored label back. The
 * page's timers stand still until a test advances them. Commits that follow each other within one
 * undo block do not get steps of their own, so a test that needs separate steps advances by
 * undoBlockMs between its clicks. The tabs belong to a provider that outlives the page and are
 * reset after each run.
 */
#include "helper_label_page.h"

#include "editor/label_edit_add_widget_bar.h"
#include "editor/label_edit_bar.h"
#include "editor/label_widget_edit_bar.h"
#include "forms/fade_dropdown.h"
#include "forms/popup_card.h"
#include "forms/popup_layer.h"
#include "platform/translations.h"
#include "support/main_window.h"
#include "support/test_main.h"

#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>

namespace {

// a and b are shapes, c a text above them, d a locked shape on top.
const char *fourElements = R"({"width":40.0,"height":30.0,"elements":[
    {"id":"a","type":"shape","x":20.0,"y":20.0,"width":80.0,"height":40.0},
    {"id":"b","type":"shape","x":160.0,"y":20.0,"width":80.0,"height":40.0},
    {"id":"c","type":"text","content":"Hi","x":300.0,"y":20.0,"width":80.0,"height":30.0,"fontSize":14.0},
    {"id":"d","type":"shape","x":440.0,"y":20.0,"width":80.0,"height":40.0,"locked":true}]})";

} // namespace

// The add types travel through a test data column, which needs them known as a metatype. The macro
// has to stand at global scope, so the unnamed namespace is closed before it and opened again
// after it.
Q_DECLARE_METATYPE(LabelEditAddType)

namespace {

// Each letter is one id: "ab" selects a and b, and an empty text gives an empty selection.
ElementIdSet idsOf(const QString &letters)
{
    ElementIdSet ids;
    for (const QChar letter : letters)
        ids.insert(QString(letter));
    return ids;
}

void click(QWidget *button)
{
    // A failed check returns from this helper alone. A null button is therefore not clicked, but
    // the calling test runs on, already marked as failed.
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

// The list order is the stacking order, bottom first, so an element brought to the front comes
// last here.
QStringList elementOrder(const Json &label)
{
    QStringList order;
    for (const Json &element : label["elements"])
        order.append(QString::fromStdString(element["id"].get<std::string>()));
    return order;
}

} // namespace

class TestLabelEditBars : public QObject {
    Q_OBJECT
private:
    static LabelEditBar &bar(FakeTimedPage &page) { return page.page->editBar(); }
    static LabelWidgetEditBar &tools(FakeTimedPage &page) { return page.page->elementBar(); }

private Q_SLOTS:
    void initTestCase() { loadEnglishTranslations(); }
    // Qt Test calls this after each data row as well as after each plain test, so no row sees the
    // tabs of the one before.
    void cleanup() { resetTabs(); }

    void buttonsFollowTheSelection_data()
    {
        QTest::addColumn<QString>("selection");
        QTest::addColumn<QList<bool>>("editBar");  // cut, copy, delete, paste, to front, to back
        QTest::addColumn<QList<bool>>("toolsBar"); // bold, inverted fill, align left, distribute, lock, fonts
        // Paste is on even here, since it needs no selection; the other buttons of both bars do.
        QTest::newRow("nothing") << "" << QList<bool>{0, 0, 0, 1, 0, 0} << QList<bool>{0, 0, 0, 0, 0, 0};
        // A single shape that is already at the bottom can go to the front but not to the back.
        // The text tools stay off for a shape.
        QTest::newRow("bottom-most shape") << "a" << QList<bool>{1, 1, 1, 1, 1, 0} << QList<bool>{0, 0, 1, 0, 1, 0};
        QTest::newRow("text in the middle") << "c" << QList<bool>{1, 1, 1, 1, 1, 1} << QList<bool>{1, 1, 1, 0, 1, 1};
        // The two layer buttons work on a single element, so they go off as soon as two are
        // selected.
        QTest::newRow("two shapes") << "ab" << QList<bool>{1, 1, 1, 1, 0, 0} << QList<bool>{0, 0, 1, 0, 1, 0};
        // Distributing needs at least three elements; with two it is off.
        QTest::newRow("three elements") << "abc" << QList<bool>{1, 1, 1, 1, 0, 0} << QList<bool>{0, 0, 1, 1, 1, 0};
        // A locked element can still be cut, copied and deleted, but not moved between layers. Of
        // the tools only the lock stays on, as it is the way to unlock the element.
        QTest::newRow("locked top-most") << "d" << QList<bool>{1, 1, 1, 1, 0, 0} << QList<bool>{0, 0, 0, 0, 1, 0};
    }

    void buttonsFollowTheSelection()
    {
        QFETCH(QString, selection);
        QFETCH(QList<bool>, editBar);
        QFETCH(QList<bool>, toolsBar);
        FakeTimedPage page(jsonFrom(fourElements));
        page.select(idsOf(selection));
        // Both button lists must keep the order written beside the two data columns, because
        // buttons and expected states are matched by index below.
        const QList<QWidget *> editButtons{bar(page).commandButton(LabelEditBarType::cut),
                                           bar(page).commandButton(LabelEditBarType::copy),
                                           bar(page).commandButton(LabelEditBarType::delete_),
                                           bar(page).commandButton(LabelEditBarType::paste),
                                           bar(page).bringToFrontButton(),
                                           bar(page).sendToBackButton()};
        const QList<QWidget *> toolButtons{tools(page).toolButton(LabelWidgetEditType::text_blod),
                                           tools(page).toolButton(LabelWidgetEditType::text_fill),
                                           tools(page).toolButton(LabelWidgetEditType::algin_left),
                                           tools(page).toolButton(LabelWidgetEditType::algin_all_horizontal),
                                           tools(page).toolButton(LabelWidgetEditType::lock),
                                           tools(page).familyDropdown()};
        for (qsizetype i = 0; i < editButtons.size(); ++i)
            QVERIFY2(editButtons[i]->isEnabled() == editBar[i], qPrintable(QStringLiteral("edit bar %1").arg(i)));
        for (qsizetype i = 0; i < toolButtons.size(); ++i)
            QVERIFY2(toolButtons[i]->isEnabled() == toolsBar[i], qPrintable(QStringLiteral("tools %1").arg(i)));
        // The size fields edit only an unlocked selection.
        const bool fieldsOn = !selection.isEmpty() && selection != "d";
        QCOMPARE(bar(page).mmGrid()->field(LabelToolbarMmField::width)->input()->isVisible(), fieldsOn);
        // The lock shows as active for d, the one locked element among the four.
        QCOMPARE(tools(page).toolButton(LabelWidgetEditType::lock)->isActive(), selection == "d");
    }

    void layerButtonsAndUndoRedoActOnTheLabel()
    {
        FakeTimedPage page(jsonFrom(fourElements));
        DesktopActionButton *undo = bar(page).commandButton(LabelEditBarType::undo);
        DesktopActionButton *redo = bar(page).commandButton(LabelEditBarType::redo);
        QVERIFY(!undo->isEnabled() && !redo->isEnabled());
        page.select(idsOf("a"));
        click(bar(page).bringToFrontButton());
        // The shape a leaves the first place and goes to the end, above the locked d.
        QCOMPARE(elementOrder(page.stored()), QStringList({"b", "c", "d", "a"}));
        QVERIFY(undo->isEnabled() && !redo->isEnabled());
        // Undo is clicked without advancing the timers: it works while the undo block opened by
        // the commit is still running.
        click(undo);
        QCOMPARE(elementOrder(page.stored()), QStringList({"a", "b", "c", "d"}));
        QVERIFY(!undo->isEnabled() && redo->isEnabled());
        // Redo waits for the undo block to end like every other commit.
        page.timers.advance(QBLabelPageState::undoBlockMs);
        click(redo);
        QCOMPARE(elementOrder(page.stored()), QStringList({"b", "c", "d", "a"}));

        // With the home tab selected there is nothing to undo or redo.
        homePageViewModelProvider().read()->selectPage(PageItemModel::homeId);
        QVERIFY(!undo->isEnabled() && !redo->isEnabled());
    }

    void fourViewTurnsReturnToTheStartOneStepEach()
    {
        FakeTimedPage page(jsonFrom(fourElements));
        DesktopActionButton *rotate = bar(page).commandButton(LabelEditBarType::label_rotate);
        for (int turn = 1; turn <= 4; ++turn) {
            click(rotate);
            // The count wraps round: the four turns store 1, 2, 3 and 0.
            QCOMPARE(page.stored()["viewRotationQuarterTurns"].get<int>(), turn % 4);
            // The first turn records the view before it too.
            QCOMPARE(page.undo().snapshots.size(), turn + 1);
        }
        // The fourth turn stored 0, so one undo goes back to the 3 of the third turn.
        click(bar(page).commandButton(LabelEditBarType::undo));
        QCOMPARE(page.stored()["viewRotationQuarterTurns"].get<int>(), 3);
    }

    void anEmptyNewLabelNameGivesTheTimeAsTitle_data()
    {
        QTest::addColumn<QString>("typedName");
        QTest::addColumn<QString>("titlePattern");
        QTest::newRow("named") << "Shelf"
                               << "^Shelf$";
        // An empty name must give exactly thirteen digits, which is the length of a present-day
        // time in milliseconds since 1970.
        QTest::newRow("empty name") << ""
                                    << "^\\d{13}$";
    }

    void anEmptyNewLabelNameGivesTheTimeAsTitle()
    {
        QFETCH(QString, typedName);
        QFETCH(QString, titlePattern);
        FakeTimedPage page(jsonFrom(fourElements));
        LabelPageServices &services = labelPageServices();
        // The services are shared by the whole program, so the dialog hook is kept and put back
        // right after the click, before any check that could leave the test early. The replacement
        // answers at once, so the new tab exists by the time the click returns.
        const auto kept = services.showNewLabelDialog;
        services.showNewLabelDialog = [typedName](QWidget *, LabelPageServices::NewLabelDone done) {
            done(jsonFrom(QStringLiteral(R"({"width":40.0,"height":30.0,"elements":[],"name":"%1"})").arg(typedName)));
        };
        click(bar(page).commandButton(LabelEditBarType::newfile));
        services.showNewLabelDialog = kept;
        const std::optional<PageItemModel> added = homePageViewModelProvider().read()->getSelectPage();
        // The new label opens in a tab of its own, which becomes the selected one in place of the
        // page's tab.
        QVERIFY(added && added->id != page.pageId);
        QVERIFY2(QRegularExpression(titlePattern).match(added->title).hasMatch(), qPrintable(added->title));
    }

    void underlineAndStrikeThroughExcludeEachOther()
    {
        FakeTimedPage page(jsonFrom(fourElements));
        page.select(idsOf("c"));
        // Reads the stored label afresh at each call; index 2 is the text c. One number holds the
        // decoration, so the two tools replace each other: underline stores 1, strike-through
        // overwrites it with 2, and clicking strike-through again returns it to 0.
        const auto decoration = [&] { return page.storedElement(2)["fontDecoration"].get<int>(); };
        // Each row: the tool clicked, then the decoration stored and the tools shown active.
        const struct {
            LabelWidgetEditType tool;
            int stored;
            bool underlineActive;
            bool strikeActive;
        } steps[] = {
            {LabelWidgetEditType::text_underline, 1, true, false},
            {LabelWidgetEditType::text_strikethrough, 2, false, true},
            {LabelWidgetEditType::text_strikethrough, 0, false, false},
        };
        for (const auto &step : steps) {
            click(tools(page).toolButton(step.tool));
            QCOMPARE(decoration(), step.stored);
            QCOMPARE(tools(page).toolButton(LabelWidgetEditType::text_underline)->isActive(), step.underlineActive);
            QCOMPARE(tools(page).toolButton(LabelWidgetEditType::text_strikethrough)->isActive(), step.strikeActive);
            // Commits in the undo block would be dropped; each click is its own step.
            page.timers.advance(QBLabelPageState::undoBlockMs);
        }
    }

    void theShapeMenuOpensOnceAndAddsTheChosenShape()
    {
        FakeTimedPage page(jsonFrom(fourElements));
        LabelEditAddWidgetBar &addBar = page.page->addBar();
        LabelEditAddEntry *shapes = addBar.entry(LabelEditAddType::rect);
        click(shapes);
        // The second click finds the menu open already and must not put another layer on top of
        // it.
        click(shapes);
        const QList<PopupLayer *> layers = page.page->findChildren<PopupLayer *>();
        QCOMPARE(layers.size(), 1);
        QVERIFY(addBar.isShapeMenuOpen());
        // An open menu does not highlight the entry yet; that comes once a shape has been added.
        QVERIFY(!shapes->isHighlighted());

        QWidget *ellipseRow = nullptr;
        // The rows are told apart by their translated text, so the lookup uses the same key as the
        // menu.
        for (PopupRow *row : layers.first()->findChildren<PopupRow *>()) {
            if (row->text() == trKey(QStringLiteral("label_shape_ellipse")))
                ellipseRow = row;
        }
        QVERIFY(ellipseRow);
        click(ellipseRow);
        // The menu does not have to be closed when the click returns, so the check runs the event
        // loop until it is.
        QTRY_VERIFY(!addBar.isShapeMenuOpen());
        // A new element is put on top of the others, so it is the last in the list.
        const Json added = page.stored()["elements"].back();
        QCOMPARE(added["type"], Json("shape"));
        QCOMPARE(added["shapeType"], Json("ellipse"));
        QVERIFY(shapes->isHighlighted());
    }

    void addColumnEntriesAddTheirKind_data()
    {
        QTest::addColumn<LabelEditAddType>("entry");
        QTest::addColumn<QString>("addedType"); // empty: nothing is added
        QTest::newRow("text") << LabelEditAddType::text << "text";
        QTest::newRow("barcode") << LabelEditAddType::barcode << "barcode";
        // The names differ here: the entry is called form, while the element it adds has the type
        // table.
        QTest::newRow("table") << LabelEditAddType::form << "table";
        QTest::newRow("serial number") << LabelEditAddType::serial_number << "serial_number";
        // This entry shows the sticker column in place of adding an element.
        QTest::newRow("stickers only select their kind") << LabelEditAddType::stickers << "";
    }

    void addColumnEntriesAddTheirKind()
    {
        QFETCH(LabelEditAddType, entry);
        QFETCH(QString, addedType);
        FakeTimedPage page(jsonFrom(fourElements));
        click(page.page->addBar().entry(entry));
        const Json elements = page.stored()["elements"];
        // The page starts with four elements, so an added one makes five.
        QCOMPARE(elements.size(), addedType.isEmpty() ? std::size_t(4) : std::size_t(5));
        if (!addedType.isEmpty())
            QCOMPARE(elements.back()["type"], Json(addedType.toStdString()));
        QVERIFY(page.page->addBar().entry(entry)->isHighlighted());
        // The column pointer may be null, so it is tested before its visibility. The column has to
        // be showing for the stickers entry and for no other.
        QCOMPARE(page.page->stickerColumn() && page.page->stickerColumn()->isVisible(),
                 entry == LabelEditAddType::stickers);
    }

    void aDismissedShapeMenuAddsNothing()
    {
        FakeTimedPage page(jsonFrom(fourElements));
        LabelEditAddWidgetBar &addBar = page.page->addBar();
        click(addBar.entry(LabelEditAddType::rect));
        PopupLayer *layer = page.page->findChild<PopupLayer *>();
        QVERIFY(layer);
        // A point 20 px in from the bottom right corner hits the layer itself and not the menu,
        // which counts as a dismissal.
        QTest::mouseClick(layer, Qt::LeftButton, {}, QPoint(layer->width() - 20, layer->height() - 20));
        QTRY_VERIFY(!addBar.isShapeMenuOpen());
        QCOMPARE(page.stored()["elements"].size(), std::size_t(4));
        QVERIFY(!addBar.entry(LabelEditAddType::rect)->isHighlighted());
    }

    void aTypedWidthIsSentOnceAndShownWithTwoDecimals_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("pressEnter");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<double>("storedWidthPx");
        // The label fits at 1: 15 px a millimetre; the shape is 80 px wide.
        QTest::newRow("comma and Enter") << "12,5" << true << "12.50" << 12.5 * 15;
        QTest::newRow("unit, then leaving") << "10 mm" << false << "10.00" << 150.0;
        // Text that is no number is dropped and the field shows the width again: 80 / 15 = 5.33.
        // The stored width has to stay exactly 80; sending the shown 5.33 back would have made it
        // 79.95.
        QTest::newRow("letters, then leaving") << "abc" << false << "5.33" << 80.0;
        QTest::newRow("emptied, then Enter") << "" << true << "5.33" << 80.0;
    }

    void aTypedWidthIsSentOnceAndShownWithTwoDecimals()
    {
        QFETCH(QString, typed);
        QFETCH(bool, pressEnter);
        QFETCH(QString, shown);
        QFETCH(double, storedWidthPx);
        FakeTimedPage page(jsonFrom(fourElements));
        page.select(idsOf("a"));
        MmSteplineField *width = bar(page).mmGrid()->field(LabelToolbarMmField::width);
        QLineEdit *input = width->input();
        QCOMPARE(input->text(), QStringLiteral("5.33"));
        const qsizetype stepsBefore = page.undo().snapshots.size();
        QTest::mouseClick(input, Qt::LeftButton);
        input->selectAll();
        // Typing an empty text sends no keys, so the field is emptied here; otherwise the
        // "emptied" row would leave the old text standing.
        QTest::keyClick(input, Qt::Key_Backspace);
        QTest::keyClicks(input, typed);
        if (pressEnter)
            QTest::keyClick(input, Qt::Key_Return);
        else
            bar(page).mmGrid()->field(LabelToolbarMmField::x)->input()->setFocus();
        // Enter and the loss of focus both end the edit, and either way the field is written anew
        // from the stored width.
        QCOMPARE(input->text(), shown);
        QCOMPARE(page.storedElement(0)["width"].get<double>(), storedWidthPx);
        // A refused text adds no step. The first commit also records the state before it, so
        // starting from 0 the history grows to max(0, 1) + 1 = 2.
        QCOMPARE(page.undo().snapshots.size(),
                 storedWidthPx == 80.0 ? stepsBefore : std::max<qsizetype>(stepsBefore, 1) + 1);
    }

    void untouchedFieldsSendNothingAndTypingSurvivesASelectionChange()
    {
        FakeTimedPage page(jsonFrom(fourElements));
        page.select(idsOf("a"));
        LabelToolbarMmGrid *grid = bar(page).mmGrid();
        QLineEdit *width = grid->field(LabelToolbarMmField::width)->input();
        QLineEdit *x = grid->field(LabelToolbarMmField::x)->input();
        // Focused and left without typing: nothing is sent.
        QTest::mouseClick(width, Qt::LeftButton);
        x->setFocus();
        QCOMPARE(page.undo().snapshots.size(), 0);

        // Typing stays while another element is selected; leaving then sends it to the new selection.
        QTest::mouseClick(width, Qt::LeftButton);
        width->selectAll();
        QTest::keyClicks(width, "9");
        page.select(idsOf("b"));
        // The field being typed in keeps its text while the others follow the new selection: b
        // stands at 160 px, and 160 / 15 = 10.67 mm.
        QCOMPARE(width->text(), QStringLiteral("9"));
        QCOMPARE(grid->field(LabelToolbarMmField::x)->input()->text(), QStringLiteral("10.67"));
        QTest::keyClick(width, Qt::Key_Return);
        // The 9 mm go to b as 135 px, although typing began while a was selected; a keeps its 80
        // px.
        QCOMPARE(page.storedElement(1)["width"].get<double>(), 9 * 15.0);
        QCOMPARE(page.storedElement(0)["width"].get<double>(), 80.0);
    }

    void theArrowsStepHalfAMillimetre()
    {
        FakeTimedPage page(jsonFrom(fourElements));
        page.select(idsOf("a"));
        MmSteplineField *x = bar(page).mmGrid()->field(LabelToolbarMmField::x);
        click(x->upArrow());
        // Half a millimetre is 0.5 × 15 = 7.5 px.
        QCOMPARE(page.storedElement(0)["x"].get<double>(), 20 + 7.5);
        page.timers.advance(QBLabelPageState::undoBlockMs);
        click(x->downArrow());
        // Both clicks fall into one undo block, yet both move the element: from 27.5 to 20 and on
        // to 12.5.
        click(x->downArrow());
        QCOMPARE(page.storedElement(0)["x"].get<double>(), 20 - 7.5);
        // A locked selection: the arrows do nothing.
        page.select(idsOf("d"));
        click(x->upArrow());
        QCOMPARE(page.storedElement(3)["x"].get<double>(), 440.0);
    }

    void aNarrowBarShowsNudgesThatStopAtTheEnds()
    {
        FakeTimedPage page(jsonFrom(fourElements), QSize(700, 800));
        LabelEditBar &editBar = bar(page);
        // The bar settles whether its row overflows on a timer after the layout, so the timers are
        // stepped once before it is asked.
        page.timers.advance(0);
        QVERIFY(editBar.overflows());
        ToolbarScrollNudge *left = editBar.scrollNudge(ToolbarScrollNudge::Side::left);
        ToolbarScrollNudge *right = editBar.scrollNudge(ToolbarScrollNudge::Side::right);
        QVERIFY(left->isVisible() && right->isVisible());
        // The row starts at its left end, so there is nothing to scroll back to.
        QVERIFY(!left->isEnabled() && right->isEnabled());
        QScrollBar *scroll = editBar.scrollRow()->horizontalScrollBar();
        const int viewport = editBar.scrollRow()->viewport()->width();
        click(right);
        page.timers.advance(LabelEditBar::nudgeAnimationMs);
        // One nudge scrolls by 45 % of the visible width, rounded to a pixel and capped at the end
        // of the row. The timers were advanced by the whole animation, so the value has settled.
        QCOMPARE(scroll->value(), std::min(scroll->maximum(), int(std::lround(0.45 * viewport))));
        QVERIFY(left->isEnabled());
        // Far enough to the right, a nudge ends at the end and no further.
        for (int i = 0; i < 10 && right->isEnabled(); ++i) {
            click(right);
            page.timers.advance(LabelEditBar::nudgeAnimationMs);
        }
        QCOMPARE(scroll->value(), scroll->maximum());
        QVERIFY(!right->isEnabled());
        grabAndSaveWindow(page.page.get(), "label_edit_bar_narrow.png");

        // Wide enough, the row fits and the nudges go.
        page.page->resize(1600, 800);
        // As after the first layout, the new width takes effect on the overflow once the timers
        // are stepped.
        page.timers.advance(0);
        QVERIFY(!editBar.overflows());
        QVERIFY(!left->isVisible() && !right->isVisible());
    }

private:
    static void grabAndSaveWindow(QWidget *window, const char *name)
    {
        // The picture goes to the build folder for people to look at. It is compared with nothing;
        // the check is that it could be written.
        QVERIFY(window->grab().save(QStringLiteral(QT_TESTCASE_BUILDDIR "/") + QLatin1String(name)));
    }
};

QEMBRA_TEST_MAIN(TestLabelEditBars)
#include "test_label_edit_bars.moc"
