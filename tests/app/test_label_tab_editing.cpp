/*
 * Drives a label tab through the real window. Each test writes a label file, opens it, sends mouse
 * events to the canvas area and keys to the native window, then checks the outcome. The label is
 * read from two places: the page provider through storedLabel, and the canvas through labelData.
 * The canvas may catch up only after events have run, so checks on it often wait where checks on
 * the provider do not. A fresh window is made before each test and destroyed after it, while the
 * temporary folder is shared by them all.
 */
#include "support/main_window.h"
#include "support/pointer.h"
#include "support/test_main.h"

#include "app/qb_desktop_home_page.h"
#include "canvas/canvas_rulers.h"
#include "canvas/label_clip_text.h"
#include "canvas/label_preview_widget.h"
#include "editor/qb_label_page.h"
#include "elements/label_text_like_paint.h"
#include "model/home_provider.h"
#include "platform/translations.h"
#include "platform/work_pools.h"
#include "print/label_element_placement.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QPainter>
#include <QScopeGuard>
#include <QSemaphore>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <atomic>

// A label file opened in the main window and edited as a user would: mouse on the canvas, keys at the
// window.
class TestLabelTabEditing : public QObject {
    Q_OBJECT
private:
    // Lives as long as the test object. Each openFile asks for the same file name in it, so a test
    // should have only one label open at a time.
    QTemporaryDir _folder;
    std::unique_ptr<QBDesktopHomePage> _window;

    // Dereferences the selected page unchecked, so openFile must have returned true first; canvas,
    // area and the point helpers all rest on this.
    QBLabelPage &page() const { return *selectedLabelPage(*_window); }
    LabelPreviewWidget &canvas() const { return page().canvas(); }
    QWidget *area() const { return &canvas().canvasArea(); }
    QWindow *native() const { return _window->windowHandle(); }

    bool openFile(const QByteArray &content)
    {
        const QString path = writeLabelFile(_folder.path(), QStringLiteral("Edited.qbl"), content);
        return openLabelFiles(*_window, {path}) && selectedLabelPage(*_window) != nullptr;
    }
    // Returned by value: a label or element taken before a gesture keeps its old numbers and can
    // be compared with a later one.
    static Json storedLabel() { return *homePageViewModelProvider().read()->getSelectPage()->data; }
    static Json storedElement() { return storedLabel()["elements"][0]; }

