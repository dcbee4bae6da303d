#include "model/label_json.h"
#include "model/map_readers.h"

#include <QtTest>

#include <limits>

class TestLabelJson : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void deepCopyKeepsKindsAndOrder()
    {
        const Json original = decodeLabelJson(R"({"width":40.0,"textAlign":1,"a":{"z":1,"b":2.5}})");
        Json copy = original;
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
        original["elements"][0]["x"] = 99;
        QCOMPARE(copy["elements"][0]["x"].get<int>(), 1);
    }

    void nonFiniteNumbersAreRefused()
    {
        Json map = Json::object();
        map["x"] = std::numeric_limits<double>::quiet_NaN();
        QVERIFY_THROWS_EXCEPTION(LabelJsonError, encodeLabelJson(map));
        QVERIFY_THROWS_EXCEPTION(LabelJsonError, deepCopyLabelData(map));
        Json target = Json::object();
        QVERIFY_THROWS_EXCEPTION(LabelJsonError, writeNumber(target, "x", std::numeric_limits<double>::infinity()));
        QVERIFY(!target.contains("x"));
    }

    void malformedTextIsAnError() { QVERIFY_THROWS_EXCEPTION(LabelJsonError, decodeLabelJson("{\"a\":")); }
};

QTEST_GUILESS_MAIN(TestLabelJson)
#include "test_label_json.moc"
