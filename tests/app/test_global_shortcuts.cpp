/*
 * Drives the main window's keyboard shortcuts from key press to visible effect: commands to the
 * canvas, undo and redo, arrow moves, saving and printing. A test opens a label tab in a fresh
 * window, presses keys, then reads the result back from the tab model, the toast, the saved file
 * or a log of command names. Where timing or saving matters, the test first installs its own
 * timers or its own save function, so that it decides when time passes and when a save ends. The
 * label must be open before canvas functions are registered, because they are registered under its
 * tab id.
 */
#include "support/main_window.h"

#include "app/global_shortcuts.h"
#include "app/qb_desktop_home_page.h"
#include "editor/qb_label_page.h"
#include "model/home_provider.h"
#include "model/label_canvas_state.h"
#include "model/label_preview_edit_bridge.h"
#include "model/label_undo_provider.h"
#include "print/label_print_preview_dialog.h"
#include "support/stepping_timers.h"
#include "support/test_main.h"

#include <QAbstractButton>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

// Every key reaches the window as the platform would deliver it: through its native window.
class TestGlobalShortcuts : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QBDesktopHomePage> _window;
    // Names of the canvas commands in the order they were called, so a test can check both which
    // ones ran and how often.
    QStringList _commands;
    // What the registered clear function returns. It is read at the time of the call, so a test
    // may change it after registering.
    bool _clearAnswer = false;

    QWindow *native() const { return _window->windowHandle(); }

    // A label tab with one selected text element at x 0.
    QString openLabel(const QByteArray &extraKeys = {})
    {
        // extraKeys is spliced in ahead of "width", so a non-empty value has to end with a comma,
        // as in "_editorFitScale":0.5, or the text is no valid JSON.
        const QByteArray text = "{" + extraKeys + R"("width":40.0,"height":30.0,
            "elements":[{"id":"e1","type":"text","x":0.0,"y":0.0,"width":80.0,"height":24.0}]})";
        const QString id = homePageViewModelProvider().read()->addPage(decodeLabelJson(text.toStdString()), "Label");
        // The arrow keys act on the selection, so without this line the moves that the tests
        // measure would not happen.
        qobject_cast<QBLabelPage *>(_window->pageOf(id))->selectedIdsNotifier().set(ElementIdSet{"e1"});
        QTest::qWait(1); // the page takes up its undo callback after its first frame
        return id;
    }

    // Looks the tab up in the model at each call, so the result reflects the latest edit. An
    // unknown id gives an empty Json.
    static Json element(const QString &tabId)
    {
        for (const PageItemModel &tab : homePageViewModelProvider().read()->value()) {
            if (tab.id == tabId)
                return (*tab.data)["elements"][0];
        }
        return {};
    }
    static double elementX(const QString &tabId) { return element(tabId)["x"].get<double>(); }
    static PageItemModel tabOf(const QString &tabId)
    {
        for (const PageItemModel &tab : homePageViewModelProvider().read()->value()) {
            if (tab.id == tabId)
                return tab;
        }
        return {};
    }

    // Puts recording functions in place for one tab. They are passed by position: cut, copy,
    // paste, delete, select all, and last the clear function, which alone returns whether it did
    // something.
    void registerCanvas(const QString &tabId)
    {
        // Keeps just the pointer to the name, which is sound because the callers pass string
        // literals.
        const auto note = [this](const char *name) { return [this, name] { _commands.append(name); }; };
        LabelPreviewEditBridge::registerEditFns(
            tabId, {note("cut"), note("copy"), note("paste"), note("delete"), note("selectAll"), [this] {
                        _commands.append("clear");
                        return _clearAnswer;
                    }});
    }

    // Asks the shortcut handler directly, since a key sent through the window does not report
    // whether it was consumed. False means that the key is left for others.
    bool handled(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        return _window->shortcuts().handleKeyEvent(QKeyEvent(QEvent::KeyPress, key, modifiers));
    }

