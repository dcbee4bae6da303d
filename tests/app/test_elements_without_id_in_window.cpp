#include "support/dropdown_picking.h"
#include "support/label_tab_window.h"
#include "support/main_window.h"
#include "support/pointer.h"
#include "support/test_main.h"

#include "app/qb_desktop_home_page.h"
#include "canvas/canvas_inline_editor_overlay.h"
#include "canvas/label_preview_widget.h"
#include "editor/label_properties_panel.h"
#include "editor/label_widget_edit_bar.h"
#include "editor/qb_label_page.h"
#include "forms/desktop_action_button.h"
#include "forms/label_font_row.h"
#include "forms/text_label_settings_form.h"

#include <QPlainTextEdit>
#include <QtTest>

namespace {

// Hand-written or older files, and service answers, may have elements without "id": each is known by its index.
const QByteArray labelFile = R"({"width":60.0,"height":40.0,"elements":[
    {"type":"text","content":"First","fontSize":14,"x":150.0,"y":20.0,"width":120.0,"height":30.0},
    {"type":"text","content":"Second","fontSize":14,"x":150.0,"y":100.0,"width":120.0,"height":30.0},
    {"type":"table","x":300.0,"y":300.0,"width":240.0,"height":180.0,"tableRows":2,"tableCols":2,
     "tableCellContents":[["a","b"],["c","d"]]}]})";

} // namespace

// A label whose elements have no "id", opened in the main window: clicking one, changing it in the panel,
// aligning it, editing a table cell and deleting act on that element and no other.
class TestElementsWithoutIdInWindow : public LabelTabWindowTest {
    Q_OBJECT
public:
    TestElementsWithoutIdInWindow() : LabelTabWindowTest(QStringLiteral("Nameless.qbl"), labelFile) {}

private Q_SLOTS:
    void initTestCase() { loadEnglishTranslations(); }
    void init() { openTab(); }
    void cleanup() { closeTab(); }

    void thePanelAndTheBarsChangeTheClickedElement()
    {
        clickElement(1);
        auto *form = qobject_cast<TextLabelSettingsForm *>(page().propertiesPanel().form());
        QVERIFY(form);
        QCOMPARE(form->contentField()->toPlainText(), QStringLiteral("Second"));
        pickFromDropdown(form->rows()->fontRow()->sizeDropdown(), QStringLiteral("18"));
        QCOMPARE(storedElement(1)["fontSize"].get<double>(), 18.0);
        QCOMPARE(storedElement(0)["fontSize"].get<double>(), 14.0);

        QTest::mouseClick(page().elementBar().toolButton(LabelWidgetEditType::algin_left), Qt::LeftButton);
        QCOMPARE(storedElement(1)["x"].get<double>(), 0.0);
        QCOMPARE(storedElement(0)["x"].get<double>(), 150.0);

        // Typed into the form: the content of the clicked element, not of the first without an id.
        QTest::mouseClick(form->contentField()->viewport(), Qt::LeftButton);
        keyAtWindow(Qt::Key_End, Qt::ControlModifier);
        typeAtWindow("!");
        QCOMPARE(storedElement(1)["content"], Json("Second!"));
        QCOMPARE(storedElement(0)["content"], Json("First"));
        QVERIFY(!storedElement(1).contains("id"));
    }

    void aCellOfATableWithoutIdIsEdited()
    {
        LabelPreviewWidget &canvas = page().canvas();
        const QTransform toArea = *canvas.elementToAreaTransform(QStringLiteral("2"));
        // The lower right cell, twice in a row: a double click opens its editor.
        const QPoint cell = toArea.map(QPointF(180, 135)).toPoint();
        doubleClick(&canvas.canvasArea(), cell);
        QTRY_VERIFY(qobject_cast<QPlainTextEdit *>(canvas.inlineEditors().editor()));
        auto *editor = qobject_cast<QPlainTextEdit *>(canvas.inlineEditors().editor());
        QTRY_VERIFY(editor->hasFocus());
        QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(editor, QStringLiteral("x"));
        // A click on empty ground ends the edit and stores it.
        QTest::mouseClick(&canvas.canvasArea(), Qt::LeftButton, {}, QPoint(5, 5));
        QTRY_COMPARE(storedElement(2)["tableCellContents"], Json::parse(R"([["a","b"],["c","dx"]])"));
    }

    void deleteRemovesTheClickedElementAlone()
    {
        clickElement(1);
        QTRY_VERIFY(qobject_cast<TextLabelSettingsForm *>(page().propertiesPanel().form()));
        keyAtWindow(Qt::Key_D, Qt::ControlModifier);
        QTRY_COMPARE(stored()["elements"].size(), std::size_t(2));
        QCOMPARE(storedElement(0)["content"], Json("First"));
        QCOMPARE(storedElement(1)["type"], Json("table"));
        // Nothing stays selected under the index the deleted element had.
        QTRY_VERIFY(page().propertiesPanel().labelSettingsForm());
    }
};

QEMBRA_TEST_MAIN(TestElementsWithoutIdInWindow)
#include "test_elements_without_id_in_window.moc"
