/*
 * Drives the panel's real forms with simulated clicks and keys and checks what each report leaves
 * in the stored label. A case gives the element's keys as a JSON fragment, an act on the form and
 * the keys it must write. The runner builds a page around the element, selects it, runs any
 * preparation, takes a snapshot, performs the act and compares the stored element and the undo
 * step count with that snapshot. The small factories build those acts for later use, since the
 * form does not exist until the page does. Tests that need exact sizes, several reports in a row
 * or no change at all set up their own page.
 */
#include "helper_panel.h"
#include "support/main_window.h"
#include "support/test_main.h"

#include "forms/code_label_settings_form.h"
#include "forms/fade_dropdown.h"
#include "forms/label_form_field_group.h"
#include "forms/label_toggle_button.h"
#include "forms/serial_number_label_settings_form.h"
#include "forms/text_label_settings_form.h"
#include "forms/time_label_settings_form.h"
#include "platform/translations.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include <functional>

namespace {

using Act = std::function<void(QWidget *form)>;

// One report of a real form on a page, and what it must leave in the element.
struct RuleCase {
    const char *name;
    // Keys only, without the enclosing braces; elementText adds the id, the position and, where
    // missing, the box.
    const char *element;
    // Must amount to a single recorded change, because the runner accepts exactly one new undo
    // step for it.
    Act act;
    // Every key the report writes, with its value and kind; the keys it adds come in this order.
    const char *written;
    // Whether the element's box was refit (every case starts from a box no refit keeps).
    bool refit;
    // What the user does first, with reports of its own (a click that places the cursor).
    Act prepare = {};
};

LabelTextRows *rowsOf(QWidget *form)
{
    // Searches the form's whole child tree and gives null when there are no such rows, so the acts
    // built on it suit only forms that contain them. The form keeps ownership.
    return form->findChild<LabelTextRows *>();
}

Act clickAlign(int index)
{
    // The row is looked up when the act runs, not when the case is listed. Buttons 1 to 3 store
    // their own index as textAlign in the cases below, while button 4 stores scaleMode true and no
    // alignment.
    return [index](QWidget *form) { QTest::mouseClick(rowsOf(form)->alignRow()->button(index), Qt::LeftButton); };
}

Act clickStyle(LabelStyleRow::Flag flag)
{
    // One click turns over one flag, yet the report carries all four style values, so the cases
    // list the untouched ones as well.
    return [flag](QWidget *form) { QTest::mouseClick(rowsOf(form)->styleRow()->button(flag), Qt::LeftButton); };
}

Act pickSize(const char *size)
{
    // Keeps the pointer and not a copy of the text, so the argument has to outlive the case list;
    // the string literals passed here do.
    return
        [size](QWidget *form) { pickFromDropdown(rowsOf(form)->fontRow()->sizeDropdown(), QString::fromLatin1(size)); };
}

// A click into the content field and the cursor to its end: the field reports each cursor move too.
void toContentEnd(QWidget *form)
{
    QPlainTextEdit *field = form->findChild<QPlainTextEdit *>();
    // The click gives the field the focus; Ctrl+End then moves past the last character, so that
    // typing appends.
    QTest::mouseClick(field->viewport(), Qt::LeftButton);
    QTest::keyClick(field, Qt::Key_End, Qt::ControlModifier);
}

// One key typed into the content field.
Act typeContent(const char *text)
{
    // Looks for the first plain text field in the form. Longer text could be reported key by key
    // and so record more steps than the runner allows.
    return [text](QWidget *form) { QTest::keyClicks(form->findChild<QPlainTextEdit *>(), QString::fromUtf8(text)); };
}

QLineEdit *serialField(QWidget *form, SerialNumberLabelSettingsForm::Field field)
{
    // The cast is unchecked: the element selected on the page must be a serial number, or this
    // reads a form of another type.
    return static_cast<SerialNumberLabelSettingsForm *>(form)->field(field);
}

// A serial-number field's whole text selected.
Act selectSerial(SerialNumberLabelSettingsForm::Field field)
{
    return [field](QWidget *form) {
        // With everything selected, the next key replaces the old text: typing B over AA gives B,
        // not AAB.
        serialField(form, field)->setFocus(Qt::MouseFocusReason);
        serialField(form, field)->selectAll();
    };
}

// Types over the selection and leaves the field.
Act typeSerial(SerialNumberLabelSettingsForm::Field field, const char *text)
{
    return [field, text](QWidget *form) {
        QTest::keyClicks(serialField(form, field), QString::fromUtf8(text));
        // Moves the focus on to the button without pressing it, which ends the editing of the
        // field as the Tab key would. Typing and leaving together must come to one undo step.
        static_cast<SerialNumberLabelSettingsForm *>(form)->makeSequenceButton()->setFocus(Qt::TabFocusReason);
    };
}

Act pickCode(FadeDropdown *(CodeLabelSettingsForm::*dropdown)() const, const char *labelKey)
{
    // The member pointer says which dropdown of the code form to open. The label is translated
    // when the act runs, so the English texts have to be loaded by then, which initTestCase sees
    // to.
    return [dropdown, labelKey](QWidget *form) {
        pickFromDropdown((static_cast<CodeLabelSettingsForm *>(form)->*dropdown)(),
                         trKey(QString::fromLatin1(labelKey)));
    };
}

// A box no refit keeps, unless the case gives its own.
QByteArray elementText(const char *keys)
{
    // A plain substring search, so any key with "width" in its name counts as a box of its own. A
    // case that gives a width must therefore give the height too, as neither is added then.
    const QByteArray box = QByteArray(keys).contains("width") ? "" : R"(,"width":500.0,"height":500.0)";
    return QByteArray(R"({"id":"e","x":10.0,"y":10.0,)") + keys + box + "}";
}

} // namespace

