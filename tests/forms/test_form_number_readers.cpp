/*
 * Feeds typed texts to four reader functions and compares what each returns with the value in the
 * table. Qt Test pairs a test slot with the slot of the same name ending in _data and runs it once
 * per row, so covering a new text takes just a new row. An empty optional stands for text that
 * does not read, which keeps it apart from a typed 0. The slots share no state.
 */
#include "forms/form_number_readers.h"

#include "support/test_main.h"

#include <QtTest>

// The readers by which the forms turn what was typed into the numbers the label's rules receive: one table of
// texts per reader, with the texts that do not read.
class TestFormNumberReaders : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Font sizes, shape numbers, the label settings' reals.
    void decimal_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<std::optional<double>>("read");
        const std::optional<double> none;
        QTest::newRow("whole") << "20" << std::optional<double>(20);
        QTest::newRow("real") << "12.5" << std::optional<double>(12.5);
        QTest::newRow("blanks around") << "  7 " << std::optional<double>(7);
        QTest::newRow("negative") << "-3.25" << std::optional<double>(-3.25);
        QTest::newRow("point last") << "5." << std::optional<double>(5);
        QTest::newRow("leading zeros") << "007" << std::optional<double>(7);
        QTest::newRow("exponent") << "1e1" << std::optional<double>(10);
        QTest::newRow("letters") << "big" << none;
        QTest::newRow("empty") << "" << none;
        QTest::newRow("blanks only") << "  " << none;
        // A comma or a unit makes the whole text unreadable here; the leading 12 is not kept. The
        // top bar's reader, tested last, takes both.
        QTest::newRow("comma") << "12,5" << none;
        QTest::newRow("unit") << "12mm" << none;
        // Number parsers often accept inf and nan, and 1e999 lies beyond the largest double, about
        // 1.8e308. All three must give no value, so that callers do not receive a number that is
        // not finite.
        QTest::newRow("infinity") << "inf" << none;
        QTest::newRow("not a number") << "nan" << none;
        QTest::newRow("too large") << "1e999" << none;
    }
    void decimal()
    {
        QFETCH(QString, typed);
        QFETCH(std::optional<double>, read);
        QCOMPARE(readDecimal(typed), read);
        // Both readers must agree on every row: text that does not read becomes a NumberEntry
        // around an empty optional.
        QCOMPARE(readDecimalEntry(typed), NumberEntry{read});
    }

    // Serial-number counts, label sizes and column counts.
    void whole_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<std::optional<std::int64_t>>("read");
        const std::optional<std::int64_t> none;
        QTest::newRow("whole") << "8" << std::optional<std::int64_t>(8);
        QTest::newRow("blanks around") << " 8 " << std::optional<std::int64_t>(8);
        QTest::newRow("negative") << "-3" << std::optional<std::int64_t>(-3);
        QTest::newRow("plus sign") << "+3" << std::optional<std::int64_t>(3);
        QTest::newRow("leading zeros") << "007" << std::optional<std::int64_t>(7);
        QTest::newRow("real") << "1.5" << none;
        QTest::newRow("empty") << "" << none;
        QTest::newRow("blanks only") << " " << none;
        QTest::newRow("letters") << "ten" << none;
        // One more than the largest std::int64_t, 9223372036854775807. It must give no value,
        // neither wrapping to a negative number nor stopping at the limit.
        QTest::newRow("beyond 64 bits") << "9223372036854775808" << none;
    }
    void whole()
    {
        QFETCH(QString, typed);
        QFETCH(std::optional<std::int64_t>, read);
        QCOMPARE(readWhole(typed), read);
    }

    // The position and size fields of the top bar.
    void toolbarMillimetres_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<std::optional<double>>("parsed");
        QTest::newRow("comma") << "12,5" << std::optional<double>(12.5);
        QTest::newRow("unit with blank") << "12.5 mm" << std::optional<double>(12.5);
        QTest::newRow("unit in capitals") << "12.5MM" << std::optional<double>(12.5);
        QTest::newRow("blanks around") << "  7 " << std::optional<double>(7);
        QTest::newRow("negative") << "-3.25" << std::optional<double>(-3.25);
        QTest::newRow("exponent") << "1e1" << std::optional<double>(10);
        QTest::newRow("letters") << "abc" << std::optional<double>();
        QTest::newRow("empty") << "" << std::optional<double>();
        // With the unit taken away nothing is left, which counts as empty and not as 0.
        QTest::newRow("only the unit") << "mm" << std::optional<double>();
        QTest::newRow("two points") << "1.2.3" << std::optional<double>();
        QTest::newRow("too large") << "1e999" << std::optional<double>();
    }
    void toolbarMillimetres()
    {
        QFETCH(QString, typed);
        QFETCH(std::optional<double>, parsed);
        QCOMPARE(readToolbarMillimetres(typed), parsed);
    }
};

QEMBRA_TEST_MAIN(TestFormNumberReaders)
#include "test_form_number_readers.moc"
