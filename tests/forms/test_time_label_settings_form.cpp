/*
 * Checks the date and time label form against a clock that the tests set: the preview, the
 * clean-up of typed year, month and day shifts, and the reports sent. form() builds a form whose
 * callbacks append to `_deltas` and `_formats`, and init() resets the clock, the window and both
 * lists. Typed shifts are reported when focus leaves the field, which the tests bring about
 * through `_elsewhere`, while a click on an arrow reports at once.
 */
#include "helper_forms.h"
#include "support/main_window.h"
#include "support/test_main.h"

#include "forms/fade_dropdown.h"
#include "forms/form_number_input.h"
#include "forms/time_label_settings_form.h"

#include <QLineEdit>
#include <QtTest>

#include <array>

namespace {

ElementMapRef element(const Json &map)
{
    return std::make_shared<const Json>(map);
}

// now() returns whatever `at` holds at that moment, so expected previews don't depend on the day
// the tests run.
class FixedClock : public Clock {
public:
    QDateTime at;
    QDateTime now() const override { return at; }
};

} // namespace

class TestTimeLabelSettingsForm : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QWidget> _window;
    QLineEdit *_elsewhere = nullptr;
    FixedClock _clock;
    // Entries are year, month, day, in the same order as the Shift values 0, 1 and 2, so a Shift
    // can index them.
    QList<std::array<int, 3>> _deltas;
    QStringList _formats;

    TimeLabelSettingsForm *form(const Json &map)
    {
        TimeLabelSettingsForm::Reports reports;
        reports.onDeltaChanged = [this](int y, int m, int d) { _deltas.append({y, m, d}); };
        reports.onDateFormatChanged = [this](const QString &f) { _formats.append(f); };
        auto *made = new TimeLabelSettingsForm(element(map), reports, _clock, _window.get());
        // Starts 40 pixels down and fills the rest of the 700 pixel window.
        made->setGeometry(0, 40, 250, 660);
        made->show();
        return made;
    }

    QLineEdit *field(TimeLabelSettingsForm *form, TimeLabelSettingsForm::Shift shift)
    {
        return form->shiftInput(shift)->input();
    }

