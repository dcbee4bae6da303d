#include "support/label_tab_window.h"
#include "support/main_window.h"
#include "support/test_main.h"

#include "app/qb_desktop_home_page.h"
#include "canvas/label_preview_widget.h"
#include "editor/label_edit_bar.h"
#include "editor/label_properties_panel.h"
#include "editor/qb_label_page.h"
#include "forms/color_picker_field.h"
#include "forms/colour_picker_control.h"
#include "forms/desktop_action_button.h"
#include "forms/form_number_input.h"
#include "forms/label_form_field_group.h"
#include "forms/label_settings_form.h"
#include "forms/popup_layer.h"
#include "forms/table_label_settings_form.h"
#include "forms/text_label_settings_form.h"
#include "model/label_undo_provider.h"
#include "platform/timer_scheduler.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>

namespace {

const QByteArray labelFile = R"({"width":40.0,"height":30.0,"paper":"gap","bgColor":"ffffff","elements":[
    {"id":"t","type":"text","content":"Price","x":20.0,"y":20.0,"width":120.0,"height":30.0},
    {"id":"tb","type":"table","x":200.0,"y":150.0,"width":240.0,"height":180.0,"tableRows":2,"tableCols":2,
     "tableCellContents":[["a","b"],["c","d"]]}]})";

} // namespace

// The undo history of a label tab in the main window, edited with real keys and mouse: only what changes the
// label is a step, and every change made in the panel is one.
class TestUndoStepsInWindow : public LabelTabWindowTest {
    Q_OBJECT
public:
    TestUndoStepsInWindow() : LabelTabWindowTest(QStringLiteral("Steps.qbl"), labelFile) {}

private:
    QWidget *area() const { return &page().canvas().canvasArea(); }
    LabelUndoState history() const { return labelUndoProvider().read(page().pageId())->value(); }
    // How many times Ctrl+Z would undo.
    int steps() const { return history().currentIndex; }

    template <typename Form>
    Form *panelForm() const
    {
        return qobject_cast<Form *>(page().propertiesPanel().form());
    }

    // A click on empty canvas ground: the label's own settings come back.
    void clickGround() const { QTest::mouseClick(area(), Qt::LeftButton, {}, QPoint(5, 5)); }
    void undo() const { keyAtWindow(Qt::Key_Z, Qt::ControlModifier); }
    void redo() const { keyAtWindow(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); }

private Q_SLOTS:
    void init() { openTab(); }
    void cleanup() { closeTab(); }

    void caretMovesAndSelectionsAreNoSteps()
    {
        // The program's clock is the test's: clicks a second apart, as a user's, never make a double click.
        FakeTimerScheduler timers;
        ScopedProgramTimers scoped(timers);
        clickElement(0);
        auto *form = panelForm<TextLabelSettingsForm>();
        QVERIFY(form);
        QTest::mouseClick(form->contentField()->viewport(), Qt::LeftButton);
        keyAtWindow(Qt::Key_End, Qt::ControlModifier);
        typeAtWindow("!");
        QCOMPARE(storedElement(0)["content"], Json("Price!"));
        const LabelUndoState typed = history();
        for (int i = 0; i < 20; ++i)
            keyAtWindow(Qt::Key_Left);
        keyAtWindow(Qt::Key_End, Qt::ShiftModifier);
        keyAtWindow(Qt::Key_Home);
        QCOMPARE(form->contentField()->textCursor().position(), 0);
        // The same element clicked again, then the label itself and the element once more: selections only.
        timers.advance(1000);
        clickElement(0);
        timers.advance(1000);
        clickGround();
        QTRY_VERIFY(page().propertiesPanel().labelSettingsForm());
        timers.advance(1000);
        clickElement(0);
        QTRY_VERIFY(panelForm<TextLabelSettingsForm>());
        QCOMPARE(history(), typed);
        // The one step before them is the typed character.
        undo();
        QCOMPARE(storedElement(0)["content"], Json("Price"));
    }

