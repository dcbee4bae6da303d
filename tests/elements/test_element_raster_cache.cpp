/*
 * Checks that elements drawn through the raster cache look as they do when drawn directly, and
 * that the cache finds, shares and keeps its pictures by the right rules. The drawing tests paint
 * on white images and count pixels that differ or carry ink. The thread tests hold one drawing
 * open with semaphores while another caller asks for the same key. The cache is shared by the
 * whole process, so the tests that name their own keys each use different ones, lest a picture
 * kept earlier answer for them.
 */
#include "elements/element_raster_cache.h"
#include "elements/label_element_paint.h"
#include "elements/label_shape_element.h"
#include "elements/label_table_element.h"
#include "support/painting.h"
#include "support/test_main.h"

#include <QPainter>
#include <QScopeGuard>
#include <QSemaphore>
#include <QtConcurrent>
#include <QtTest>

#include <atomic>
#include <stdexcept>

namespace {

Json dashedEllipse()
{
    return decodeLabelJson(R"({"type":"shape","id":"s","x":5.0,"shapeType":"ellipse","lineStyle":"dashdot",
        "strokeColor":"204080","strokeWidth":3.0,"width":120.0,"height":80.0})");
}

// "Name" spans two columns, and the cell it covers has 0 in both span lists. With three equal
// columns and two equal rows the selected cell [1,1] covers x 40 to 80 and y 40 to 80.
Json mergedTable()
{
    return decodeLabelJson(R"({"type":"table","width":120.0,"height":80.0,"tableRows":2,"tableCols":3,"fontSize":14.0,
        "tableCellContents":[["Name","","7"],["a","b","c"]],"tableCellRowSpan":[[1,0,1],[1,1,1]],
        "tableCellColSpan":[[2,0,1],[1,1,1]],"tableCellSelection":[[1,1]]})");
}

// Pixels whose colour differs by more than a quarter of the range.
int differingPixels(const QImage &a, const QImage &b)
{
    int count = 0;
    // The bounds are those of `a`, so `b` must be at least as large.
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            // A channel has to be more than 64 of 255 apart, which lets small differences in edge
            // smoothing pass. The comparison adds 1 for a pixel at most, however many channels
            // differ.
            count += std::abs(qRed(p) - qRed(q)) > 64 || std::abs(qGreen(p) - qGreen(q)) > 64
                     || std::abs(qBlue(p) - qBlue(q)) > 64;
        }
    return count;
}

// One fixed size for the cached and the direct drawing, so that they can be compared pixel by
// pixel.
QImage onCanvas(const std::function<void(QPainter &)> &placeAndPaint)
{
    return paintedOnWhite(QSize(260, 180), placeAndPaint);
}

} // namespace

