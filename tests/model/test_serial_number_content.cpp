/*
 * Checks how serial number text is built, renamed and read back from an element. Each _data slot
 * fills a table for the slot of the same name, which Qt Test runs once per row, fetching columns
 * by name and exact type. One group builds sequences from start, end, interval and repeat,
 * including values that are absent or out of range. Another swaps the prefix of existing lines,
 * and the last contrasts the text that is shown with the text that is measured.
 */
#include "helper_label_maps.h"

#include "model/serial_number_content.h"

#include "support/test_main.h"

#include <QtTest>

class TestSerialNumberContent : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The whole numbers as their fields read them (none: the text did not read).
    void sequence_data()
    {
        using Whole = std::optional<qint64>;
        // An empty optional; the rows show what replaces it: start 1, end 10, interval 1 and
        // repeat 1.
        const Whole none;
        QTest::addColumn<Whole>("start");
        QTest::addColumn<Whole>("end");
        QTest::addColumn<Whole>("interval");
        QTest::addColumn<Whole>("repeat");
        QTest::addColumn<bool>("padZero");
        QTest::addColumn<QString>("numbers");
        QTest::newRow("defaults") << Whole(1) << Whole(10) << Whole(1) << Whole(1) << true
                                  << "01 02 03 04 05 06 07 08 09 10";
        // A start above the end counts down by the same positive interval: 5, 3, 1.
        QTest::newRow("counting down") << Whole(5) << Whole(1) << Whole(2) << Whole(1) << true << "05 03 01";
        // Steps of 4 from 1 give 1, 5 and 9; 13 would pass 10, so the end itself does not appear.
        QTest::newRow("end not landed on") << Whole(1) << Whole(10) << Whole(4) << Whole(1) << true << "01 05 09";
        // A start below 1, here 0 and in the next row -3, counts from 1, just as an unreadable
        // start does.
        QTest::newRow("start zero") << Whole(0) << Whole(3) << Whole(1) << Whole(1) << true << "01 02 03";
        QTest::newRow("start negative") << Whole(-3) << Whole(2) << Whole(1) << Whole(1) << true << "01 02";
        QTest::newRow("start unreadable") << none << Whole(2) << Whole(1) << Whole(1) << true << "01 02";
        QTest::newRow("empty inputs") << none << none << none << none << true << "01 02 03 04 05 06 07 08 09 10";
        // The end is held to 99, so 97 to 150 yields only three numbers.
        QTest::newRow("end too large") << Whole(97) << Whole(150) << Whole(1) << Whole(1) << true << "97 98 99";
        // An interval of 0 would never reach the end, so it steps by 1.
        QTest::newRow("interval zero") << Whole(1) << Whole(3) << Whole(0) << Whole(1) << true << "01 02 03";
        QTest::newRow("read from blanks around") << Whole(8) << Whole(10) << Whole(1) << Whole(1) << true << "08 09 10";
        QTest::newRow("no padding") << Whole(7) << Whole(11) << Whole(1) << Whole(1) << false << "7 8 9 10 11";
        // Repeats of one number stand together; the run as a whole is not repeated.
        QTest::newRow("repeat") << Whole(1) << Whole(2) << Whole(1) << Whole(3) << true << "01 01 01 02 02 02";
        QTest::newRow("single") << Whole(4) << Whole(4) << Whole(1) << Whole(1) << true << "04";
    }
    void sequence()
    {
        QFETCH(std::optional<qint64>, start);
        QFETCH(std::optional<qint64>, end);
        QFETCH(std::optional<qint64>, interval);
        QFETCH(std::optional<qint64>, repeat);
        QFETCH(bool, padZero);
        QFETCH(QString, numbers);
        // The fields are set by position: end, interval, padZero, prefix, repeat, start, suffix.
        // End comes first and start sixth, and both have the same type, so swapping them would
        // still compile.
        const QString content = buildSerialNumberSequenceContent(
            {end, interval, padZero, QStringLiteral("P "), repeat, start, QStringLiteral("-s")});
        QStringList expected;
        // Each number gets the prefix and suffix on its own line, and the join leaves no newline
        // after the last one.
        for (const QString &number : numbers.split(QLatin1Char(' ')))
            expected << QStringLiteral("P ") + number + QStringLiteral("-s");
        QCOMPARE(content, expected.join(QLatin1Char('\n')));
    }

    void newElementSequence()
    {
        // Digits in the prefix and suffix run straight into the number: 123456 + 01 + 7 gives
        // 123456017, and the tenth line is 123456 + 10 + 7. Ten lines hold nine newlines.
        const QString content = buildSerialNumberSequenceContent({10, 1, true, "123456", 1, 1, "7"});
        QCOMPARE(content.count(QLatin1Char('\n')), 9);
        QVERIFY(content.startsWith("123456017\n"));
        QVERIFY(content.endsWith("\n123456107"));
    }

    void prefixRename_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("newPrefix");
        QTest::addColumn<QString>("oldPrefix");
        QTest::addColumn<QString>("result");
        // Lines that do not begin with the old prefix stay as they are, so C03 survives the
        // change.
        QTest::newRow("sequence") << "AB01\nAB02\nC03"
                                  << "XY"
                                  << "AB"
                                  << "XY01\nXY02\nC03";
        // Every line begins with an empty prefix, so it counts as nothing to replace and the
        // content is kept.
        QTest::newRow("empty old prefix") << "AB01\nAB02"
                                          << "XY"
                                          << ""
                                          << "AB01\nAB02";
        // Content of a single line is replaced by the new prefix as a whole: AB01 becomes XY, not
        // XY01.
        QTest::newRow("single line") << "AB01"
                                     << "XY"
                                     << "AB"
                                     << "XY";
        QTest::newRow("empty content") << ""
                                       << "XY"
                                       << "AB"
                                       << "XY";
        QTest::newRow("to empty prefix") << "AB1\nAB2"
                                         << ""
                                         << "AB"
                                         << "1\n2";
    }
    void prefixRename()
    {
        QFETCH(QString, content);
        QFETCH(QString, newPrefix);
        QFETCH(QString, oldPrefix);
        QFETCH(QString, result);
        QCOMPARE(applySerialPrefixChange(content, newPrefix, oldPrefix), result);
    }

    void shownAndMeasuredText_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("measured");
        // Without content or a prefixCode key both texts fall back to 123456; a key that is
        // present but empty, as in the next row, gives empty text instead.
        QTest::newRow("nothing") << R"({"content":""})"
                                 << "123456"
                                 << "123456";
        QTest::newRow("empty prefix") << R"({"content":"","prefixCode":""})"
                                      << ""
                                      << "";
        QTest::newRow("prefix") << R"({"prefixCode":"AB"})"
                                << "AB"
                                << "AB";
        // Two blanks count as content when shown, but measuring trims them to nothing and moves on
        // to the prefix.
        QTest::newRow("blank content") << R"({"content":"  ","prefixCode":"AB"})"
                                       << "  "
                                       << "AB";
        // Measuring trims only the outer blanks; the newline between the lines stays.
        QTest::newRow("sequence") << R"({"content":" A1\nA2 ","prefixCode":"A"})"
                                  << " A1\nA2 "
                                  << "A1\nA2";
    }
    void shownAndMeasuredText()
    {
        QFETCH(QString, element);
        QFETCH(QString, shown);
        QFETCH(QString, measured);
        QCOMPARE(serialNumberShownText(jsonFrom(element)), shown);
        QCOMPARE(serialNumberMeasuredText(jsonFrom(element)), measured);
    }
};

QEMBRA_TEST_GUILESS_MAIN(TestSerialNumberContent)
#include "test_serial_number_content.moc"
