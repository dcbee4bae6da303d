#include "support/label_tab_window.h"
#include "support/main_window.h"
#include "support/test_main.h"

#include "app/qb_desktop_home_page.h"
#include "editor/label_properties_panel.h"
#include "editor/qb_label_page.h"
#include "forms/label_form_field_group.h"
#include "forms/table_label_settings_form.h"
#include "model/label_map.h"

#include <QLineEdit>
#include <QtTest>

namespace {

// A 2 × 2 table of 8 × 6 mm cells on a label small enough to be drawn at its full fit.
const QByteArray labelFile = R"({"width":60.0,"height":40.0,"elements":[
    {"id":"g","type":"table","x":60.0,"y":60.0,"width":240.0,"height":180.0,"tableRows":2,"tableCols":2,
     "tableCellContents":[["a","b"],["c","d"]]}]})";

enum class TypingEnd { pause, tab, enter };

} // namespace

Q_DECLARE_METATYPE(TypingEnd)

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
    void cleanup() { closeTab(); }

    void aCellSizeTypedAtAnyPaceIsStoredAsTyped_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("keyGapMs");
        QTest::addColumn<TypingEnd>("end");
        QTest::addColumn<double>("millimetres");
        QTest::newRow("width 12, quick, Tab") << int(TableLabelSettingsForm::cellWidth) << "12" << 20 << TypingEnd::tab
                                              << 12.0;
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
        QTest::mouseClick(input, Qt::LeftButton);
        QTRY_VERIFY(input->hasFocus());
        keyAtWindow(Qt::Key_A, Qt::ControlModifier);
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
