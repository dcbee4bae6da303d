/*
 * Plays a user of the AI label dialog against a scripted service and checks the request bodies,
 * the tabs opened or changed, and the toast or error text shown. Each test installs its answer
 * before it opens the window, then sends a prompt and waits for the loading state to end. A first
 * prompt opens a new tab; a prompt that continues a tab carries that tab's elements and last
 * prompt along and changes it in place. Delayed answers hold a request open long enough to switch
 * tabs, close one or press stop.
 */
#include "support/json_text.h"
#include "support/main_window.h"
#include "support/test_main.h"

#include "helper_home.h"
#include "helper_service_window.h"

#include "app/qb_desktop_home_page.h"
#include "home/ai_generate_dialog.h"
#include "home/home_page.h"
#include "home/home_right_sidebar.h"
#include "model/home_provider.h"
#include "model/label_undo_provider.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QtTest>

namespace {

const QString aiPath = QStringLiteral("/orvane/label/aiGenerate");

// The payload is spliced unquoted into the success envelope, so it has to be a complete JSON value
// itself; the trailing braces close data and the outer object. A delay above 0 holds the answer
// back so that a test can act while the request is pending.
ScriptedAnswer payloadAnswer(const QByteArray &payload, int delayMs = 0)
{
    ScriptedAnswer answer = ScriptedAnswer::json(R"({"code":200,"data":{"payload":)" + payload + "}}");
    answer.delayMs = delayMs;
    return answer;
}

// The width of 50 differs from the 40 sent for a first prompt, so a later paperWidth of 50 can
// only come from the created tab. The text element names no font size, which lets the test see the
// value filled in for it.
const QByteArray firstPayload = R"({"width":50,"height":20,"bgImagePath":"https:\/\/x\/bg.png",
    "elements":[{"type":"text","id":"t1","content":"Tea","x":1,"y":1,"width":30,"height":8}]})";
// The rectangle has only a type and an id; the locked and column keys expected later are therefore
// added while the answer is taken in.
const QByteArray secondPayload = R"({"width":50,"height":20,"elements":[{"type":"rect","id":"r1"}]})";

} // namespace

// The AI button of the home sidebar, driven as a user would, against an AI service on 127.0.0.1.
class TestHomeAiGeneration : public HomeServiceTestCase {
    Q_OBJECT
private:
    static const HomePageViewModel &tabs() { return *homePageViewModelProvider().read(); }

    // The fades have to end before the dialog is looked up and clicked. The result is null when
    // the click opened no dialog.
    AiGenerateDialog *openDialog()
    {
        QTest::mouseClick(sidebar()->aiGenerateButton(), Qt::LeftButton);
        finishFades(*_window);
        return _window->findChild<AiGenerateDialog *>();
    }

    // Clears the field first because a prompt can stay in it after a request; without that, a
    // second prompt could be sent as "P1P2". It returns right after the click, so the caller has
    // to wait for the request or for the end of loading.
    static void sendPrompt(AiGenerateDialog *dialog, const QString &prompt)
    {
        dialog->descriptionField()->clear();
        dialog->descriptionField()->setFocus();
        QTest::keyClicks(dialog->descriptionField(), prompt);
        QTest::mouseClick(dialog->sendButton(), Qt::LeftButton);
    }