private Q_SLOTS:
    void initTestCase() { loadEnglishTranslations(); }

    void init()
    {
        _window = showHostWindow(QSize(250, 700));
        _elsewhere = addFocusTarget(_window.get());
        _clock.at = QDateTime(QDate(2026, 3, 7), QTime(9, 5, 42));
        _deltas.clear();
        _formats.clear();
    }

    void cleanup() { _window.reset(); }

    void previewShiftsTheClockInEachFormat_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("preview");
        const QDate march(2026, 3, 7);
        QTest::newRow("new element") << march << "{}"
                                     << "2026-03-07";
        // 7 March plus 30 days is 6 April, so the month changes although the format shows no day.
        QTest::newRow("YYYY-MM") << march << R"({"dateFormat":"YYYY-MM","dayDelta":30})"
                                 << "2026-04";
        QTest::newRow("date and time") << march << R"({"dateFormat":"YYYY-MM-DD HH:MM","yearDelta":-1})"
                                       << "2025-03-07 09:05";
        // Ten months after March 2026 is January 2027; the year carries over.
        QTest::newRow("month and time") << march << R"({"dateFormat":"YYYY-MM HH:MM","monthDelta":10})"
                                        << "2027-01 09:05";
        // Whole days can't move the time of day, however many there are.
        QTest::newRow("time only") << march << R"({"dateFormat":"HH:MM","dayDelta":400})"
                                   << "09:05";
        // The stored content is ignored; the preview comes from the clock.
        QTest::newRow("day first") << march << R"({"dateFormat":"DD-MM-YYYY","content":"typed"})"
                                   << "07-03-2026";
        // A format that isn't offered falls back to year, month and day.
        QTest::newRow("other format") << march << R"({"dateFormat":"DD/MM"})"
                                      << "2026-03-07";
        // Days past the end of the month run on: "31 February" is 3 days beyond the 28th, hence 3
        // March. QDate::addMonths() would stop at 28 February instead.
        QTest::newRow("31 Jan + 1 month") << QDate(2026, 1, 31) << R"({"monthDelta":1})"
                                          << "2026-03-03";
        // February 2028 has 29 days, so the same shift runs over by 2 and ends on 2 March.
        QTest::newRow("leap year") << QDate(2028, 1, 31) << R"({"monthDelta":1})"
                                   << "2028-03-02";
        // The shift is cut to 99999 days, which leads from 7 March 2026 to this date.
        QTest::newRow("huge stored shift") << march << R"({"dayDelta":9000000000000000000})"
                                           << "2299-12-20";
        // Both values have the wrong type, so the shift counts as 0 and the default format is
        // used.
        QTest::newRow("real shift") << march << R"({"yearDelta":1.5,"dateFormat":7})"
                                    << "2026-03-07";
    }

    void previewShiftsTheClockInEachFormat()
    {
        QFETCH(QDate, today);
        QFETCH(QString, json);
        QFETCH(QString, preview);
        _clock.at = QDateTime(today, QTime(9, 5, 42));
        // Only the last row contains "1.5". The expectations must be set before the form is built,
        // and only for that row, because Qt Test fails a test whose expected message never
        // arrives.
        if (json.contains(QLatin1String("1.5"))) {
            QTest::ignoreMessage(QtWarningMsg,
                                 R"([property form] value of dateFormat: label key "dateFormat" is not a text)");
            QTest::ignoreMessage(QtWarningMsg,
                                 R"([property form] value of yearDelta: label key "yearDelta" is not an integer)");
        }
        TimeLabelSettingsForm *made = form(decodeLabelJson(json.toStdString()));
        QCOMPARE(made->previewText(), preview);
    }

    void leavingAShiftFieldCleansItAndReportsAllThree_data()
    {
        QTest::addColumn<int>("shift");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("leading zeros") << 0 << "007"
                                       << "7";
        QTest::newRow("minus zero") << 0 << "-0"
                                    << "0";
        // A sign without digits counts as 0.
        QTest::newRow("lone minus") << 2 << "-"
                                    << "0";
        // Limited to the largest year shift, 999, not shortened to its first digits.
        QTest::newRow("year beyond its range") << 0 << "5000"
                                               << "999";
        // Reading stops at the first letter, so the 3 is dropped rather than joined on to make
        // 123.
        QTest::newRow("letters after digits") << 1 << "12a3"
                                              << "12";
        QTest::newRow("month") << 1 << "12"
                               << "12";
    }

    void leavingAShiftFieldCleansItAndReportsAllThree()
    {
        QFETCH(int, shift);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        TimeLabelSettingsForm *made = form(Json::object());
        const auto which = TimeLabelSettingsForm::Shift(shift);
        pasteInto(field(made, which), typed);
        // Pasting alone reports nothing; the report has to wait until the field is left.
        QVERIFY(_deltas.isEmpty());
        leave(_elsewhere);
        QCOMPARE(field(made, which)->text(), shown);
        std::array<int, 3> expected{0, 0, 0};
        expected[shift] = shown.toInt();
        // Exactly one report, with the two untouched shifts as 0. It is sent even when the cleaned
        // value equals the old one, as with "-0".
        QCOMPARE(_deltas, (QList<std::array<int, 3>>{expected}));
    }

    void arrowsReportFromTheFieldAndTheFormIsRebuiltAfterEachCommit()
    {
        Json stored = Json::object();
        // Each round plays a full commit: click, store the reported value, build a new form from
        // it. The day shift thus goes 1, 2, 3, and would stick at 1 if the form ignored the stored
        // map.
        for (int expected = 1; expected <= 3; ++expected) {
            auto *made = form(stored);
            QTest::mouseClick(made->shiftInput(TimeLabelSettingsForm::day)->upArrow(), Qt::LeftButton);
            QCOMPARE(_deltas.last(), (std::array<int, 3>{0, 0, expected}));
            stored["dayDelta"] = _deltas.last()[2];
            delete made;
        }
        // Deleting the forms after their clicks added no further reports.
        QCOMPARE(_deltas.size(), 3);
        auto *top = form(Json{{"yearDelta", 999}});
        QTest::mouseClick(top->shiftInput(TimeLabelSettingsForm::year)->upArrow(), Qt::LeftButton);
        QCOMPARE(field(top, TimeLabelSettingsForm::year)->text(), QStringLiteral("999"));
        // At the upper limit the arrow leaves the value alone but still reports it; the previous
        // entry was {0, 0, 3}.
        QCOMPARE(_deltas.last(), (std::array<int, 3>{999, 0, 0}));
    }

    void pickingAFormatPreviewsItAndANewMapIsRead()
    {
        TimeLabelSettingsForm *made = form(Json{{"yearDelta", 1}});
        pickFromDropdown(made->formatDropdown(), QStringLiteral("DD-MM-YYYY"));
        QCOMPARE(_formats, QStringList{QStringLiteral("DD-MM-YYYY")});
        // The picked format shows at once, before any new map arrives, and keeps the stored shift
        // of one year.
        QCOMPARE(made->previewText(), QStringLiteral("07-03-2027"));
        made->setElement(element(Json{{"dateFormat", "HH:MM"}, {"monthDelta", -2}}));
        QCOMPARE(made->formatDropdown()->value(), QStringLiteral("HH:MM"));
        // The new map has no yearDelta, so the old 1 must give way to 0 instead of lingering.
        QCOMPARE(field(made, TimeLabelSettingsForm::year)->text(), QStringLiteral("0"));
        QCOMPARE(field(made, TimeLabelSettingsForm::month)->text(), QStringLiteral("-2"));
        QCOMPARE(made->previewText(), QStringLiteral("09:05"));
        // Loading shifts from a map is not an edit and must not be reported back.
        QCOMPARE(_deltas.size(), 0);
        const QImage picture = grabAndSave(made, QStringLiteral("time_form.png"));
        QCOMPARE(picture.size(), QSize(250, 660));
    }

    void disposalWithAFocusedShiftReportsNothing()
    {
        TimeLabelSettingsForm *made = form(Json::object());
        typeInto(field(made, TimeLabelSettingsForm::day), QStringLiteral("4"));
        // Destroying a widget that has focus can make it lose focus, which must not pass for the
        // user leaving the field; the typed 4 is dropped.
        delete made;
        QVERIFY(_deltas.isEmpty());
    }
};

QEMBRA_TEST_MAIN(TestTimeLabelSettingsForm)
#include "test_time_label_settings_form.moc"
