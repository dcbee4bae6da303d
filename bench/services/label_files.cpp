/*
 * Times the disk side of labels: writing one file, opening one, and listing a folder of them. Each
 * benchmark works in its own temporary folder, which is removed with its contents when the
 * function returns, and prepares its label before the timed loop, so building the label is not
 * counted.
 */
#include "services/label_save_service.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

// A label of `count` text elements, written as the combined save writes it.
static Json labelWith(int count)
{
    Json label = Json::parse(R"({"name":"bench","width":100.0,"height":150.0,"paper":"gap","columns":1})");
    label["elements"] = Json::array();
    for (int i = 0; i < count; ++i) {
        label["elements"].push_back(Json::parse(R"({"type":"text","x":10.5,"y":20.25,"width":80.0,"height":24.0,
            "content":"价签 Hello","fontSize":14.0,"fontColor":"000000","textAlign":0,"locked":false})"));
        // back() is the element just appended, so the id has to be set after the push.
        label["elements"].back()["id"] = "element-" + std::to_string(i);
    }
    return label;
}

static void BM_WriteLabelFile200Elements(benchmark::State &state)
{
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath("bench.qbl");
    const Json label = labelWith(200);
    QString error;
    // Every pass writes to the same path, so the folder does not fill up with files as passes add
    // up.
    for (auto _ : state)
        benchmark::DoNotOptimize(LabelSaveService::writeLabelFile(path, label, {QStringLiteral("c-1"), 3, 1}, &error));
}
BENCHMARK(BM_WriteLabelFile200Elements)->Unit(benchmark::kMicrosecond);

static void BM_OpenLabelFile200Elements(benchmark::State &state)
{
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath("bench.qbl");
    QString error;
    // Written once ahead of the loop, so only opening is timed.
    LabelSaveService::writeLabelFile(path, labelWith(200), {}, &error);
    for (auto _ : state)
        benchmark::DoNotOptimize(LabelSaveService::openByPath(path));
}
BENCHMARK(BM_OpenLabelFile200Elements)->Unit(benchmark::kMicrosecond);

// The recent-files view lists the label folder on the UI thread: 50 files of 40 elements each.
static void BM_ListFiftyLocalLabels(benchmark::State &state)
{
    QTemporaryDir folder;
    QString error;
    const Json label = labelWith(40);
    // All 50 files, l0.qbl to l49.qbl, hold the same label; only their names differ.
    for (int i = 0; i < 50; ++i)
        LabelSaveService::writeLabelFile(QDir(folder.path()).filePath(QStringLiteral("l%1.qbl").arg(i)), label, {},
                                         &error);
    // One pass covers both the folder listing and the merge, here with an empty second argument.
    for (auto _ : state)
        benchmark::DoNotOptimize(mergeRecentLabelFiles(listLocalLabelFiles(folder.path()), {}));
}
BENCHMARK(BM_ListFiftyLocalLabels)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
