#pragma once

#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdio>

// Bookmarks per generated file.
inline constexpr int kBenchSizes[] = {1000, 10000, 100000};
inline constexpr int kLargestSize = 100000;

// Every size, in wall-clock milliseconds: syncing waits for the disk, which
// CPU time would not show.
inline void forEachSize(benchmark::internal::Benchmark* bench) {
    for (int size : kBenchSizes) {
        bench->Arg(size);
    }
    bench->Unit(benchmark::kMillisecond)->UseRealTime();
}

// The same for benchmarks that time themselves (see PairedTiming).
inline void forEachSizeTimedManually(benchmark::internal::Benchmark* bench) {
    for (int size : kBenchSizes) {
        bench->Arg(size);
    }
    bench->Unit(benchmark::kMillisecond)->UseManualTime();
}

// Bytes per second for `bytes` each iteration, and the size as the label.
inline void reportFileBytes(benchmark::State& state, std::uint64_t bytes) {
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
    char label[32];
    std::snprintf(label, sizeof label, "%.1f MB", static_cast<double>(bytes) / 1e6);
    state.SetLabel(label);
}