    void everyPanelChangeIsOneStep()
    {
        LabelSettingsForm &form = page().settingsForm();
        const int before = steps();
        // Width typed over and left with Enter: the canvas follows each key, the history takes one step.
        QLineEdit *width = form.widthInput()->input();
        QTest::mouseClick(width, Qt::LeftButton);
        keyAtWindow(Qt::Key_A, Qt::ControlModifier);
        typeAtWindow("55");
        QCOMPARE(stored()["width"], Json(55.0));
        QCOMPARE(steps(), before);
        keyAtWindow(Qt::Key_Return);
        QVERIFY(!width->hasFocus());
        QCOMPARE(steps(), before + 1);
        // A horizontal offset typed and left for the canvas.
        QLineEdit *offset = form.hOffsetInput()->input();
        QTest::mouseClick(offset, Qt::LeftButton);
        keyAtWindow(Qt::Key_A, Qt::ControlModifier);
        const Json offsetBefore = stored()["hOffset"];
        typeAtWindow("1.5");
        clickGround();
        // The field shows the offset with the view's pan; the label stores it without.
        QCOMPARE(stored()["hOffset"], Json(1.5 - page().canvasStateNotifier().value().panX_mm));
        QCOMPARE(steps(), before + 2);
        // The background colour dragged over the picker in ten moves: one step when the mouse lets go.
        QTest::mouseClick(form.colourField(), Qt::LeftButton);
        finishFades(*_window);
        ColorPickerCard *card = form.colourField()->openCard();
        QVERIFY(card);
        ColourSvArea *picker = card->picker->area();
        QTest::mousePress(picker, Qt::LeftButton, {}, QPoint(10, 10));
        for (int move = 1; move <= 10; ++move)
            QTest::mouseEvent(QTest::MouseMove, picker, Qt::NoButton, {}, QPoint(10 + 20 * move, 10 + 15 * move));
        QTest::mouseRelease(picker, Qt::LeftButton, {}, QPoint(210, 160));
        const Json dragged = stored()["bgColor"];
        QVERIFY(dragged != Json("ffffff"));
        QCOMPARE(steps(), before + 3);
        // A click beside the card closes it; the colour stays, with no further step.
        QTest::mouseClick(PopupLayer::openLayerOver(_window.get()), Qt::LeftButton, {}, QPoint(5, 5));
        QTRY_VERIFY(!PopupLayer::openLayerOver(_window.get()));
        QCOMPARE(stored()["bgColor"], dragged);
        QCOMPARE(steps(), before + 3);

        // Undone step by step with the keyboard, the form showing each earlier value.
        undo();
        QCOMPARE(stored()["bgColor"], Json("ffffff"));
        undo();
        QCOMPARE(stored()["hOffset"], offsetBefore);
        undo();
        QCOMPARE(stored()["width"], Json(40.0));
        QCOMPARE(form.widthInput()->text(), QStringLiteral("40"));
        redo();
        QCOMPARE(stored()["width"], Json(55.0));
        QCOMPARE(form.widthInput()->text(), QStringLiteral("55"));
    }

    // A turn of the view is one step for the keys; one pressed while an undo still settles is dropped, as every
    // change of the label then is.
    void aViewTurnIsOneStep()
    {
        FakeTimerScheduler timers;
        ScopedProgramTimers scoped(timers);
        DesktopActionButton *rotate = page().editBar().commandButton(LabelEditBarType::label_rotate);
        const int before = steps();
        QTest::mouseClick(rotate, Qt::LeftButton);
        QCOMPARE(stored()["viewRotationQuarterTurns"], Json(1));
        QCOMPARE(steps(), before + 1);
        undo();
        QVERIFY(!stored().contains("viewRotationQuarterTurns"));
        QTest::mouseClick(rotate, Qt::LeftButton);
        QVERIFY(!stored().contains("viewRotationQuarterTurns"));
        redo();
        QCOMPARE(stored()["viewRotationQuarterTurns"], Json(1));
        timers.advance(QBLabelPageState::undoBlockMs);
        QTest::mouseClick(rotate, Qt::LeftButton);
        QCOMPARE(stored()["viewRotationQuarterTurns"], Json(2));
        QCOMPARE(steps(), before + 2);
        undo();
        QCOMPARE(stored()["viewRotationQuarterTurns"], Json(1));
    }

    void rowsTypedOverKeepTheCellsInOneStep()
    {
        clickElement(1);
        auto *form = panelForm<TableLabelSettingsForm>();
        QVERIFY(form);
        const int before = steps();
        QLineEdit *rows = form->numberField(TableLabelSettingsForm::rows)->input();
        QTest::mouseClick(rows, Qt::LeftButton);
        keyAtWindow(Qt::Key_A, Qt::ControlModifier);
        typeAtWindow("12");
        // Nothing is rebuilt while the count is typed: "1" on the way never drops the second row.
        QCOMPARE(storedElement(1)["tableRows"], Json(2));
        keyAtWindow(Qt::Key_Return);
        const Json table = storedElement(1);
        QCOMPARE(table["tableRows"], Json(12));
        QCOMPARE(table["tableCellContents"].size(), std::size_t(12));
        QCOMPARE(table["tableCellContents"][0], Json::parse(R"(["a","b"])"));
        QCOMPARE(table["tableCellContents"][1], Json::parse(R"(["c","d"])"));
        QCOMPARE(steps(), before + 1);
        undo();
        QCOMPARE(storedElement(1)["tableRows"], Json(2));
        QCOMPARE(storedElement(1)["tableCellContents"], Json::parse(R"([["a","b"],["c","d"]])"));
    }
};

QEMBRA_TEST_MAIN(TestUndoStepsInWindow)
#include "test_undo_steps_in_window.moc"
