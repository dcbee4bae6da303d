#include "support/label_tab_window.h"
#include "support/main_window.h"
#include "support/test_main.h"

#include "app/global_shortcuts.h"
#include "app/qb_desktop_home_page.h"
#include "canvas/label_preview_widget.h"
#include "editor/label_properties_panel.h"
#include "editor/qb_label_page.h"
#include "forms/code_label_settings_form.h"
#include "forms/form_number_input.h"
#include "forms/label_settings_form.h"
#include "model/label_undo_provider.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>

namespace {

const QByteArray labelFile = R"({"width":60.0,"height":40.0,"elements":[
    {"id":"b","type":"barcode","content":"12345678","x":20.0,"y":20.0,"width":300.0,"height":120.0},
    {"id":"t","type":"text","content":"Tea","x":20.0,"y":300.0,"width":120.0,"height":30.0}]})";

} // namespace

// The main window's shortcuts while a field of the panel has the keyboard, pressed as a user would: the editing
// keys work on the field's text, never on the label behind it; save, print and Escape still reach the label.
class TestShortcutsYieldToText : public LabelTabWindowTest {
    Q_OBJECT
public:
    TestShortcutsYieldToText() : LabelTabWindowTest(QStringLiteral("Keys.qbl"), labelFile) {}

private:
    LabelUndoState history() const { return labelUndoProvider().read(page().pageId())->value(); }

    // The barcode selected and its value field clicked into.
    QPlainTextEdit *focusBarcodeValue() const
    {
        clickElement(0);
        auto *form = qobject_cast<BarcodeLabelSettingsForm *>(page().propertiesPanel().form());
        if (!form)
            return nullptr;
        QPlainTextEdit *field = form->contentField();
        QTest::mouseClick(field->viewport(), Qt::LeftButton);
        return field->hasFocus() ? field : nullptr;
    }

private Q_SLOTS:
    void init() { openTab(); }
    void cleanup() { closeTab(); }

    void selectAllThenTypingReplacesTheValue()
    {
        QPlainTextEdit *field = focusBarcodeValue();
        QVERIFY(field);
        keyAtWindow(Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(field->textCursor().selectedText(), QStringLiteral("12345678"));
        QCOMPARE(page().selectedIdsNotifier().value(), ElementIdSet{"b"});
        typeAtWindow("987");
        QCOMPARE(field->toPlainText(), QStringLiteral("987"));
        QCOMPARE(storedElement(0)["content"], Json("987"));
        QCOMPARE(storedElement(1)["content"], Json("Tea"));
    }

    void undoInAFieldUndoesTheTypingNotTheLabel()
    {
        // A step on the canvas first: the barcode nudged right.
        clickElement(0);
        keyAtWindow(Qt::Key_Right);
        const double nudged = storedElement(0)["x"].get<double>();
        QVERIFY(nudged > 20.0);
        // After the nudge the window takes the keyboard back, one frame later.
        QTRY_COMPARE(QApplication::focusWidget(), _window.get());
        QPlainTextEdit *field = focusBarcodeValue();
        QVERIFY(field);
        keyAtWindow(Qt::Key_End, Qt::ControlModifier);
        typeAtWindow("9");
        QCOMPARE(storedElement(0)["content"], Json("123456789"));
        keyAtWindow(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(field->toPlainText(), QStringLiteral("12345678"));
        QCOMPARE(storedElement(0)["content"], Json("12345678"));
        keyAtWindow(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(field->toPlainText(), QStringLiteral("123456789"));
        // The nudge is still there: the label's own history was never moved.
        QCOMPARE(storedElement(0)["x"].get<double>(), nudged);
        QVERIFY(field->hasFocus());
        // On the canvas again, Ctrl+Z is the label's.
        clickElement(1);
        keyAtWindow(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(storedElement(0)["content"], Json("12345678"));
    }

    void clipboardKeysWorkOnTheFieldText_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");      // the field's text afterwards
        QTest::addColumn<QString>("clipboard"); // the system clipboard afterwards
        QTest::newRow("copy") << int(Qt::Key_C) << "12345678"
                              << "12345678";
        QTest::newRow("cut") << int(Qt::Key_X) << ""
                             << "12345678";
        QTest::newRow("paste") << int(Qt::Key_V) << "4242"
                               << "4242";
        QTest::newRow("ctrl+d") << int(Qt::Key_D) << "12345678"
                                << "4242";
    }

    void clipboardKeysWorkOnTheFieldText()
    {
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(QString, clipboard);
        QApplication::clipboard()->setText(QStringLiteral("4242"));
        QPlainTextEdit *field = focusBarcodeValue();
        QVERIFY(field);
        if (key == Qt::Key_D)
            keyAtWindow(Qt::Key_End, Qt::ControlModifier);
        else
            keyAtWindow(Qt::Key_A, Qt::ControlModifier);
        // A field cut empty leaves the barcode nothing to encode.
        if (text.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, "[LabelSymbolGenerator] Code128 refused the data: no data to encode");
        keyAtWindow(Qt::Key(key), Qt::ControlModifier);
        QCOMPARE(field->toPlainText(), text);
        QCOMPARE(QApplication::clipboard()->text(), clipboard);
        // No element was cut, pasted, duplicated or deleted.
        QCOMPARE(stored()["elements"].size(), std::size_t(2));
        QCOMPARE(storedElement(1)["content"], Json("Tea"));
        QCOMPARE(page().selectedIdsNotifier().value(), ElementIdSet{"b"});
    }

    void saveAndEscapeStillReachTheLabel()
    {
        QList<LabelSaveRequest> requests;
        _window->shortcuts().setSaveLabel([&](const LabelSaveRequest &request, QObject *, LabelSaveDone done) {
            requests.append(request);
            done(std::nullopt);
        });
        // In a number field of the label's own settings.
        QLineEdit *width = page().settingsForm().widthInput()->input();
        QTest::mouseClick(width, Qt::LeftButton);
        QVERIFY(width->hasFocus());
        keyAtWindow(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(requests.size(), 1);
        // In an element's field, Escape leaves the element.
        QVERIFY(focusBarcodeValue());
        keyAtWindow(Qt::Key_Escape);
        QCOMPARE(page().selectedIdsNotifier().value(), ElementIdSet{});
        QTRY_VERIFY(page().propertiesPanel().labelSettingsForm());
    }
};

QEMBRA_TEST_MAIN(TestShortcutsYieldToText)
#include "test_shortcuts_yield_to_text.moc"
