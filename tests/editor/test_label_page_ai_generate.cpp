/*
 * Runs the label page's AI generation over HTTP against a local test server and checks both what
 * is sent and what is kept. A fresh server starts before each test, and its address goes into the
 * environment before a page asks for anything. The outcome comes back through a callback, so the
 * tests wait on the event loop for it, then compare the recorded request, the stored label and the
 * prompt chain kept per page id. Page timers run on a clock the test moves by hand.
 */
#include "support/http_server.h"
#include "support/test_main.h"

#include "helper_label_page.h"

#include "services/http_exchange.h"

namespace {

// The payload is spliced in as raw JSON, not as a quoted string, so it must itself be valid JSON.
ScriptedAnswer payloadAnswer(const QByteArray &payload, int delayMs = 0)
{
    ScriptedAnswer answer = ScriptedAnswer::json(R"({"code":200,"data":{"payload":)" + payload + "}}");
    answer.delayMs = delayMs;
    return answer;
}

const char *const emptyLabel = R"({"width":60.0,"height":40.0,"elements":[]})";
// The text has no fontSize and the rect no locked flag, so a test can see that missing keys are
// filled in before storing.
const QByteArray answerLabel =
    R"({"width":50,"height":20,"elements":[{"type":"text","id":"t1","content":"Tea"},{"type":"rect","id":"r1"}]})";

} // namespace

// The editor page's AI generation against an AI service on 127.0.0.1.
class TestLabelPageAiGenerate : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<TestHttpServer> _server;

    struct Run {
        std::optional<AiGenerateResult> result;
    };

    // Starts one generation; the run holds its outcome once `done` was called.
    static std::shared_ptr<Run> generate(FakeTimedPage &page, const QString &prompt)
    {
        auto run = std::make_shared<Run>();
        // The callback holds its own reference to the run, so a late answer still has somewhere to
        // write.
        page.page->_handleAiGenerate(prompt, nullptr, false,
                                     [run](const AiGenerateResult &result) { run->result = result; });
        return run;
    }

    // The index counts from 0 within one test, because init() replaces the server.
    Json requestBody(int index) const { return decodeLabelJson(_server->requests().at(index).body.toStdString()); }

