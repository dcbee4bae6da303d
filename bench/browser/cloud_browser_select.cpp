#include "browser/cloud_folder_tile.h"
#include "browser/cloud_label_frame.h"
#include "browser/cloud_label_list_page.h"
#include "browser/label_file_tiles.h"
#include "platform/drawing_threads.h"
#include "platform/translations.h"
#include "services/cloud_auth_storage.h"
#include "services/helper_token_doubles.h"
#include "support/http_server.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

#include <memory>
#include <string>

namespace {

constexpr int labelCount = 200;

// A 40 × 30 mm label of a dozen texts, codes and shapes, as the thumbnails draw it.
QByteArray labelPayload(int seed)
{
    std::string elements;
    for (int i = 0; i < 12; ++i) {
        static const char *kinds[] = {
            R"("type":"text","content":"Box 12","fontSize":14.0)",
            R"("type":"barcode","content":"123456789012")",
            R"("type":"qrcode","content":"https://example.com/a")",
            R"("type":"shape","shapeType":"rect","strokeColor":"000000")",
        };
        elements += std::string(i ? "," : "") + R"({"id":"e)" + std::to_string(i) + R"(",)" + kinds[(i + seed) % 4]
                    + R"(,"x":)" + std::to_string(10 + (i % 4) * 140) + R"(,"y":)" + std::to_string(10 + (i / 4) * 140)
                    + R"(,"width":120,"height":120})";
    }
    return QByteArray::fromStdString(R"({"width":40.0,"height":30.0,"elements":[)" + elements + "]}");
}

// The label service of one account: 200 labels and three folders at the top level.
ScriptedAnswer answer(const RecordedRequest &request)
{
    const QByteArray path = request.rawPath;
    if (path == "/app/flutter/label/list") {
        const int pageNum = request.queryValue(QStringLiteral("pageNum")).toInt();
        const int pageSize = request.queryValue(QStringLiteral("pageSize")).toInt();
        QByteArray rows;
        for (int i = (pageNum - 1) * pageSize + 1; i <= std::min(labelCount, pageNum * pageSize); ++i)
            rows += (rows.isEmpty() ? "" : ",") + QByteArray(R"({"id":"L)") + QByteArray::number(i)
                    + R"(","title":"Label )" + QByteArray::number(i) + R"(","version":1})";
        return ScriptedAnswer::json(R"({"code":200,"total":)" + QByteArray::number(labelCount) + R"(,"rows":[)" + rows
                                    + "]}");
    }
    if (path == "/app/flutter/folder/list")
        return ScriptedAnswer::json(R"({"code":200,"data":[{"id":5,"parentId":0,"name":"One","version":1},)"
                                    R"({"id":6,"parentId":0,"name":"Two","version":1},)"
                                    R"({"id":7,"parentId":0,"name":"Three","version":1}]})");
    if (path.startsWith("/app/flutter/label/L")) {
        const int index = path.mid(int(strlen("/app/flutter/label/L"))).toInt();
        return ScriptedAnswer::json(R"({"code":200,"data":{"id":"L)" + QByteArray::number(index)
                                    + R"(","version":1,"payload":)" + labelPayload(index) + "}}");
    }
    return ScriptedAnswer::json(R"({"code":404})", 404);
}

