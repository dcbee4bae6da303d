/*
 * Checks the serial number form through its callbacks: each one used here writes a line such as
 * "suffix 8" to _reports, so both the order and the number of reports can be compared. A test
 * builds a form from an element map, types, pastes or clicks, and often moves the focus to
 * _elsewhere, because most edits are reported when the field is left. The sequence tests press the
 * button and compare the generated lines. Window, focus target and list are new for every test.
 */
#include "helper_forms.h"
#include "support/main_window.h"
#include "support/test_main.h"

#include "forms/fade_dropdown.h"
#include "forms/serial_number_label_settings_form.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

using Form = SerialNumberLabelSettingsForm;

} // namespace

class TestSerialNumberLabelSettingsForm : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QWidget> _window;
    // Belongs to the current window and is set again by init(); focusing it is how a test leaves a
    // field of the form.
    QLineEdit *_elsewhere = nullptr;
    QStringList _reports;

    // Builds a form as a child of _window, which deletes it in cleanup() unless the test does so
    // first. Passing false for withMakeSequence leaves that callback empty.
    Form *form(ElementMapRef map, bool withMakeSequence = true)
    {
        Form::Reports reports;
        // Makes a callback for one field. The inner lambda holds its own copy of the name, since
        // it is called long after this function has returned. An emptied suffix is noted as
        // "suffix " with the trailing space.
        const auto note = [this](const QString &name) {
            return [this, name](const QString &text) { _reports.append(name + QLatin1Char(' ') + text); };
        };
        reports.onPrefixCodeChanged = note(QStringLiteral("prefix"));
        reports.onStartCodeChanged = note(QStringLiteral("start"));
        reports.onEndCodeChanged = note(QStringLiteral("end"));
        reports.onSuffixCodeChanged = note(QStringLiteral("suffix"));
        reports.onIntervalChanged = note(QStringLiteral("interval"));
        reports.onRepeatCountChanged = note(QStringLiteral("repeat"));
        reports.onPadZeroChanged = note(QStringLiteral("pad"));
        if (withMakeSequence)
            reports.onMakeSequence = [this](const QString &content, const QString &prefix) {
                _reports.append(QStringLiteral("sequence ") + prefix + QLatin1Char('|') + content);
            };
        auto *made = new Form(std::move(map), reports, _window.get());
        made->setGeometry(0, 40, 250, 660);
        made->show();
        return made;
    }