// What each report of the text, time, serial-number and code forms writes, through the real forms on a page.
class TestLabelPanelRules : public QObject {
    Q_OBJECT
private:
    // Runs each case on a fresh page and checks the keys written, the refit and the one undo step.
    void runCases(const QList<RuleCase> &cases)
    {
        for (const RuleCase &rule : cases) {
            const QByteArray element = elementText(rule.element);
            // The label is 60 by 40 and holds this one element, which is why it is read back as
            // index 0 below.
            PanelPage page(decodeLabelJson((R"({"width":60.0,"height":40.0,"elements":[)" + element + "]}").toStdString()));
            page.select({"e"});
            // Stops before the act is handed a missing form.
            QVERIFY2(page.panel().form(), rule.name);
            // Runs before the snapshot, so whatever it writes and the steps it records are not
            // charged to the act.
            if (rule.prepare)
                rule.prepare(page.panel().form());
            const Json before = page.storedElement(0);
            const qsizetype steps = page.steps();
            rule.act(page.panel().form());
            // One step per report; the first change also records the label before it.
            QVERIFY2(page.steps() == (steps == 0 ? 2 : steps + 1), rule.name);
            const Json after = page.storedElement(0);
            const Json written = decodeLabelJson(rule.written);
            std::vector<std::string> added;
            for (const auto &[key, value] : written.items()) {
                // Presence is checked first because the stored element is const, and a const JSON
                // object must not be indexed by a missing key.
                QVERIFY2(after.contains(key), qPrintable(QString::fromLatin1(rule.name) + " misses " + key.c_str()));
                // Comparing the dumps makes the number kind count too: 2 would not pass for 2.0.
                QCOMPARE(QString::fromStdString(after[key].dump()), QString::fromStdString(value.dump()));
                // Keys that were there before keep their place, so only new ones take part in the
                // order check. In the text form's spread case scaleMode and letterSpacing already
                // exist, which leaves textAlign as the one added key.
                if (!before.contains(key))
                    added.push_back(key);
            }
            std::vector<std::string> addedInOrder;
            for (const auto &[key, value] : after.items()) {
                if (!before.contains(key))
                    addedInOrder.push_back(key);
            }
            // Equal lists prove two things: the new keys come in the expected order, and no key
            // was added that the case does not list.
            QVERIFY2(addedInOrder == added, rule.name);
            for (const auto &[key, value] : before.items()) {
                // Width and height are left out here because the refit check below covers them.
                if (!written.contains(key) && key != "width" && key != "height")
                    QVERIFY2(after[key] == value, qPrintable(QString::fromLatin1(rule.name) + " changed " + key.c_str()));
            }
            // A change in either dimension counts as a refit; the new size itself is not checked
            // here.
            const bool refit = after["width"] != before["width"] || after["height"] != before["height"];
            QVERIFY2(refit == rule.refit, rule.name);
        }
    }

private Q_SLOTS:
    // Qt Test runs this once before the first test, so labels picked by translation key are ready
    // in all of them.
    void initTestCase() { loadEnglishTranslations(); }

