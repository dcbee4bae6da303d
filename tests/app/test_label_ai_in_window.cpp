#include "support/test_main.h"
#include "support/http_server.h"
#include "support/main_window.h"

#include "app/label_page_services_setup.h"
#include "app/qb_desktop_home_page.h"
#include "canvas/label_preview_widget.h"
#include "editor/label_edit_bar.h"
#include "editor/label_toolbar_extras.h"
#include "editor/qb_label_page.h"
#include "home/ai_generate_dialog.h"
#include "model/home_provider.h"
#include "model/label_undo_provider.h"
#include "platform/timer_scheduler.h"
#include "platform/translations.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QtTest>

namespace {

const QByteArray answerLabel =
    R"({"code":200,"data":{"payload":{"width":50,"height":20,"elements":[{"type":"text","id":"t1","content":"Tea"}]}}})";

} // namespace

// The AI button of a label tab's edit bar, against an AI service on 127.0.0.1, when the tab goes away while its
// answer is on the way: the dialog always leaves its running state and says that the tab was closed.
class TestLabelAiInWindow : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<TestHttpServer> _server;
    std::unique_ptr<QBDesktopHomePage> _window;
    int _answerDelayMs = 0;

    QWindow *native() const { return _window->windowHandle(); }
    QString tabClosedText() const { return trKey(QStringLiteral("ai_label_tab_closed")); }

    QString openLabel()
    {
        const QString id = homePageViewModelProvider().read()->addPage(
            decodeLabelJson(R"({"width":40.0,"height":30.0,"elements":[
                {"id":"e1","type":"text","content":"A","x":0.0,"y":0.0,"width":80.0,"height":24.0}]})"),
            "Label");
        qobject_cast<QBLabelPage *>(_window->pageOf(id))->selectedIdsNotifier().set(ElementIdSet{"e1"});
        return id;
    }

    // The edit bar's AI button clicked, a description typed and sent.
    AiGenerateDialog *send(const QString &tabId)
    {
        auto *page = qobject_cast<QBLabelPage *>(_window->pageOf(tabId));
        QTest::mouseClick(page->editBar().aiPill(), Qt::LeftButton);
        finishFades(*_window);
        auto *dialog = _window->findChild<AiGenerateDialog *>();
        if (!dialog)
            return nullptr;
        dialog->descriptionField()->setFocus();
        QTest::keyClicks(dialog->descriptionField(), QStringLiteral("tea label"));
        QTest::mouseClick(dialog->sendButton(), Qt::LeftButton);
        return dialog;
    }

private Q_SLOTS:
    void initTestCase()
    {
        loadEnglishTranslations();
        setUpLabelPageServices();
    }

    void init()
    {
        _server = std::make_unique<TestHttpServer>();
        qputenv("QEMBRA_AI_SERVICE_URL", _server->baseUrl().toUtf8());
        qputenv("QEMBRA_AI_ACCESS_KEY", "test-key");
        _answerDelayMs = 0;
        _server->answerWith([this](const RecordedRequest &) {
            ScriptedAnswer answer = ScriptedAnswer::json(answerLabel);
            answer.delayMs = _answerDelayMs;
            return answer;
        });
        _window = showFreshMainWindow();
        QVERIFY(_window);
    }

    void cleanup()
    {
        _window.reset();
        resetTabs();
        _server.reset();
    }

    void anAnswerForAClosedTabSaysSo()
    {
        _answerDelayMs = 300;
        const QString id = openLabel();
        AiGenerateDialog *dialog = send(id);
        QVERIFY(dialog);
        QVERIFY(dialog->isLoading());
        homePageViewModelProvider().read()->removePage(id);
        QTRY_VERIFY(!dialog->isLoading());
        QCOMPARE(shownToast(_window.get()), tabClosedText());
        QVERIFY(dialog->errorText()->isHidden());
        QCOMPARE(_server->requests().size(), 1);
        QCOMPARE(aiLastPromptProvider().entry(id), std::nullopt);
    }

    void aTabClosedWhileItsAnswerWaitsForTheUndoBlockEndsTheDialog()
    {
        FakeTimerScheduler timers;
        ScopedProgramTimers scoped(timers);
        const QString id = openLabel();
        timers.advance(1); // the page takes up its undo apply after its first frame
        Observation history = labelUndoProvider().observe(id, this, [] {});
        // A nudge and its undo: the 450 ms in which the page takes no change begin.
        QTest::keyClick(native(), Qt::Key_Right);
        QTest::keyClick(native(), Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(qobject_cast<QBLabelPage *>(_window->pageOf(id))->state().isApplyingUndo());
        AiGenerateDialog *dialog = send(id);
        QVERIFY(dialog);
        // The answer came and waits for the block to end.
        QTRY_COMPARE(aiLastPromptProvider().entry(id), std::optional<QString>(QStringLiteral("tea label")));
        QVERIFY(dialog->isLoading());
        homePageViewModelProvider().read()->removePage(id);
        QTRY_VERIFY(!dialog->isLoading());
        QCOMPARE(shownToast(_window.get()), tabClosedText());
        timers.advance(1000); // nothing is left waiting for the block
        QCOMPARE(shownToast(_window.get()), tabClosedText());
    }
};

QEMBRA_TEST_MAIN(TestLabelAiInWindow)
#include "test_label_ai_in_window.moc"