    QList<RecordedRequest> aiRequests() const { return requestsTo(aiPath); }
    // The index counts AI requests in the order they reached the server, from 0. It must be below
    // the number recorded so far, so a test waits for the request before it reads the body.
    Json body(int index) const { return decodeLabelJson(aiRequests().at(index).body.toStdString()); }

private Q_SLOTS:
    void aFirstPromptOpensATabAndASecondContinuesIt()
    {
        _server->answerWith([this](const RecordedRequest &request) {
            if (request.rawPath != aiPath.toUtf8())
                return ScriptedAnswer::json("{}", 404);
            // The request being answered is already in the log, so the first prompt sees a size of
            // 1. The second answer waits 400 ms, which leaves time to select another tab while it
            // is pending.
            return aiRequests().size() == 1 ? payloadAnswer(firstPayload) : payloadAnswer(secondPayload, 400);
        });
        QVERIFY(openWindow(std::nullopt));
        AiGenerateDialog *dialog = openDialog();
        QVERIFY(dialog);
        sendPrompt(dialog, "P1");
        QTRY_VERIFY(!dialog->isLoading());
        QCOMPARE(shownToast(_window.get()), QStringLiteral("The AI label is ready"));
        // The whole text is compared, so a lastPrompt or existingElements key in a first request
        // would fail here. The paper is 40 by 30 because no label tab gives a size yet.
        QCOMPARE(jsonText(body(0)),
                 QStringLiteral(R"({"description":"P1","deepThinking":false,"paperWidth":40.0,"paperHeight":30.0})"));
        QCOMPARE(tabCount(), 2);
        // A copy taken before the second prompt: its elements are compared with what that prompt
        // sends, after the tab itself has moved on to the second answer.
        const PageItemModel created = *tabs().getSelectPage();
        QVERIFY(QRegularExpression(QStringLiteral("^ai_label_\\d{13}$")).match(created.title).hasMatch());
        QCOMPARE(aiLastPromptProvider().entry(created.id), std::optional<QString>(QStringLiteral("P1")));
        // The payload named a web address as background, but the tab holds null; the font size of
        // 14 was absent from the payload and has been filled in.
        QCOMPARE((*created.data)["bgImagePath"], Json(nullptr));
        QCOMPARE((*created.data)["elements"][0]["fontSize"], Json(14.0));

        // The second prompt continues that tab, even when another tab is selected while it runs.
        const QString other = homePageViewModelProvider().read()->addPage(decodeLabelJson(R"({"width":40.0})"), "B");
        // Adding tab B brought it to the front, so the AI tab has to be selected again for the
        // prompt to continue it.
        homePageViewModelProvider().read()->selectPage(created.id);
        sendPrompt(dialog, "P2");
        // The tab is switched only after the server holds the request; switching earlier could
        // change which tab the prompt continues.
        QTRY_COMPARE(aiRequests().size(), 2);
        homePageViewModelProvider().read()->selectPage(other);
        QTRY_VERIFY(!dialog->isLoading());
        const Json second = body(1);
        QCOMPARE(second["lastPrompt"], Json("P1"));
        QCOMPARE(second["existingElements"], (*created.data)["elements"]);
        QCOMPARE(second["paperWidth"], Json(50.0));
        // Home, the AI tab and B make three, so the second answer opened no tab of its own.
        QCOMPARE(tabCount(), 3);
        PageItemModel continued;
        for (const PageItemModel &tab : tabs().value()) {
            if (tab.id == created.id)
                continued = tab;
        }
        QCOMPARE(jsonText((*continued.data)["elements"]),
                 QStringLiteral(R"([{"type":"rect","id":"r1","locked":false,"column":0}])"));
        // The prompts of a tab are joined with an ideographic full stop: "P1" followed by "P2" is
        // kept as "P1。P2", while the second request itself still carried only "P1".
        QCOMPARE(aiLastPromptProvider().entry(created.id), std::optional<QString>(QStringLiteral("P1。P2")));
        QCOMPARE(tabs().getSelectPage()->id, other);
    }