private Q_SLOTS:
    void init()
    {
        _server = std::make_unique<TestHttpServer>();
        qputenv("QEMBRA_AI_SERVICE_URL", _server->baseUrl().toUtf8());
        qputenv("QEMBRA_AI_ACCESS_KEY", "test-key");
        _server->answerWith([](const RecordedRequest &) { return payloadAnswer(answerLabel); });
    }

    void cleanup() { _server.reset(); }

    void thePromptChainGrowsAndTheRequestContinuesTheLabel()
    {
        FakeTimedPage page(decodeLabelJson(emptyLabel));
        const int stepsBefore = int(page.undo().snapshots.size());
        std::shared_ptr<Run> first = generate(page, "P1");
        QTRY_VERIFY(first->result);
        QVERIFY(first->result->payload);
        // Comparing the whole text also proves that a first request carries neither lastPrompt nor
        // existingElements.
        QCOMPARE(jsonText(requestBody(0)),
                 QStringLiteral(R"({"description":"P1","deepThinking":false,"paperWidth":60.0,"paperHeight":40.0})"));
        QCOMPARE(aiLastPromptProvider().entry(page.pageId), std::optional<QString>(QStringLiteral("P1")));
        QCOMPARE(page.stored()["width"], Json(50.0));
        QCOMPARE(page.storedElement(0)["fontSize"], Json(14.0));
        QCOMPARE(page.storedElement(1)["locked"], Json(false));
        QVERIFY(int(page.undo().snapshots.size()) > stepsBefore);

        std::shared_ptr<Run> second = generate(page, "P2");
        QTRY_VERIFY(second->result);
        const Json body = requestBody(1);
        // The request carries the chain as it stood before this prompt; P2 joins it only for the
        // next one.
        QCOMPARE(body["lastPrompt"], Json("P1"));
        QCOMPARE(body["existingElements"].size(), std::size_t(2));
        QCOMPARE(body["existingElements"][0]["id"], Json("t1"));
        QCOMPARE(aiLastPromptProvider().entry(page.pageId), std::optional<QString>(QStringLiteral("P1。P2")));

        // Without elements the request starts afresh, and the chain still grows.
        page.state()._commitLabelData(decodeLabelJson(emptyLabel));
        std::shared_ptr<Run> third = generate(page, "P3");
        QTRY_VERIFY(third->result);
        QVERIFY(!requestBody(2).contains("existingElements"));
        QVERIFY(!requestBody(2).contains("lastPrompt"));
        QCOMPARE(aiLastPromptProvider().entry(page.pageId), std::optional<QString>(QStringLiteral("P1。P2。P3")));

        // One undo brings the label before the answer back.
        page.applyUndo();
        QCOMPARE(jsonText(page.stored()["elements"]), QStringLiteral("[]"));
    }

    void aValueOfTheWrongKindChangesNothing()
    {
        _server->answerWith([](const RecordedRequest &) { return payloadAnswer(R"({"columns":"3"})"); });
        FakeTimedPage page(decodeLabelJson(emptyLabel));
        const Json before = page.stored();
        std::shared_ptr<Run> run = generate(page, "P1");
        QTRY_VERIFY(run->result);
        QVERIFY(!run->result->payload);
        QVERIFY(run->result->error);
        QCOMPARE(*run->result->error, QStringLiteral("label key \"columns\" is not a number"));
        QCOMPARE(page.stored(), before);
        // A refused answer leaves the prompt out of the chain, so a later request cannot continue
        // from it.
        QCOMPARE(aiLastPromptProvider().entry(page.pageId), std::nullopt);
    }

    void anAnswerDuringTheUndoBlockIsStoredWhenItEnds()
    {
        _server->answerWith([](const RecordedRequest &) { return payloadAnswer(answerLabel, 200); });
        FakeTimedPage page(decodeLabelJson(emptyLabel));
        page.state()._commitLabelData(
            decodeLabelJson(R"({"width":60.0,"height":40.0,"elements":[{"type":"rect","id":"a"}]})"));
        // The undo empties the label again and starts the block during which answers are held
        // back.
        page.applyUndo();
        std::shared_ptr<Run> run = generate(page, "P1");
        page.timers.advance(300);
        // The prompt is recorded as soon as the answer arrives, while the label and the callback
        // still wait.
        QTRY_COMPARE(aiLastPromptProvider().entry(page.pageId), std::optional<QString>(QStringLiteral("P1")));
        QVERIFY(!run->result);
        QCOMPARE(jsonText(page.stored()["elements"]), QStringLiteral("[]"));
        // 300 + 149 = 449 ms after the undo the answer is still held; the next millisecond, the
        // 450th, stores it.
        page.timers.advance(149);
        QVERIFY(!run->result);
        page.timers.advance(1);
        QVERIFY(run->result);
        QCOMPARE(page.storedElement(0)["id"], Json("t1"));
    }

    void theAnswerLandsInThePagesOwnTab()
    {
        _server->answerWith([](const RecordedRequest &) { return payloadAnswer(answerLabel, 300); });
        FakeTimedPage page(decodeLabelJson(emptyLabel));
        std::shared_ptr<Run> run = generate(page, "P1");
        // Adding a tab also selects it, so the delayed answer arrives while another page is in
        // front.
        const QString other =
            homePageViewModelProvider().read()->addPage(decodeLabelJson(R"({"width":40.0,"elements":[]})"), "B");
        QCOMPARE(homePageViewModelProvider().read()->getSelectPage()->id, other);
        QTRY_VERIFY(run->result);
        QCOMPARE(page.storedElement(0)["id"], Json("t1"));
        QCOMPARE(jsonText((*homePageViewModelProvider().read()->getSelectPage()->data)["elements"]),
                 QStringLiteral("[]"));
        // The view model is shared, so the extra tab would otherwise outlive this test.
        homePageViewModelProvider().read()->removePage(other);
    }
};

QEMBRA_TEST_MAIN(TestLabelPageAiGenerate)
#include "test_label_page_ai_generate.moc"
