#include "support/label_tab_window.h"
#include "support/main_window.h"
#include "support/test_main.h"

#include "app/qb_desktop_home_page.h"
#include "canvas/label_preview_widget.h"
#include "editor/label_edit_bar.h"
#include "editor/label_properties_panel.h"
#include "editor/label_toolbar_mm_fields.h"
#include "editor/qb_label_page.h"
#include "forms/form_number_input.h"
#include "forms/label_form_field_group.h"
#include "forms/table_label_settings_form.h"
#include "model/home_provider.h"
#include "model/label_json.h"
#include "model/label_map.h"
#include "model/label_tab_changes.h"
#include "model/label_undo_provider.h"
#include "model/map_readers.h"
#include "platform/timer_scheduler.h"
#include "platform/translations.h"

#include <QFile>
#include <QLineEdit>
#include <QtTest>

namespace {

// A 2 × 2 table of 8 × 6 mm cells on a label small enough to be drawn at its full fit.
const QByteArray labelFile = R"({"width":60.0,"height":40.0,"elements":[
    {"id":"g","type":"table","x":60.0,"y":60.0,"width":240.0,"height":180.0,"tableRows":2,"tableCols":2,
     "tableCellContents":[["a","b"],["c","d"]]}]})";

enum class TypingEnd { pause, tab, enter };
// How an edit of a number field ends: Enter after quick typing; a pause, which shows the value, then Enter; a pause,
// then the field emptied and left; a pause, then letters typed over the value and the field left; a pause, then
// Escape.
enum class Ending { enter, pauseThenEnter, pauseThenEmptied, pauseThenLetters, pauseThenEscape };

// The number fields of the table form and of the top bar, by the names the test gives them.
const QStringList fieldNames{"border", "rows", "columns", "cell width", "cell height", "X", "Y", "W", "H"};

} // namespace

Q_DECLARE_METATYPE(TypingEnd)
Q_DECLARE_METATYPE(Ending)

// A cell size typed into the table form at a person's pace is stored as typed: the field is never rewritten under
// the keys, and the size applies when the typing is done.
class TestTableSizeTypingInWindow : public LabelTabWindowTest {
    Q_OBJECT
public:
    TestTableSizeTypingInWindow() : LabelTabWindowTest(QStringLiteral("Sizes.qbl"), labelFile) {}

private:
    TableLabelSettingsForm *form() const
    {
        return qobject_cast<TableLabelSettingsForm *>(page().propertiesPanel().form());
    }

private Q_SLOTS:
    void initTestCase() { loadEnglishTranslations(); }
    void init() { openTab(); }
    void cleanup()
    {
        closeTab();
        loadEnglishTranslations();
    }

    // The field of this name: one of the table form's number fields, or one of the top bar's X, Y, W and H.
    QLineEdit *sizeInput(const QString &name) const
    {
        const QHash<QString, TableLabelSettingsForm::NumberField> formFields{
            {QStringLiteral("border"), TableLabelSettingsForm::border},
            {QStringLiteral("rows"), TableLabelSettingsForm::rows},
            {QStringLiteral("columns"), TableLabelSettingsForm::cols},
            {QStringLiteral("cell width"), TableLabelSettingsForm::cellWidth},
            {QStringLiteral("cell height"), TableLabelSettingsForm::cellHeight}};
        if (formFields.contains(name))
            return form()->numberField(formFields[name])->input();
        const QHash<QString, LabelToolbarMmField> barFields{{QStringLiteral("X"), LabelToolbarMmField::x},
                                                            {QStringLiteral("Y"), LabelToolbarMmField::y},
                                                            {QStringLiteral("W"), LabelToolbarMmField::width},
                                                            {QStringLiteral("H"), LabelToolbarMmField::height}};
        return page().editBar().mmGrid()->field(barFields[name])->input();
    }

    // Clicks the field and selects its text with Ctrl+A, as a user starts typing over a value; false when the click
    // left the field without the focus.
    [[nodiscard]] bool selectAllIn(QLineEdit *input) const
    {
        QTest::mouseClick(input, Qt::LeftButton);
        if (!QTest::qWaitFor([input] { return input->hasFocus(); }))
            return false;
        keyAtWindow(Qt::Key_A, Qt::ControlModifier);
        return true;
    }