    // The answer that continues a tab is one step of its history: the keys of the window take it back and
    // bring it again.
    void aContinuationIsOneUndoStep()
    {
        _server->answerWith([this](const RecordedRequest &) {
            return payloadAnswer(aiRequests().size() == 1 ? firstPayload : secondPayload);
        });
        QVERIFY(openWindow(std::nullopt));
        AiGenerateDialog *dialog = openDialog();
        QVERIFY(dialog);
        sendPrompt(dialog, "P1");
        QTRY_VERIFY(!dialog->isLoading());
        const QString created = tabs().getSelectPage()->id;
        // Undo reaches the tab through this callback, which may be set some time after the tab
        // opens, so the test waits for it before making the step it will undo.
        QTRY_VERIFY(labelUndoApplierProvider(created).applySnapshot);
        const auto elementsShown = [] { return jsonText((*tabs().getSelectPage()->data)["elements"]); };
        const QString first = elementsShown();
        sendPrompt(dialog, "P2");
        // Waiting for the second request first ties the next wait to the second prompt and not to
        // the finished first one.
        QTRY_COMPARE(aiRequests().size(), 2);
        QTRY_VERIFY(!dialog->isLoading());
        const QString second = elementsShown();
        QCOMPARE(second, QStringLiteral(R"([{"type":"rect","id":"r1","locked":false,"column":0}])"));

        // The description field has the focus and, as a text editor, handles Ctrl+Z itself.
        // Closing the dialog lets the keys act on the label.
        QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
        finishFades(*_window);
        QTRY_VERIFY(!_window->findChild<AiGenerateDialog *>());
        QTest::keyClick(_window->windowHandle(), Qt::Key_Z, Qt::ControlModifier);
        // A single undo must restore the complete first element list; a continuation recorded as
        // several steps would leave something in between.
        QCOMPARE(elementsShown(), first);
        QTest::keyClick(_window->windowHandle(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(elementsShown(), second);
    }

    void aContinuedTabClosedMeanwhileChangesNothing()
    {
        _server->answerWith([](const RecordedRequest &) { return payloadAnswer(secondPayload, 400); });
        QVERIFY(openWindow(std::nullopt));
        const QString id = homePageViewModelProvider().read()->addPage(
            decodeLabelJson(R"({"width":40.0,"height":30.0,"elements":[{"type":"rect","id":"a"}]})"), "A");
        // An earlier prompt on record makes this tab one that the AI continues, although it was
        // added by hand.
        aiLastPromptProvider().setPrompt(id, QStringLiteral("P0"));
        homePageViewModelProvider().read()->selectPage(PageItemModel::homeId);
        // The sidebar lives on the home tab; the request is for the selected label tab.
        homePageViewModelProvider().read()->selectPage(id);
        std::optional<AiGenerateResult> outcome;
        // The callback writes to a local variable, so the test must not end before it has run; the
        // wait on the outcome below ensures that.
        sidebar()->_homeAiGenerate(QStringLiteral("P1"), nullptr, false,
                                   [&outcome](const AiGenerateResult &result) { outcome = result; });
        QTRY_COMPARE(aiRequests().size(), 1);
        homePageViewModelProvider().read()->removePage(id);
        QTRY_VERIFY_WITH_TIMEOUT(outcome.has_value(), 10000);
        // The dialog hears a failure: no payload, no error.
        QVERIFY(!outcome->payload && !outcome->error && !outcome->cancelled);
        QCOMPARE(tabCount(), 1);
        // The record neither grows to "P0。P1" nor disappears with the tab.
        QCOMPARE(aiLastPromptProvider().entry(id), std::optional<QString>(QStringLiteral("P0")));
    }

    // The toast and the error line are two separate outlets. An empty string in a column means
    // that outlet has to stay silent, so each row also checks that a failure is not told twice.
    void failures_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<QString>("error");
        QTest::newRow("no payload") << QByteArray(R"({"code":500,"msg":"busy"})")
                                    << "The AI label could not be generated, please try again"
                                    << "";
        // The number comes as the text "3" and is refused, not converted; the message names the
        // offending key.
        QTest::newRow("a text columns") << QByteArray(R"({"code":200,"data":{"payload":{"columns":"3"}}})") << ""
                                        << "AI label generation failed: label key \"columns\" is not a number";
    }

    void failures()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, toast);
        QFETCH(QString, error);
        _server->answerWith([answer](const RecordedRequest &) { return ScriptedAnswer::json(answer); });
        QVERIFY(openWindow(std::nullopt));
        AiGenerateDialog *dialog = openDialog();
        sendPrompt(dialog, "P1");
        QTRY_VERIFY(!dialog->isLoading());
        QCOMPARE(shownToast(_window.get()), toast);
        // Text left in a hidden label does not count as shown, so it is read as empty unless the
        // label is visible.
        QCOMPARE(dialog->errorText()->isVisible() ? dialog->errorText()->text() : QString(), error);
        QCOMPARE(tabCount(), 1);
    }

    // After an error the panel reads in English, says once that generating failed, and its rows stand apart
    // inside it.
    void anErrorReadsOnceAndNothingOverlaps()
    {
        _server->answerWith([](const RecordedRequest &) {
            return ScriptedAnswer::json(R"({"code":200,"data":{"payload":{"columns":"3"}}})");
        });
        QVERIFY(openWindow(std::nullopt));
        AiGenerateDialog *dialog = openDialog();
        sendPrompt(dialog, "P1");
        QTRY_VERIFY(!dialog->isLoading());
        QCOMPARE(dialog->errorText()->text(),
                 QStringLiteral("AI label generation failed: label key \"columns\" is not a number"));
        // Pending layout requests are delivered now, because the error line has changed the rows
        // and the geometry read below has to be the settled one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // Leaves a 3 pixel border free: a panel 300 wide allows its parts x from 3 to 296.
        const QRect inside = dialog->rect().adjusted(3, 3, -3, -3);
        // Only direct children share the dialog's coordinates, and a nested widget would always
        // overlap its own parent.
        const QList<QWidget *> parts = dialog->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        QStringList texts = {dialog->descriptionField()->placeholderText(), dialog->deepThinkingChip()->text()};
        for (QWidget *part : parts) {
            if (!part->isVisible())
                continue;
            QVERIFY2(inside.contains(part->geometry()), qPrintable(part->objectName()));
            for (QWidget *other : parts)
                QVERIFY(other == part || !other->isVisible() || !other->geometry().intersects(part->geometry()));
            if (const auto *label = qobject_cast<QLabel *>(part))
                texts << label->text();
        }
        // Matches Chinese characters anywhere in the collected texts; the placeholder and the chip
        // were added by hand since the loop collects only labels.
        for (const QString &text : std::as_const(texts))
            QVERIFY2(!text.contains(QRegularExpression(QStringLiteral("\\p{Han}"))), qPrintable(text));
        screenshot(*_window, QStringLiteral("ai_panel_after_error"));
    }

    // The same button sends and, while a request is pending, stops it. The default wait of five
    // seconds would outlast the 3 second answer too, so it is the missing toast and the missing
    // second tab that show the request was ended. The prompt stays in the field for another try.
    void stopEndsTheRequestWithoutAMessage()
    {
        _server->answerWith([](const RecordedRequest &) { return payloadAnswer(firstPayload, 3000); });
        QVERIFY(openWindow(std::nullopt));
        AiGenerateDialog *dialog = openDialog();
        sendPrompt(dialog, "P1");
        QTRY_COMPARE(aiRequests().size(), 1);
        QTest::mouseClick(dialog->sendButton(), Qt::LeftButton);
        QTRY_VERIFY(!dialog->isLoading());
        QCOMPARE(shownToast(_window.get()), QString());
        QVERIFY(!dialog->errorText()->isVisible());
        QCOMPARE(tabCount(), 1);
        QCOMPARE(dialog->descriptionField()->toPlainText(), QStringLiteral("P1"));
    }
};

QEMBRA_TEST_MAIN(TestHomeAiGeneration)
#include "test_home_ai_generation.moc"