    void textReports()
    {
        // Alignment reports leave the box alone even when they reset the letter spacing from 5 to
        // 0, while content, style, direction, size and spacing refit it. Leaving spread for
        // another alignment writes scaleMode and letterSpacing as well. The spacing report always
        // carries both values, so one arrow click from 1.0 writes 2.0 along with the unchanged
        // line spacing.
        runCases({
            {"content", R"("type":"text","content":"abcdefgh")", typeContent("i"), R"({"content":"abcdefghi"})", true,
             toContentEnd},
            {"spread", R"("type":"text","letterSpacing":5.0,"scaleMode":true)", clickAlign(3),
             R"({"textAlign":3,"scaleMode":false,"letterSpacing":0.0})", false},
            {"right after spread", R"("type":"text","textAlign":3,"letterSpacing":0.0)", clickAlign(2),
             R"({"textAlign":2,"scaleMode":false,"letterSpacing":0.0})", false},
            {"scale mode", R"("type":"text")", clickAlign(4), R"({"scaleMode":true})", false},
            {"bold", R"("type":"text","content":"ab")", clickStyle(LabelStyleRow::bold),
             R"({"fontWeight":true,"fontStyle":false,"fontDecoration":0,"invert":false})", true},
            {"vertical", R"("type":"text","content":"ab")",
             [](QWidget *form) { QTest::mouseClick(rowsOf(form)->directionRow()->segment(true), Qt::LeftButton); },
             R"({"textReversed":true})", true},
            {"font size", R"("type":"text","content":"ab","fontSize":14.0)", pickSize("24"), R"({"fontSize":24.0})",
             true},
            {"letter spacing", R"("type":"text","content":"ab","letterSpacing":1.0,"lineSpacing":0.0)",
             [](QWidget *form) { QTest::mouseClick(rowsOf(form)->spacingRow()->letterInput()->upArrow(), Qt::LeftButton); },
             R"({"letterSpacing":2.0,"lineSpacing":0.0})", true},
        });
    }

    void timeReports()
    {
        // Picking a new format discards what depended on the old one: the edited content becomes
        // empty and the month shift of 2 goes back to 0.
        const auto format = [](QWidget *form) {
            pickFromDropdown(static_cast<TimeLabelSettingsForm *>(form)->formatDropdown(),
                             QStringLiteral("DD-MM-YYYY"));
        };
        // One click on the arrow shifts by one year, and the report writes the month and day
        // shifts too, as 0.
        const auto yearUp = [](QWidget *form) {
            QTest::mouseClick(static_cast<TimeLabelSettingsForm *>(form)->shiftInput(TimeLabelSettingsForm::year)->upArrow(),
                              Qt::LeftButton);
        };
        runCases({
            {"format", R"("type":"time","dateFormat":"YYYY-MM-DD","content":"edited","monthDelta":2)", format,
             R"({"dateFormat":"DD-MM-YYYY","content":"","yearDelta":0,"monthDelta":0,"dayDelta":0})", true},
            {"shift", R"("type":"time","dateFormat":"YYYY-MM-DD")", yearUp,
             R"({"yearDelta":1,"monthDelta":0,"dayDelta":0})", true},
            {"spread", R"("type":"time","letterSpacing":5.0)", clickAlign(3),
             R"({"textAlign":3,"scaleMode":false,"letterSpacing":0.0})", false},
            {"italic", R"("type":"time")", clickStyle(LabelStyleRow::italic),
             R"({"fontWeight":false,"fontStyle":true,"fontDecoration":0,"invert":false})", true},
            {"font size", R"("type":"time")", pickSize("30"), R"({"fontSize":30.0})", true},
        });
    }

