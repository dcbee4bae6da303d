#include "support/loopback_services.h"
#include "support/main_window.h"
#include "support/pointer.h"
#include "support/screen_pixels.h"
#include "support/test_main.h"
#include "support/window_keys.h"

#include "app/qb_desktop_home_page.h"
#include "app/top_bar.h"
#include "app/top_bar_item.h"
#include "app/window_buttons.h"
#include "canvas/canvas_area_widget.h"
#include "canvas/label_preview_widget.h"
#include "editor/qb_label_page.h"
#include "model/home_provider.h"
#include "model/label_undo_provider.h"
#include "platform/brand_palette.h"
#include "platform/observation.h"
#include "platform/timer_scheduler.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QThread>
#include <QtTest>

namespace {

// A text and a 2 × 2 table of 120 × 90 px cells.
const QByteArray labelFile = R"({"width":60.0,"height":40.0,"elements":[
    {"id":"w","type":"text","content":"World","x":30.0,"y":30.0,"width":150.0,"height":40.0,"fontSize":24.0},
    {"id":"g","type":"table","x":300.0,"y":300.0,"width":240.0,"height":180.0,"tableRows":2,"tableCols":2,
     "tableCellContents":[["Old",""],["",""]]}]})";

enum class Editor { text, cell };
// Every way an edit in place ends.
enum class Ending {
    escape,
    tab,
    clickElsewhere,
    switchTab,
    saveWhileTyping,
    closeTab,
    closeWindow,
    windowManagerClose
};

// The edited text as a label map holds it.
QString editedText(const Json &label, Editor editor)
{
    const Json &element = label["elements"][editor == Editor::text ? 0 : 1];
    const Json &text = editor == Editor::text ? element["content"] : element["tableCellContents"][0][0];
    return text.is_string() ? QString::fromStdString(text.get<std::string>()) : QString();
}

// Holds the window's thread for `ms` at the `nth` press that reaches `widget`, as a busy program does.
class BusyAtPress : public QObject {
public:
    BusyAtPress(QWidget *widget, int nth, int ms) : _widget(widget), _nth(nth), _ms(ms)
    {
        widget->installEventFilter(this);
    }
    bool held() const { return _presses >= _nth; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The toolkit hands a second press soon after a first as a double click.
        const bool press = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
        if (watched == _widget && press && ++_presses == _nth)
            QThread::msleep(_ms);
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *_widget;
    int _nth;
    int _ms;
    int _presses = 0;
};

} // namespace

Q_DECLARE_METATYPE(Editor)
Q_DECLARE_METATYPE(Ending)

// Text typed in place, on a text element or in a table cell, is kept however the edit ends: the label holds it
// as one undo step, the tab counts as changed, and the saved file holds what the canvas shows. Keys go to the
// window as a keyboard's do, so the window's own shortcuts see them first.
class TestInPlaceEditKeptInWindow : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<LoopbackServices> _services;
    std::unique_ptr<QBDesktopHomePage> _window;
    Observation _history;
    QString _path;

    QWindow *native() const { return _window->windowHandle(); }
    QBLabelPage &page() const { return *selectedLabelPage(*_window); }
    LabelPreviewWidget &canvas() const { return page().canvas(); }
    QWidget *inPlaceEditor() const { return canvas().inlineEditors().editor(); }
    static Json stored() { return *homePageViewModelProvider().read()->getSelectPage()->data; }

    QString onDisk(Editor editor) const
    {
        QFile file(_path);
        return file.open(QIODevice::ReadOnly) ? editedText(decodeLabelJson(file.readAll().toStdString()), editor)
                                              : QString();
    }

    TopBarItem *chip(const QString &title) const
    {
        for (TopBarItem *chip : _window->topBar()->chips()) {
            if (chip->title() == title)
                return chip;
        }
        return nullptr;
    }

    // Two presses in a row on the text's drawn block, or on the upper left cell, open the editor.
    void openEditor(Editor editor)
    {
        const QPoint at = editor == Editor::text
                              ? canvasAreaPoint(canvas(), 60, 50)
                              : canvas().elementToAreaTransform(QStringLiteral("g"))->map(QPointF(60, 45)).toPoint();
        doubleClick(&canvas().canvasArea(), at);
        QTRY_VERIFY(inPlaceEditor() && inPlaceEditor()->hasFocus());
    }

    // Black pixels of text in the middle of the text element's box as the screen shows it, away from its frame
    // and handles.
    int textPixelsShown() const
    {
        const QPoint from = canvas().canvasArea().mapTo(_window.get(), canvasAreaPoint(canvas(), 36, 38));
        const QPoint to = canvas().canvasArea().mapTo(_window.get(), canvasAreaPoint(canvas(), 150, 62));
        return pixelsNear(shownOnScreen(*_window), QRect(from, to), Qt::black, 60);
    }

    void end(Ending ending)
    {
        switch (ending) {
        case Ending::escape: return QTest::keyClick(native(), Qt::Key_Escape);
        case Ending::tab: return QTest::keyClick(native(), Qt::Key_Tab);
        case Ending::clickElsewhere:
            return QTest::mouseClick(&canvas().canvasArea(), Qt::LeftButton, {}, canvasAreaPoint(canvas(), 600, 100));
        case Ending::switchTab: return QTest::mouseClick(_window->topBar()->chips().first(), Qt::LeftButton);
        case Ending::saveWhileTyping: return QTest::keyClick(native(), Qt::Key_S, Qt::ControlModifier);
        case Ending::closeTab: {
            TopBarItem *label = chip(QStringLiteral("Kept"));
            return QTest::mouseClick(label, Qt::LeftButton, {},
                                     label->layoutFor(label->width()).closeBox.center().toPoint());
        }
        case Ending::closeWindow:
            return QTest::mouseClick(
                _window->topBar()->windowButtons()->findChild<WindowButton *>(QStringLiteral("closeButton")),
                Qt::LeftButton);
        // A window manager's close (a key, the frame's button) leaves the focus where it was.
        case Ending::windowManagerClose: _window->close(); return;
        }
    }

