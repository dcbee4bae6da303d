/*
 * Times what the user waits for while dragging an element, starting and dropping a drag, panning
 * and zooming on the label canvas. Each benchmark builds its own DragBench, which shows a
 * 200-element label and paints it once, so no selection, zoom or moved element passes from one
 * benchmark to the next. The loops send mouse events or zoom steps straight to the canvas and
 * follow them with repaint(), which paints before it returns, so a measured frame holds both the
 * handling and the drawing. A gesture needs its press first, then moves, then the release.
 */
#include "canvas/label_preview_widget.h"

#include "bench_support.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QTest>

#include <memory>
#include <string>

namespace {

// A 100 × 150 mm label with 200 elements: shapes of every kind and line style, some turned, 3 × 3 tables
// with a merged region, pictures with presets, and texts.
Json twoHundredElementLabel()
{
    Json label = decodeLabelJson(R"({"width":100.0,"height":150.0,"bgColor":"ffffff","shape":1})");
    const std::string photo = benchPhotoDataAddress(320, 240);
    const char *shapes[] = {"line", "rect", "circle", "ellipse", "triangle"};
    const char *styles[] = {"solid", "dashed", "dotted", "dashdot"};
    Json elements = Json::array();
    for (int i = 0; i < 200; ++i) {
        Json element;
        switch (i % 5) {
        case 0:
        case 1:
            element = decodeLabelJson(R"({"type":"shape","strokeColor":"000000","strokeWidth":2.0})");
            element["shapeType"] = shapes[i % 5 + (i / 5) % 3];
            element["lineStyle"] = styles[(i / 3) % 4];
            break;
        case 2:
            // The 2 at the first cell of both span arrays merges a 2 × 2 block at the top left;
            // the zeros mark the three cells it covers, whose contents are empty.
            element = decodeLabelJson(R"({"type":"table","tableRows":3,"tableCols":3,"fontSize":12.0,
                "tableCellContents":[["Item","","Qty"],["","","12"],["Price","9.90","Total"]],
                "tableCellRowSpan":[[2,0,1],[0,0,1],[1,1,1]],"tableCellColSpan":[[2,0,1],[0,0,1],[1,1,1]]})");
            break;
        case 3:
            element = decodeLabelJson(R"({"type":"image","opacity":100,"imageSimpleFilter":"vintage"})");
            element["imagePath"] = photo;
            break;
        default: element = decodeLabelJson(R"({"type":"text","content":"Label text 123","fontSize":12.0})");
        }
        element["id"] = "element-" + std::to_string(i);
        // Ten columns and twenty rows, with gaps of 3 between boxes of 34 × 25. Element 95 is in
        // column 5, row 9, so its corner is at (190, 257).
        element["x"] = 5.0 + (i % 10) * 37;
        element["y"] = 5.0 + (i / 10) * 28;
        element["width"] = 34.0;
        element["height"] = 25.0;
        // Every seventh element is turned. As 7 and the cycle of 5 kinds share no factor, turned
        // ones occur among shapes, tables, pictures and texts alike.
        element["rotation"] = (i % 7 == 0) ? 30.0 : 0.0;
        elements.push_back(std::move(element));
    }
    label["elements"] = std::move(elements);
    return label;
}

// A 1000 × 700 canvas of that label at 100 %.
struct DragBench {
    // The holders are declared before the canvas, so they are destroyed after it.
    StateHolder<LabelCanvasState> canvasState;
    StateHolder<ElementIdSet> selectedIds;
    StateHolder<std::optional<ImageBcsLiveThumb>> imageBcsLive;
    std::unique_ptr<LabelPreviewWidget> canvas;
    int commits = 0;

    DragBench()
    {
        // The commit callback captures this, so a DragBench must stay at the address where it was
        // built.
        canvas = std::make_unique<LabelPreviewWidget>(
            std::make_shared<const Json>(twoHundredElementLabel()), QStringLiteral("bench"),
            LabelPreviewHolders{canvasState, selectedIds, imageBcsLive}, [this](const Json &) { ++commits; },
            [](const LabelCanvasState &, const LabelCanvasState &) {});
        canvas->resize(1000, 700);
        canvas->show();
        (void)QTest::qWaitForWindowExposed(canvas.get());
        // Pays for a first full paint here, outside the measured loops.
        area()->repaint();
    }
    QWidget *area() const { return &canvas->canvasArea(); }
    // The canvas-area point of the middle of element 95, in the middle of the label.
    QPoint elementPoint() const
    {
        // Goes from label coordinates, here (207, 269), through the inner ones to canvas-area
        // pixels. The result holds for the geometry at the time of the call, so it is taken before
        // the gesture begins.
        const CanvasViewGeometry geometry = canvas->geometry();
        return geometry.innerToArea(geometry.boxToInner(QPointF(5 + 5 * 37 + 17, 5 + 9 * 28 + 12))).toPoint();
    }
    // A move has no button of its own: it counts as a drag only between a mousePress and its
    // mouseRelease. No modifiers are sent either, so the Ctrl pan cannot use this.
    void move(QPoint to) { QTest::mouseEvent(QTest::MouseMove, area(), Qt::NoButton, {}, to); }
};

