/*
 * Checks the text pointsText makes of a length: rounded to the given decimals, without trailing
 * zeros and without an exponent for small or large values.
 */
#include "support/test_main.h"

#include "print/points_text.h"

#include <QtTest>

class TestPointsText : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void writesTheRoundedLengthWithoutTrailingZeros_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("100 mm") << 283.46456693 << 4 << QByteArray("283.4646");
        QTest::newRow("A4 width") << 595.0 << 6 << QByteArray("595");
        QTest::newRow("a half") << 0.5 << 4 << QByteArray("0.5");
        // Four decimals give 100.0000; the zeros go and the point with them, but the zeros of the
        // whole number must stay.
        QTest::newRow("rounds up to a whole") << 99.99996 << 4 << QByteArray("100");
        QTest::newRow("a ten-thousandth, no exponent") << 0.0001 << 4 << QByteArray("0.0001");
        QTest::newRow("a millionth") << 28.3464566929 << 6 << QByteArray("28.346457");
        // Twelve significant digits, more than a default six-digit format would keep.
        QTest::newRow("long roll, no exponent") << 14173228.3465 << 4 << QByteArray("14173228.3465");
    }

    void writesTheRoundedLengthWithoutTrailingZeros()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(QByteArray, text);
        QCOMPARE(pointsText(value, decimals), text);
    }
};

QEMBRA_TEST_MAIN(TestPointsText)
#include "test_points_text.moc"
