/*
 * Runs the label page's editing commands on small JSON labels and checks the stored elements, the
 * selection and the undo snapshots. A test builds a page, selects elements by id, calls a command
 * and reads the result back from the stored label, so a change that reached only the canvas would
 * not pass. Positions and sizes are stored in canvas units, 15 to the millimetre times the label's
 * fit, while toolbar and nudge values are in millimetres. Selecting a newly added element waits
 * for a timer, so the clock must be advanced before a command can act on it.
 */
#include "helper_label_page.h"

#include "editor/label_page_defaults.h"
#include "model/label_align.h"
#include "model/label_preview_edit_bridge.h"

#include "support/test_main.h"

#include <cmath>

namespace {

// A 40 × 30 mm label at the given recorded fit holding one element.
Json labelWith(const char *element, double fit = 1)
{
    Json label = jsonFrom(R"({"width":40.0,"height":30.0,"elements":[]})");
    // The fit sets how many units a millimetre takes: the 40 mm width is 600 units at fit 1 and
    // 300 at fit 0.5.
    label["_editorFitScale"] = fit;
    label["_editorFitScaleW"] = fit;
    label["_editorFitScaleH"] = fit;
    label["elements"].push_back(jsonFrom(element));
    return label;
}

// The tolerance is absolute, not relative to the size of the values. A NaN on either side gives
// false, so it fails the check.
bool near(double actual, double expected)
{
    return std::abs(actual - expected) < 1e-6;
}

} // namespace

