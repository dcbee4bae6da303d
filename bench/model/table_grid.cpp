#include "model/label_table_data.h"
#include "model/label_table_editing.h"

#include <benchmark/benchmark.h>

// A square table of the given size with texts in every cell and a 2 × 2 region at its top left.
static Json filledTable(int size)
{
    Json table = {{"type", "table"}, {"tableRows", size}, {"tableCols", size}};
    Json contents = Json::array();
    for (int r = 0; r < size; ++r) {
        Json row = Json::array();
        for (int c = 0; c < size; ++c)
            row.push_back(std::to_string(r) + ":" + std::to_string(c));
        contents.push_back(std::move(row));
    }
    table["tableCellContents"] = std::move(contents);
    table["tableCellSelection"] = Json::array({Json::array({0, 0}), Json::array({1, 1})});
    tableTryMergeSelection(table);
    return table;
}

// One anchor lookup reads and checks the span grids afresh; a painter resolving every cell reads
// TableRegions once instead.
static void BM_AnchorForCell(benchmark::State &state)
{
    const Json table = filledTable(static_cast<int>(state.range(0)));
    const int last = static_cast<int>(state.range(0)) - 1;
    for (auto _ : state)
        benchmark::DoNotOptimize(tableAnchorForCell(table, last, last));
}
BENCHMARK(BM_AnchorForCell)->Arg(10)->Arg(99)->Unit(benchmark::kMicrosecond);

static void BM_EffectiveStyleForFirstSelection(benchmark::State &state)
{
    const Json table = filledTable(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(tableEffectiveTextStyleForFirstSelection(table));
}
BENCHMARK(BM_EffectiveStyleForFirstSelection)->Arg(10)->Arg(99)->Unit(benchmark::kMicrosecond);

static void BM_MergeWholeGrid(benchmark::State &state)
{
    const int size = static_cast<int>(state.range(0));
    Json table = filledTable(size);
    table["tableCellSelection"] = Json::array({Json::array({0, 0}), Json::array({size - 1, size - 1})});
    for (auto _ : state) {
        Json copy = table;
        benchmark::DoNotOptimize(tableTryMergeSelection(copy));
    }
}
BENCHMARK(BM_MergeWholeGrid)->Arg(10)->Arg(99)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