class TestElementRasterCache : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lookKeyLeavesOutPlacement()
    {
        Json a = dashedEllipse();
        Json b = a;
        // Place, angle and id may differ between elements that share one picture; the stroke width
        // further down changes the pixels and so must change the key.
        b["x"] = 99.0;
        b["y"] = 3.0;
        b["rotation"] = 45.0;
        b["id"] = "other";
        QCOMPARE(elementLookKey(a), elementLookKey(b));
        b["strokeWidth"] = 2.0;
        QVERIFY(elementLookKey(a) != elementLookKey(b));
    }

    // Lists and maps stand in the key by a digest: any change of a cell, of a kind or of a nesting gives
    // another key.
    void lookKeyTellsListsApart()
    {
        const QByteArray table = elementLookKey(mergedTable());
        QCOMPARE(elementLookKey(mergedTable()), table);
        // In turn: another letter, a string wrapped in a list, the number 7 for the string "7",
        // the same six cells with the row break moved, and an extra empty row. A digest that
        // merely ran the texts together would miss some of these.
        for (const char *contents : {R"([["Name","","7"],["a","b","d"]])", R"([["Name","","7"],["a","b",["c"]]])",
                                     R"([["Name","",7],["a","b","c"]])", R"([["Name",""],["7","a","b","c"]])",
                                     R"([["Name","","7"],["a","b","c"],[]])"}) {
            Json changed = mergedTable();
            changed["tableCellContents"] = decodeLabelJson(contents);
            QVERIFY2(elementLookKey(changed) != table, contents);
        }
    }

    void cachedDrawingMatchesDirectDrawing_data()
    {
        QTest::addColumn<QPointF>("offset");
        QTest::addColumn<qreal>("zoom");
        QTest::addColumn<qreal>("degrees");
        QTest::newRow("whole pixels") << QPointF(10, 20) << 1.0 << 0.0;
        QTest::newRow("fractional place") << QPointF(10.3, 7.6) << 1.0 << 0.0;
        QTest::newRow("zoomed") << QPointF(3.55, 2.2) << 1.7 << 0.0;
        // Turned elements come from pictures kept turned, as the canvas asks for.
        QTest::newRow("turned") << QPointF(40.4, 30.7) << 1.0 << 30.0;
        // Over the zoomed width of 156 px this angle shifts the far end by about 0.03 px: nothing
        // to see, but the painter's transform is no longer a plain scale and move.
        QTest::newRow("barely turned, zoomed") << QPointF(6.25, 3.1) << 1.3 << 0.01;
        // The 120 × 80 box lands on x 120.5 to 200.5 and y 10.25 to 130.25.
        QTest::newRow("quarter turn") << QPointF(200.5, 10.25) << 1.0 << 90.0;
    }
    void cachedDrawingMatchesDirectDrawing()
    {
        QFETCH(QPointF, offset);
        QFETCH(qreal, zoom);
        QFETCH(qreal, degrees);
        for (const Json &element : {dashedEllipse(), mergedTable()}) {
            ElementPaintOptions options;
            // The direct drawing of the table below passes true for the same reason: both must
            // show the selected cell.
            options.selected = true;
            options.turnedFromKeptPicture = true;
            // Shared by the three drawings so that they differ in nothing but the way they are
            // painted. The calls apply to a point in reverse: it is turned, then zoomed, then
            // moved.
            const auto place = [&](QPainter &painter) {
                painter.translate(offset);
                painter.scale(zoom, zoom);
                painter.rotate(degrees);
            };
            // Twice through the dispatch: the second copy comes from the cache.
            onCanvas([&](QPainter &painter) {
                place(painter);
                paintLabelElement(painter, element, options);
            });
            const QImage cached = onCanvas([&](QPainter &painter) {
                place(painter);
                paintLabelElement(painter, element, options);
            });
            const QImage direct = onCanvas([&](QPainter &painter) {
                place(painter);
                if (element["type"] == "shape")
                    paintLabelShapeElement(painter, element);
                else
                    paintLabelTableElement(painter, element, true, std::nullopt);
            });
            // Without enough ink in the direct picture, two nearly empty images would pass as
            // alike.
            QVERIFY(inkedPixelCount(direct) > 200);
            // Up to a fiftieth of the inked pixels may differ, 20 for 1000, since copying a kept
            // picture to a fractional place or angle smooths its edges differently.
            QVERIFY2(differingPixels(cached, direct) <= inkedPixelCount(direct) / 50,
                     qPrintable(QString::number(differingPixels(cached, direct))));
        }
    }

    void aChangedElementIsDrawnAnew()
    {
        Json element = dashedEllipse();
        const QImage dashed = paintedElement(element);
        element["lineStyle"] = "solid";
        const QImage solid = paintedElement(element);
        // Painted past the dispatch at the same size. The match must be exact, which it could not
        // be if the dashed picture kept for the same id were copied again.
        const QImage direct = paintedOnWhite(solid.size(), [&](QPainter &p) { paintLabelShapeElement(p, element); });
        QCOMPARE(differingPixels(solid, direct), 0);
        QVERIFY(differingPixels(solid, dashed) > 50);
        element["strokeColor"] = "ff0000";
        QVERIFY(qRed(paintedElement(element).pixel(8, 40)) > 200);
    }

    void selectionIsPartOfTheLook()
    {
        // Both tables carry the same `tableCellSelection`; the second argument decides whether it
        // shows. The pixel at (45, 45) lies in the selected cell, near its corner and away from
        // the text.
        const QImage unselected = paintedElement(mergedTable());
        const QImage selected = paintedElement(mergedTable(), true);
        QCOMPARE(QColor(unselected.pixel(45, 45)), QColor(Qt::white));
        QCOMPARE(QColor(selected.pixel(45, 45)), QColor(0xE8, 0xF4, 0xFF));
    }

    void partlyVisibleElementsArePainted()
    {
        const Json element = decodeLabelJson(R"({"type":"shape","shapeType":"rect","strokeColor":"000000",
            "strokeWidth":2.0,"width":120.0,"height":80.0})");
        const QImage image = paintedOnWhite(QSize(50, 80), [&](QPainter &p) {
            // Of the 120 px wide box the last 10 px stay inside the picture.
            p.translate(-110, 0);
            QVERIFY(paintLabelElement(p, element, {}));
        });
        QVERIFY(isInked(image, 2, 40));
        const QImage nothing = paintedOnWhite(QSize(50, 80), [&](QPainter &p) {
            // Now the box lies wholly outside. The call still returns true, as an element out of
            // sight counts as painted, but it leaves no ink.
            p.translate(-400, 0);
            QVERIFY(paintLabelElement(p, element, {}));
        });
        QCOMPARE(inkedPixelCount(nothing), 0);
    }

    // A capture's threads and its painting may need the same picture at once: it is drawn once, and a
    // drawing that fails leaves the picture to the next one that needs it.
    void aPictureBeingDrawnIsWaitedFor()
    {
        const QByteArray key = "a picture drawn on two threads";
        const QSizeF box(10, 10);
        // `started` tells that the first drawing is under way, `release` lets it end, and
        // `secondDrew` tells that the second painter was called at all. Black or red then shows
        // whose drawing was kept.
        QSemaphore started, release, secondDrew;
        std::atomic<int> drawings = 0;
        const auto slow = [&](QPainter &painter) {
            ++drawings;
            started.release();
            release.acquire();
            painter.fillRect(QRectF(QPointF(), box), Qt::black);
        };
        const auto quick = [&](QPainter &painter) {
            ++drawings;
            secondDrew.release();
            painter.fillRect(QRectF(QPointF(), box), Qt::red);
        };
        QFuture<void> first = QtConcurrent::run([&] { keepRasterCachePicture(QTransform(), key, box, 0, slow); });
        // Without this wait the second thread might reach the key first and draw it itself.
        started.acquire();
        QFuture<void> second = QtConcurrent::run([&] { keepRasterCachePicture(QTransform(), key, box, 0, quick); });
        // The answer is kept and checked after both threads have finished. A failing QVERIFY
        // returns at once, which here would leave the first thread stuck on `release` and using
        // locals that are gone.
        const bool secondWaited = !secondDrew.tryAcquire(1, 200);
        release.release();
        first.waitForFinished();
        second.waitForFinished();
        QVERIFY(secondWaited);
        QCOMPARE(drawings.load(), 1);
        // A third request, now from the application's thread, finds the black picture: `quick` is
        // not called and the count stays at 1.
        const QImage copied = paintedOnWhite(
            QSize(10, 10), [&](QPainter &painter) { QVERIFY(paintThroughRasterCache(painter, key, box, 0, quick)); });
        QCOMPARE(drawings.load(), 1);
        QCOMPARE(QColor(copied.pixel(5, 5)), QColor(Qt::black));

        const QByteArray failing = "a picture whose drawing fails";
        // The exception reaches the caller, and the key must be free again afterwards.
        QVERIFY_THROWS_EXCEPTION(
            std::runtime_error,
            keepRasterCachePicture(QTransform(), failing, box, 0, [](QPainter &) { throw std::runtime_error("no"); }));
        QFuture<void> after = QtConcurrent::run([&] { keepRasterCachePicture(QTransform(), failing, box, 0, quick); });
        // `quick` has not run before this point, so `secondDrew` can be acquired only if the
        // picture with the failed drawing is drawn anew.
        QVERIFY(secondDrew.tryAcquire(1, 5000));
        after.waitForFinished();
    }

    // The application's thread never waits for a worker that is drawing the picture it needs: it draws its own
    // beside it (the worker lets go by itself after 30 s, and a wait shows as the worker's picture).
    void theApplicationsThreadDrawsBesideAWorker()
    {
        const QByteArray key = "a picture a worker is drawing";
        const QSizeF box(10, 10);
        QSemaphore started, release;
        const auto slow = [&](QPainter &painter) {
            started.release();
            release.tryAcquire(1, 30'000);
            painter.fillRect(QRectF(QPointF(), box), Qt::black);
        };
        QFuture<void> worker = QtConcurrent::run([&] { keepRasterCachePicture(QTransform(), key, box, 0, slow); });
        // Declared after the semaphores and the future, so it runs before they are destroyed, also
        // when a check returns early: the worker is let go and has ended before its captured
        // locals disappear.
        const auto letGo = qScopeGuard([&] {
            release.release();
            worker.waitForFinished();
        });
        // Painting starts once the worker is inside its drawing, so the key is surely taken.
        started.acquire();
        const auto red = [&](QPainter &painter) { painter.fillRect(QRectF(QPointF(), box), Qt::red); };
        const QImage copied = paintedOnWhite(
            QSize(10, 10), [&](QPainter &painter) { QVERIFY(paintThroughRasterCache(painter, key, box, 0, red)); });
        QCOMPARE(QColor(copied.pixel(5, 5)), QColor(Qt::red));
    }

    // A one-shot output copies a picture already kept but keeps none it would have to draw.
    void oneShotPaintingKeepsNoPicture()
    {
        const QSizeF box(10, 10);
        const auto red = [&](QPainter &painter) { painter.fillRect(QRectF(QPointF(), box), Qt::red); };
        const QByteArray kept = "a picture kept before a one-shot output";
        paintedOnWhite(QSize(10, 10), [&](QPainter &painter) { QVERIFY(paintThroughRasterCache(painter, kept, box, 0, red)); });
        // Counted after the first picture has been kept, so a later rise could come only from the
        // one-shot part.
        const qsizetype count = keptRasterPictureCount();
        // The mode lasts as long as this object lives, here to the end of the test; the picture
        // above had to be kept before it.
        const OneShotRasterPainting oneShot;
        paintedOnWhite(QSize(10, 10), [&](QPainter &painter) {
            QVERIFY(paintThroughRasterCache(painter, kept, box, 0, red));
            // False means that nothing was painted from the cache and the caller has to draw for
            // itself.
            QVERIFY(!paintThroughRasterCache(painter, "a picture drawn once", box, 0, red));
        });
        QCOMPARE(keptRasterPictureCount(), count);
    }

    // Outputs that print keep turned elements exactly where they are.
    void rotatedPaintersDrawDirectly()
    {
        const Json element = dashedEllipse();
        // Puts the middle of the 120 × 80 box, (60, 40), on (130, 90), the middle of the canvas,
        // and turns it there by 30°.
        const auto turned = [](QPainter &painter) {
            painter.translate(130, 90);
            painter.rotate(30);
            painter.translate(-60, -40);
        };
        // The default options leave `turnedFromKeptPicture` unset, unlike in the comparison with
        // tolerance above. The dispatch then has to give the very same pixels as the direct call.
        const QImage viaDispatch = onCanvas([&](QPainter &p) {
            turned(p);
            paintLabelElement(p, element, {});
        });
        const QImage direct = onCanvas([&](QPainter &p) {
            turned(p);
            paintLabelShapeElement(p, element);
        });
        QCOMPARE(viaDispatch, direct);
    }
};

QEMBRA_TEST_MAIN(TestElementRasterCache)
#include "test_element_raster_cache.moc"