    // What the field of this name reads for the table the label file holds: the border as a number, the counts
    // whole, sizes and positions in millimetres to two decimals.
    static QString textForFile(const QString &name, const Json &label)
    {
        const Json &table = label["elements"][0];
        const double perMm = labelPixelsPerMillimetre(label);
        const auto millimetres = [&](const char *key, const char *count) {
            const double parts = count ? table[count].get<double>() : 1.0;
            return QString::number(table[key].get<double>() / parts / perMm, 'f', 2);
        };
        if (name == QLatin1String("border")) {
            // A table without a border width of its own has the default 2.
            const Json *border = findMapValue(table, "tableBorderWidth");
            if (!border)
                return QStringLiteral("2");
            if (border->is_number_integer())
                return QString::number(qint64(border->get<double>()));
            const QString shortest =
                QString::number(std::round(border->get<double>() * 100) / 100, 'g', QLocale::FloatingPointShortest);
            return shortest.contains(QLatin1Char('.')) ? shortest : shortest + QStringLiteral(".0");
        }
        if (name == QLatin1String("rows") || name == QLatin1String("columns"))
            return QString::number(
                qint64(table[name == QLatin1String("rows") ? "tableRows" : "tableCols"].get<double>()));
        if (name == QLatin1String("cell width"))
            return millimetres("width", "tableCols");
        if (name == QLatin1String("cell height"))
            return millimetres("height", "tableRows");
        const std::map<QString, const char *> keys{{QStringLiteral("X"), "x"},
                                                   {QStringLiteral("Y"), "y"},
                                                   {QStringLiteral("W"), "width"},
                                                   {QStringLiteral("H"), "height"}};
        return millimetres(keys.at(name), nullptr);
    }

    // Whether the field shows its whole text, from its first character.
    static bool showsWholeText(const QLineEdit &input)
    {
        const QFontMetrics metrics(input.font());
        const QString text = input.text();
        const int caret = input.inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
        const int start = caret - metrics.horizontalAdvance(text.left(input.cursorPosition()));
        return start >= 0 && start + metrics.horizontalAdvance(text) <= input.width();
    }

    // The stored value the field stands for, in millimetres: a cell of the table's two, its left edge, its width.
    double storedMillimetres(const QString &name) const
    {
        const Json element = storedElement(0);
        const double perMm = labelPixelsPerMillimetre(stored());
        if (name == QLatin1String("cell width"))
            return element["width"].get<double>() / 2 / perMm;
        return element[name == QLatin1String("X") ? "x" : "width"].get<double>() / perMm;
    }

    // The stored value the field of this name stands for: the border's width as stored, the table's first cell,
    // its edges and size in millimetres.
    double storedValue(const QString &name) const
    {
        const Json element = storedElement(0);
        if (name == QLatin1String("border")) {
            const Json *border = findMapValue(element, "tableBorderWidth");
            return border ? border->get<double>() : 2.0;
        }
        const double perMm = labelPixelsPerMillimetre(stored());
        if (name == QLatin1String("cell width"))
            return element["width"].get<double>() / 2 / perMm;
        if (name == QLatin1String("cell height"))
            return element["height"].get<double>() / 2 / perMm;
        const std::map<QString, const char *> keys{{QStringLiteral("X"), "x"},
                                                   {QStringLiteral("Y"), "y"},
                                                   {QStringLiteral("W"), "width"},
                                                   {QStringLiteral("H"), "height"}};
        return element[keys.at(name)].get<double>() / perMm;
    }

    int undoSteps() const { return labelUndoProvider().read(page().pageId())->value().currentIndex; }