// One frame of a drag in progress: a pointer movement and the repaint that shows it.
void BM_DragFrame(benchmark::State &state)
{
    DragBench bench;
    const QPoint start = bench.elementPoint();
    QTest::mousePress(bench.area(), Qt::LeftButton, {}, start);
    // The costlier first frame of the drag is drawn before the loop, which then times only frames
    // of a drag under way.
    bench.move(start + QPoint(20, 0));
    bench.area()->repaint();
    int step = 0;
    for (auto _ : state) {
        // The offset runs from (20, 0) to (219, 49) and starts over after 200 steps, so
        // consecutive frames always differ in position and the pointer stays within bounds however
        // many iterations run.
        bench.move(start + QPoint(20 + step % 200, step % 50));
        ++step;
        bench.area()->repaint();
    }
    QTest::mouseRelease(bench.area(), Qt::LeftButton, {}, start);
}

// The first frame of a drag, which draws the still elements anew, and the drop with its redraw.
void BM_DragStartAndDropFrames(benchmark::State &state)
{
    DragBench bench;
    const QPoint start = bench.elementPoint();
    for (auto _ : state) {
        QTest::mousePress(bench.area(), Qt::LeftButton, {}, start);
        bench.move(start + QPoint(20, 0));
        bench.area()->repaint();
        QTest::mouseRelease(bench.area(), Qt::LeftButton, {}, start + QPoint(20, 0));
        bench.area()->repaint();
        state.PauseTiming();
        // Untimed, a second drag takes the element 20 pixels back. Without it the element would
        // drift right with each iteration while the presses stayed at start.
        QTest::mousePress(bench.area(), Qt::LeftButton, {}, start + QPoint(20, 0));
        bench.move(start);
        QTest::mouseRelease(bench.area(), Qt::LeftButton, {}, start);
        // Repaints while the clock is still stopped, so the way back adds nothing to the next
        // iteration.
        bench.area()->repaint();
        state.ResumeTiming();
    }
    // Two repaints are timed per iteration, so the reported time covers two frames: 50 iterations
    // count 100.
    state.counters["frames"] = benchmark::Counter(2 * state.iterations());
}

// One frame of a Ctrl-drag pan by whole pixels.
void BM_PanFrame(benchmark::State &state)
{
    DragBench bench;
    const QPoint start(5, 5);
    QTest::mousePress(bench.area(), Qt::LeftButton, Qt::ControlModifier, start);
    QTest::mouseEvent(QTest::MouseMove, bench.area(), Qt::NoButton, Qt::ControlModifier, start + QPoint(20, 0));
    bench.area()->repaint();
    int step = 0;
    for (auto _ : state) {
        // Ctrl is repeated on each event because a synthetic event carries only the modifiers
        // given to it. The offset cycles through 20 to 119 pixels, horizontally only.
        QTest::mouseEvent(QTest::MouseMove, bench.area(), Qt::NoButton, Qt::ControlModifier,
                          start + QPoint(20 + (step++ % 100), 0));
        bench.area()->repaint();
    }
    QTest::mouseRelease(bench.area(), Qt::LeftButton, Qt::ControlModifier, start);
}

// One frame of a zoom step, which draws every element anew at the new size.
void BM_ZoomFrame(benchmark::State &state)
{
    DragBench bench;
    bool zoomIn = true;
    for (auto _ : state) {
        // Steps in and out take turns, so the zoom does not run off in one direction; the reported
        // time is the mean over both.
        bench.canvas->zoom().zoomByButton(zoomIn);
        zoomIn = !zoomIn;
        bench.area()->repaint();
    }
}

} // namespace

BENCHMARK(BM_DragFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragStartAndDropFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PanFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZoomFrame)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runOffscreenBenchmarks<QApplication>(argc, argv);
}