void waitFor(const std::function<bool()> &done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// The cloud browser of the home tab's content size over the 200 labels, every page loaded, at the top.
struct CloudBrowserBench {
    TestHttpServer server;
    std::unique_ptr<CloudLabelListPage> page;

    CloudBrowserBench()
    {
        server.answerWith(answer);
        qputenv("QEMBRA_LABEL_SERVICE_URL", server.baseUrl().toUtf8());
        CloudAuthStorage::setProtector(std::make_unique<ScriptedProtector>());
        CloudAuthStorage::persist(QStringLiteral("tok"));
        page = std::make_unique<CloudLabelListPage>(CloudBrowserActions{});
        page->resize(842, 764);
        page->show();
        (void)QTest::qWaitForWindowExposed(page.get());
        waitFor([&] { return page->state().loadedOnce() && !page->state().loading(); });
        while (page->state().labels().size() < labelCount) {
            page->state().listing().loadMore();
            waitFor([&] { return !page->state().loading(); });
        }
        waitFor([&] { return page->findChildren<CloudLabelFrame *>().size() == labelCount; });
        page->body()->viewport()->repaint();
    }
    LabelFileTile *tile(int index) const
    {
        return qobject_cast<LabelFileTile *>(page->findChildren<CloudLabelFrame *>().at(index)->tile());
    }
    // Everything the change asked for is done and drawn, as the event loop does it: the parts marked for
    // drawing are drawn.
    void settle() { QCoreApplication::processEvents(); }
};

// A click on one label, then on another: each selects its label alone.
void BM_CloudBrowserLabelClick(benchmark::State &state)
{
    CloudBrowserBench bench;
    LabelFileTile *tiles[] = {bench.tile(0), bench.tile(1)};
    int step = 0;
    for (auto _ : state) {
        QTest::mouseClick(tiles[step++ % 2], Qt::LeftButton, {}, QPoint(40, 50));
        bench.settle();
    }
    state.counters["labels"] = double(bench.page->state().labels().size());
}

// A Shift+click that adds a label to the selection, then takes it out again.
void BM_CloudBrowserShiftClick(benchmark::State &state)
{
    CloudBrowserBench bench;
    QTest::mouseClick(bench.tile(0), Qt::LeftButton, {}, QPoint(40, 50));
    LabelFileTile *third = bench.tile(2);
    for (auto _ : state) {
        QTest::mouseClick(third, Qt::LeftButton, Qt::ShiftModifier, QPoint(40, 50));
        bench.settle();
    }
}

// A click on one folder tile, then on another.
void BM_CloudBrowserFolderClick(benchmark::State &state)
{
    CloudBrowserBench bench;
    QList<CloudFolderTile *> folders = bench.page->findChildren<CloudFolderTile *>();
    int step = 0;
    for (auto _ : state) {
        QTest::mouseClick(folders.at(step++ % 2), Qt::LeftButton, {}, QPoint(20, 20));
        bench.settle();
    }
}

// One step of a band drawn from the gap between the first two labels: it grows over one row, then over two.
void BM_CloudBrowserBandStep(benchmark::State &state)
{
    CloudBrowserBench bench;
    QWidget *window = bench.page.get();
    QWidget *first = bench.tile(0)->parentWidget();
    const QPoint start = first->mapTo(window, QPoint(first->width() + 10, 10));
    QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, start);
    const QPoint ends[] = {start + QPoint(-20, 40), start + QPoint(30, first->height() + 60)};
    int step = 0;
    for (auto _ : state) {
        QTest::mouseMove(window->windowHandle(), ends[step++ % 2]);
        bench.settle();
    }
    QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, ends[0]);
    state.counters["selected"] = double(bench.page->state().selectedLabelIds().size());
}

// The pointer moves from one label tile onto the next: one leaves its hover look, the other takes it.
void BM_CloudBrowserHover(benchmark::State &state)
{
    CloudBrowserBench bench;
    QWidget *window = bench.page.get();
    const QPoint over[] = {bench.tile(0)->mapTo(window, QPoint(40, 50)), bench.tile(1)->mapTo(window, QPoint(40, 50))};
    int step = 0;
    for (auto _ : state) {
        QTest::mouseMove(window->windowHandle(), over[step++ % 2]);
        bench.settle();
    }
}

} // namespace

BENCHMARK(BM_CloudBrowserLabelClick)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CloudBrowserShiftClick)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CloudBrowserFolderClick)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CloudBrowserBandStep)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CloudBrowserHover)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QEMBRA_ASSETS"))
        qputenv("QEMBRA_ASSETS", QEMBRA_BENCH_ASSETS);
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
