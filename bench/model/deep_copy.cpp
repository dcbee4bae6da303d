/*
 * Times two ways to get a second, independent copy of the same 200-element label: copying it
 * directly, and encoding it and decoding the result again.
 */
#include "bench_label_maps.h"
#include "model/label_json.h"

#include <benchmark/benchmark.h>

static void BM_DeepCopy200Elements(benchmark::State &state)
{
    const Json label = twoHundredElementLabel();
    for (auto _ : state)
        benchmark::DoNotOptimize(deepCopyLabelData(label));
}
BENCHMARK(BM_DeepCopy200Elements)->Unit(benchmark::kMicrosecond);

static void BM_EncodeDecode200Elements(benchmark::State &state)
{
    const Json label = twoHundredElementLabel();
    // The inner call's result feeds the outer one, so one pass pays for both directions.
    for (auto _ : state)
        benchmark::DoNotOptimize(decodeLabelJson(encodeLabelJson(label)));
}
BENCHMARK(BM_EncodeDecode200Elements)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