    void serialNumberReports()
    {
        using Form = SerialNumberLabelSettingsForm;
        // A new prefix replaces the old one at the start of the lines that carry it: AA0001
        // becomes B0001 while X0003 stays. On a single line shorter than the old prefix, 123456
        // against 123456789, nothing of the old content is left and it becomes just the new
        // prefix, 7. Start code and suffix are stored without touching the content or the box; the
        // content takes them up when the sequence button is clicked, giving N1x, N2x and N3x for 1
        // to 3 in steps of 1.
        runCases({
            {"prefix over lines", R"("type":"serial_number","prefixCode":"AA","content":"AA0001\nAA0002\nX0003")",
             typeSerial(Form::prefix, "B"), R"({"prefixCode":"B","content":"B0001\nB0002\nX0003"})", true,
             selectSerial(Form::prefix)},
            {"prefix over one line", R"("type":"serial_number","prefixCode":"123456789","content":"123456")",
             typeSerial(Form::prefix, "7"), R"({"prefixCode":"7","content":"7"})", true, selectSerial(Form::prefix)},
            {"start code", R"("type":"serial_number","content":"A01")", typeSerial(Form::start, "5"),
             R"({"startCode":"5","content":"A01"})", false, selectSerial(Form::start)},
            {"suffix", R"("type":"serial_number","content":"A01")", typeSerial(Form::suffix, "z"),
             R"({"suffixCode":"z"})", false, selectSerial(Form::suffix)},
            {"sequence", R"("type":"serial_number","prefixCode":"N","startCode":"1","endCode":"3","suffixCode":"x",
               "padZero":"no","interval":"1","repeatCount":"1")",
             [](QWidget *form) { QTest::mouseClick(static_cast<Form *>(form)->makeSequenceButton(), Qt::LeftButton); },
             R"({"prefixCode":"N","content":"N1x\nN2x\nN3x"})", true},
            {"spread", R"("type":"serial_number","letterSpacing":5.0)", clickAlign(3),
             R"({"textAlign":3,"scaleMode":false,"letterSpacing":0.0})", false},
        });
    }

    void codeReports()
    {
        using Form = CodeLabelSettingsForm;
        // Code elements differ from text: spread stores only the alignment and keeps scaleMode and
        // letterSpacing 5.0. The barcode cases keep their box throughout, whereas a 2-D code is
        // refit by a change of alignment, font size, content or caption, but not of style or error
        // correction level. The 2-D cases that expect a refit bring their own box, 150 by 90 or 60
        // by 40, in place of the default square.
        runCases({
            {"barcode type", R"("type":"barcode","barcodeType":"code128")",
             [](QWidget *form) {
                 pickFromDropdown(static_cast<Form *>(form)->typeDropdown(), QStringLiteral("CODE39"));
             },
             R"({"barcodeType":"code39"})", false},
            {"barcode caption shown", R"("type":"barcode","textPosition":"none")",
             pickCode(&Form::textPositionDropdown, "barcode_text_position_below"), R"({"textPosition":"below"})",
             false},
            {"barcode font", R"("type":"barcode")", pickSize("24"), R"({"fontSize":24.0})", false},
            {"barcode spread", R"("type":"barcode","scaleMode":true,"letterSpacing":5.0)", clickAlign(3),
             R"({"textAlign":3,"scaleMode":true,"letterSpacing":5.0})", false},
            {"barcode bold", R"("type":"barcode")", clickStyle(LabelStyleRow::bold),
             R"({"fontWeight":true,"fontStyle":false,"fontDecoration":0,"invert":false})", false},
            {"2-D code level", R"("type":"qrcode")", pickCode(&Form::errorCorrectionDropdown, "qr_recognition_rate_H"),
             R"({"errorCorrectionLevel":"H"})", false},
            {"2-D code bold", R"("type":"qrcode")", clickStyle(LabelStyleRow::bold),
             R"({"fontWeight":true,"fontStyle":false,"fontDecoration":0,"invert":false})", false},
            {"2-D code centre", R"("type":"qrcode","width":150.0,"height":90.0)", clickAlign(1), R"({"textAlign":1})", true},
            {"2-D code font", R"("type":"qrcode","width":150.0,"height":90.0)", pickSize("9"), R"({"fontSize":9.0})", true},
            {"2-D code content", R"("type":"qrcode","content":"abcdefghij","width":60.0,"height":40.0)",
             typeContent("k"), R"({"content":"abcdefghijk"})", true, toContentEnd},
            {"2-D code caption", R"("type":"qrcode","textPosition":"below","width":150.0,"height":90.0)",
             pickCode(&Form::textPositionDropdown, "qr_text_position_none"), R"({"textPosition":"none"})", true},
        });
    }

    // A long content overflows a shown caption: the barcode becomes three to one; without a caption it stays.
    void aLongBarcodeContentWidensOnlyWithItsCaption_data()
    {
        QTest::addColumn<QString>("position");
        QTest::addColumn<bool>("widened");
        QTest::newRow("below") << "below" << true;
        // An empty position stands for an element without the textPosition key, which behaves like
        // a caption shown below.
        QTest::newRow("missing") << "" << true;
        QTest::newRow("none") << "none" << false;
    }

    void aLongBarcodeContentWidensOnlyWithItsCaption()
    {
        QFETCH(QString, position);
        QFETCH(bool, widened);
        // Starts with 19 digits; the typed 0 makes 20, which the 60 wide box no longer holds with
        // its caption.
        Json element = decodeLabelJson(R"({"id":"e","type":"barcode","barcodeType":"code128",
            "content":"1234567890123456789","x":10.0,"y":10.0,"width":60.0,"height":40.0})");
        if (!position.isEmpty())
            element["textPosition"] = position.toStdString();
        PanelPage page(Json{{"width", 60.0}, {"height", 40.0}, {"elements", Json::array({element})}});
        page.select({"e"});
        // The cursor has to be at the end first, or the digit would land elsewhere and the content
        // check would fail.
        toContentEnd(page.panel().form());
        typeContent("0")(page.panel().form());
        const Json after = page.storedElement(0);
        QCOMPARE(after["content"], Json("12345678901234567890"));
        if (widened) {
            QCOMPARE(after["width"].get<double>(), 3 * after["height"].get<double>());
            // The ratio alone would also accept a smaller box, such as 30 by 10, so the growth is
            // checked separately.
            QVERIFY(after["width"].get<double>() > 60.0);
        } else {
            QCOMPARE(after["width"].get<double>(), 60.0);
            QCOMPARE(after["height"].get<double>(), 40.0);
        }
    }

    // From QR to PDF417 the height changes at the same width; back to QR it is square again.
    void aTwoDimensionalCodeFollowsItsSymbology()
    {
        PanelPage page(decodeLabelJson(R"({"width":60.0,"height":40.0,"elements":[{"id":"e","type":"qrcode",
            "qrCodeType":"qr_code","textPosition":"none","x":10.0,"y":10.0,"width":150.0,"height":150.0}]})"));
        page.select({"e"});
        // The form is asked for again before each pick, so the test does not depend on the same
        // form surviving the first report.
        pickFromDropdown(static_cast<CodeLabelSettingsForm *>(page.panel().form())->typeDropdown(),
                         QStringLiteral("PDF417"));
        QCOMPARE(page.storedElement(0)["width"].get<double>(), 150.0);
        QVERIFY(page.storedElement(0)["height"].get<double>() != 150.0);
        // The element began without content, and a change of symbology must not write any into it.
        QVERIFY(!page.storedElement(0).contains("content"));
        pickFromDropdown(static_cast<CodeLabelSettingsForm *>(page.panel().form())->typeDropdown(),
                         QStringLiteral("QR_CODE"));
        QCOMPARE(page.storedElement(0)["height"].get<double>(), 150.0);
        // The first pick records two steps, the label before it and the change, and the second
        // pick adds one.
        QCOMPARE(page.steps(), 3);
    }

    // A locked element shows its form, and nothing it reports changes the label or records a step.
    void aLockedElementReportsNothingIntoTheLabel()
    {
        // The 500 by 500 box is far larger than "ab" needs, so a refit that slipped past the lock
        // would show in the comparison too.
        PanelPage page(decodeLabelJson(R"({"width":60.0,"height":40.0,"elements":[{"id":"e","type":"text",
            "content":"ab","locked":true,"x":10.0,"y":10.0,"width":500.0,"height":500.0}]})"));
        page.select({"e"});
        const Json before = page.stored();
        QWidget *form = page.panel().form();
        // Makes sure the acts below reach the text form, whose content field and text rows they
        // look up.
        QVERIFY(qobject_cast<TextLabelSettingsForm *>(form));
        // The first entry is a plain function and needs the explicit Act, since the list can only
        // hold one type. The acts run in turn on the same page, so any one of them getting through
        // fails the checks after the loop.
        for (const Act &act : {Act(toContentEnd), typeContent("c"), clickAlign(3), clickStyle(LabelStyleRow::bold),
                               pickSize("24")})
            act(page.panel().form());
        QCOMPARE(page.stored(), before);
        // Zero steps means that not even the starting state was recorded, as happens with a first
        // real change.
        QCOMPARE(page.steps(), 0);
    }
};

// Stands after the class, like the include of its generated meta-object code, because both need
// the complete definition.
QEMBRA_TEST_MAIN(TestLabelPanelRules)
#include "test_label_panel_rules.moc"
