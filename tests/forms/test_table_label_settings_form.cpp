/*
 * Checks the table form: how a stored table appears in its number fields, when an edit is
 * reported, and how the cell text, the split and merge buttons and the style rows follow the
 * selected cells. Callbacks set in form() write every report as text into _reports, with
 * describe() spelling out a layout change. Tests play the owner of the table by passing a new map
 * to setElement(), which must refresh the fields without a report and leave the field being typed
 * in alone. Sizes are stored in pixels and shown in millimetres.
 */
#include "helper_forms.h"
#include "support/main_window.h"
#include "support/test_main.h"

#include "forms/form_number_input.h"
#include "forms/label_form_field_group.h"
#include "forms/label_style_row.h"
#include "forms/label_toggle_button.h"
#include "forms/table_label_settings_form.h"
#include "platform/timer_scheduler.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>

namespace {

using NumberField = TableLabelSettingsForm::NumberField;

// A 2 × 2 table of 240 × 180 px.
const char *twoByTwo = R"({"id":"t","type":"table","tableRows":2,"tableCols":2,"width":240.0,"height":180.0})";

// Names just the values that are set, so a change that carried one too many would fail the
// comparison. "while typing" at the end tells a report made during a pause from the final one.
QString describe(const TableLabelSettingsForm::LayoutChange &change)
{
    QStringList parts;
    if (change.tableRows)
        parts << QStringLiteral("rows=%1").arg(*change.tableRows);
    if (change.tableCols)
        parts << QStringLiteral("cols=%1").arg(*change.tableCols);
    if (change.tableBorderWidth)
        parts << QStringLiteral("border=%1").arg(*change.tableBorderWidth);
    if (change.tableCellWidth)
        parts << QStringLiteral("cellWidth=%1").arg(*change.tableCellWidth);
    if (change.tableCellHeight)
        parts << QStringLiteral("cellHeight=%1").arg(*change.tableCellHeight);
    if (change.whileTyping)
        parts << QStringLiteral("while typing");
    return parts.join(QLatin1Char(' '));
}

// Starts from the 2 × 2 table every time, so keys from an earlier call do not carry over.
// Top-level keys are replaced as a whole, and a null in the extra JSON overwrites the stored value
// with null.
Json tableWith(const char *extra)
{
    Json table = decodeLabelJson(twoByTwo);
    // Kept in a local of its own so that the decoded object outlasts the loop over its items.
    const Json changes = decodeLabelJson(extra);
    for (const auto &[key, value] : changes.items())
        table[key] = value;
    return table;
}

} // namespace

class TestTableLabelSettingsForm : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QWidget> _window;
    // A focus target outside the form; moving the focus there is what commits a field in these
    // tests.
    QLineEdit *_elsewhere = nullptr;
    QStringList _reports;

    // Wraps a copy of the table in a shared, constant map, so neither the form nor a test can
    // alter it in place. A change has to arrive as a new map through setElement().
    TableLabelSettingsForm *form(const Json &table, double pixelsPerMillimetre = 15)
    {
        TableLabelSettingsForm::Reports reports;
        reports.onLayoutChanged = [this](const TableLabelSettingsForm::LayoutChange &change) {
            _reports.append(describe(change));
        };
        reports.onCellTextChanged = [this](const QString &text) { _reports.append(QStringLiteral("text=") + text); };
        reports.onMergeCells = [this] { _reports.append(QStringLiteral("merge")); };
        reports.onSplitCells = [this] { _reports.append(QStringLiteral("split")); };
        auto *made = new TableLabelSettingsForm(std::make_shared<const Json>(table), pixelsPerMillimetre, reports,
                                                _window.get());
        made->setGeometry(0, 40, 250, 900);
        made->show();
        deliverQueuedEvents(); // the layout settles as it would before the first frame
        return made;
    }

    static QLineEdit *input(TableLabelSettingsForm *form, NumberField field)
    {
        return form->numberField(field)->input();
    }
    // The order border, rows, columns, cell width, cell height is the one used by all the expected
    // lists.
    static QStringList texts(TableLabelSettingsForm *form)
    {
        QStringList shown;
        for (const NumberField field : {NumberField::border, NumberField::rows, NumberField::cols,
                                        NumberField::cellWidth, NumberField::cellHeight})
            shown << input(form, field)->text();
        return shown;
    }

