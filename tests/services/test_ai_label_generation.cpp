/*
 * Checks how a label and a stored prompt become one AI request, and how the next stored prompt is
 * built. Labels are written as JSON text in the data rows, parsed, and passed to
 * aiLabelRequestFor(); absent optional fields are compared as empty strings. A request continues
 * an earlier one only when the label has usable elements and a prompt is stored; otherwise it
 * carries neither of them.
 */
#include "support/json_text.h"
#include "support/test_main.h"

#include "model/map_readers.h"
#include "services/ai_label_generation.h"

#include <QtTest>

Q_DECLARE_METATYPE(std::optional<double>)

// What one generation asks for, from the label of its tab and the tab's stored prompt.
class TestAiLabelGeneration : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theRequestFollowsTheLabel_data()
    {
        QTest::addColumn<QString>("label"); // "none" for the home's new label
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("continues");
        QTest::addColumn<QString>("elements");
        QTest::addColumn<std::optional<double>>("width");
        QTest::addColumn<std::optional<double>>("height");
        const std::optional<double> none;
        // Without a label the paper is 40 by 30. A label that lacks a side gets no such default,
        // as the rows below show.
        QTest::newRow("home") << "none"
                              << "" << false << "" << std::optional<double>(40.0) << std::optional<double>(30.0);
        // Entries that are not maps are dropped: of the four, null and 3 go, while a and b stay in
        // their order.
        QTest::newRow("elements and a prompt")
            << R"({"width":50,"height":20.5,"elements":[{"id":"a"},null,3,{"id":"b"}]})"
            << "P1" << true << R"([{"id":"a"},{"id":"b"}])" << std::optional<double>(50.0)
            << std::optional<double>(20.5);
        QTest::newRow("elements, no prompt")
            << R"({"width":50,"height":20,"elements":[{"id":"a"}]})"
            << "" << false << "" << std::optional<double>(50.0) << std::optional<double>(20.0);
        // The list is not empty, but nothing is left of it once null is dropped, so the stored P1
        // is not sent either.
        QTest::newRow("a prompt, no elements") << R"({"width":50,"elements":[null]})"
                                               << "P1" << false << "" << std::optional<double>(50.0) << none;
        // A null width counts as absent and is not an error, unlike the text "40" in the refusal
        // test.
        QTest::newRow("null sides") << R"({"width":null,"elements":[{"id":"a"}]})"
                                    << "P1" << true << R"([{"id":"a"}])" << none << none;
    }

    void theRequestFollowsTheLabel()
    {
        QFETCH(QString, label);
        QFETCH(QString, stored);
        QFETCH(bool, continues);
        QFETCH(QString, elements);
        QFETCH(std::optional<double>, width);
        QFETCH(std::optional<double>, height);
        // The word "none" is not JSON, so it is caught before parsing.
        const std::optional<Json> given = label == "none" ? std::nullopt : std::optional<Json>(jsonFrom(label));
        const AiLabelRequest made = aiLabelRequestFor(given, stored, QStringLiteral("P2"), true);
        QCOMPARE(made.continues, continues);
        QCOMPARE(made.request.description, QStringLiteral("P2"));
        QVERIFY(made.request.deepThinking);
        QCOMPARE(made.request.paperWidth, width);
        QCOMPARE(made.request.paperHeight, height);
        QCOMPARE(made.request.existingElements ? jsonText(*made.request.existingElements) : QString(), elements);
        QCOMPARE(made.request.lastPrompt.value_or(QString()), continues ? stored : QString());
    }

    void aLabelOfTheWrongKindIsRefused_data()
    {
        QTest::addColumn<QString>("label");
        QTest::newRow("width a text") << R"({"width":"40"})";
        QTest::newRow("height a boolean") << R"({"height":true})";
        QTest::newRow("elements a map") << R"({"elements":{}})";
    }

    // A wrong kind throws instead of being converted or skipped, so no request is made from a
    // damaged label.
    void aLabelOfTheWrongKindIsRefused()
    {
        QFETCH(QString, label);
        QVERIFY_THROWS_EXCEPTION(LabelDataTypeError, aiLabelRequestFor(jsonFrom(label), "P1", "P2", false));
    }

    void theChainJoinsPrompts_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("chained");
        QTest::newRow("none") << ""
                              << "P2";
        QTest::newRow("one") << "P1"
                             << "P1。P2";
        // The new prompt is added even when it equals the last one: P2 after "P1。P2" appears
        // twice.
        QTest::newRow("two") << "P1。P2"
                             << "P1。P2。P2";
    }

    void theChainJoinsPrompts()
    {
        QFETCH(QString, stored);
        QFETCH(QString, chained);
        QCOMPARE(chainedAiPrompt(stored, QStringLiteral("P2")), chained);
    }
};

QEMBRA_TEST_MAIN(TestAiLabelGeneration)
#include "test_ai_label_generation.moc"
