/*
 * Measures the cost of redrawing a scrolled grid of label files. The setup writes 50 generated
 * labels into a temporary folder, shows the view and waits for its loading to end, all before the
 * timed loop starts. Each iteration then moves the scroll bar and repaints at once, sweeping down
 * and back up so that the run can last any number of frames.
 */
#include "browser/label_file_tiles.h"
#include "browser/recent_files_content.h"
#include "model/label_json.h"
#include "platform/drawing_threads.h"
#include "platform/translations.h"
#include "services/label_save_service.h"

#include "bench_support.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <string>

namespace {

// A 40 × 30 mm label of 40 elements: texts, shapes, barcodes, QR codes and small tables, some turned.
Json fortyElementLabel(int seed)
{
    Json label = decodeLabelJson(R"({"width":40.0,"height":30.0,"shape":1})");
    Json elements = Json::array();
    for (int i = 0; i < 40; ++i) {
        Json element;
        // The seed shifts the order of the kinds, so neighbouring files differ: element 0 is a
        // rectangle for seed 0 and a barcode for seed 1. The pattern repeats after five seeds.
        switch ((i + seed) % 5) {
        case 0: element = decodeLabelJson(R"({"type":"shape","shapeType":"rect","strokeColor":"000000"})"); break;
        case 1: element = decodeLabelJson(R"({"type":"barcode","content":"123456789012"})"); break;
        case 2: element = decodeLabelJson(R"({"type":"qrcode","content":"https://example.com/a"})"); break;
        case 3: element = decodeLabelJson(R"({"type":"table","tableRows":2,"tableCols":2,"fontSize":10.0})"); break;
        default: element = decodeLabelJson(R"({"type":"text","content":"Label text 123","fontSize":14.0})");
        }
        element["id"] = "element-" + std::to_string(i);
        // Eight columns by five rows. The steps of 72 and 86 leave a gap of 6 around the 66 × 80
        // boxes; element 39 lands at x 514, y 354.
        element["x"] = 10.0 + (i % 8) * 72;
        element["y"] = 10.0 + (i / 8) * 86;
        element["width"] = 66.0;
        element["height"] = 80.0;
        // Turns elements 0, 9, 18, 27 and 36.
        element["rotation"] = (i % 9 == 0) ? 15.0 : 0.0;
        elements.push_back(std::move(element));
    }
    label["elements"] = std::move(elements);
    return label;
}

// The recent files view over a label folder of 50 such files, in the home tab's content size.
struct RecentGridBench {
    // Declared before the view, so the folder is deleted only after the view is gone.
    QTemporaryDir appData;
    std::unique_ptr<RecentFilesContent> view;

    RecentGridBench()
    {
        // The environment is settled before the save folder is requested and the view is built.
        qputenv("APPDATA", appData.path().toUtf8());
        qunsetenv("QEMBRA_LABEL_SERVICE_URL");
        const QString folder = *LabelSaveService::ensureSaveDir();
        for (int i = 0; i < 50; ++i) {
            QFile file(QDir(folder).filePath(QStringLiteral("Label %1.qbl").arg(i)));
            if (file.open(QIODevice::WriteOnly))
                file.write(QByteArray::fromStdString(fortyElementLabel(i).dump()));
        }
        view = std::make_unique<RecentFilesContent>(RecentFilesActions{});
        view->resize(842, 764);
        view->show();
        (void)QTest::qWaitForWindowExposed(view.get());
        // Loading finishes through the event loop, so the wait has to keep processing events.
        while (view->isLoading())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // Draws the view once here, keeping this first painting out of the measured frames.
        scroll()->viewport()->repaint();
    }
    QScrollArea *scroll() const { return view->findChild<QScrollArea *>(QStringLiteral("recentFilesScroll")); }
};

// One frame of scrolling the grid: the scroll bar moves by a wheel step and the viewport repaints.
void BM_RecentGridScrollFrame(benchmark::State &state)
{
    RecentGridBench bench;
    QScrollBar *bar = bench.scroll()->verticalScrollBar();
    int step = 0;
    for (auto _ : state) {
        const int range = bar->maximum();
        // The sweep is a triangle wave. With a range of 100, range / 40 is 2 and the cycle has 6
        // steps: 0, 40, 80, 120 cut to 100, 80, 40. The extra step past the last multiple of 40 is
        // what reaches the very bottom. A range of 0 gives a cycle of 2 steps, both at position 0.
        const int cycle = step++ % (2 * (range / 40 + 1));
        const int position = cycle <= range / 40 ? cycle * 40 : (2 * (range / 40 + 1) - cycle) * 40;
        bar->setValue(std::min(position, range));
        // repaint() draws before it returns, whereas update() would leave the drawing to a later
        // event, outside the measured step.
        bench.scroll()->viewport()->repaint();
    }
    state.counters["tiles"] = double(bench.view->tiles().size());
}

} // namespace

BENCHMARK(BM_RecentGridScrollFrame)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QEMBRA_ASSETS"))
        qputenv("QEMBRA_ASSETS", QEMBRA_BENCH_ASSETS);
    // The platform is read when the application is constructed, so it must be set first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const DrawingThreadsEndBeforeApplication drawingThreadsEnd;
    Translations::instance().load(qEnvironmentVariable("QEMBRA_ASSETS") + QStringLiteral("/translations"),
                                  QStringLiteral("en"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
