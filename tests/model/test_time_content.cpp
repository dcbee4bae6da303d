/*
 * Checks the text a time element shows: its own typed content when that is not blank, otherwise a
 * stamp built from a clock and the element's date format and offsets. A fixed clock makes each
 * stamp exact, so the rows can pin carries, month ends and limits. Further tests show which keys
 * are read in each case and that the clock may be left out.
 */
#include "helper_fixed_clock.h"
#include "helper_label_maps.h"

#include "model/map_readers.h"
#include "model/time_content.h"

#include "support/test_main.h"

#include <QtTest>

class TestTimeContent : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void stamp_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("text");
        // The 59 seconds show that minutes are cut, not rounded: 08:07.
        const QDateTime morning(QDate(2024, 3, 5), QTime(8, 7, 59));
        QTest::newRow("default format") << morning << R"({})"
                                        << "2024-03-05";
        QTest::newRow("YYYY-MM") << morning << R"({"dateFormat":"YYYY-MM"})"
                                 << "2024-03";
        QTest::newRow("date and time") << morning << R"({"dateFormat":"YYYY-MM-DD HH:MM"})"
                                       << "2024-03-05 08:07";
        QTest::newRow("month and time") << morning << R"({"dateFormat":"YYYY-MM HH:MM"})"
                                        << "2024-03 08:07";
        QTest::newRow("time only") << QDateTime(QDate(2024, 3, 5), QTime(23, 0)) << R"({"dateFormat":"HH:MM"})"
                                   << "23:00";
        QTest::newRow("day first") << morning << R"({"dateFormat":"DD-MM-YYYY"})"
                                   << "05-03-2024";
        // A format that is not recognised falls back to the default year, month and day.
        QTest::newRow("unknown format") << morning << R"({"dateFormat":"MM/DD"})"
                                        << "2024-03-05";
        // Month 11 + 13 = 24 carries one year and leaves December: 2025-12.
        QTest::newRow("month carries into year")
            << QDateTime(QDate(2024, 11, 20), QTime(9, 0)) << R"({"dateFormat":"YYYY-MM","monthDelta":13})"
            << "2025-12";
        QTest::newRow("month below one") << QDateTime(QDate(2024, 1, 15), QTime(9, 0)) << R"({"monthDelta":-1})"
                                         << "2023-12-15";
        // The day is kept and overflows into the next month: 31 February is 3 March in a common
        // year and 2 March in a leap year. QDate::addMonths would stop at the last day of February
        // instead.
        QTest::newRow("31 February, common year") << QDateTime(QDate(2023, 1, 31), QTime(9, 0)) << R"({"monthDelta":1})"
                                                  << "2023-03-03";
        QTest::newRow("31 February, leap year") << QDateTime(QDate(2024, 1, 31), QTime(9, 0)) << R"({"monthDelta":1})"
                                                << "2024-03-02";
        QTest::newRow("day before 1 March, leap") << QDateTime(QDate(2024, 3, 1), QTime(9, 0)) << R"({"dayDelta":-1})"
                                                  << "2024-02-29";
        QTest::newRow("day before 1 March, common") << QDateTime(QDate(2023, 3, 1), QTime(9, 0)) << R"({"dayDelta":-1})"
                                                    << "2023-02-28";
        // Years and months go first: 2024 - 24 and month 3 + 10 give 2001-01-05. Adding 400 days
        // then gives 2002-02-09.
        QTest::newRow("all deltas") << morning << R"({"yearDelta":-24,"monthDelta":10,"dayDelta":400})"
                                    << "2002-02-09";
        // 2024 - 999 is 1025, and 9999 months back from March 1025 is December 191. The year is
        // written without padding.
        QTest::newRow("year without leading zeros") << morning << R"({"yearDelta":-999,"monthDelta":-9999})"
                                                    << "191-12-05";
        // The year offset is limited to 999, so 5000 gives 2024 + 999 = 3023.
        QTest::newRow("deltas clamped") << morning << R"({"yearDelta":5000})"
                                        << "3023-03-05";
        QTest::newRow("blank content shows the date") << morning << R"({"content":"  "})"
                                                      << "2024-03-05";
        QTest::newRow("content shown") << morning << R"({"content":"ABC","dateFormat":"HH:MM"})"
                                       << "ABC";
        QTest::newRow("content trimmed") << morning << R"({"content":" 8:00 "})"
                                         << "8:00";
    }
    void stamp()
    {
        QFETCH(QDateTime, now);
        QFETCH(QString, element);
        QFETCH(QString, text);
        QCOMPARE(formatTimeLabelElementContent(jsonFrom(element), FixedClock(now)), text);
    }

    // Typed content returns before the offsets are read, so a dayDelta of the wrong kind only
    // throws when a stamp is needed. Content that is not a string throws at once.
    void typedContentSkipsTheStampKeys()
    {
        const FixedClock clock(QDateTime(QDate(2024, 3, 5), QTime(8, 0)));
        QCOMPARE(formatTimeLabelElementContent(jsonFrom(R"({"content":"x","dayDelta":1.5})"), clock), QString("x"));
        QVERIFY_THROWS_EXCEPTION(LabelDataTypeError,
                                 formatTimeLabelElementContent(jsonFrom(R"({"dayDelta":1.5})"), clock));
        QVERIFY_THROWS_EXCEPTION(LabelDataTypeError,
                                 formatTimeLabelElementContent(jsonFrom(R"({"content":5})"), clock));
    }

    // With no clock passed, an empty element shows the system date in the default format, which
    // matches Qt::ISODate.
    void systemClockIsTheDefault()
    {
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        const QString shown = formatTimeLabelElementContent(Json::object());
        QVERIFY(shown == today || shown == QDate::currentDate().addDays(-1).toString(Qt::ISODate));
    }
};

QEMBRA_TEST_GUILESS_MAIN(TestTimeContent)
#include "test_time_content.moc"
