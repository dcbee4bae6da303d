/*
 * Pins down which program arguments count as label paths, and how a list of arguments is packed
 * into a JSON message and unpacked again. Decoding accepts only an array of texts and otherwise
 * gives no value, so an empty list can be told from a refused message. A message that reaches the
 * size limit is refused as well.
 */
#include "app/hand_over_message.h"
#include "app/launch_args.h"

#include "support/test_main.h"

#include <QtTest>

class TestLaunchArgs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void keepsLabelPathsInOrder()
    {
        // The ending is matched in any case and needs its dot: ".qbl" passes with no name before
        // it, "qbl" does not, and "dir.qbl/x" has the ending only in a folder name.
        const QStringList arguments{"A.QBL", "b.qbl", "c.txt", ".qbl", "qbl", "dir.qbl/x", "d.Qbl"};
        QCOMPARE(labelPathsAmong(arguments), (QStringList{"A.QBL", "b.qbl", ".qbl", "d.Qbl"}));
        QVERIFY(labelPathsAmong({}).isEmpty());
    }

    void decodesHandOverMessages_data()
    {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<bool>("delivered");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("array of texts") << QByteArray(R"(["x.txt","y.Qbl"])") << true << QStringList{"x.txt", "y.Qbl"};
        QTest::newRow("empty array") << QByteArray("[]") << true << QStringList{};
        QTest::newRow("unicode") << QByteArray(R"(["标签.qbl"])") << true << QStringList{"标签.qbl"};
        // The length is given because the text would otherwise end at its zero byte: 9 bytes of
        // array, the zero and 7 more make 17.
        QTest::newRow("text after zero byte ignored")
            << QByteArray("[\"a.qbl\"]\0garbage", 17) << true << QStringList{"a.qbl"};
        QTest::newRow("object") << QByteArray(R"({"a":"b.qbl"})") << false << QStringList{};
        QTest::newRow("string") << QByteArray(R"("b.qbl")") << false << QStringList{};
        QTest::newRow("number in array") << QByteArray(R"(["a.qbl",3])") << false << QStringList{};
        QTest::newRow("nested array") << QByteArray(R"([["a.qbl"]])") << false << QStringList{};
        QTest::newRow("not json") << QByteArray("a.qbl") << false << QStringList{};
        QTest::newRow("empty") << QByteArray() << false << QStringList{};
    }

    void decodesHandOverMessages()
    {
        QFETCH(QByteArray, message);
        QFETCH(bool, delivered);
        QFETCH(QStringList, arguments);
        const std::optional<QStringList> decoded = decodeHandOverMessage(message);
        QCOMPARE(decoded.has_value(), delivered);
        if (delivered)
            QCOMPARE(*decoded, arguments);
    }

    void roundTripsAndRefusesTheLimit()
    {
        const QStringList arguments{"a b.qbl", "\"quoted\".qbl", "c\\d.txt"};
        QCOMPARE(decodeHandOverMessage(encodeHandOverMessage(arguments)), std::optional<QStringList>(arguments));
        const QString filler(handOverMessageLimit, QLatin1Char('x'));
        QVERIFY(encodeHandOverMessage({filler}).size() >= handOverMessageLimit);
        QVERIFY(!decodeHandOverMessage(encodeHandOverMessage({filler})).has_value());
        // Just under the limit still goes through.
        const QString fits(handOverMessageLimit - 5, QLatin1Char('x'));
        // Brackets and quotes add 4 bytes to a single plain text, so limit − 5 characters give
        // limit − 1 bytes.
        QCOMPARE(encodeHandOverMessage({fits}).size(), handOverMessageLimit - 1);
        QVERIFY(decodeHandOverMessage(encodeHandOverMessage({fits})).has_value());
    }
};

QEMBRA_TEST_GUILESS_MAIN(TestLaunchArgs)
#include "test_launch_args.moc"