// There is no init() or cleanup(), so each test builds the page it needs. A slot ending in _data
// supplies the rows for the slot of the same name, which then runs once per row.
class TestLabelPageCommands : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A quarter turn is added to the stored angle as it is: 300 + 90 gives 390, not 30.
    void rotationIsNotWrapped()
    {
        FakeTimedPage page(labelWith(R"({"id":"a","type":"shape","rotation":300.0})"));
        page.select({QStringLiteral("a")});
        page.commands()._handleToolbarRotate90();
        QCOMPARE(page.storedElement(0)["rotation"].get<double>(), 390.0);
    }

    void alignmentKeepsATurnedElementInsideTheLabel_data()
    {
        QTest::addColumn<double>("fit");
        QTest::addColumn<int>("command");
        for (const double fit : {1.0, 0.5}) {
            // The loop relies on the alignment values following one another in the enum. A value
            // inserted between these two would become a row as well, and the test's last branch
            // would check it as vertical centring.
            for (int command = int(LabelWidgetEditType::algin_left);
                 command <= int(LabelWidgetEditType::algin_center_vertical); ++command)
                QTest::addRow("fit %g, command %d", fit, command) << fit << command;
        }
    }
    void alignmentKeepsATurnedElementInsideTheLabel()
    {
        QFETCH(double, fit);
        QFETCH(int, command);
        // The element starts left of the label and, with y at 500, below its bottom edge at 450 or
        // 225 units, so a command that does nothing cannot pass by chance.
        FakeTimedPage page(labelWith(
            R"({"id":"a","type":"shape","x":-50.0,"y":500.0,"width":120.0,"height":40.0,"rotation":30.0})", fit));
        page.select({QStringLiteral("a")});
        page.commands()._handleCanvasAlign(LabelWidgetEditType(command));
        const Json element = page.storedElement(0);
        // The box around the turned element is wider than the element: half its width is 60·cos
        // 30° + 20·sin 30° ≈ 61.96, and half its height is 60·sin 30° + 20·cos 30° ≈ 47.32.
        // Aligned left, the centre must therefore sit at 61.96, which puts the stored x near 1.96
        // rather than 0.
        const QSizeF half = labelElementAabbHalfExtents(120, 40, 30);
        // x and y describe the unturned 120 × 40 box. Turning about the centre leaves the centre
        // in place, so adding half of each side finds it for any angle.
        const double cx = element["x"].get<double>() + 60;
        const double cy = element["y"].get<double>() + 20;
        const double width = 40 * 15 * fit;
        const double height = 30 * 15 * fit;
        const LabelWidgetEditType type = LabelWidgetEditType(command);
        // The aligned axis keeps the turned box inside; centring puts the centre on the middle.
        if (type == LabelWidgetEditType::algin_left || type == LabelWidgetEditType::algin_right) {
            // Only the aligned axis is checked; the command may leave the other one outside the
            // label.
            QVERIFY(cx - half.width() > -1e-6 && cx + half.width() < width + 1e-6);
            QVERIFY(near(type == LabelWidgetEditType::algin_left ? cx - half.width() : cx + half.width(),
                         type == LabelWidgetEditType::algin_left ? 0 : width));
        } else if (type == LabelWidgetEditType::algin_top || type == LabelWidgetEditType::algin_bottom) {
            QVERIFY(cy - half.height() > -1e-6 && cy + half.height() < height + 1e-6);
            QVERIFY(near(type == LabelWidgetEditType::algin_top ? cy - half.height() : cy + half.height(),
                         type == LabelWidgetEditType::algin_top ? 0 : height));
        } else if (type == LabelWidgetEditType::algin_center_horizontal) {
            QVERIFY(near(cx, width / 2));
        } else {
            QVERIFY(near(cy, height / 2));
        }
    }

    void distributionNeedsThreeUnlockedOfOneColumn_data()
    {
        QTest::addColumn<QString>("third");
        QTest::addColumn<int>("command");
        QTest::addColumn<bool>("moved");
        const int horizontal = int(LabelWidgetEditType::algin_all_horizontal);
        const int vertical = int(LabelWidgetEditType::algin_all_vertical);
        QTest::newRow("horizontal") << R"({"id":"c","type":"shape","x":100.0,"y":100.0})" << horizontal << true;
        QTest::newRow("vertical") << R"({"id":"c","type":"shape","x":100.0,"y":100.0})" << vertical << true;
        // With c locked only two elements can be moved, one short of the three that distribution
        // needs.
        QTest::newRow("one locked") << R"({"id":"c","type":"shape","x":100.0,"y":100.0,"locked":true})" << horizontal
                                    << false;
        // Vertical distribution works within one column, so c in column 1 leaves just two in the
        // other. The next row shows that horizontal distribution ignores columns.
        QTest::newRow("vertical across columns")
            << R"({"id":"c","type":"shape","x":100.0,"y":100.0,"column":1})" << vertical << false;
        QTest::newRow("horizontal across columns")
            << R"({"id":"c","type":"shape","x":100.0,"y":100.0,"column":1})" << horizontal << true;
    }
    void distributionNeedsThreeUnlockedOfOneColumn()
    {
        QFETCH(QString, third);
        QFETCH(int, command);
        QFETCH(bool, moved);
        Json label = labelWith(R"({"id":"a","type":"shape","x":0.0,"y":0.0})");
        label["elements"].push_back(jsonFrom(R"({"id":"b","type":"shape","x":400.0,"y":400.0})"));
        label["elements"].push_back(decodeLabelJson(third.toStdString()));
        FakeTimedPage page(label);
        page.select({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        page.commands()._handleCanvasAlign(LabelWidgetEditType(command));
        // The first recorded change leaves two snapshots, not one; a refused command must leave
        // none.
        QCOMPARE(page.undo().snapshots.size(), moved ? 2 : 0);
        const char *axis = command == int(LabelWidgetEditType::algin_all_horizontal) ? "x" : "y";
        // The outer elements stand at 0 and 400, so an even spread takes c from 100 to the middle
        // at 200.
        QCOMPARE(page.storedElement(2)[axis].get<double>(), moved ? 200.0 : 100.0);
    }

    // Later in the elements array means further in front. Here b is already last and a already
    // first, so neither command has anything to change and no undo step may appear.
    void layerOrderAtTheEndsRecordsNothing()
    {
        Json label = labelWith(R"({"id":"a","type":"shape"})");
        label["elements"].push_back(jsonFrom(R"({"id":"b","type":"shape"})"));
        FakeTimedPage page(label);
        page.select({QStringLiteral("b")});
        page.commands()._bringSelectionToFront();
        page.select({QStringLiteral("a")});
        page.commands()._sendSelectionToBack();
        QVERIFY(page.undo().snapshots.isEmpty());
        page.commands()._bringSelectionToFront();
        QCOMPARE(page.storedElement(1)["id"].get<std::string>(), "a");
        // The toolbar state has to follow the move: a is now frontmost, so it can only go
        // backward.
        QVERIFY(selectedElementStyleProvider().read()->value().canSendBackward);
        QVERIFY(!selectedElementStyleProvider().read()->value().canBringForward);
    }

    void sizeRules_data()
    {
        QTest::addColumn<double>("fit");
        QTest::addColumn<QString>("element");
        QTest::addColumn<int>("field");
        QTest::addColumn<double>("typedMm"); // NaN: one step up
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        const int width = int(LabelToolbarMmField::width);
        const int height = int(LabelToolbarMmField::height);
        const double step = std::nan("");
        // Barcodes keep their proportions, here 3 to 1, whichever side is edited.
        const QString barcode = R"({"id":"a","type":"barcode","width":240.0,"height":80.0,"fontSize":12.0})";
        const QString image = R"({"id":"a","type":"image","width":180.0,"height":120.0})";
        const QString shape = R"({"id":"a","type":"shape","width":180.0,"height":120.0})";
        // One step is 0.5 mm, or 7.5 units at fit 1: 240 becomes 247.5 and the height follows to
        // 82.5. At fit 0.5 a step is 3.75 units, so the next row goes from 80 to 83.75 and the
        // width to 251.25.
        QTest::newRow("barcode width step") << 1.0 << barcode << width << step << 247.5 << 82.5;
        QTest::newRow("barcode height step at fit 0.5") << 0.5 << barcode << height << step << 251.25 << 83.75;
        // 0.1 mm is 1.5 units, which is raised to the minimum of 8. The height follows the
        // proportions to 8 / 3 and is not raised to the minimum itself.
        QTest::newRow("barcode width 4 mm") << 1.0 << barcode << width << 0.1 << 8.0 << 8.0 / 3;
        // An image becomes square: 10 mm is 150 units, and both sides take that value although it
        // started at 180 × 120.
        QTest::newRow("image width 10 mm") << 1.0 << image << width << 10.0 << 150.0 << 150.0;
        QTest::newRow("image height 10 mm at fit 0.5") << 0.5 << image << height << 10.0 << 75.0 << 75.0;
        // A shape's sides are independent. 1000 mm would be 15000 units and is cut to 9999, while
        // the height stays at 120.
        QTest::newRow("shape width 1000 mm") << 1.0 << shape << width << 1000.0 << 9999.0 << 120.0;
        QTest::newRow("shape height 0 mm") << 1.0 << shape << height << 0.0 << 180.0 << 8.0;
    }
    void sizeRules()
    {
        QFETCH(double, fit);
        QFETCH(QString, element);
        QFETCH(int, field);
        QFETCH(double, typedMm);
        QFETCH(double, width);
        QFETCH(double, height);
        FakeTimedPage page(labelWith(element.toUtf8().constData(), fit));
        page.select({QStringLiteral("a")});
        const Json before = page.storedElement(0);
        // NaN never equals itself, so the marker for a step has to be found with isnan().
        if (std::isnan(typedMm))
            page.commands()._handleToolbarMmStep(LabelToolbarMmField(field), 1);
        else
            page.commands()._handleToolbarMmSetAbsolute(LabelToolbarMmField(field), typedMm);
        const Json after = page.storedElement(0);
        QVERIFY2(near(after["width"].get<double>(), width), after.dump().c_str());
        QVERIFY2(near(after["height"].get<double>(), height), after.dump().c_str());
        if (before.contains("fontSize")) {
            // The font grows with the square root of the area. For the first row both sides grow
            // by 1.03125, so a size of 12 becomes 12.375.
            const double ratio =
                std::sqrt(width / before["width"].get<double>() * height / before["height"].get<double>());
            QVERIFY(near(after["fontSize"].get<double>(), before["fontSize"].get<double>() * ratio));
        }
    }

    void aBarcodeHeightCutToItsLimitIsWrittenInWholeNumbers()
    {
        FakeTimedPage page(labelWith(R"({"id":"a","type":"barcode","width":240.0,"height":80.0})"));
        page.select({QStringLiteral("a")});
        // 300 mm is 4500 units, and at 3 to 1 the width would be 13500. The width stops at 9999,
        // which pulls the height back to 3333.
        page.commands()._handleToolbarMmSetAbsolute(LabelToolbarMmField::height, 300);
        const Json element = page.storedElement(0);
        // JSON keeps 9999 and 9999.0 apart as number kinds, so the type is checked before the
        // value.
        QVERIFY(element["height"].is_number_integer());
        QVERIFY(element["width"].is_number_integer());
        QCOMPARE(element["height"].get<int>(), 3333);
        QCOMPARE(element["width"].get<int>(), 9999);
    }

    void positionsStayWithinTheirLimitAndNonFiniteValuesAreRefused()
    {
        FakeTimedPage page(labelWith(R"({"id":"a","type":"shape","x":10.0,"y":10.0})"));
        page.select({QStringLiteral("a")});
        // The typed value is finite, but 15 times it no longer fits in a double. It must still end
        // at the limit of 100000 units.
        page.commands()._handleToolbarMmSetAbsolute(LabelToolbarMmField::x, 1e308);
        QCOMPARE(page.storedElement(0)["x"].get<double>(), 100000.0);
        page.commands()._handleToolbarMmSetAbsolute(LabelToolbarMmField::y, -1e308);
        QCOMPARE(page.storedElement(0)["y"].get<double>(), -100000.0);
        QVERIFY(LabelPreviewEditBridge::tryNudgeSelectionMm(page.pageId, -1e300, 0));
        QCOMPARE(page.storedElement(0)["x"].get<double>(), -100000.0);
        // NaN and infinity are refused outright instead of being cut to a limit, so the snapshot
        // count must not move.
        const int steps = page.undo().snapshots.size();
        page.commands()._handleToolbarMmSetAbsolute(LabelToolbarMmField::x, std::nan(""));
        page.commands()._handleToolbarMmSetAbsolute(LabelToolbarMmField::width,
                                                    std::numeric_limits<double>::infinity());
        QCOMPARE(page.undo().snapshots.size(), steps);
    }

    void millimetresUseTheFitTheCanvasShowsBeforeTheTabHasOne()
    {
        // A new 100 × 150 mm tab: only the canvas's copy knows its fit until the first commit stores it.
        FakeTimedPage page(jsonFrom(R"({"width":100.0,"height":150.0,"elements":[]})"));
        QVERIFY(!page.stored().contains("_editorFitScale"));
        const double fit = page.canvas().labelData()["_editorFitScale"].get<double>();
        // A fit of exactly 1 would hide the mistake this test looks for, since falling back to 1
        // would give the same numbers.
        QVERIFY(fit < 1);
        page.commands()._handleAddItem({LabelEditAddType::shape_rect});
        QCOMPARE(page.stored()["_editorFitScale"].get<double>(), fit);
        // The new rectangle is selected by a timer; without this the toolbar commands below would
        // have no selection to work on.
        page.timers.advance(0);
        page.commands()._handleToolbarMmSetAbsolute(LabelToolbarMmField::width, 10);
        QVERIFY(near(page.storedElement(0)["width"].get<double>(), 150 * fit));
        page.commands()._handleToolbarMmSetAbsolute(LabelToolbarMmField::x, 0);
        // Two steps down are 1 mm, so from 0 the position becomes -15 units times the fit.
        // Positions may be negative.
        page.commands()._handleToolbarMmStep(LabelToolbarMmField::x, -2);
        QVERIFY(near(page.storedElement(0)["x"].get<double>(), -15 * fit));
    }

    void fontAndStyleReachTablesThroughTheirSelectedCells()
    {
        // Only cell [1,1] is selected, so the font should land in the table's cell data and not on
        // the table itself.
        Json label = labelWith(R"({"id":"t","type":"table","tableRows":2,"tableCols":2,"tableCellSelection":[[1,1]]})");
        label["elements"].push_back(jsonFrom(R"({"id":"a","type":"text","content":"x","fontSize":10.0})"));
        FakeTimedPage page(label);
        page.select({QStringLiteral("t"), QStringLiteral("a")});
        page.commands()._handleToolbarFontChange(QStringLiteral("kaiti"), NumberEntry{}); // a size that did not read
        page.commands()._handleToolbarStyleChange({.fontWeight = true, .fontDecoration = 2});
        const Json table = page.storedElement(0);
        const Json text = page.storedElement(1);
        QCOMPARE(text["fontFamily"].get<std::string>(), "kaiti");
        // An unreadable size sets 14 rather than keeping the element's own 10.
        QCOMPARE(text["fontSize"].get<double>(), 14.0);
        QCOMPARE(text["fontWeight"].get<bool>(), true);
        QCOMPARE(text["fontDecoration"].get<int>(), 2);
        QVERIFY(!table.contains("fontFamily"));
        // The whole table is searched as text, so the test does not depend on where the cell style
        // is kept.
        QVERIFY2(table.dump().find("kaiti") != std::string::npos, table.dump().c_str());
        // Two commands over two elements make three snapshots: each command is one undo step,
        // however many elements it changes.
        QCOMPARE(page.undo().snapshots.size(), 3);
    }

    void lockFlipsEachSelectedElementOnItsOwn()
    {
        Json label = labelWith(R"({"id":"a","type":"shape","locked":true})");
        label["elements"].push_back(jsonFrom(R"({"id":"b","type":"shape"})"));
        FakeTimedPage page(label);
        page.select({QStringLiteral("a"), QStringLiteral("b")});
        page.commands()._handleLockToggle();
        // Each element takes the opposite of its own state, not one common value. The missing flag
        // on b counts as unlocked.
        QCOMPARE(page.storedElement(0)["locked"].get<bool>(), false);
        QCOMPARE(page.storedElement(1)["locked"].get<bool>(), true);
    }

    void nudgeNeedsASelectionAndNoTextEditedInPlace()
    {
        FakeTimedPage page(labelWith(R"({"id":"a","type":"shape","x":10.0,"locked":true})", 0.5));
        // With nothing selected the nudge is turned down, which the return value reports.
        QVERIFY(!LabelPreviewEditBridge::tryNudgeSelectionMm(page.pageId, 0.5, 0));
        page.select({QStringLiteral("a")});
        // Taken, though the only selected element is locked and stays.
        QVERIFY(LabelPreviewEditBridge::tryNudgeSelectionMm(page.pageId, 0.5, 0));
        QCOMPARE(page.storedElement(0)["x"].get<double>(), 10.0);
        QVERIFY(page.undo().snapshots.isEmpty());
    }

    void addElementPerKindSelectsItAfterTheNextFrame_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("type");
        // The five shape kinds share one stored type and the form kind is stored as a table, so
        // the row names include the number to stay distinct.
        const QList<QPair<LabelEditAddType, QString>> kinds = {
            {LabelEditAddType::text, "text"},           {LabelEditAddType::barcode, "barcode"},
            {LabelEditAddType::qrcode, "qrcode"},       {LabelEditAddType::time, "time"},
            {LabelEditAddType::rect, "rect"},           {LabelEditAddType::shape_line, "shape"},
            {LabelEditAddType::shape_rect, "shape"},    {LabelEditAddType::shape_circle, "shape"},
            {LabelEditAddType::shape_ellipse, "shape"}, {LabelEditAddType::shape_triangle, "shape"},
            {LabelEditAddType::image, "image"},         {LabelEditAddType::serial_number, "serial_number"},
            {LabelEditAddType::form, "table"}};
        for (const auto &[kind, type] : kinds)
            QTest::addRow("%d %s", int(kind), qPrintable(type)) << int(kind) << type;
    }
    void addElementPerKindSelectsItAfterTheNextFrame()
    {
        QFETCH(int, kind);
        QFETCH(QString, type);
        // An empty tab: the default label is the base of the first change.
        FakeTimedPage page(Json::object());
        // Every kind gets the picture path, so one call serves all rows, including the image that
        // cannot be added without it.
        page.commands()._handleAddItem({LabelEditAddType(kind), QStringLiteral("/tmp/picture.png")});
        const Json stored = page.stored();
        // Every default key except the elements must be stored unchanged. Additional keys in the
        // stored label are allowed.
        for (const auto &[key, value] : labelPageDefaultData().items()) {
            if (key != "elements")
                QVERIFY2(stored[key] == value, (key + ": " + stored.dump()).c_str());
        }
        QCOMPARE(stored["elements"].size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(stored["elements"][0]["type"].get<std::string>()), type);
        // The selection is still empty right after adding; advancing by 0 ms runs the pending
        // timer that selects the new element, and only that one.
        QVERIFY(page.state().selectedIdsNotifier().value().isEmpty());
        page.timers.advance(0);
        QCOMPARE(page.state().selectedIdsNotifier().value(),
                 ElementIdSet{QString::fromStdString(stored["elements"][0]["id"].get<std::string>())});
        QVERIFY(selectedElementStyleProvider().read()->value().hasSelection);
    }

    void addingNeedsAKindOfTheBarAndAPictureWhereOneIsNeeded()
    {
        FakeTimedPage page(labelWith(R"({"id":"a","type":"shape"})"));
        // None of these four calls may add anything: a kind the bar does not offer, an image with
        // no path given, one with a null path, and a sticker address of blanks only. The count of
        // one below covers them together.
        page.commands()._handleAddItem({LabelEditAddType::stickers, QStringLiteral("/tmp/a.png")});
        page.commands()._handleAddItem({LabelEditAddType::image});
        page.commands()._handleAddItem({LabelEditAddType::image, QString()});
        page.commands()._addStickerImageFromUrl(QStringLiteral("   "));
        QCOMPARE(page.stored()["elements"].size(), std::size_t(1));
        // The spaces around the address are trimmed before it is stored, and the sticker is
        // appended behind the existing shape.
        page.commands()._addStickerImageFromUrl(QStringLiteral("  https://stickers.example/cat.png "));
        const Json sticker = page.storedElement(1);
        QCOMPARE(sticker["imagePath"].get<std::string>(), "https://stickers.example/cat.png");
        QCOMPARE(sticker["isSticker"].get<bool>(), true);
    }
};

// The class with Q_OBJECT is defined in this source file, so its generated .moc has to be included
// after it; otherwise the meta-object code is missing at link time.
QEMBRA_TEST_MAIN(TestLabelPageCommands)
#include "test_label_page_commands.moc"
