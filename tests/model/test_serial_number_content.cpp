#include "helper_label_maps.h"

#include "model/serial_number_content.h"

#include "support/test_main.h"

#include <QtTest>

class TestSerialNumberContent : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sequence_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("interval");
        QTest::addColumn<QString>("repeat");
        QTest::addColumn<bool>("padZero");
        QTest::addColumn<QString>("numbers");
        QTest::newRow("defaults") << "1"
                                  << "10"
                                  << "1"
                                  << "1" << true << "01 02 03 04 05 06 07 08 09 10";
        QTest::newRow("counting down") << "5"
                                       << "1"
                                       << "2"
                                       << "1" << true << "05 03 01";
        QTest::newRow("end not landed on") << "1"
                                           << "10"
                                           << "4"
                                           << "1" << true << "01 05 09";
        QTest::newRow("start zero") << "0"
                                    << "3"
                                    << "1"
                                    << "1" << true << "01 02 03";
        QTest::newRow("start negative") << "-3"
                                        << "2"
                                        << "1"
                                        << "1" << true << "01 02";
        QTest::newRow("start unreadable") << "1.5"
                                          << "2"
                                          << "1"
                                          << "1" << true << "01 02";
        QTest::newRow("empty inputs") << " "
                                      << ""
                                      << ""
                                      << "" << true << "01 02 03 04 05 06 07 08 09 10";
        QTest::newRow("end too large") << "97"
                                       << "150"
                                       << "1"
                                       << "1" << true << "97 98 99";
        QTest::newRow("interval zero") << "1"
                                       << "3"
                                       << "0"
                                       << "1" << true << "01 02 03";
        QTest::newRow("blanks around") << " 8 "
                                       << " 10"
                                       << "1 "
                                       << "1" << true << "08 09 10";
        QTest::newRow("no padding") << "7"
                                    << "11"
                                    << "1"
                                    << "1" << false << "7 8 9 10 11";
        QTest::newRow("repeat") << "1"
                                << "2"
                                << "1"
                                << "3" << true << "01 01 01 02 02 02";
        QTest::newRow("single") << "4"
                                << "4"
                                << "1"
                                << "1" << true << "04";
    }
    void sequence()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, interval);
        QFETCH(QString, repeat);
        QFETCH(bool, padZero);
        QFETCH(QString, numbers);
        const QString content = buildSerialNumberSequenceContent(
            {end, interval, padZero, QStringLiteral("P "), repeat, start, QStringLiteral("-s")});
        QStringList expected;
        for (const QString &number : numbers.split(QLatin1Char(' ')))
            expected << QStringLiteral("P ") + number + QStringLiteral("-s");
        QCOMPARE(content, expected.join(QLatin1Char('\n')));
    }

    void newElementSequence()
    {
        const QString content = buildSerialNumberSequenceContent({"10", "1", true, "123456", "1", "1", "7"});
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
        QTest::newRow("sequence") << "AB01\nAB02\nC03"
                                  << "XY"
                                  << "AB"
                                  << "XY01\nXY02\nC03";
        QTest::newRow("empty old prefix") << "AB01\nAB02"
                                          << "XY"
                                          << ""
                                          << "AB01\nAB02";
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
        QTest::newRow("nothing") << R"({"content":""})"
                                 << "123456"
                                 << "123456";
        QTest::newRow("empty prefix") << R"({"content":"","prefixCode":""})"
                                      << ""
                                      << "";
        QTest::newRow("prefix") << R"({"prefixCode":"AB"})"
                                << "AB"
                                << "AB";
        QTest::newRow("blank content") << R"({"content":"  ","prefixCode":"AB"})"
                                       << "  "
                                       << "AB";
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
