/*
 * Checks the walk over the places in a label where a picture path may stand: the background first,
 * then each image element in list order. The helper visited runs the walk and turns each call into
 * one line of text, so order and content are compared together. The last test runs it on a label
 * that can be changed and writes through the callback.
 */
#include "support/test_main.h"

#include "model/label_picture_path.h"
#include "model/map_readers.h"

#include <QtTest>

namespace {

// Each place the walk visits, as "key=value" (the value as JSON text, "-" when absent).
QStringList visited(const Json &label, ElementTypeReading reading)
{
    QStringList places;
    forEachLabelPictureKey(label, reading, [&places](const Json &map, const char *key) {
        const auto it = map.find(key);
        places << QString::fromLatin1(key) + QLatin1Char('=')
                      + (it == map.end() ? QStringLiteral("-") : QString::fromStdString(it->dump()));
    });
    return places;
}

} // namespace

class TestLabelPictureWalk : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void visitsTheBackgroundThenEachImageElement_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QStringList>("places");
        // The background comes first although it is stored last. The text element is passed over
        // despite its path, while images with no path, or with a number for one, are still
        // visited.
        QTest::newRow("background and images in list order")
            << R"({"elements":[{"type":"image","imagePath":"1"},{"type":"text","imagePath":"t"},{"type":"image"},
                   {"type":"image","imagePath":2}],"bgImagePath":"b"})"
            << QStringList{"bgImagePath=\"b\"", "imagePath=\"1\"", "imagePath=-", "imagePath=2"};
        QTest::newRow("no element list") << R"({"elements":{"type":"image"}})" << QStringList{"bgImagePath=-"};
        // A list inside the list is not searched, so the image in it is not found.
        QTest::newRow("entries that are no maps")
            << R"({"elements":[1,"image",null,[{"type":"image"}]]})" << QStringList{"bgImagePath=-"};
        // When the top level is not a map, not even the background is reported.
        QTest::newRow("not a label") << R"([{"type":"image","imagePath":"1"}])" << QStringList{};
    }

    void visitsTheBackgroundThenEachImageElement()
    {
        QFETCH(QString, label);
        QFETCH(QStringList, places);
        const Json map = Json::parse(label.toStdString());
        QCOMPARE(visited(map, ElementTypeReading::Lenient), places);
        // The two readings may differ only where a type is not text, which none of these rows
        // contains.
        QCOMPARE(visited(map, ElementTypeReading::Strict), places);
    }

    void aTypeThatIsNoTextIsPassedOverOrRefused()
    {
        const Json label = Json::parse(R"({"elements":[{"type":7,"imagePath":"x"}]})");
        QCOMPARE(visited(label, ElementTypeReading::Lenient), QStringList{"bgImagePath=-"});
        // Strict reading stops at the type 7 that lenient reading just skipped.
        QVERIFY_THROWS_EXCEPTION(LabelDataTypeError, visited(label, ElementTypeReading::Strict));
    }

    void mutableLabelsAreWrittenInPlace()
    {
        Json label = Json::parse(R"({"elements":[{"type":"image","imagePath":"a"},{"type":"text"}]})");
        forEachLabelPictureKey(label, ElementTypeReading::Lenient, [](Json &map, const char *key) { map[key] = "z"; });
        // The background key was absent and is created by the write, while the text element stays
        // as it was.
        QCOMPARE(label, Json::parse(R"({"elements":[{"type":"image","imagePath":"z"},{"type":"text"}],
                                        "bgImagePath":"z"})"));
    }
};

QEMBRA_TEST_GUILESS_MAIN(TestLabelPictureWalk)
#include "test_label_picture_walk.moc"