private Q_SLOTS:
    void initTestCase() { loadEnglishTranslations(); }

    void init()
    {
        _window = showHostWindow(QSize(250, 940));
        _elsewhere = addFocusTarget(_window.get());
        _reports.clear();
    }

    void cleanup() { _window.reset(); }

    void fieldsShowTheStoredLayoutInMillimetresOfTheFit_data()
    {
        QTest::addColumn<QString>("extra");
        QTest::addColumn<double>("pixelsPerMillimetre");
        QTest::addColumn<QStringList>("shown"); // border, rows, columns, cell width, cell height
        // Cell width is the table's width over its columns and the scale: 240 / 2 / 15 = 8.00. The
        // height gives 180 / 2 / 15 = 6.00. A missing border reads as 2.
        QTest::newRow("2 × 2 at fit 1") << "{}" << 15.0 << QStringList{"2", "2", "2", "8.00", "6.00"};
        // The same pixels at 7.5 px a millimetre give twice the millimetres. The border is not
        // converted and stays 2.
        QTest::newRow("2 × 2 at fit 0.5") << "{}" << 7.5 << QStringList{"2", "2", "2", "16.00", "12.00"};
        // An integer in the JSON is shown without a decimal, whereas the 3.0 of the next row keeps
        // its own.
        QTest::newRow("integer border") << R"({"tableBorderWidth":3})" << 15.0
                                        << QStringList{"3", "2", "2", "8.00", "6.00"};
        // 240 / 3 / 15 = 5.33, so the width follows the number of columns.
        QTest::newRow("real borders") << R"({"tableBorderWidth":3.0,"tableCols":3})" << 15.0
                                      << QStringList{"3.0", "2", "3", "5.33", "6.00"};
        QTest::newRow("half border") << R"({"tableBorderWidth":2.5})" << 15.0
                                     << QStringList{"2.5", "2", "2", "8.00", "6.00"};
        QTest::newRow("border of a resize, rounded") << R"({"tableBorderWidth":1.8973665961010273})" << 15.0
                                                     << QStringList{"1.9", "2", "2", "8.00", "6.00"};
        // The counts are shown as stored, but the division uses them cut to the range 1 to 99: 240
        // / 1 / 15 = 16.00 and 180 / 99 / 15 = 0.12. This also keeps the 0 columns from being a
        // divisor.
        QTest::newRow("counts beyond the grid")
            << R"({"tableRows":150,"tableCols":0})" << 15.0 << QStringList{"2", "150", "0", "16.00", "0.12"};
        // Null counts as not stored. The sizes then come from 80 × 60 px: 80 / 2 / 15 = 2.67 and
        // 60 / 2 / 15 = 2.00.
        QTest::newRow("nothing stored") << R"({"tableRows":null,"tableCols":null,"width":null,"height":null})" << 15.0
                                        << QStringList{"2", "2", "2", "2.67", "2.00"};
    }

    void fieldsShowTheStoredLayoutInMillimetresOfTheFit()
    {
        QFETCH(QString, extra);
        QFETCH(double, pixelsPerMillimetre);
        QFETCH(QStringList, shown);
        TableLabelSettingsForm *made = form(tableWith(extra.toUtf8().constData()), pixelsPerMillimetre);
        QCOMPARE(texts(made), shown);
        // Filling the fields from the map must not look like an edit.
        QVERIFY(_reports.isEmpty());
    }

    // paste: one edit as a whole; type: key by key. Either is reported once, when the field is left.
    void typingReportsFiniteCappedValues_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<bool>("paste");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("pixelsPerMillimetre");
        QTest::addColumn<QStringList>("reports");
        // Typed millimetres are reported in pixels, 1 × 15 = 15. At fit 0.5 the same text gives
        // 7.5.
        QTest::newRow("cell width 1 mm") << int(NumberField::cellWidth) << false << "1" << 15.0
                                         << QStringList{"cellWidth=15"};
        QTest::newRow("cell width 1 mm at fit 0.5")
            << int(NumberField::cellWidth) << false << "1" << 7.5 << QStringList{"cellWidth=7.5"};
        // "2.5" never passes through 2 mm, and "12" never through 1 row.
        QTest::newRow("cell height 2.5 mm") << int(NumberField::cellHeight) << false << "2.5" << 15.0
                                            << QStringList{"cellHeight=37.5"};
        QTest::newRow("cell width 12 mm") << int(NumberField::cellWidth) << false << "12" << 15.0
                                          << QStringList{"cellWidth=180"};
        QTest::newRow("rows 12") << int(NumberField::rows) << false << "12" << 15.0 << QStringList{"rows=12"};
        // A count of 0 is raised to 1, and the 150 of the next row is cut to 99. It is pasted so
        // that the field gets the whole number in one edit.
        QTest::newRow("rows 0") << int(NumberField::rows) << true << "0" << 15.0 << QStringList{"rows=1"};
        QTest::newRow("columns 150") << int(NumberField::cols) << true << "150" << 15.0 << QStringList{"cols=99"};
        QTest::newRow("border 2") << int(NumberField::border) << false << "2" << 15.0 << QStringList{"border=2"};
        QTest::newRow("border beyond its cap")
            << int(NumberField::border) << true << "5000" << 15.0 << QStringList{"border=999"};
        // The cap applies in millimetres before the conversion: 9999 × 15 = 149985 px.
        QTest::newRow("cell height beyond its cap")
            << int(NumberField::cellHeight) << true << "20000" << 15.0 << QStringList{"cellHeight=149985"};
        // 400 nines are beyond the largest double, so there is no finite number to cap and nothing
        // is reported.
        QTest::newRow("400-digit cell width")
            << int(NumberField::cellWidth) << true << QString(400, QLatin1Char('9')) << 15.0 << QStringList();
        // The border field lets no letters in. It ends up empty, and leaving it gives no report.
        QTest::newRow("letters") << int(NumberField::border) << true << "abc" << 15.0 << QStringList();
    }

    void typingReportsFiniteCappedValues()
    {
        QFETCH(int, field);
        QFETCH(bool, paste);
        QFETCH(QString, text);
        QFETCH(double, pixelsPerMillimetre);
        QFETCH(QStringList, reports);
        TableLabelSettingsForm *made = form(decodeLabelJson(twoByTwo), pixelsPerMillimetre);
        // Taken before the edit, as the fields have to return to exactly these texts at the end.
        const QStringList stored = texts(made);
        QLineEdit *typed = input(made, NumberField(field));
        paste ? pasteInto(typed, text) : typeInto(typed, text);
        // The field keeps what was typed (what the field lets in) while the user is in it.
        QCOMPARE(typed->text(), text == QLatin1String("abc") ? QString() : text);
        QVERIFY(_reports.isEmpty());
        leave(_elsewhere);
        QCOMPARE(_reports, reports);
        // Left, it shows what the table holds: here the map, which no owner changed.
        QCOMPARE(texts(made), stored);
    }

    // A pause in the typing applies a size or a border as leaving the field would, and the field keeps the
    // text, the caret and the focus: what is typed next goes on from there. A count waits for the field to be
    // left, as 1 row on the way to 12 would lose the cells beyond the first.
    void aPauseInTheTypingAppliesWithoutRewritingTheField_data()
    {
        QTest::addColumn<int>("field");
        // Each row types "7", pauses, types ".5", pauses again and leaves. The entries are what
        // those steps report.
        QTest::addColumn<QStringList>("reports");
        // Each pause shows the typing so far; leaving the field ends it.
        QTest::newRow("cell width") << int(NumberField::cellWidth)
                                    << QStringList{"cellWidth=105 while typing", "cellWidth=112.5 while typing",
                                                   "cellWidth=112.5"};
        // The border goes through the same steps without a conversion, so the typed numbers appear
        // unchanged.
        QTest::newRow("border") << int(NumberField::border)
                                << QStringList{"border=7 while typing", "border=7.5 while typing", "border=7.5"};
        // Neither pause reports a count; the single entry comes from leaving the field.
        QTest::newRow("rows") << int(NumberField::rows) << QStringList{"rows=7"};
    }
    void aPauseInTheTypingAppliesWithoutRewritingTheField()
    {
        QFETCH(int, field);
        QFETCH(QStringList, reports);
        // In place before the form is built, so that the pauses run on the fake clock and the test
        // does not have to wait.
        FakeTimerScheduler timers;
        ScopedProgramTimers installed(timers);
        TableLabelSettingsForm *made = form(decodeLabelJson(twoByTwo));
        QLineEdit *typed = input(made, NumberField(field));
        typeInto(typed, QStringLiteral("7"));
        // Long enough to count as a pause. For the cell width, 7 × 15 = 105 px is reported here.
        timers.advance(5000);
        // The owner stores what was reported; the map it hands back leaves the field the user is in alone.
        made->setElement(std::make_shared<const Json>(
            tableWith(R"({"width":210.0,"tableBorderWidth":7.0,"tableRows":7,"tableCellWidth":105.0})")));
        // Works only if the field still reads "7" with the caret at its end. Had the new map
        // rewritten it to "7.00", the text would not become "7.5".
        QTest::keyClicks(typed, QStringLiteral(".5"));
        timers.advance(5000);
        QVERIFY(typed->hasFocus());
        // The rows field takes digits and refuses the point, so of ".5" just the 5 arrives and the
        // text is "75".
        QCOMPARE(typed->text(), field == int(NumberField::rows) ? QStringLiteral("75") : QStringLiteral("7.5"));
        QCOMPARE(typed->cursorPosition(), typed->text().size());
        // Turns "75" back into "7" so that the count reported on leaving is the one typed first.
        if (field == int(NumberField::rows))
            QTest::keyClick(typed, Qt::Key_Backspace);
        // Leaving reports the last value once more without the typing mark, even though the pause
        // has already reported the same number.
        leave(_elsewhere);
        QCOMPARE(_reports, reports);
    }

    void arrowsWriteTheTextAndTheTextReports_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("extra"); // the table's keys beyond the 2 × 2 of 8 × 6 mm
        QTest::addColumn<bool>("emptied");  // the field emptied by the user first
        QTest::addColumn<QStringList>("arrows");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("reports");
        // The step is 1 for counts and 0.5 for border and cell sizes, as the rows below show.
        QTest::newRow("columns up") << int(NumberField::cols) << "{}" << false << QStringList{"up"} << QStringList{"3"}
                                    << QStringList{"cols=3"};
        // 99 is the top, so the text stays and no report is made.
        QTest::newRow("rows at the top") << int(NumberField::rows) << R"({"tableRows":99})" << false
                                         << QStringList{"up"} << QStringList{"99"} << QStringList();
        // An empty field steps from the stored count: 2 - 1 = 1.
        QTest::newRow("rows from empty, down")
            << int(NumberField::rows) << "{}" << true << QStringList{"down"} << QStringList{"1"} << QStringList{"rows=1"};
        // No new map comes between the clicks, so the second step can reach 3.0 only from the 2.5
        // that the first one wrote.
        QTest::newRow("border up twice") << int(NumberField::border) << "{}" << false << QStringList{"up", "up"}
                                         << QStringList{"2.5", "3.0"} << QStringList{"border=2.5", "border=3"};
        // 0.7 - 0.5 would be 0.2, which is raised to the floor of 0.5. The second click changes
        // nothing and stays silent.
        QTest::newRow("border at its floor") << int(NumberField::border) << R"({"tableBorderWidth":0.7})" << false
                                             << QStringList{"down", "down"} << QStringList{"0.5", "0.5"}
                                             << QStringList{"border=0.5"};
        // 9 / 2 / 15 = 0.30 mm, and a step down stops at 0.10 mm, reported as 0.1 × 15 = 1.5 px.
        QTest::newRow("cell width to its floor")
            << int(NumberField::cellWidth) << R"({"width":9.0})" << false << QStringList{"down", "down"}
            << QStringList{"0.10", "0.10"} << QStringList{"cellWidth=1.5"};
        // Stepping from the stored 6.00 gives 6.50 mm, which is 6.5 × 15 = 97.5 px.
        QTest::newRow("cell height from empty") << int(NumberField::cellHeight) << "{}" << true << QStringList{"up"}
                                                << QStringList{"6.50"} << QStringList{"cellHeight=97.5"};
    }

    // An arrow steps from the field's text, typed or stored, and reports what it wrote.
    void arrowsWriteTheTextAndTheTextReports()
    {
        QFETCH(int, field);
        QFETCH(QString, extra);
        QFETCH(bool, emptied);
        QFETCH(QStringList, arrows);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, reports);
        TableLabelSettingsForm *made = form(tableWith(qPrintable(extra)));
        FormNumberInput *number = made->numberField(NumberField(field));
        // Empties the field without leaving it, so the stored number is not put back before the
        // arrow is clicked.
        if (emptied)
            pasteInto(number->input(), QString());
        QStringList seen;
        for (const QString &arrow : arrows) {
            QTest::mouseClick(arrow == QLatin1String("up") ? number->upArrow() : number->downArrow(), Qt::LeftButton);
            // Read after each click, since the text of an earlier step would be lost by the end.
            seen << number->text();
        }
        QCOMPARE(seen, shown);
        QCOMPARE(_reports, reports);
    }

    // Passes several maps in a row, each a complete table: a key left out of the next one falls
    // back to its default or to the 2 × 2 table's value.
    void aNewMapRewritesTheFieldsWithoutReports()
    {
        TableLabelSettingsForm *made = form(decodeLabelJson(twoByTwo));
        typeInto(input(made, NumberField::cellWidth), QStringLiteral("1"));
        leave(_elsewhere);
        QCOMPARE(_reports, QStringList{QStringLiteral("cellWidth=15")});
        // The commit makes the table 15 px per column wide.
        made->setElement(std::make_shared<const Json>(tableWith(R"({"width":30.0,"tableBorderWidth":2.0})")));
        // 30 / 2 / 15 = 1.00 mm, the width just typed, now in the two-decimal form of the map's
        // value.
        QCOMPARE(texts(made), (QStringList{"2.0", "2", "2", "1.00", "6.00"}));
        // A resize on the canvas.
        made->setElement(std::make_shared<const Json>(tableWith(R"({"width":300.0,"height":93.0})")));
        // 300 / 2 / 15 = 10.00 and 93 / 2 / 15 = 3.10. The border key is absent again, so "2.0"
        // turns back into "2".
        QCOMPARE(texts(made), (QStringList{"2", "2", "2", "10.00", "3.10"}));
        QCOMPARE(_reports.size(), 1);
        // The field the user is typing in stays as it is, with its cursor, and reads the map once left.
        typeInto(input(made, NumberField::border), QStringLiteral("3"));
        // Moved away from the end so that a rewrite of the text, which would shift the cursor, is
        // noticed.
        input(made, NumberField::border)->setCursorPosition(0);
        made->setElement(std::make_shared<const Json>(tableWith(R"({"tableBorderWidth":4.5,"width":300.0})")));
        // The border keeps the typed "3" while the other fields already show the new map; the
        // height is back at 180 px.
        QCOMPARE(texts(made), (QStringList{"3", "2", "2", "10.00", "6.00"}));
        QCOMPARE(input(made, NumberField::border)->cursorPosition(), 0);
        leave(_elsewhere);
        QCOMPARE(_reports, (QStringList{"cellWidth=15", "border=3"}));
        // The report said 3, but the map in force holds 4.5, and the map decides what a field
        // shows once it is left.
        QCOMPARE(input(made, NumberField::border)->text(), QStringLiteral("4.5"));
    }

    // Covers the ways a count is committed: Return, leaving the field, and an arrow. Each edit may
    // be reported once, and the half-typed "1" must not be reported at all.
    void aCountIsReportedWhenTheFieldIsCommitted()
    {
        TableLabelSettingsForm *made = form(decodeLabelJson(twoByTwo));
        QLineEdit *rows = input(made, NumberField::rows);
        typeInto(rows, QStringLiteral("1"));
        QTest::keyClicks(rows, QStringLiteral("2"));
        QVERIFY(_reports.isEmpty());
        // A map that comes meanwhile (an edit elsewhere) leaves the count being typed alone.
        made->setElement(std::make_shared<const Json>(tableWith(R"({"width":300.0})")));
        QCOMPARE(rows->text(), QStringLiteral("12"));
        // Return commits the count and also gives up the focus, which the next check confirms.
        QTest::keyClick(rows, Qt::Key_Return);
        QVERIFY(!rows->hasFocus());
        QCOMPARE(_reports, QStringList{"rows=12"});
        // Entered and left without typing: no report, so the merged cells of an unchanged grid stay.
        rows->setFocus(Qt::MouseFocusReason);
        leave(_elsewhere);
        QCOMPARE(_reports, QStringList{"rows=12"});
        // Typed, then an arrow: the arrow steps from the typed text and reports once.
        typeInto(input(made, NumberField::cols), QStringLiteral("5"));
        // 5 + 1 = 6. Neither the typed 5 on its own nor the later loss of focus may add a report.
        QTest::mouseClick(made->numberField(NumberField::cols)->upArrow(), Qt::LeftButton);
        QCOMPARE(input(made, NumberField::cols)->text(), QStringLiteral("6"));
        leave(_elsewhere);
        QCOMPARE(_reports, (QStringList{"rows=12", "cols=6"}));
    }

    // Without a selected cell the text field is empty and read-only. With several cells of
    // different text it is empty but editable, and what is typed is reported at each key instead
    // of on leaving.
    void cellTextIsEditableOnlyWithSelectedCells()
    {
        TableLabelSettingsForm *none = form(tableWith(R"({"tableCellContents":[["a","b"],["c","d"]]})"));
        QVERIFY(none->cellTextField()->isReadOnly());
        QCOMPARE(none->cellTextField()->toPlainText(), QString());
        none->cellTextField()->setFocus();
        QTest::keyClicks(none->cellTextField(), QStringLiteral("x"));
        QVERIFY(_reports.isEmpty());
        // Removed so that the next form has the window and the focus to itself.
        delete none;

        TableLabelSettingsForm *three =
            form(tableWith(R"({"tableCellContents":[["a","b"],["c","d"]],"tableCellSelection":[[0,0],[0,1],[1,1]]})"));
        QVERIFY(!three->cellTextField()->isReadOnly());
        // The selected cells hold "a", "b" and "d", so there is no common text to show.
        QCOMPARE(three->cellTextField()->toPlainText(), QString());
        three->cellTextField()->setFocus();
        QTest::keyClicks(three->cellTextField(), QStringLiteral("x"));
        QCOMPARE(_reports, QStringList{QStringLiteral("text=x")});
        // Return adds a line break to the cell text here, whereas in a number field it commits.
        QTest::keyClick(three->cellTextField(), Qt::Key_Return);
        QCOMPARE(_reports.last(), QStringLiteral("text=x\n"));
        // The stored result comes back: same text, no report.
        three->setElement(std::make_shared<const Json>(tableWith(
            R"({"tableCellContents":[["x\n","x\n"],["c","x\n"]],"tableCellSelection":[[0,0],[0,1],[1,1]]})")));
        QCOMPARE(_reports.size(), 2);
        three->setElement(std::make_shared<const Json>(
            tableWith(R"({"tableCellContents":[["q","r"],["c","d"]],"tableCellSelection":[[1,0]]})")));
        // A selection entry is row, then column: [1,0] is the first cell of the second row, "c".
        // Read the other way round it would be "r".
        QCOMPARE(three->cellTextField()->toPlainText(), QStringLiteral("c"));
        QCOMPARE(_reports.size(), 2);
    }

    void splitAndMergeFollowTheSelection_data()
    {
        QTest::addColumn<QString>("extra");
        QTest::addColumn<bool>("split");
        QTest::addColumn<bool>("merge");
        // The top left cell spans two columns, and the 0 next to it marks the cell it covers. The
        // lower row is unmerged, with spans of 1.
        const QString mergedTop =
            QStringLiteral("\"tableCellColSpan\":[[2,0],[1,1]],\"tableCellRowSpan\":[[1,0],[1,1]]");
        QTest::newRow("nothing selected") << "{}" << false << false;
        // A single cell with a span of 1 can be neither split nor merged.
        QTest::newRow("one cell") << R"({"tableCellSelection":[[1,1]]})" << false << false;
        // Merging needs at least two selected cells.
        QTest::newRow("two cells") << R"({"tableCellSelection":[[1,0],[1,1]]})" << false << true;
        // One selected region that spans several columns can be split, but alone it has nothing to
        // merge with.
        QTest::newRow("the merged region") << "{" + mergedTop + R"(,"tableCellSelection":[[0,0]]})" << true << false;
        QTest::newRow("merged region and a cell")
            << "{" + mergedTop + R"(,"tableCellSelection":[[0,0],[1,0]]})" << true << true;
    }

    void splitAndMergeFollowTheSelection()
    {
        QFETCH(QString, extra);
        QFETCH(bool, split);
        QFETCH(bool, merge);
        TableLabelSettingsForm *made = form(tableWith(extra.toUtf8().constData()));
        QCOMPARE(made->splitButton()->isEnabled(), split);
        QCOMPARE(made->mergeButton()->isEnabled(), merge);
        // Both buttons are clicked in every row, so a disabled one also has to prove that a click
        // on it reports nothing.
        QTest::mouseClick(made->splitButton(), Qt::LeftButton);
        QTest::mouseClick(made->mergeButton(), Qt::LeftButton);
        // Split comes before merge because the clicks above were made in that order.
        QStringList expected;
        if (split)
            expected << QStringLiteral("split");
        if (merge)
            expected << QStringLiteral("merge");
        QCOMPARE(_reports, expected);
        // Every new map evaluates both again.
        made->setElement(std::make_shared<const Json>(decodeLabelJson(twoByTwo)));
        QVERIFY(!made->splitButton()->isEnabled());
        QVERIFY(!made->mergeButton()->isEnabled());
    }

    // "First" means the order of the selection list, not the position in the table: [1,1] is
    // listed before [0,0], and its bold style is the one shown.
    void styleRowsShowTheFirstSelectedCell()
    {
        const char *styled = R"({"fontWeight":false,"tableCellTextStyle":[[null,null],[null,{"fontWeight":true}]],
                                 "tableCellSelection":[[1,1],[0,0]]})";
        TableLabelSettingsForm *made = form(tableWith(styled));
        QVERIFY(made->styleRow()->button(LabelStyleRow::bold)->isSelected());
        // The table form has neither an invert button nor a fourth alignment button; asking for
        // one gives null.
        QVERIFY(!made->styleRow()->button(LabelStyleRow::invert));
        QVERIFY(!made->alignRow()->button(3));
        made->setElement(std::make_shared<const Json>(tableWith(
            R"({"fontWeight":false,"tableCellTextStyle":[[null,null],[null,{"fontWeight":true}]],
                "tableCellSelection":[[0,0]]})")));
        // The cell at [0,0] has a null style, so the table's own fontWeight of false applies and
        // the button is released.
        QVERIFY(!made->styleRow()->button(LabelStyleRow::bold)->isSelected());
    }

    void screenshotWithSplitAndMergeDisabled()
    {
        TableLabelSettingsForm *made = form(decodeLabelJson(twoByTwo));
        const QImage picture = grabAndSave(made, QStringLiteral("table_form.png"));
        // The size set in form(), so the picture covers the whole panel.
        QCOMPARE(picture.size(), QSize(250, 900));
        // The column keeps its rows together at the top instead of spreading them over the panel.
        QVERIFY(made->numberField(NumberField::cellHeight)->mapTo(made, QPoint()).y() < 600);
        // Nothing is selected, so both icons have to be drawn in the pale grey of a disabled
        // button, with no trace of the dark colour in their area.
        for (TableIconButton *button : {made->splitButton(), made->mergeButton()}) {
            const QRect box(button->mapTo(made, QPoint()), button->size());
            QVERIFY(containsColour(picture, box, 0xFFB5BDC6, 10));
            QVERIFY(!containsColour(picture, box, 0xFF1A1D1F, 10));
        }
    }
};

QEMBRA_TEST_MAIN(TestTableLabelSettingsForm)
#include "test_table_label_settings_form.moc"
