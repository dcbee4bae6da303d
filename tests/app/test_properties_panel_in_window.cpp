/*
 * Opens a small label file in the main window, drives it with mouse and keyboard, and checks that
 * edits made in the properties panel reach the stored elements. A test clicks an element by its
 * index in the file, casts the panel's current form to the expected kind, works its fields, then
 * compares the element's stored JSON. The window, its page and the selection are shared state, so
 * an element has to be clicked before its form is read. Besides the values, the tests check that
 * focus, selection and position survive the editing.
 */
#include "support/label_tab_window.h"
#include "support/main_window.h"
#include "support/test_main.h"

#include "app/qb_desktop_home_page.h"
#include "canvas/label_preview_widget.h"
#include "editor/label_properties_panel.h"
#include "editor/qb_label_page.h"
#include "forms/code_label_settings_form.h"
#include "forms/fade_dropdown.h"
#include "forms/form_number_input.h"
#include "forms/label_toggle_button.h"
#include "forms/popup_layer.h"
#include "forms/popup_list.h"
#include "forms/serial_number_label_settings_form.h"
#include "forms/text_label_settings_form.h"
#include "forms/time_label_settings_form.h"
#include "platform/translations.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QtTest>

namespace {

// The tests address these elements by position: 0 text, 1 QR code, 2 time, 3 serial number, so
// their order matters. Fields left out matter too: the serial number has no suffixCode and the
// time no dayDelta, and tests rely on what the forms make of that.
const QByteArray labelFile = R"({"width":60.0,"height":40.0,"elements":[
    {"id":"t","type":"text","content":"Price","x":20.0,"y":20.0,"width":120.0,"height":30.0},
    {"id":"q","type":"qrcode","content":"example.org/item","textPosition":"none","x":300.0,"y":20.0,
     "width":150.0,"height":150.0},
    {"id":"tm","type":"time","dateFormat":"YYYY-MM-DD","x":20.0,"y":200.0,"width":140.0,"height":30.0},
    {"id":"sn","type":"serial_number","prefixCode":"A","content":"A01\nA02","x":20.0,"y":300.0,"width":120.0,
     "height":60.0}]})";

} // namespace

// A label file opened in the main window; its elements clicked on the canvas and edited in the properties panel
// with the mouse and the keyboard, as a user would.
class TestPropertiesPanelInWindow : public LabelTabWindowTest {
    Q_OBJECT
public:
    TestPropertiesPanelInWindow() : LabelTabWindowTest(QStringLiteral("Panel.qbl"), labelFile) {}

private:
    // Asked for again after each click, since the form changes with the selection. The casts on it
    // give null for another kind of form, which the QVERIFY after each one catches.
    QWidget *panelForm() const { return page().propertiesPanel().form(); }

private Q_SLOTS:
    // Qt Test runs init() and cleanup() around every test function and every data row, so each row
    // gets its own opening of the tab.
    void init() { openTab(); }
    void cleanup() { closeTab(); }

    void aClickedTextIsTypedIntoThroughItsForm()
    {
        // With no element clicked yet, the panel shows the label's own settings; the end of the
        // test returns to this state.
        QVERIFY(page().propertiesPanel().labelSettingsForm());
        clickElement(0);
        auto *form = qobject_cast<TextLabelSettingsForm *>(panelForm());
        QVERIFY(form);
        QPlainTextEdit *field = form->contentField();
        QTest::mouseClick(field->viewport(), Qt::LeftButton);
        // The click leaves the caret wherever it landed, so Ctrl+End moves it behind "Price"
        // before typing.
        keyAtWindow(Qt::Key_End, Qt::ControlModifier);
        typeAtWindow(" 9.90");
        QCOMPARE(storedElement(0)["content"], Json("Price 9.90"));
        // Typing must keep the same form object: a rebuilt one would take the field, and the caret
        // in it, away from the user.
        QCOMPARE(panelForm(), form);
        QVERIFY(field->hasFocus());
        // The box follows the longer text.
        QVERIFY(storedElement(0)["width"].get<double>() != 120.0);
        // A click on empty canvas ground leaves the element: the label's settings come back.
        QTest::mouseClick(&page().canvas().canvasArea(), Qt::LeftButton, {}, QPoint(5, 5));
        QTRY_VERIFY(page().propertiesPanel().labelSettingsForm());
    }