private Q_SLOTS:
    void initTestCase() { loadEnglishTranslations(); }

    void init()
    {
        _window = showHostWindow(QSize(250, 700));
        _elsewhere = addFocusTarget(_window.get());
        _reports.clear();
    }

    void cleanup() { _window.reset(); }

    // A paste is taken whole or not at all: "05" does not become 5 and "100" does not become 10,
    // the field just stays empty.
    void startAndEndTakeOnlyOneToNinetyNine_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("kept");
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("zero") << "0"
                              << "";
        QTest::newRow("leading zero") << "05"
                                      << "";
        QTest::newRow("three digits") << "100"
                                      << "";
        QTest::newRow("letter") << "1a"
                                << "";
        QTest::newRow("one") << "1"
                             << "1";
        QTest::newRow("ninety-nine") << "99"
                                     << "99";
    }

    void startAndEndTakeOnlyOneToNinetyNine()
    {
        QFETCH(QString, pasted);
        QFETCH(QString, kept);
        Form *made = form(elementMap("{}"));
        QLineEdit *start = made->field(Form::start);
        pasteInto(start, pasted);
        QCOMPARE(start->text(), kept);
        // Typed key by key: a first 0 is refused, 1 then 2 gives 12, a third digit is refused.
        typeInto(made->field(Form::end), QStringLiteral("0123"));
        QCOMPARE(made->field(Form::end)->text(), QStringLiteral("12"));
    }

    void fieldsReportAsTypedWhenLeftAndThePrefixOnEveryChange()
    {
        // The values are tidied for display: " 8 " loses its blanks, the number 3 becomes text,
        // and the missing prefix shows the default 123456.
        Form *made = form(elementMap(R"({"suffixCode":" 8 ","interval":3})"));
        QCOMPARE(made->field(Form::prefix)->text(), QStringLiteral("123456"));
        QCOMPARE(made->field(Form::suffix)->text(), QStringLiteral("8"));
        QCOMPARE(made->field(Form::interval)->text(), QStringLiteral("3"));
        typeInto(made->field(Form::suffix), QString());
        QVERIFY(_reports.isEmpty());
        leave(_elsewhere);
        QCOMPARE(_reports, QStringList{QStringLiteral("suffix ")});
        // In and out without typing reports the unchanged text again; Enter leaves the field too.
        made->field(Form::interval)->setFocus(Qt::MouseFocusReason);
        // Enter reports and leaves the field, so the leave() after it adds nothing. The second
        // visit gives the second "interval 3".
        QTest::keyClick(made->field(Form::interval), Qt::Key_Return);
        leave(_elsewhere);
        made->field(Form::interval)->setFocus(Qt::MouseFocusReason);
        leave(_elsewhere);
        QCOMPARE(_reports.mid(1), (QStringList{QStringLiteral("interval 3"), QStringLiteral("interval 3")}));
        _reports.clear();
        QLineEdit *prefix = made->field(Form::prefix);
        prefix->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(prefix, Qt::Key_End);
        QTest::keyClicks(prefix, QStringLiteral("A"));
        QTest::keyClick(prefix, Qt::Key_Left);
        // Focusing the field and pressing End report nothing. The letter and the Left key together
        // give two reports with the same text, without the field being left.
        QCOMPARE(_reports, (QStringList{QStringLiteral("prefix 123456A"), QStringLiteral("prefix 123456A")}));
        _reports.clear();
        // The committed map comes back: the emptied suffix stays empty, the prefix is replaced silently.
        made->setElement(elementMap(R"({"prefixCode":"X-","suffixCode":"","padZero":"no"})"));
        QCOMPARE(made->field(Form::suffix)->text(), QString());
        QCOMPARE(prefix->text(), QStringLiteral("X-"));
        QCOMPARE(made->padZeroDropdown()->displayLabel(), QStringLiteral("No"));
        QVERIFY(_reports.isEmpty());
    }

    // Each line is prefix, number and suffix; an empty start column means the fields are left as
    // the map filled them. With start 5, end 1 and interval 2 the count runs down through 5, 3, 1,
    // padded to 05, 03, 01. A missing padZero pads to two digits, while an unknown value such as
    // "maybe" does not. A cleared or blank suffix adds nothing, unlike a missing one, which gives
    // 7.
    void makeSequenceUsesTheTextsAsTheyStand_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("interval");
        QTest::addColumn<QString>("content");
        QStringList ten;
        for (int i = 1; i <= 10; ++i)
            ten << QStringLiteral("123456") + QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'))
                       + QStringLiteral("7");
        QTest::newRow("default element") << R"({"prefixCode":"123456","startCode":"1","endCode":"10","suffixCode":"7",)"
                                            R"("interval":"1","repeatCount":"1","padZero":"yes"})"
                                         << ""
                                         << ""
                                         << "" << ten.join(QLatin1Char('\n'));
        QTest::newRow("downwards, typed but not reported") << "{}"
                                                           << "5"
                                                           << "1"
                                                           << "2"
                                                           << "123456057\n123456037\n123456017";
        QTest::newRow("unknown pad value") << R"({"padZero":"maybe","endCode":"2"})"
                                           << ""
                                           << ""
                                           << ""
                                           << "12345617\n12345627";
        QTest::newRow("cleared suffix") << R"({"suffixCode":"","endCode":"3"})"
                                        << ""
                                        << ""
                                        << ""
                                        << "12345601\n12345602\n12345603";
        QTest::newRow("blank suffix") << R"({"suffixCode":"  ","endCode":"2","padZero":"no"})"
                                      << ""
                                      << ""
                                      << ""
                                      << "1234561\n1234562";
    }

    void makeSequenceUsesTheTextsAsTheyStand()
    {
        QFETCH(QString, json);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, interval);
        QFETCH(QString, content);
        Form *made = form(elementMap(json.toUtf8().constData()));
        if (!start.isEmpty()) {
            // setText() fills the fields without a report, so the button has to read the texts
            // from the fields and not from the element.
            made->field(Form::start)->setText(start);
            made->field(Form::end)->setText(end);
            made->field(Form::interval)->setText(interval);
        }
        QTest::mouseClick(made->makeSequenceButton(), Qt::LeftButton);
        // The whole list is compared: the click gives one report and none for the single fields.
        QCOMPARE(_reports, QStringList{QStringLiteral("sequence 123456|") + content});
    }

    void withoutMakeSequenceTheButtonIsOff()
    {
        Form *made = form(elementMap("{}"), false);
        QVERIFY(!made->makeSequenceButton()->isEnabled());
        pickFromDropdown(made->padZeroDropdown(), QStringLiteral("Yes"));
        // The report carries the stored value "yes", not the label "Yes" shown in the list.
        QCOMPARE(_reports, QStringList{QStringLiteral("pad yes")});
        const QImage picture = grabAndSave(made, QStringLiteral("serial_number_form.png"));
        QCOMPARE(picture.size(), QSize(250, 660));
    }

    // The field still has the focus and an unreported text when the form goes; destroying it must
    // not count as leaving the field. Deleting the form also takes it out of the window's
    // children, so cleanup() does not delete it twice.
    void disposalReportsNothing()
    {
        Form *made = form(elementMap("{}"));
        typeInto(made->field(Form::repeatCount), QStringLiteral("4"));
        delete made;
        QVERIFY(_reports.isEmpty());
    }
};

QEMBRA_TEST_MAIN(TestSerialNumberLabelSettingsForm)
#include "test_serial_number_label_settings_form.moc"
