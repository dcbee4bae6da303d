#include "support/loopback_services.h"
#include "support/main_window.h"
#include "support/pointer.h"
#include "support/test_main.h"

#include "app/qb_desktop_home_page.h"
#include "app/top_bar.h"
#include "app/top_bar_item.h"
#include "app/window_buttons.h"
#include "canvas/canvas_inline_editor_overlay.h"
#include "canvas/label_preview_widget.h"
#include "editor/label_edit_bar.h"
#include "editor/label_properties_panel.h"
#include "editor/qb_label_page.h"
#include "forms/desktop_action_button.h"
#include "forms/popup_layer.h"
#include "forms/table_label_settings_form.h"
#include "model/home_provider.h"
#include "model/label_undo_provider.h"
#include "platform/observation.h"
#include "platform/translations.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QtTest>

namespace {

const QByteArray shelfLabel = R"({"width":40.0,"height":30.0,"elements":[
    {"id":"s","type":"shape","shapeType":"rect","x":60.0,"y":60.0,"width":120.0,"height":80.0}]})";

Json readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? decodeLabelJson(file.readAll().toStdString()) : Json();
}

double shapeXOnDisk(const QString &path)
{
    return readFile(path)["elements"][0]["x"].get<double>();
}

} // namespace

// Closing a tab or the window asks about labels with unsaved changes: "Save", "Don't save" or "Cancel", used
// with the mouse as a user would, against a loopback label service.
class TestUnsavedChanges : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<LoopbackServices> _services;
    std::unique_ptr<QBDesktopHomePage> _window;
    QString _folder;

    QWindow *native() const { return _window->windowHandle(); }

    QString openLabelFile(const QString &name)
    {
        const QString path = writeLabelFile(_folder, name, shelfLabel);
        // No path when the file did not open: what the test then asks of it fails.
        return openLabelFiles(*_window, {path}) ? path : QString();
    }

    // Moves every element of the selected label half a millimetre right, with the keys.
    void editWithKeys()
    {
        const QString id = homePageViewModelProvider().read()->getSelectPage()->id;
        QTest::keyClick(native(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(native(), Qt::Key_Right);
        QTRY_COMPARE((*homePageViewModelProvider().read()->getSelectPage()->data)["elements"][0]["x"], Json(67.5));
        QCOMPARE(homePageViewModelProvider().read()->getSelectPage()->id, id);
    }

    void clickChipClose(const QString &title)
    {
        for (TopBarItem *chip : _window->topBar()->chips()) {
            if (chip->title() == title) {
                QTest::mouseClick(chip, Qt::LeftButton, {}, chip->layoutFor(chip->width()).closeBox.center().toPoint());
                return;
            }
        }
        QFAIL("no chip of that title");
    }

    // The question shown, once the dialog is there; empty when none is.
    static QString selectedTitle() { return homePageViewModelProvider().read()->getSelectPage()->title; }

private Q_SLOTS:
    void initTestCase() { loadEnglishTranslations(); }

    void init()
    {
        _services = std::make_unique<LoopbackServices>();
        _services->answerSavesAsNewCloudLabels();
        _folder = _services->appData.filePath(QStringLiteral("labels"));
        QVERIFY(QDir().mkpath(_folder));
        _window = showFreshMainWindow();
        QVERIFY(_window);
    }

    void cleanup()
    {
        _window.reset();
        resetTabs();
        _services.reset();
        loadEnglishTranslations();
    }

    void aChangedTabIsAskedAboutBeforeItCloses()
    {
        const QString path = openLabelFile(QStringLiteral("Shelf.qbl"));
        editWithKeys();

        // Cancel keeps the tab with its change.
        clickChipClose(QStringLiteral("Shelf"));
        QTRY_COMPARE(askedQuestion(*_window), QStringLiteral("Save the changes to “Shelf” before closing?"));
        QVERIFY(answerDialog(*_window, "unsavedChangesCancel"));
        QCOMPARE(tabCount(), 2);
        QCOMPARE((*homePageViewModelProvider().read()->getSelectPage()->data)["elements"][0]["x"], Json(67.5));

        // Don't save closes it and leaves the file as it was.
        clickChipClose(QStringLiteral("Shelf"));
        QVERIFY(answerDialog(*_window, "unsavedChangesDiscard"));
        QTRY_COMPARE(tabCount(), 1);
        QCOMPARE(shapeXOnDisk(path), 60.0);
    }

    void saveWritesTheFileThenCloses()
    {
        const QString path = openLabelFile(QStringLiteral("Shelf.qbl"));
        editWithKeys();
        clickChipClose(QStringLiteral("Shelf"));
        QVERIFY(answerDialog(*_window, "unsavedChangesSave"));
        QTRY_COMPARE(tabCount(), 1);
        QCOMPARE(shapeXOnDisk(path), 67.5);
        QTRY_COMPARE(shownToast(_window.get()), QStringLiteral("Saved"));
    }

    void aSaveThatFailsKeepsTheTab()
    {
        const QString path = openLabelFile(QStringLiteral("Shelf.qbl"));
        editWithKeys();
        // The file's folder turns into a file: nothing can be written there.
        QVERIFY(QDir(_folder).removeRecursively());
        QFile blocker(_folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        clickChipClose(QStringLiteral("Shelf"));
        QVERIFY(answerDialog(*_window, "unsavedChangesSave"));
        QTRY_VERIFY(shownToast(_window.get()).startsWith(QStringLiteral("Saved to the cloud, but")));
        QCOMPARE(tabCount(), 2);
        QVERIFY(!QFile::exists(path));
    }

    void anUnchangedTabClosesAtOnce()
    {
        openLabelFile(QStringLiteral("Shelf.qbl"));
        QCOMPARE(tabCount(), 2);
        clickChipClose(QStringLiteral("Shelf"));
        QCOMPARE(tabCount(), 1);
        QVERIFY(!PopupLayer::openLayerOver(_window.get()));
    }

    void choosingTableCellsIsNoChange_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << "en";
        QTest::newRow("zh") << "zh";
    }

    // Cells of a table chosen with clicks, Shift+click and Ctrl+click in a label just opened, then one opened in
    // place and left by Tab and Escape without a change: the label keeps the chosen cells (the table form shows their
    // text), but nothing was edited: Undo stays disabled and the tab closes without a question.
    void choosingTableCellsIsNoChange()
    {
        QFETCH(QString, language);
        Translations::instance().load(qEnvironmentVariable("QEMBRA_ASSETS") + QStringLiteral("/translations"),
                                      language);
        _window.reset();
        _window = showFreshMainWindow();
        QVERIFY(_window);
        const QString path = writeLabelFile(_folder, QStringLiteral("Grid.qbl"), R"({"width":40.0,"height":30.0,
            "elements":[{"id":"g","type":"table","x":60.0,"y":60.0,"width":240.0,"height":180.0,"tableRows":2,
            "tableCols":2,"tableCellContents":[["a","b"],["c","d"]]}]})");
        QVERIFY(openLabelFiles(*_window, {path}));
        QBLabelPage *page = selectedLabelPage(*_window);
        QVERIFY(page);
        // The history lives while the edit bar of the selected tab observes it, as in the program.
        const Observation history = labelUndoProvider().observe(page->pageId(), this, [] {});
        LabelPreviewWidget &canvas = page->canvas();
        const QTransform toArea = *canvas.elementToAreaTransform(QStringLiteral("g"));
        const auto clickCell = [&](QPointF inTable, Qt::KeyboardModifiers modifiers) {
            QTest::mouseClick(&canvas.canvasArea(), Qt::LeftButton, modifiers, toArea.map(inTable).toPoint());
        };
        clickCell({60, 45}, {});
        clickCell({180, 45}, Qt::ShiftModifier);
        clickCell({60, 135}, Qt::ControlModifier);
        const Json table = (*homePageViewModelProvider().read()->getSelectPage()->data)["elements"][0];
        QCOMPARE(table["tableCellSelection"], Json::parse("[[0,0],[0,1],[1,0]]"));
        auto *form = qobject_cast<TableLabelSettingsForm *>(page->propertiesPanel().form());
        QVERIFY(form);
        QVERIFY(!form->cellTextField()->isReadOnly());
        QVERIFY(!page->editBar().commandButton(LabelEditBarType::undo)->isEnabled());
        QVERIFY(!labelUndoProvider().read(page->pageId())->value().canUndo());
        // A cell opened in place and left unchanged for the next one, which Escape leaves: cells chosen, no edit.
        doubleClick(&canvas.canvasArea(), toArea.map(QPointF(60, 45)).toPoint());
        QTRY_VERIFY(canvas.inlineEditors().editor() && canvas.inlineEditors().editor()->hasFocus());
        QWidget *first = canvas.inlineEditors().editor();
        QTest::keyClick(native(), Qt::Key_Tab);
        QTRY_VERIFY(canvas.inlineEditors().editor() && canvas.inlineEditors().editor() != first);
        QTest::keyClick(native(), Qt::Key_Escape);
        QTRY_VERIFY(!canvas.inlineEditors().editor());
        QVERIFY(!page->editBar().commandButton(LabelEditBarType::undo)->isEnabled());
        QVERIFY(!labelUndoProvider().read(page->pageId())->value().canUndo());
        clickChipClose(QStringLiteral("Grid"));
        QCOMPARE(tabCount(), 1);
        QVERIFY(!PopupLayer::openLayerOver(_window.get()));
    }

    // The box's keys: Escape cancels it and nothing else (the element stays selected); Enter presses "Save".
    void escapeCancelsAloneAndEnterSaves()
    {
        const QString path = openLabelFile(QStringLiteral("Shelf.qbl"));
        editWithKeys();
        clickChipClose(QStringLiteral("Shelf"));
        QTRY_VERIFY(!askedQuestion(*_window).isEmpty());
        QTest::keyClick(native(), Qt::Key_Escape);
        QTRY_VERIFY(!PopupLayer::openLayerOver(_window.get()));
        QCOMPARE(tabCount(), 2);
        QCOMPARE(selectedLabelPage(*_window)->selectedIdsNotifier().value(), ElementIdSet{QStringLiteral("s")});

        clickChipClose(QStringLiteral("Shelf"));
        QTRY_VERIFY(!askedQuestion(*_window).isEmpty());
        QTest::keyClick(native(), Qt::Key_Return);
        QTRY_COMPARE(tabCount(), 1);
        QCOMPARE(shapeXOnDisk(path), 67.5);
    }

    void closingTheWindowAsksForEachChangedTab()
    {
        const QString first = openLabelFile(QStringLiteral("First.qbl"));
        editWithKeys();
        const QString second = openLabelFile(QStringLiteral("Second.qbl"));
        editWithKeys();
        openLabelFile(QStringLiteral("Untouched.qbl"));
        auto *close = _window->topBar()->windowButtons()->findChild<WindowButton *>(QStringLiteral("closeButton"));
        QVERIFY(close);

        // Cancel keeps the window and every tab.
        QTest::mouseClick(close, Qt::LeftButton);
        QTRY_COMPARE(askedQuestion(*_window), QStringLiteral("Save the changes to “First” before closing?"));
        QCOMPARE(selectedTitle(), QStringLiteral("First"));
        QVERIFY(answerDialog(*_window, "unsavedChangesCancel"));
        QVERIFY(_window->isVisible());
        QCOMPARE(tabCount(), 4);

        // Each changed tab in turn: the first let go, the second saved; then the window closes.
        QTest::mouseClick(close, Qt::LeftButton);
        QTRY_COMPARE(askedQuestion(*_window), QStringLiteral("Save the changes to “First” before closing?"));
        QVERIFY(answerDialog(*_window, "unsavedChangesDiscard"));
        QTRY_COMPARE(askedQuestion(*_window), QStringLiteral("Save the changes to “Second” before closing?"));
        QCOMPARE(selectedTitle(), QStringLiteral("Second"));
        QVERIFY(_window->isVisible());
        QVERIFY(answerDialog(*_window, "unsavedChangesSave"));
        QTRY_VERIFY(!_window->isVisible());
        QCOMPARE(shapeXOnDisk(first), 60.0);
        QCOMPARE(shapeXOnDisk(second), 67.5);
    }
};

QEMBRA_TEST_MAIN(TestUnsavedChanges)
#include "test_unsaved_changes.moc"