    void codeTimeAndSerialFormsChangeTheirElements()
    {
        clickElement(1);
        auto *code = qobject_cast<QrCodeLabelSettingsForm *>(panelForm());
        QVERIFY(code);
        QTest::mouseClick(code->rows()->styleRow()->button(LabelStyleRow::bold), Qt::LeftButton);
        // Bold is stored as a JSON true, not as a numeric weight.
        QCOMPARE(storedElement(1)["fontWeight"], Json(true));

        clickElement(2);
        auto *time = qobject_cast<TimeLabelSettingsForm *>(panelForm());
        QVERIFY(time);
        QTest::mouseClick(time->shiftInput(TimeLabelSettingsForm::day)->upArrow(), Qt::LeftButton);
        // The file gives no dayDelta, so one step up counts from 0 and stores 1.
        QCOMPARE(storedElement(2)["dayDelta"], Json(1));

        clickElement(3);
        auto *serial = qobject_cast<SerialNumberLabelSettingsForm *>(panelForm());
        QVERIFY(serial);
        QLineEdit *prefix = serial->field(SerialNumberLabelSettingsForm::prefix);
        QTest::mouseClick(prefix, Qt::LeftButton);
        keyAtWindow(Qt::Key_End);
        typeAtWindow("B");
        QCOMPARE(storedElement(3)["prefixCode"], Json("AB"));
        // A new prefix is also carried into the lines already there, which keep their numbers: A01
        // becomes AB01.
        QCOMPARE(storedElement(3)["content"], Json("AB01\nAB02"));
        QCOMPARE(panelForm(), serial);
    }

    void arrowsOnADropdownAreTheDropdowns_data()
    {
        QTest::addColumn<int>("element");
        QTest::newRow("text") << 0;
        QTest::newRow("2-D code") << 1;
        QTest::newRow("time") << 2;
        QTest::newRow("serial number") << 3;
    }