private Q_SLOTS:
    // The tests compare toasts with English text, so the translations must be loaded before the
    // first window is shown.
    void initTestCase() { loadEnglishTranslations(); }

    void init()
    {
        _commands.clear();
        _clearAnswer = false;
        _window = showFreshMainWindow();
        // When init fails, Qt Test does not run the test function, so the tests can use _window
        // without a check of their own.
        QVERIFY(_window);
    }

    void cleanup() { _window.reset(); }

    void clipboardKeysCommandTheSelectedCanvas_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("command");
        QTest::newRow("ctrl+x") << int(Qt::Key_X) << int(Qt::ControlModifier) << "cut";
        QTest::newRow("ctrl+c") << int(Qt::Key_C) << int(Qt::ControlModifier) << "copy";
        // Meta stands in for Ctrl here, so this row fails if the handler accepts Ctrl alone.
        QTest::newRow("meta+v") << int(Qt::Key_V) << int(Qt::MetaModifier) << "paste";
        QTest::newRow("ctrl+a") << int(Qt::Key_A) << int(Qt::ControlModifier) << "selectAll";
        QTest::newRow("ctrl+shift+d") << int(Qt::Key_D) << int(Qt::ControlModifier | Qt::ShiftModifier) << "delete";
    }

    void clipboardKeysCommandTheSelectedCanvas()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, command);
        const QString id = openLabel();
        registerCanvas(id);
        // For the row "ctrl+x" this leaves the log as {"cut"}; comparing the whole list also
        // catches a command that ran twice.
        QTest::keyClick(native(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(_commands, QStringList{command});
        // A plain letter is no command.
        QTest::keyClick(native(), Qt::Key(key));
        QCOMPARE(_commands.size(), 1);
    }

    void homeTabTakesNoLabelCommands()
    {
        const QString id = openLabel();
        registerCanvas(id);
        // The label stays open with its functions registered, so a command sent to it by mistake
        // would show up in the log or in the element's position.
        homePageViewModelProvider().read()->selectPage(PageItemModel::homeId);
        QVERIFY(!handled(Qt::Key_C, Qt::ControlModifier));
        QVERIFY(handled(Qt::Key_S, Qt::ControlModifier)); // handled, and nothing happens
        QVERIFY(handled(Qt::Key_P, Qt::ControlModifier));
        QVERIFY(!handled(Qt::Key_Escape));
        QVERIFY(!handled(Qt::Key_Right));
        QVERIFY(_commands.isEmpty());
        // Ctrl+S and Ctrl+P were consumed above without reporting success or failure to the user.
        QCOMPARE(shownToast(_window.get()), QString());
        QCOMPARE(elementX(id), 0.0);
    }

    void escapeIsHandledOnlyWhenSomethingWasCleared()
    {
        registerCanvas(openLabel());
        // The clear function is called even here; its false answer is what makes the key count as
        // unhandled.
        QVERIFY(!handled(Qt::Key_Escape));
        _clearAnswer = true;
        QVERIFY(handled(Qt::Key_Escape, Qt::ShiftModifier));
        // Two entries show that both presses reached the canvas, and that Shift does not keep
        // Escape from clearing.
        QCOMPARE(_commands, (QStringList{"clear", "clear"}));
    }

    void undoAndRedo()
    {
        const QString id = openLabel();
        // Each click moves the element 7.5 px and is an undo step of its own: 0, 7.5, 15.
        QTest::keyClick(native(), Qt::Key_Right);
        QTest::keyClick(native(), Qt::Key_Right);
        QCOMPARE(elementX(id), 15.0);

        QTest::keyClick(native(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(elementX(id), 7.5);
        // Held down: the repeats do nothing.
        qt_handleKeyEvent(native(), QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier, {}, true);
        // The last argument marks the event as an auto-repeat, which is how a held key differs
        // from a second press.
        qt_handleKeyEvent(native(), QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier, {}, true);
        QCoreApplication::processEvents();
        QCOMPARE(elementX(id), 7.5);
        // Alt does not keep Ctrl+Z from undoing: 7.5 goes back to 0, the position before the first
        // move.
        QTest::keyClick(native(), Qt::Key_Z, Qt::ControlModifier | Qt::AltModifier);
        QCOMPARE(elementX(id), 0.0);
        // Shift turns undo into redo, with Ctrl here and with Meta below, so the two moves come
        // back one at a time.
        QTest::keyClick(native(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(elementX(id), 7.5);
        QTest::keyClick(native(), Qt::Key_Z, Qt::MetaModifier | Qt::ShiftModifier);
        QCOMPARE(elementX(id), 15.0);
        QTest::keyClick(native(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); // nothing left to redo
        QCOMPARE(elementX(id), 15.0);
    }

    void arrowPressMovesHalfAMillimetreOnPaper_data()
    {
        QTest::addColumn<QByteArray>("fitKey");
        QTest::addColumn<double>("pixels");
        // Half a millimetre is 7.5 px at 15 px per millimetre, and the label's fit scale
        // multiplies that: 7.5 × 0.5 = 3.75 for the row "fit 0.5".
        QTest::newRow("no fit") << QByteArray() << 7.5;
        QTest::newRow("fit 1") << QByteArray(R"("_editorFitScale":1.0,)") << 7.5;
        QTest::newRow("fit 0.5") << QByteArray(R"("_editorFitScale":0.5,)") << 3.75;
        QTest::newRow("fit 0.01 counts as 1") << QByteArray(R"("_editorFitScale":0.01,)") << 7.5;
        QTest::newRow("fit 0 counts as 1") << QByteArray(R"("_editorFitScale":0,)") << 7.5;
    }

    void arrowPressMovesHalfAMillimetreOnPaper()
    {
        QFETCH(QByteArray, fitKey);
        QFETCH(double, pixels);
        SteppingClockTimers timers(100);
        const QString id = openLabel(fitKey);
        QTest::keyClick(native(), Qt::Key_Right);
        QCOMPARE(elementX(id), pixels);
        // A second key on the other axis: y must change by the same amount, while x is checked
        // again below and must not follow.
        QTest::keyClick(native(), Qt::Key_Down);
        QCOMPARE(element(id)["y"].get<double>(), pixels);
        // The key is already up, so a hold that started in spite of that would move the element
        // during these 400 ms.
        timers.advance(400); // no hold after a quick press
        QCOMPARE(elementX(id), pixels);
    }

    void heldArrowMovesAtFifteenMillimetresPerSecond()
    {
        // Every reading of the clock is 0.1 s later.
        SteppingClockTimers timers(100);
        const QString id = openLabel();
        // Pressed without a release, so the hold goes on until keyRelease below.
        QTest::keyPress(native(), Qt::Key_Right);
        // Waits for at least three frames of movement: 7.5 + 3 × 22.5 = 75 px. More frames may
        // have run by the time the key is released.
        QVERIFY(timers.advanceUntil([&] { return elementX(id) >= 7.5 + 3 * 22.5; }));
        QTest::keyRelease(native(), Qt::Key_Right);
        const double x = elementX(id);
        // One press of 0.5 mm, then 15 mm/s × 0.1 s = 1.5 mm (22.5 px) per frame.
        const double frames = (x - 7.5) / 22.5;
        // Checks for a whole number of frames rather than a fixed one: x = 75 gives 3 and x = 97.5
        // gives 4, and both are right.
        QCOMPARE(frames, std::round(frames));
        // One more step of the clock after the release must not move the element.
        timers.advance(100);
        QCOMPARE(elementX(id), x);
    }

    void arrowsInATextFieldMoveItsCursor()
    {
        SteppingClockTimers timers(100);
        const QString id = openLabel();
        // The field is a child of the label page, so the page deletes it, and the label's element
        // is still selected while the field has the focus.
        auto *field = new QLineEdit(QStringLiteral("abc"), _window->pageOf(id));
        field->show();
        _window->activateWindow();
        // A widget gets the keyboard focus only in an active window, so setFocus has to wait for
        // this.
        QVERIFY(QTest::qWaitForWindowActive(_window.get()));
        field->setFocus();
        field->setCursorPosition(0);
        QTest::keyClick(native(), Qt::Key_Right);
        QCOMPARE(field->cursorPosition(), 1);
        QCOMPARE(elementX(id), 0.0);
        // A held arrow must leave the element alone as well, not just a quick press.
        QTest::keyPress(native(), Qt::Key_Right);
        timers.advance(500);
        QTest::keyRelease(native(), Qt::Key_Right);
        QCOMPARE(elementX(id), 0.0);
    }

    void aSavePressedWhileOneRunsMakesOneMoreSave()
    {
        const QString id = openLabel();
        // These values differ from a fresh view, so the save has view keys to add; the 1 and the 4
        // come back below as panX and panY_mm.
        labelCanvasStateByPageProvider().setPageState(id, {1, 2, 3, 4, 2});
        // The overlay of a save that runs long waits on the program's timers, which stand still here: the presses
        // made while the save is held reach the window however slowly the machine runs.
        FakeTimerScheduler timers;
        const ScopedProgramTimers installed(timers);
        QList<LabelSaveRequest> requests;
        // Holds the running save's callback, so the save lasts until the test calls it. The test
        // empties this with std::exchange before the call, because ending one save can start the
        // next, which stores its own callback here during that call.
        LabelSaveDone pending;
        _window->shortcuts().setSaveLabel([&](const LabelSaveRequest &request, QObject *, LabelSaveDone done) {
            requests.append(request);
            pending = std::move(done);
        });
        // The refresh counters are compared as differences, since their values are not reset by
        // this test.
        const int recentBefore = recentFilesRefreshProvider().value();
        const int cloudBefore = cloudFilesRefreshProvider().value();

        QTest::keyClick(native(), Qt::Key_S, Qt::ControlModifier);
        QTest::keyClick(native(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(requests.size(), 1);
        // A reference into the list, to be read before the next save appends to it and may move
        // its contents.
        const Json &saved = requests.first().labelData;
        QCOMPARE(saved["panX"], Json(1.0));
        QCOMPARE(saved["panY_mm"], Json(4.0));
        QCOMPARE(saved["scale"], Json(2.0));
        QCOMPARE(requests.first().title, QStringLiteral("Label"));
        QVERIFY(!tabOf(id).data->contains("panX")); // the tab's own map is not replaced

        // When the first save ends, the press made meanwhile saves once more, with the link the first gave.
        std::exchange(pending, {})(LabelSaveOutcome{.cloudId = "c1",
                                                    .cloudSaved = true,
                                                    .cloudVersion = 3,
                                                    .filePath = "/labels/Label.qbl",
                                                    .localSaved = true});
        QTRY_COMPARE(shownToast(_window.get()), QStringLiteral("Saved"));
        QCOMPARE(tabOf(id).filePath, std::optional<QString>("/labels/Label.qbl"));
        QCOMPARE(tabOf(id).cloudId, std::optional<QString>("c1"));
        QCOMPARE(tabOf(id).cloudVersion, std::optional<qint64>(3));
        // One save has ended so far and the follow-up is still held, so each counter has risen by
        // exactly one.
        QCOMPARE(recentFilesRefreshProvider().value(), recentBefore + 1);
        QCOMPARE(cloudFilesRefreshProvider().value(), cloudBefore + 1);
        // The second Ctrl+S, pressed while the first save was running, became this request; no
        // further key was needed.
        QCOMPARE(requests.size(), 2);
        QCOMPARE(requests.last().filePath, std::optional<QString>("/labels/Label.qbl"));
        QCOMPARE(requests.last().cloudVersion, std::optional<qint64>(3));

        // Several presses during that save make one more save, not one each.
        QTest::keyClick(native(), Qt::Key_S, Qt::MetaModifier);
        QTest::keyClick(native(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(requests.size(), 2);
        // A save that ends without an outcome still lets the remembered press run, so the count
        // goes from 2 to 3.
        std::exchange(pending, {})(std::nullopt);
        QCOMPARE(requests.size(), 3);
        std::exchange(pending, {})(std::nullopt);
        // No key was pressed during the third save, so its end starts nothing and the chain stops.
        QCOMPARE(requests.size(), 3);
    }

    void saveWithoutOutcomeShowsSaveFailed()
    {
        const QString id = openLabel();
        // Calls done before returning, so the handler must cope with a save that ends inside the
        // call that started it.
        _window->shortcuts().setSaveLabel(
            [](const LabelSaveRequest &, QObject *, LabelSaveDone done) { done(std::nullopt); });
        const int recentBefore = recentFilesRefreshProvider().value();
        QTest::keyClick(native(), Qt::Key_S, Qt::ControlModifier);
        QTRY_COMPARE(shownToast(_window.get()), QStringLiteral("Saving failed"));
        QCOMPARE(tabOf(id).filePath, std::nullopt);
        // A failed save wrote no file, so the list of recent files is not asked to refresh.
        QCOMPARE(recentFilesRefreshProvider().value(), recentBefore);
    }

    void saveWritesTheLabelFile()
    {
        QTemporaryDir appData;
        // Sends the saved label into the temporary folder, which is removed when the test ends.
        qputenv("APPDATA", appData.path().toUtf8());
        const QString id = openLabel();
        QTest::keyClick(native(), Qt::Key_S, Qt::ControlModifier);
        // No label service is configured: the file is written all the same.
        QTRY_COMPARE(shownToast(_window.get()),
                     QStringLiteral("Saved on this computer; the cloud copy is not updated yet: "
                                    "The service address is not set."));
        // The file name comes from the tab's title, "Label".
        const QString path = appData.filePath("label/Label.qbl");
        QCOMPARE(tabOf(id).filePath, std::optional<QString>(path));
        const auto readBack = [path] {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? decodeLabelJson(file.readAll().toStdString()) : Json();
        };
        const Json written = readBack();
        QCOMPARE(written["_sources"], Json(1));
        QCOMPARE(written["elements"][0]["id"], Json("e1"));
        QVERIFY(!written.contains("panX")); // a view that never changed adds no view keys

        // Saved again, the label goes back to its own file.
        homePageViewModelProvider().read()->updateLabelData(decodeLabelJson(R"({"width":70.0})"), id);
        QTest::keyClick(native(), Qt::Key_S, Qt::ControlModifier);
        // Polls the file until the new width arrives. Reading the same path shows that the second
        // save replaced 40 with 70 there instead of creating another file.
        QTRY_COMPARE(readBack()["width"], Json(70.0));
        qunsetenv("APPDATA");
    }

    void failingPrintShowsPrintFailed()
    {
        // The damaged width is met by the page as it opens, by its canvas, and by the print preview.
        const QString damage = QStringLiteral(R"(label key "width" is not a number)");
        // Qt Test consumes one expected message per ignoreMessage call and fails the test if one
        // never arrives, so the warning that is logged twice is listed twice.
        for (const char *step : {"[QBLabelPage] label size refused", "[LabelSettingsForm] default shown",
                                 "[LabelPreviewWidget] label keys ignored", "[LabelPreviewWidget] label keys ignored",
                                 "[LabelPreviewWidget] rulers measure the whole label", "[LabelPrint] preview failed"})
            QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(step), damage)));
        homePageViewModelProvider().read()->addPage(decodeLabelJson(R"({"width":"wide","height":30.0})"), "Bad");
        QTest::keyClick(native(), Qt::Key_P, Qt::ControlModifier);
        QTRY_COMPARE(shownToast(_window.get()), QStringLiteral("Printing failed"));
    }

    void printOpensThePreview()
    {
        openLabel();
        QTest::keyClick(native(), Qt::Key_P, Qt::ControlModifier);
        QDialog *preview = nullptr;
        // Polls because the dialog need not exist as soon as the key returns; the title check ties
        // it to the label's tab.
        QTRY_VERIFY((preview = _window->findChild<QDialog *>(QString(), Qt::FindDirectChildrenOnly))
                    && preview->isVisible() && preview->windowTitle() == "Label");
        // The real preview: after its first frame the printers are listed (the pseudo printer at least).
        auto *dialog = qobject_cast<LabelPrintPreviewDialog *>(preview);
        QVERIFY(dialog);
        QTRY_VERIFY(!dialog->printers().isEmpty());
        QVERIFY(dialog->selectedPrinter());
        QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
        // Closing must delete the dialog, not just hide it: findChild would still find a hidden
        // one.
        QTRY_VERIFY(!_window->findChild<LabelPrintPreviewDialog *>());
        QCOMPARE(shownToast(_window.get()), QString());
    }
};

// The class is declared in a .cpp file, so the moc output has to be included after it for its
// signals and slots code to be built.
QEMBRA_TEST_MAIN(TestGlobalShortcuts)
#include "test_global_shortcuts.moc"