    // The canvas-area point of label box pixels.
    QPoint areaPoint(double x, double y) const { return canvasAreaPoint(canvas(), x, y); }
    // Reads the stored element anew on each call, so a second gesture starts where the first left
    // the element. A shape at 100, 100 of 80 × 40 gives box point 140, 120, which areaPoint then
    // turns into canvas-area pixels.
    QPoint elementCentre() const
    {
        const Json element = storedElement();
        return areaPoint(element["x"].get<double>() + element["width"].get<double>() / 2,
                         element["y"].get<double>() + element["height"].get<double>() / 2);
    }
    // The bottom right corner, where a resize takes hold: 180, 140 for the same shape. It too
    // follows the stored size, so a repeated resize grabs the corner at its new place.
    QPoint elementCorner() const
    {
        const Json element = storedElement();
        return areaPoint(element["x"].get<double>() + element["width"].get<double>(),
                         element["y"].get<double>() + element["height"].get<double>());
    }
    void click(QPoint at) const
    {
        QTest::mousePress(area(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(area(), Qt::LeftButton, {}, at);
    }
    // Pressed, moved in steps of 10 px as a hand would, released.
    void drag(QPoint from, QPoint to) const
    {
        QTest::mousePress(area(), Qt::LeftButton, {}, from);
        // The divisor is at least 1, so that a drag of no length does not divide by zero and a
        // short one is not stretched. From 0, 0 to 30, 20 the length is about 36.1, the divisor
        // 3.61 and the step about 8.3, 5.5. Three steps leave some 6 px, and the loop ends.
        const QPointF step = QPointF(to - from) / std::max(1.0, QLineF(from, to).length() / 10);
        QPointF at = from;
        while (QLineF(at, to).length() > 10) {
            at += step;
            QTest::mouseEvent(QTest::MouseMove, area(), Qt::NoButton, {}, at.toPoint());
        }
        // The loop stops up to 10 px short and rounds its points, so this last move puts the
        // pointer exactly on the target before the release.
        QTest::mouseEvent(QTest::MouseMove, area(), Qt::NoButton, {}, to);
        QTest::mouseRelease(area(), Qt::LeftButton, {}, to);
    }

    // A 40 × 30 mm label at fit 1 with one shape, selected by a click on it.
    void openShapeAndSelectIt()
    {
        // At 15 box pixels to the millimetre and fit 1 the label is 600 × 450 box pixels, so the
        // shape lies well inside it, with room to be moved and resized twice.
        QVERIFY(openFile(R"({"width":40.0,"height":30.0,"_editorFitScale":1.0,"elements":[
            {"id":"a","type":"shape","x":100.0,"y":100.0,"width":80.0,"height":40.0}]})"));
        click(elementCentre());
        // Keys sent to the window act on the selection, so a nudge may follow only once the click
        // has taken effect.
        QTRY_COMPARE(page().selectedIdsNotifier().value(), ElementIdSet{QStringLiteral("a")});
    }
    // One gesture on the selected shape, done once it is stored.
    void perform(const QString &gesture)
    {
        const Json before = storedElement();
        // The drag distances are canvas-area pixels, not box pixels. What they add to the stored
        // numbers depends on the scale shown, which is why the tests compare snapshots and not
        // fixed values.
        if (gesture == "nudge")
            QTest::keyClick(native(), Qt::Key_Right);
        else if (gesture == "move")
            drag(elementCentre(), elementCentre() + QPoint(30, 20));
        else
            drag(elementCorner(), elementCorner() + QPoint(24, 12));
        // Waits for the provider, not the canvas: a gesture that is not stored yet could be missed
        // by the snapshot taken next.
        QTRY_VERIFY(storedElement() != before);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Toasts are compared with their English texts, so the translations must be loaded before
        // a window shows one.
        loadEnglishTranslations();
        // A flash time of 0 stops text cursors from blinking, so an open editor does not repaint
        // by itself.
        QApplication::setCursorFlashTime(0);
    }
    void init()
    {
        _window = showFreshMainWindow();
        QVERIFY(_window);
    }
    // Qt Test calls this after a failed test too, so the next init does not meet a window left
    // over.
    void cleanup() { _window.reset(); }

    // A long clip is read on a worker: the window goes on answering (its timers tick) while it is read, and a
    // clip of more elements than a label may hold is then refused with a message, the label unchanged.
    void aLongClipIsReadWhileTheWindowAnswers()
    {
        QVERIFY(openFile(R"({"width":40.0,"height":30.0,"elements":[]})"));
        // The 200,000 empty objects with their commas make 599,999 characters: long to read, yet
        // each element is as small as it can be.
        QGuiApplication::clipboard()->setText(QLatin1String(labelClipPrefix) + QStringLiteral(R"({"elements":[)")
                                              + QStringList(200'000, QStringLiteral("{}")).join(QLatin1Char(','))
                                              + QStringLiteral("]}"));
        // Every worker of the program's own pools is held, so that the clip waits to be read while the window is
        // watched. Each lets go by itself at the latest after 10 s, and says so: the window waiting for the pools
        // (a paint that needs a worker the program's work holds) shows as a worker that let go by itself.
        const auto held = std::make_shared<QSemaphore>();
        // Both counters are shared pointers copied into each job, because a job may still run
        // after a failed check has left this method. The count is atomic since several workers may
        // raise it at once.
        const auto letGoByThemselves = std::make_shared<std::atomic_int>(0);
        int holders = 0;
        // Each pool gets as many jobs as it has threads, and holders counts them over all the
        // pools, so that a single release can free every one.
        for (const WorkPool pool :
             {WorkPool::Drawing, WorkPool::Pictures, WorkPool::Files, WorkPool::Clips, WorkPool::Print}) {
            for (int i = 0; i < workPool(pool).maxThreadCount(); ++i, ++holders)
                workPool(pool).start([held, letGoByThemselves] {
                    if (!held->tryAcquire(1, 10'000))
                        ++*letGoByThemselves;
                });
        }
        // A failed check returns early, and without this the workers would stay held for up to 10
        // s. On the normal path the permits are released twice; the second lot stays unused in the
        // semaphore.
        const auto letGo = qScopeGuard([&] { held->release(holders); });
        QTest::keyClick(native(), Qt::Key_V, Qt::ControlModifier);
        int ticks = 0;
        QTimer ticker;
        // The timer lives on the window's thread, so it ticks only while that thread runs its
        // event loop. Five ticks show that the paste just asked for does not block it.
        connect(&ticker, &QTimer::timeout, this, [&ticks] { ++ticks; });
        ticker.start(1);
        QTRY_VERIFY(ticks >= 5);
        // The window paints, and a large fill, which Qt splits over its own pool, ends on the window's thread.
        QVERIFY(!_window->grab().isNull());
        QImage large(3000, 3000, QImage::Format_ARGB32_Premultiplied);
        large.fill(Qt::transparent);
        {
            // The inner block ends the painter before the pixels are read.
            QPainter painter(&large);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.fillRect(large.rect(), QColor(40, 90, 200, 128));
            painter.setBrush(QColor(200, 40, 90, 160));
            painter.drawEllipse(large.rect());
        }
        // The ellipse does not reach the corner, so only the rectangle's alpha of 128 is there. In
        // the middle both lie over each other: 160 + 128 × (255 − 160) / 255 is about 208, hence
        // the bound of 200.
        QCOMPARE(large.pixelColor(0, 0).alpha(), 128);
        QVERIFY(large.pixelColor(1500, 1500).alpha() > 200);
        // Zero means that neither the paint nor the fill sat waiting until a holder gave up, and
        // that the pools are still held. The empty toast and the empty label checked next thus
        // belong to a clip not yet read.
        QCOMPARE(letGoByThemselves->load(), 0);
        QVERIFY(shownToast(_window.get()).isEmpty());
        QCOMPARE(canvas().labelData()["elements"].size(), std::size_t(0));
        held->release(holders);
        QTRY_COMPARE(shownToast(_window.get()), trKey(QStringLiteral("label_elements_limit")));
        QCOMPARE(storedLabel()["elements"].size(), std::size_t(0));
        QCOMPARE(canvas().labelData()["elements"].size(), std::size_t(0));
    }

    void undoAndRedoFollowEveryGesture_data()
    {
        // The values are the words perform looks for; it takes anything but "nudge" and "move" as
        // a resize.
        QTest::addColumn<QString>("gesture");
        QTest::newRow("arrow nudges") << "nudge";
        QTest::newRow("mouse moves") << "move";
        QTest::newRow("handle resizes") << "resize";
    }
    void undoAndRedoFollowEveryGesture()
    {
        QFETCH(QString, gesture);
        openShapeAndSelectIt();
        const Json start = storedElement();
        perform(gesture);
        const Json once = storedElement();
        perform(gesture);
        const Json twice = storedElement();

        // Two gestures must give two undo steps. Were they merged into one, this first undo would
        // land on start instead of once.
        QTest::keyClick(native(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(storedElement(), once);
        // The provider has changed by the time the key click returns, while the canvas is given
        // time to follow.
        QTRY_COMPARE(canvas().labelData()["elements"][0], once);
        QTest::keyClick(native(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(storedElement(), twice);
        // After the redo both gestures are in force again, so it takes two undos to come back to
        // start.
        QTest::keyClick(native(), Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(native(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(storedElement(), start);
    }

    // Qt Test finds the rows by the _data suffix; the same three gestures serve here because
    // perform takes them in both tests.
    void rulersFollowTheSelectedBox_data() { undoAndRedoFollowEveryGesture_data(); }
    void rulersFollowTheSelectedBox()
    {
        QFETCH(QString, gesture);
        openShapeAndSelectIt();
        perform(gesture);
        // Taken from the canvas and not from the provider, since the ruler is compared with the
        // box the canvas shows.
        const Json element = canvas().labelData()["elements"][0];
        // The ruler's zero sits at the box's left edge, its band spans the box.
        const RulerScale scale(canvas().horizontalRuler().inputs(), RulerOrientation::horizontal);
        QVERIFY(std::abs(scale.positionOf(0) - areaPoint(element["x"].get<double>(), 0).x()) <= 1);
        // The ruler counts in millimetres of 15 box pixels, so a width of 80 ends at about 5.33.
        // One pixel of difference is allowed because areaPoint gives whole pixels.
        QVERIFY(std::abs(scale.positionOf(element["width"].get<double>() / 15)
                         - areaPoint(element["x"].get<double>() + element["width"].get<double>(), 0).x())
                <= 1);
    }

    void savingTakesTheTextBeingEdited()
    {
        QVERIFY(openFile(R"({"width":40.0,"height":30.0,"_editorFitScale":1.0,"elements":[
            {"id":"t","type":"text","content":"Hi","x":100.0,"y":100.0,"width":200.0,"height":40.0,"fontSize":20.0}]})"));
        // Taken from the tab before saving, so that the test later reads the very file the tab is
        // tied to.
        const QString path = *homePageViewModelProvider().read()->getSelectPage()->filePath;
        // The drawn block is relative to the element, and adding its x and y of 100 gives label
        // box pixels. Aiming at the block's centre hits the letters and not the empty rest of the
        // 200 × 40 box.
        const QPointF text = labelTextLikeDrawnBlock(storedElement(), false).center() + QPointF(100, 100);
        doubleClick(area(), areaPoint(text.x(), text.y()));
        auto *field = qobject_cast<QLineEdit *>(canvas().inlineEditors().editor());
        QVERIFY(field);
        QTRY_VERIFY(field->hasFocus());
        // The text is typed without moving the cursor, so "Hi there" comes out only if the editor
        // opens with the cursor at the end and nothing selected.
        QTest::keyClicks(field, " there");
        QTRY_COMPARE(canvas().labelData()["elements"][0]["content"], Json("Hi there"));

        // The editor is still open here, so saving has to take its text into the label before the
        // file is written.
        QTest::keyClick(native(), Qt::Key_S, Qt::ControlModifier);
        // No label service is configured: the file is written all the same.
        QTRY_COMPARE(shownToast(_window.get()),
                     QStringLiteral("Saved on this computer; the cloud copy is not updated yet: "
                                    "The service address is not set."));
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(decodeLabelJson(saved.readAll().toStdString())["elements"][0]["content"], Json("Hi there"));
        QCOMPARE(storedElement()["content"], Json("Hi there"));
        // Committed once, and the edit is over.
        QVERIFY(!canvas().inlineEditors().editor());
        // All six typed characters are one undo step: a single undo must give "Hi" back, not "Hi
        // ther".
        QTest::keyClick(native(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(storedElement()["content"], Json("Hi"));
    }

    void everyLabelShowsWholeAtOneHundredPercent_data()
    {
        QTest::addColumn<QByteArray>("label");
        QTest::addColumn<QSize>("window");
        const QByteArray small = R"({"width":40.0,"height":30.0,"elements":[]})";
        const QByteArray wide = R"({"width":100.0,"height":70.0,"_editorFitScale":1.0,"elements":[]})";
        const QByteArray tall = R"({"width":100.0,"height":150.0,"_editorFitScale":0.2578,"elements":[]})";
        // Three labels in two window sizes make six rows. The wide label at fit 1 is 1500 × 1050
        // box pixels, more than the smaller window has room for, so it fits only if the canvas
        // scales it down.
        for (const QSize window : {QSize(1000, 700), QSize(1600, 1000)}) {
            const QString size = QStringLiteral(" in %1 x %2").arg(window.width()).arg(window.height());
            QTest::newRow(qPrintable("40 x 30" + size)) << small << window;
            QTest::newRow(qPrintable("100 x 70 at fit 1" + size)) << wide << window;
            QTest::newRow(qPrintable("100 x 150 at fit 0.2578" + size)) << tall << window;
        }
    }
    void everyLabelShowsWholeAtOneHundredPercent()
    {
        QFETCH(QByteArray, label);
        QFETCH(QSize, window);
        _window->resize(window);
        QVERIFY(openFile(label));
        // The geometry follows the resize and the opening only after layout. Its viewport is 20 px
        // narrower than the canvas, and once the two agree the fit belongs to the present size.
        QTRY_VERIFY(canvas().width() > 0 && canvas().geometry().fit.viewportW == canvas().width() - 20);
        const Json stored = canvas().labelData();
        // The small label's file records no fit, so the number read here for it is one the
        // canvas's data was given on opening.
        const double fit = stored["_editorFitScale"].get<double>();
        // The label's far corner in box pixels: 100 × 150 mm at fit 0.2578 gives 386.7 × 580.05.
        const double right = stored["width"].get<double>() * 15 * fit;
        const double bottom = stored["height"].get<double>() * 15 * fit;
        const QRect areaRect = area()->rect();
        for (const double zoom : {1.0, 0.5, 0.2}) {
            canvas().viewState().applyZoom(zoom);
            const QPointF topLeft = canvas().geometry().boxToArea().map(QPointF(0, 0));
            const QPointF bottomRight = canvas().geometry().boxToArea().map(QPointF(right, bottom));
            QVERIFY2(areaRect.contains(topLeft.toPoint()) && areaRect.contains(bottomRight.toPoint()),
                     qPrintable(QStringLiteral("zoom %1: %2,%3 .. %4,%5")
                                    .arg(zoom)
                                    .arg(topLeft.x())
                                    .arg(topLeft.y())
                                    .arg(bottomRight.x())
                                    .arg(bottomRight.y())));
            // Centred in the canvas area.
            const QPointF centre = (topLeft + bottomRight) / 2;
            QVERIFY(std::abs(centre.x() - areaRect.width() / 2.0) < 1
                    && std::abs(centre.y() - areaRect.height() / 2.0) < 1);
        }
        // At 100 % the label is as large as a fit computed for this window shows it.
        canvas().viewState().applyZoom(1);
        const QRectF shown = canvas().geometry().boxToArea().mapRect(QRectF(0, 0, right, bottom));
        const CanvasFit windowFit = computeCanvasFit(canvas().width(), canvas().height(), stored["width"].get<double>(),
                                                     stored["height"].get<double>());
        // The stored fit must not change the size on screen: whatever box pixels it leads to, they
        // have to map to the display size computed from the millimetres alone, to within half a
        // pixel.
        QVERIFY(std::abs(shown.width() - windowFit.labelDisplayW) < 0.5);
        QVERIFY(std::abs(shown.height() - windowFit.labelDisplayH) < 0.5);
    }

    void aNudgeKeepsTheStoredFitAndThePrintedSize_data()
    {
        QTest::addColumn<QByteArray>("label");
        QTest::addColumn<double>("fit");
        QTest::newRow("recorded fit") << QByteArray(
            R"({"width":100.0,"height":150.0,"_editorFitScale":0.2578,"elements":[
            {"id":"a","type":"shape","x":10.0,"y":10.0,"width":150.0,"height":60.0}]})")
                                      << 0.2578;
        // Without a recorded fit, a label that has elements counts as made at fit 1.
        QTest::newRow("no fit, but elements") << QByteArray(R"({"width":100.0,"height":150.0,"elements":[
            {"id":"a","type":"shape","x":10.0,"y":10.0,"width":150.0,"height":60.0}]})")
                                              << 1.0;
    }
    void aNudgeKeepsTheStoredFitAndThePrintedSize()
    {
        QFETCH(QByteArray, label);
        QFETCH(double, fit);
        QVERIFY(openFile(label));
        // Places the label as stored at the time of the call, so the same lambda measures before
        // and after the nudge. The element's own 150 × 60 rectangle goes through the print
        // transform, and 15 pixels make a millimetre.
        const auto printedWidthMm = [] {
            const QList<LabelElementPlacement> placements = placeLabelElements(storedLabel());
            return placements.at(0).transform.mapRect(QRectF(0, 0, 150, 60)).width() / 15;
        };
        const double before = printedWidthMm();
        // A smaller fit prints larger: 150 / 15 is 10 mm, which stays 10 at fit 1 and becomes
        // about 38.8 mm at 0.2578.
        QCOMPARE(before, 150 / 15 / fit);
        click(elementCentre());
        QTRY_COMPARE(page().selectedIdsNotifier().value(), ElementIdSet{QStringLiteral("a")});
        const double x = storedElement()["x"].get<double>();
        QTest::keyClick(native(), Qt::Key_Right);
        QTRY_VERIFY(storedElement()["x"].get<double>() > x);
        // Only the position may change. For the row without a fit this also shows that the stored
        // label now holds 1.
        QCOMPARE(storedLabel()["_editorFitScale"].get<double>(), fit);
        QCOMPARE(printedWidthMm(), before);
    }
};

QEMBRA_TEST_MAIN(TestLabelTabEditing)
#include "test_label_tab_editing.moc"