private Q_SLOTS:
    void initTestCase() { loadEnglishTranslations(); }

    void init()
    {
        _services = std::make_unique<LoopbackServices>();
        _services->answerSavesAsNewCloudLabels();
        QVERIFY(QDir().mkpath(_services->labelFolder()));
        _path = writeLabelFile(_services->labelFolder(), QStringLiteral("Kept.qbl"), labelFile);
        _window = showFreshMainWindow();
        QVERIFY(_window);
        QVERIFY(openLabelFiles(*_window, {_path}));
        // The history lives while the edit bar of the selected tab observes it, as in the program.
        _history = labelUndoProvider().observe(page().pageId(), this, [] {});
        QTRY_VERIFY(labelUndoApplierProvider(page().pageId()).applySnapshot);
    }

    void cleanup()
    {
        _history = Observation();
        _window.reset();
        resetTabs();
        _services.reset();
    }

    void aDoubleClickHandledLateOpensTheEditor_data()
    {
        QTest::addColumn<Editor>("editor");
        QTest::newRow("text") << Editor::text;
        QTest::newRow("cell") << Editor::cell;
    }

    // Two presses 150 ms apart by their own times, the first handled while the program's clock stood 600 ms
    // before the second's (a window busy between them, a loaded machine): a double click, the editor opens.
    void aDoubleClickHandledLateOpensTheEditor()
    {
        QFETCH(Editor, editor);
        const QPoint at = editor == Editor::text
                              ? canvasAreaPoint(canvas(), 60, 50)
                              : canvas().elementToAreaTransform(QStringLiteral("g"))->map(QPointF(60, 45)).toPoint();
        FakeTimerScheduler timers;
        ScopedProgramTimers scoped(timers);
        const unsigned long first = nextClickTime();
        clickAtTime(&canvas().canvasArea(), at, first);
        timers.advance(600);
        clickAtTime(&canvas().canvasArea(), at, first + 150);
        QTRY_VERIFY(inPlaceEditor() && inPlaceEditor()->hasFocus());
    }

    void keysTypedWhileTheWindowIsBusyReachTheEditor_data()
    {
        QTest::addColumn<Editor>("editor");
        QTest::newRow("text") << Editor::text;
        QTest::newRow("cell") << Editor::cell;
    }

    // The window's thread held busy for half a second at the double click's second press, while the user types on:
    // Ctrl+A, "EscOne", Escape and Ctrl+S wait behind the press and reach the window before anything the press left
    // for later. The editor took the keyboard while the press was handled: it holds the typing, Escape ends the
    // edit and the saved file stores it.
    void keysTypedWhileTheWindowIsBusyReachTheEditor()
    {
        QFETCH(Editor, editor);
        const QPoint at = editor == Editor::text
                              ? canvasAreaPoint(canvas(), 60, 50)
                              : canvas().elementToAreaTransform(QStringLiteral("g"))->map(QPointF(60, 45)).toPoint();
        BusyAtPress busy(&canvas().canvasArea(), 2, 500);
        const unsigned long first = nextClickTime();
        clickAtTime(&canvas().canvasArea(), at, first);
        clickAtTimeWithoutEventLoop(&canvas().canvasArea(), at, first + 100);
        QVERIFY(busy.held());
        typeAheadAtWindow(native(), {Qt::ControlModifier | Qt::Key_A, Qt::ShiftModifier | Qt::Key_E, Qt::Key_S,
                                     Qt::Key_C, Qt::ShiftModifier | Qt::Key_O, Qt::Key_N, Qt::Key_E, Qt::Key_Escape,
                                     Qt::ControlModifier | Qt::Key_S});
        QTRY_COMPARE(onDisk(editor), QStringLiteral("EscOne"));
        QVERIFY(!inPlaceEditor());
        QCOMPARE(editedText(stored(), editor), QStringLiteral("EscOne"));
    }

    void editedTextIsDrawnWhenTheEditEnds_data()
    {
        QTest::addColumn<Ending>("ending");
        QTest::newRow("Escape") << Ending::escape;
        QTest::newRow("Tab") << Ending::tab;
        QTest::newRow("a click elsewhere") << Ending::clickElsewhere;
        QTest::newRow("the home tab chosen") << Ending::switchTab;
        QTest::newRow("Ctrl+S while typing") << Ending::saveWhileTyping;
        QTest::newRow("the tab's close") << Ending::closeTab;
    }

    // A text edited in place shows its new text on the canvas once the edit ends, selected, and again after it was
    // left and selected anew: never the look it had while its text was hidden under the editor.
    void editedTextIsDrawnWhenTheEditEnds()
    {
        QFETCH(Ending, ending);
        QTRY_VERIFY(textPixelsShown() > 20);
        openEditor(Editor::text);
        QTest::keyClick(native(), Qt::Key_A, Qt::ControlModifier);
        typeAtWindow(native(), QStringLiteral("Typed"));
        // The canvas has drawn the element under the editor with its new text, as it has when a user looks up.
        shownOnScreen(*_window);
        end(ending);
        if (ending == Ending::closeTab) {
            // Drawn while the question is shown, and after "Cancel" keeps the tab.
            QTRY_VERIFY(!askedQuestion(*_window).isEmpty());
            QTRY_VERIFY(!inPlaceEditor());
            QTRY_VERIFY2(textPixelsShown() > 20, "under the question");
            QVERIFY(answerDialog(*_window, "unsavedChangesCancel"));
        }
        if (ending == Ending::switchTab) {
            QTest::mouseClick(chip(QStringLiteral("Kept")), Qt::LeftButton);
            QTRY_VERIFY(selectedLabelPage(*_window));
        }
        QTRY_VERIFY(!inPlaceEditor());
        QTRY_COMPARE(editedText(stored(), Editor::text), QStringLiteral("Typed"));
        if (!canvas().content().selection().contains(QStringLiteral("w")))
            clickElementMiddle(canvas(), stored()["elements"][0]);
        QTRY_VERIFY(canvas().content().selection().contains(QStringLiteral("w")));
        QTRY_VERIFY2(textPixelsShown() > 20, "selected");
        QTest::mouseClick(&canvas().canvasArea(), Qt::LeftButton, {}, canvasAreaPoint(canvas(), 600, 100));
        QTRY_VERIFY(canvas().content().selection().isEmpty());
        clickElementMiddle(canvas(), stored()["elements"][0]);
        QTRY_VERIFY(canvas().content().selection().contains(QStringLiteral("w")));
        QTRY_VERIFY2(textPixelsShown() > 20, "selected again");
    }

    void tabShowsWhereTheFocusGoes_data()
    {
        QTest::addColumn<Editor>("editor");
        QTest::newRow("text") << Editor::text;
        QTest::newRow("last cell") << Editor::cell;
    }

    // Tab out of a text, or out of a table's last cell, leaves the keyboard on the canvas, which rings its edge in
    // the accent blue; the next Tab goes on to a control in view, and the canvas's ring goes.
    void tabShowsWhereTheFocusGoes()
    {
        QFETCH(Editor, editor);
        CanvasAreaWidget &area = canvas().canvasArea();
        const QPoint at = editor == Editor::text
                              ? canvasAreaPoint(canvas(), 60, 50)
                              : canvas().elementToAreaTransform(QStringLiteral("g"))->map(QPointF(180, 135)).toPoint();
        doubleClick(&area, at);
        QTRY_VERIFY(inPlaceEditor() && inPlaceEditor()->hasFocus());
        typeAtWindow(native(), QStringLiteral("Typed"));
        // The left edge of the canvas, away from the rulers' corner.
        const QRect inWindow = areaInWindow(area);
        const QRect edge(inWindow.left(), inWindow.top() + inWindow.height() / 3, 2, inWindow.height() / 3);
        const auto ringPixels = [&] { return pixelsNear(shownOnScreen(*_window), edge, QColor(brand::blue), 40); };

        QTest::keyClick(native(), Qt::Key_Tab);
        QTRY_VERIFY(!inPlaceEditor());
        QTRY_COMPARE(QApplication::focusWidget(), &area);
        QVERIFY(area.isVisible());
        QTRY_VERIFY2(ringPixels() >= edge.height(), qPrintable(QString::number(ringPixels())));

        QTest::keyClick(native(), Qt::Key_Tab);
        QTRY_VERIFY(QApplication::focusWidget() && QApplication::focusWidget() != &area);
        QWidget *next = QApplication::focusWidget();
        QVERIFY2(next->isVisible() && next->window() == _window.get(), next->metaObject()->className());
        QVERIFY(QRect(QPoint(), _window->size()).intersects(areaInWindow(*next)));
        QTRY_COMPARE(ringPixels(), 0);
    }

    void typedTextIsKeptHoweverTheEditEnds_data()
    {
        QTest::addColumn<Editor>("editor");
        QTest::addColumn<Ending>("ending");
        const std::pair<const char *, Editor> editors[] = {{"text", Editor::text}, {"cell", Editor::cell}};
        const std::pair<const char *, Ending> endings[] = {
            {"Escape", Ending::escape},
            {"Tab", Ending::tab},
            {"a click elsewhere", Ending::clickElsewhere},
            {"the home tab chosen", Ending::switchTab},
            {"Ctrl+S while typing", Ending::saveWhileTyping},
            {"the tab's close", Ending::closeTab},
            {"the window's close", Ending::closeWindow},
            {"the window manager's close", Ending::windowManagerClose},
        };
        for (const auto &[editorName, editor] : editors) {
            for (const auto &[endingName, ending] : endings)
                QTest::addRow("%s, %s", editorName, endingName) << editor << ending;
        }
    }

    void typedTextIsKeptHoweverTheEditEnds()
    {
        QFETCH(Editor, editor);
        QFETCH(Ending, ending);
        const QString old = editedText(stored(), editor);
        const QString pageId = page().pageId();
        openEditor(editor);
        QTest::keyClick(native(), Qt::Key_A, Qt::ControlModifier);
        typeAtWindow(native(), QStringLiteral("Typed"));
        end(ending);

        if (ending == Ending::closeTab || ending == Ending::closeWindow || ending == Ending::windowManagerClose) {
            // Only the typing changed the label: closing asks about it, and "Save" writes it.
            QTRY_COMPARE(askedQuestion(*_window), QStringLiteral("Save the changes to “Kept” before closing?"));
            QVERIFY(answerDialog(*_window, "unsavedChangesSave"));
            QTRY_COMPARE(onDisk(editor), QStringLiteral("Typed"));
            if (ending == Ending::closeTab)
                QTRY_COMPARE(tabCount(), 1);
            else
                QTRY_VERIFY(!_window->isVisible());
            return;
        }
        QTRY_COMPARE(editedText(*homePageViewModelProvider().read()->value().last().data, editor),
                     QStringLiteral("Typed"));
        if (ending == Ending::switchTab) {
            QTest::mouseClick(chip(QStringLiteral("Kept")), Qt::LeftButton);
            QTRY_COMPARE(homePageViewModelProvider().read()->getSelectPage()->id, pageId);
        }
        // What the canvas shows is what a save stores.
        if (inPlaceEditor())
            QTest::keyClick(native(), Qt::Key_Escape);
        QTRY_VERIFY(!inPlaceEditor());
        if (ending != Ending::saveWhileTyping)
            QTest::keyClick(native(), Qt::Key_S, Qt::ControlModifier);
        QTRY_COMPARE(onDisk(editor), QStringLiteral("Typed"));
        QCOMPARE(editedText(stored(), editor), QStringLiteral("Typed"));
        // The typing was one step; Tab in a table also chose the next cell, a step of its own.
        const int steps = editor == Editor::cell && ending == Ending::tab ? 2 : 1;
        for (int undo = 0; undo < steps; ++undo)
            QTest::keyClick(native(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(editedText(stored(), editor), old);
    }
};

QEMBRA_TEST_MAIN(TestInPlaceEditKeptInWindow)
#include "test_in_place_edit_kept_in_window.moc"