    void pausesWhileTypingMakeOneUndoStep_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("cell width") << "cell width";
        QTest::newRow("X") << "X";
        QTest::newRow("W") << "W";
    }

    // "1", a pause, "2", a pause, Enter: each pause shows what is typed so far on the label, the end stores 12 mm,
    // and one undo takes the whole edit back.
    void pausesWhileTypingMakeOneUndoStep()
    {
        QFETCH(QString, name);
        clickElement(0);
        QTRY_VERIFY(form());
        const double before = storedMillimetres(name);
        FakeTimerScheduler timers;
        ScopedProgramTimers scoped(timers);
        QLineEdit *input = sizeInput(name);
        QVERIFY(selectAllIn(input));
        typeAtWindow("1");
        timers.advance(FormNumberInput::typingPauseMs);
        QTRY_COMPARE(storedMillimetres(name), 1.0);
        QCOMPARE(input->text(), QStringLiteral("1"));
        typeAtWindow("2");
        timers.advance(FormNumberInput::typingPauseMs);
        QTRY_COMPARE(storedMillimetres(name), 12.0);
        keyAtWindow(Qt::Key_Return);
        QCOMPARE(storedMillimetres(name), 12.0);
        // Out of the field, Ctrl+Z is the label's: one step back to where the typing began.
        QTest::mouseClick(&page().canvas().canvasArea(), Qt::LeftButton, {}, QPoint(5, 5));
        QTRY_VERIFY(!input->hasFocus());
        keyAtWindow(Qt::Key_Z, Qt::ControlModifier);
        QTRY_COMPARE(storedMillimetres(name), before);
    }

    void everyEditIsOneStepOrNone_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("name");
        QTest::addColumn<Ending>("ending");
        const std::pair<Ending, const char *> endings[] = {{Ending::enter, "Enter"},
                                                           {Ending::pauseThenEnter, "a pause, Enter"},
                                                           {Ending::pauseThenEmptied, "a pause, emptied, left"},
                                                           {Ending::pauseThenLetters, "a pause, letters, left"},
                                                           {Ending::pauseThenEscape, "a pause, Escape"}};
        for (const char *language : {"en", "zh"}) {
            for (const char *name : {"X", "Y", "W", "H", "cell width", "cell height", "border"}) {
                for (const auto &[ending, text] : endings)
                    QTest::addRow("%s, %s, %s", language, name, text) << language << name << ending;
            }
        }
    }

    // "13" typed over a field's value: ended by Enter, with or without a pause on the way, the label takes 13 as one
    // undo step, which one Ctrl+Z takes back whole. A pause shows "7" on the label; when the field is then emptied,
    // or holds letters only, and is left by Tab, or when Escape is pressed in it, the label is as before the edit,
    // with no step and nothing unsaved, and the field shows the value again. Escape leaves the field and the
    // selection as they were, and the history whole: one Ctrl+Z takes back the step before the edit, and a redo
    // brings it again.
    void everyEditIsOneStepOrNone()
    {
        QFETCH(QString, language);
        QFETCH(QString, name);
        QFETCH(Ending, ending);
        closeTab();
        Translations::instance().load(qEnvironmentVariable("QEMBRA_ASSETS") + QStringLiteral("/translations"),
                                      language);
        openTab();
        clickElement(0);
        QTRY_VERIFY(form());
        const Json opened = stored();
        FakeTimerScheduler timers;
        ScopedProgramTimers scoped(timers);
        QLineEdit *input = sizeInput(name);
        if (ending == Ending::pauseThenEscape) {
            // A step before the edit, which Escape must leave in the history.
            QVERIFY(selectAllIn(input));
            typeAtWindow("9");
            keyAtWindow(Qt::Key_Return);
            QTRY_COMPARE(storedValue(name), 9.0);
        }
        const Json before = stored();
        const double value = storedValue(name);
        const int steps = undoSteps();
        const bool unsavedBefore = labelTabChangesProvider(page().pageId()).unsaved();
        QVERIFY(selectAllIn(input));
        if (ending == Ending::enter) {
            typeAtWindow("13");
        } else {
            typeAtWindow("7");
            timers.advance(FormNumberInput::typingPauseMs);
            QTRY_COMPARE(storedValue(name), 7.0);
            QCOMPARE(undoSteps(), steps);
            keyAtWindow(Qt::Key_A, Qt::ControlModifier);
            if (ending == Ending::pauseThenEnter)
                typeAtWindow("13");
            else if (ending == Ending::pauseThenEmptied)
                keyAtWindow(Qt::Key_Backspace);
            else if (ending == Ending::pauseThenLetters)
                typeAtWindow("abc");
        }
        const bool kept = ending == Ending::enter || ending == Ending::pauseThenEnter;
        if (kept) {
            keyAtWindow(Qt::Key_Return);
        } else if (ending == Ending::pauseThenEscape) {
            keyAtWindow(Qt::Key_Escape);
        } else {
            // A pause with nothing readable in the field sends nothing; leaving it ends the edit.
            timers.advance(FormNumberInput::typingPauseMs);
            keyAtWindow(Qt::Key_Tab);
            QTRY_VERIFY(!input->hasFocus());
        }
        if (!kept) {
            QTRY_COMPARE(stored(), before);
            QCOMPARE(undoSteps(), steps);
            QCOMPARE(labelTabChangesProvider(page().pageId()).unsaved(), unsavedBefore);
            // The field shows the value the label holds again.
            QTRY_COMPARE(input->text(), textForFile(name, before));
            if (ending != Ending::pauseThenEscape)
                return;
            QVERIFY(input->hasFocus());
            QCOMPARE(page().selectedIdsNotifier().value().size(), 1);
            QTest::mouseClick(&page().canvas().canvasArea(), Qt::LeftButton, {}, QPoint(5, 5));
            QTRY_VERIFY(!input->hasFocus());
            keyAtWindow(Qt::Key_Z, Qt::ControlModifier);
            QTRY_COMPARE(stored()["elements"], opened["elements"]);
            keyAtWindow(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
            QTRY_COMPARE(storedValue(name), 9.0);
            return;
        }
        QTRY_COMPARE(storedValue(name), 13.0);
        QCOMPARE(undoSteps(), steps + 1);
        QTest::mouseClick(&page().canvas().canvasArea(), Qt::LeftButton, {}, QPoint(5, 5));
        QTRY_VERIFY(!input->hasFocus());
        keyAtWindow(Qt::Key_Z, Qt::ControlModifier);
        QTRY_COMPARE(stored()["elements"], before["elements"]);
        QCOMPARE(storedValue(name), value);
    }

    void aValueBeyondTheLimitsShowsWhatIsStored_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("X") << "X";
        QTest::newRow("W") << "W";
    }

    // 99999 mm typed and Enter: the field shows the value the label holds, its first digits in view.
    void aValueBeyondTheLimitsShowsWhatIsStored()
    {
        QFETCH(QString, name);
        clickElement(0);
        QTRY_VERIFY(form());
        QLineEdit *input = sizeInput(name);
        QVERIFY(selectAllIn(input));
        typeAtWindow("99999");
        keyAtWindow(Qt::Key_Return);
        QTRY_COMPARE(input->text(), QString::number(storedMillimetres(name), 'f', 2));
        QCOMPARE(input->cursorPosition(), 0);
        QVERIFY(storedMillimetres(name) < 99999);
    }

    void aValueOutOfRangeShowsWhatTheFileHolds_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("typed");
        const QString manyDigits = QStringLiteral("123456789012345678901234567890");
        const QList<std::pair<QString, QStringList>> fields{
            {QStringLiteral("border"), {"-5", "0", "0.0001", "99999", manyDigits}},
            {QStringLiteral("rows"), {"-5", "0", "100", manyDigits}},
            {QStringLiteral("columns"), {"0", "100", manyDigits}},
            {QStringLiteral("cell width"), {"-5", "0", "0.0001", "99999", manyDigits}},
            {QStringLiteral("cell height"), {"-5", "0", "99999", manyDigits}},
            {QStringLiteral("X"), {"-5", "-99999", "99999", manyDigits}},
            {QStringLiteral("Y"), {"-99999", "99999", manyDigits}},
            {QStringLiteral("W"), {"-5", "0", "99999", manyDigits}},
            {QStringLiteral("H"), {"-5", "0", "99999", manyDigits}},
        };
        for (const auto &[name, values] : fields) {
            for (const QString &typed : values)
                QTest::addRow("%s %s", qPrintable(name), qPrintable(typed.left(12))) << name << typed;
        }
    }

    // A value beyond what a field takes, typed and left by Tab: once saved, the field shows what the file holds,
    // whole and from its first digit.
    void aValueOutOfRangeShowsWhatTheFileHolds()
    {
        QFETCH(QString, name);
        QFETCH(QString, typed);
        clickElement(0);
        QTRY_VERIFY(form());
        QLineEdit *input = sizeInput(name);
        QVERIFY(selectAllIn(input));
        typeAtWindow(qPrintable(typed));
        keyAtWindow(Qt::Key_Tab);
        QTRY_VERIFY(!input->hasFocus());
        keyAtWindow(Qt::Key_S, Qt::ControlModifier);
        QTRY_VERIFY(!shownToast(_window.get()).isEmpty());
        const QString path = *homePageViewModelProvider().read()->getSelectPage()->filePath;
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const Json label = decodeLabelJson(saved.readAll().toStdString());
        // The field typed in, and every other that the change moved (a count or a cell size moves the table's W
        // and H), except the one Tab went on to, which is the user's while they are in it.
        for (const QString &field : fieldNames) {
            QLineEdit *shown = sizeInput(field);
            if (shown->hasFocus())
                continue;
            QTRY_COMPARE(shown->text(), textForFile(field, label));
            QVERIFY2(showsWholeText(*shown), qPrintable(field + QLatin1Char(' ') + shown->text()));
        }
    }

    void aCellSizeTypedAtAnyPaceIsStoredAsTyped_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("keyGapMs");
        QTest::addColumn<TypingEnd>("end");
        QTest::addColumn<double>("millimetres");
        QTest::newRow("width 12, quick, Tab")
            << int(TableLabelSettingsForm::cellWidth) << "12" << 20 << TypingEnd::tab << 12.0;
        QTest::newRow("width 12, slow, a pause")
            << int(TableLabelSettingsForm::cellWidth) << "12" << 150 << TypingEnd::pause << 12.0;
        QTest::newRow("width 7.5, quick, a pause")
            << int(TableLabelSettingsForm::cellWidth) << "7.5" << 20 << TypingEnd::pause << 7.5;
        QTest::newRow("height 7.5, slow, Enter")
            << int(TableLabelSettingsForm::cellHeight) << "7.5" << 150 << TypingEnd::enter << 7.5;
        QTest::newRow("height 12, slow, Tab")
            << int(TableLabelSettingsForm::cellHeight) << "12" << 150 << TypingEnd::tab << 12.0;
    }

    void aCellSizeTypedAtAnyPaceIsStoredAsTyped()
    {
        QFETCH(int, field);
        QFETCH(QString, typed);
        QFETCH(int, keyGapMs);
        QFETCH(TypingEnd, end);
        QFETCH(double, millimetres);
        const bool width = field == TableLabelSettingsForm::cellWidth;
        clickElement(0);
        QTRY_VERIFY(form());
        QLineEdit *input = form()->numberField(TableLabelSettingsForm::NumberField(field))->input();
        QVERIFY(selectAllIn(input));
        for (const QChar key : typed) {
            QTest::keyClick(_window->windowHandle(), key.toLatin1(), Qt::NoModifier, keyGapMs);
            // The field shows the keys as typed, whatever was applied meanwhile.
            QVERIFY(typed.startsWith(input->text()));
        }
        QCOMPARE(input->text(), typed);
        if (end == TypingEnd::tab)
            keyAtWindow(Qt::Key_Tab);
        else if (end == TypingEnd::enter)
            keyAtWindow(Qt::Key_Return);
        // Two cells of the typed size make the table.
        const char *key = width ? "width" : "height";
        QTRY_COMPARE(storedElement(0)[key].get<double>(), millimetres * labelPixelsPerMillimetre(stored()) * 2);
        if (end == TypingEnd::pause) {
            // Applied after a pause, the keys are still the user's.
            QVERIFY(input->hasFocus());
            QCOMPARE(input->text(), typed);
            keyAtWindow(Qt::Key_Tab);
        }
        // Left, the field reads the stored size.
        QTRY_VERIFY(!input->hasFocus());
        QCOMPARE(form()->numberField(TableLabelSettingsForm::NumberField(field))->text(),
                 QString::number(millimetres, 'f', 2));
        QCOMPARE(storedElement(0)["tableCellContents"], Json::parse(R"([["a","b"],["c","d"]])"));
    }
};

QEMBRA_TEST_MAIN(TestTableSizeTypingInWindow)
#include "test_table_size_typing_in_window.moc"