    // Every dropdown of the element's form, reached by Tab: Alt+Down opens its list and the arrows, Escape and
    // Enter work in it; the arrows, with or without Alt, never move the element nor take the focus away.
    void arrowsOnADropdownAreTheDropdowns()
    {
        QFETCH(int, element);
        clickElement(element);
        // Kept to compare the position after each dropdown has had its keys.
        const Json before = storedElement(element);
        // The form may be built anew when a choice is taken: its dropdowns are looked up each time.
        const auto dropdowns = [this] {
            QList<FadeDropdown *> shown;
            for (FadeDropdown *dropdown : panelForm()->findChildren<FadeDropdown *>()) {
                // findChildren() also returns hidden dropdowns, which Tab can't reach.
                if (dropdown->isVisible())
                    shown << dropdown;
            }
            return shown;
        };
        const qsizetype count = dropdowns().size();
        QVERIFY(count > 0);
        const auto focused = [] { return QApplication::focusWidget(); };
        for (qsizetype index = 0; index < count; ++index) {
            // Index only points at the next dropdown while the number shown stays the same, even
            // if the last choice rebuilt the form.
            QCOMPARE(dropdowns().size(), count);
            FadeDropdown *dropdown = dropdowns().at(index);
            // Tab goes on from wherever focus is; the limit of 200 presses turns an unreachable
            // dropdown into a failed comparison instead of an endless loop.
            for (int press = 0; press < 200 && focused() != dropdown; ++press)
                keyAtWindow(Qt::Key_Tab);
            QCOMPARE(focused(), dropdown);
            for (const Qt::Key arrow : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Left, Qt::Key_Right})
                keyAtWindow(arrow);
            keyAtWindow(Qt::Key_Up, Qt::AltModifier);
            QCOMPARE(focused(), dropdown);
            QVERIFY(!dropdown->isOpen());

            keyAtWindow(Qt::Key_Down, Qt::AltModifier);
            QTRY_VERIFY(dropdown->isOpen());
            auto *list = dropdown->openList()->findChild<PopupList *>();
            QVERIFY(list);
            QTRY_COMPARE(focused(), list);
            const int start = list->currentRow();
            // Moves towards a row that exists: with 3 rows and the last one current, 2 + 1 < 3 is
            // false, so Up is pressed. A list of one row can't move, which the next check allows
            // for.
            keyAtWindow(start + 1 < list->rows().size() ? Qt::Key_Down : Qt::Key_Up);
            QVERIFY(list->rows().size() < 2 || list->currentRow() != start);
            QCOMPARE(focused(), list);
            keyAtWindow(Qt::Key_Escape);
            QTRY_VERIFY(!dropdown->isOpen());
            QTRY_COMPARE(focused(), dropdown);

            keyAtWindow(Qt::Key_Down, Qt::AltModifier);
            QTRY_VERIFY(dropdown->isOpen());
            // Enter must wait until focus is inside the open list, or it would go to another
            // widget.
            QTRY_VERIFY(focused() && dropdown->openList()->isAncestorOf(focused()));
            // Taking a choice may destroy this dropdown along with its form; the QPointer then
            // turns null, where a plain pointer would dangle.
            const QPointer<FadeDropdown> taken = dropdown;
            keyAtWindow(Qt::Key_Return);
            QTRY_VERIFY(!taken || (!taken->isOpen() && focused() == taken));
            QCOMPARE(storedElement(element)["x"], before["x"]);
            QCOMPARE(storedElement(element)["y"], before["y"]);
            QVERIFY(page().canvas().content().selection().contains(QString::fromStdString(before["id"].get<std::string>())));
        }
    }

    // The 2-D code's half-width dropdowns show each of their choices whole, in either language.
    void errorCorrectionNamesFitTheirField_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << "en";
        QTest::newRow("zh") << "zh";
    }

    void errorCorrectionNamesFitTheirField()
    {
        QFETCH(QString, language);
        // Loaded before the click, so the code's form comes up with this language in force.
        Translations::instance().load(qEnvironmentVariable("QEMBRA_ASSETS") + QStringLiteral("/translations"),
                                      language);
        clickElement(1);
        auto *code = qobject_cast<QrCodeLabelSettingsForm *>(panelForm());
        QVERIFY(code);
        // Handles the pending layout requests now, so the fields have their widths before the
        // shown text is compared with the full text.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // Gathers every label that doesn't fit, so one failure names them all.
        QStringList cut;
        for (const char *level : {"L", "M", "Q", "H"}) {
            code->errorCorrectionDropdown()->setValue(QLatin1String(level));
            if (code->errorCorrectionDropdown()->shownLabel() != code->errorCorrectionDropdown()->displayLabel())
                cut << code->errorCorrectionDropdown()->displayLabel();
        }
        for (const char *position : {"above", "below", "none"}) {
            code->textPositionDropdown()->setValue(QLatin1String(position));
            if (code->textPositionDropdown()->shownLabel() != code->textPositionDropdown()->displayLabel())
                cut << code->textPositionDropdown()->displayLabel();
        }
        // Has to come before the check: QVERIFY2 returns on failure, and the tests after it would
        // run in the other language.
        loadEnglishTranslations();
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(", "))));
    }

    // The file has no suffix: "7" shows. Cleared, it stays empty, in the field and in every number made.
    void aClearedSuffixStaysOutOfTheSequence()
    {
        clickElement(3);
        auto *serial = qobject_cast<SerialNumberLabelSettingsForm *>(panelForm());
        QVERIFY(serial);
        QLineEdit *suffix = serial->field(SerialNumberLabelSettingsForm::suffix);
        QCOMPARE(suffix->text(), QStringLiteral("7"));
        QTest::mouseClick(suffix, Qt::LeftButton);
        keyAtWindow(Qt::Key_End);
        keyAtWindow(Qt::Key_Backspace);
        keyAtWindow(Qt::Key_Return);
        // The cleared suffix is stored as an empty string, which stays distinct from the missing
        // field that shows "7".
        QTRY_COMPARE(storedElement(3)["suffixCode"], Json(""));
        QCOMPARE(suffix->text(), QString());
        QTest::mouseClick(serial->makeSequenceButton(), Qt::LeftButton);
        const QStringList lines = QString::fromStdString(storedElement(3)["content"].get<std::string>()).split('\n');
        QCOMPARE(lines.size(), 10);
        // Numbers are padded to two digits: i = 0 expects "A01" and i = 9 expects "A10", with
        // nothing after them.
        for (int i = 0; i < lines.size(); ++i)
            QCOMPARE(lines[i], QStringLiteral("A%1").arg(i + 1, 2, 10, QLatin1Char('0')));
        // Making the sequence must not bring the default suffix back into the field.
        QCOMPARE(serial->field(SerialNumberLabelSettingsForm::suffix)->text(), QString());
    }
};

QEMBRA_TEST_MAIN(TestPropertiesPanelInWindow)
#include "test_properties_panel_in_window.moc"
