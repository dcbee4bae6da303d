/*
 * Checks reading, writing, copying and comparing label data as JSON. The order of members and the
 * difference between integers and reals must survive each trip, since the same label has to give
 * the same text again. Numbers that are not finite and nesting past a fixed depth are refused with
 * an error. Several tests compare encoded text or ask for the number kind, because nlohmann's own
 * comparison takes 40 and 40.0 as equal.
 */
#include "model/label_json.h"
#include "model/map_readers.h"

#include "support/test_main.h"

#include <QtTest>

#include <limits>

class TestLabelJson : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void deepCopyKeepsKindsAndOrder()
    {
        const Json original = decodeLabelJson(R"({"width":40.0,"textAlign":1,"a":{"z":1,"b":2.5}})");
        Json copy = original;
        // Five rounds of writing, reading and copying, so that a small change in each round would
        // add up or show at least once.
        for (int i = 0; i < 5; ++i)
            copy = deepCopyLabelData(decodeLabelJson(encodeLabelJson(copy)));
        QCOMPARE(encodeLabelJson(copy), std::string(R"({"width":40.0,"textAlign":1,"a":{"z":1,"b":2.5}})"));
        QVERIFY(copy["width"].is_number_float());
        QVERIFY(copy["textAlign"].is_number_integer());
    }

    void deepCopySharesNothing()
    {
        Json original = decodeLabelJson(R"({"elements":[{"id":"a","x":1}]})");
        Json copy = deepCopyLabelData(original);
        // Changes a value deep inside the original after the copy was made; a copy of the top
        // level alone would show 99.
        original["elements"][0]["x"] = 99;
        QCOMPARE(copy["elements"][0]["x"].get<int>(), 1);
    }

    // Room for new members is made by moving what the members hold: a big text stays where it is.
    void reservedMembersKeepTheirValuesInPlace()
    {
        Json label = decodeLabelJson(R"({"width":40.0,"elements":[{"id":"a","content":""}],"name":"n"})");
        // A long text, so its characters lie in a buffer of their own. A copy would need a second
        // buffer while the first still exists, and the address would differ.
        label["elements"][0]["content"] = std::string(1 << 20, 'x');
        const char *text = label["elements"][0]["content"].get_ref<const std::string &>().data();
        // Reserves room for exactly the three members added below; the text must not move then or
        // while they are added.
        reserveMembers(label, 3);
        QCOMPARE(label["elements"][0]["content"].get_ref<const std::string &>().data(), text);
        label["_a"] = 1;
        label["_b"] = 2;
        label["_c"] = 3;
        QCOMPARE(label["elements"][0]["content"].get_ref<const std::string &>().data(), text);
        QCOMPARE(label.size(), std::size_t(6));
        // Reserving keeps the order: the first member is still the first, and new ones go to the
        // end.
        QCOMPARE(label.items().begin().key(), std::string("width"));
        QCOMPARE(std::prev(label.end()).key(), std::string("_c"));
        // A value that is no object is left as it is.
        Json notAnObject = Json::array();
        reserveMembers(notAnObject, 3);
        QVERIFY(notAnObject.empty());
    }

    void nonFiniteNumbersAreRefused()
    {
        Json map = Json::object();
        // JSON has no way to write NaN or infinity, and nlohmann would write null without an
        // error, so the value would be lost unnoticed.
        map["x"] = std::numeric_limits<double>::quiet_NaN();
        QVERIFY_THROWS_EXCEPTION(LabelJsonError, encodeLabelJson(map));
        QVERIFY_THROWS_EXCEPTION(LabelJsonError, deepCopyLabelData(map));
        Json target = Json::object();
        QVERIFY_THROWS_EXCEPTION(LabelJsonError, writeNumber(target, "x", std::numeric_limits<double>::infinity()));
        // The number is checked before the key is made, so a refused write leaves the target
        // unchanged.
        QVERIFY(!target.contains("x"));
    }

    void nestingPastTheLimitIsRefused()
    {
        const auto nested = [](int levels) { return std::string(levels, '[') + std::string(levels, ']'); };
        // Exactly the limit is still read. The outermost array holds one element, the next array
        // in.
        QCOMPARE(decodeLabelJson(nested(labelJsonDepthLimit)).size(), size_t(1));
        // One level too many shows the exact limit; 100000 levels show that the reader stops
        // before it runs out of stack.
        for (const int levels : {labelJsonDepthLimit + 1, 100000})
            QVERIFY_THROWS_EXCEPTION(LabelJsonError, decodeLabelJson(nested(levels)));
        // Arrays below an object count towards the depth as well.
        QVERIFY_THROWS_EXCEPTION(LabelJsonError, decodeLabelJson(R"({"a":)" + nested(100000) + "}"));

        // A map nested past the limit by code is refused by every walk instead of exhausting the stack.
        const auto built = [](int levels) {
            // The innermost array is already one level, so the loop starts at 1 and built(n) has n
            // levels. It builds from the inside out without recursion, and moves the inner part
            // each time because copying would walk the whole depth again.
            Json nestedMap = Json::array();
            for (int level = 1; level < levels; ++level) {
                Json outer = Json::array();
                outer.push_back(std::move(nestedMap));
                nestedMap = std::move(outer);
            }
            return nestedMap;
        };
        const Json deep = built(100000);
        QVERIFY_THROWS_EXCEPTION(LabelJsonError, requireFiniteNumbers(deep));
        QVERIFY_THROWS_EXCEPTION(LabelJsonError, deepCopyLabelData(deep));
        QVERIFY_THROWS_EXCEPTION(LabelJsonError, encodeLabelJson(deep));
        const Json atLimit = built(labelJsonDepthLimit);
        // At the limit, writing, reading and copying all still work and agree, so the walks and
        // the reader share one limit.
        QCOMPARE(decodeLabelJson(encodeLabelJson(atLimit)), deepCopyLabelData(atLimit));
    }

    // The reader keeps what nlohmann's own tree keeps: members in the order written, integers and reals apart, a
    // repeated key in its first place with its last value, in small objects and in objects of many members alike.
    void readingKeepsOrderKindsAndTheLastOfRepeatedKeys_data()
    {
        QTest::addColumn<int>("members");
        QTest::newRow("few") << 3;
        QTest::newRow("many") << 500;
    }

    void readingKeepsOrderKindsAndTheLastOfRepeatedKeys()
    {
        QFETCH(int, members);
        std::string text = R"({"z":1,"a":[1.0,2,{"k":"v"}],)";
        // The keys m0, m1 and so on lie between the first and the second z, so the repeat must be
        // found across few or many members.
        for (int i = 0; i < members; ++i)
            text += "\"m" + std::to_string(i) + "\":" + std::to_string(i) + ",";
        text += R"("z":"last","a":null})";
        const Json read = decodeLabelJson(text);
        // Two more than the numbered members: z and a count once each, though both are written
        // twice.
        QCOMPARE(read.size(), std::size_t(members + 2));
        QCOMPARE(read.begin().key(), std::string("z"));
        QCOMPARE(read["z"], Json("last"));
        QVERIFY(read["a"].is_null());
        // The third member is m0, which shows that z and a kept their first places although their
        // values came last.
        QCOMPARE(std::next(read.begin(), 2).key(), std::string("m0"));
        QCOMPARE(read["m" + std::to_string(members - 1)], Json(members - 1));
        QCOMPARE(read, Json::parse(text));
        // Asks for the kind directly, as the comparison with nlohmann's tree above would also
        // accept an integer for a real.
        QVERIFY(decodeLabelJson("[1.0]")[0].is_number_float());
        QVERIFY(decodeLabelJson("[-1]")[0].is_number_integer());
    }

    void sameDocument_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("same");
        QTest::newRow("equal") << R"({"w":40.0,"e":[{"id":"a","n":1}]})"
                               << R"({"w":40.0,"e":[{"id":"a","n":1}]})" << true;
        QTest::newRow("an integer is no real") << R"({"w":40})"
                                               << R"({"w":40.0})" << false;
        QTest::newRow("member order") << R"({"a":1,"b":2})"
                                      << R"({"b":2,"a":1})" << false;
        QTest::newRow("a value deep inside") << R"({"e":[{"c":[["x"]]}]})"
                                             << R"({"e":[{"c":[["y"]]}]})" << false;
        // The extra member is null, so it must count by its presence and not by its value.
        // Comparing in both orders below covers a longer first side and a longer second side.
        QTest::newRow("one more member") << R"({"a":1})"
                                         << R"({"a":1,"b":null})" << false;
        QTest::newRow("null and nothing") << R"({"a":null})"
                                          << R"({"a":false})" << false;
    }

    void sameDocument()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, same);
        QCOMPARE(sameLabelJson(decodeLabelJson(a.toStdString()), decodeLabelJson(b.toStdString())), same);
        QCOMPARE(sameLabelJson(decodeLabelJson(b.toStdString()), decodeLabelJson(a.toStdString())), same);
        // An integer set by code and one read from text are the same.
        Json set = Json::object();
        // The int is stored as signed, while nlohmann reads a number without a minus sign as
        // unsigned. The comparison must look past that difference, though it keeps integers and
        // reals apart.
        set["n"] = 1;
        QVERIFY(sameLabelJson(set, decodeLabelJson(R"({"n":1})")));
    }

    // The text ends where a value should follow, and the error must be the label's own type.
    void malformedTextIsAnError() { QVERIFY_THROWS_EXCEPTION(LabelJsonError, decodeLabelJson("{\"a\":")); }
};

QEMBRA_TEST_GUILESS_MAIN(TestLabelJson)
#include "test_label_json.moc"
