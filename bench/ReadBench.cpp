// Reading: the file into a fresh model, against counting its lines.

#include "BenchFiles.h"
#include "BenchModel.h"
#include "BenchSizes.h"
#include "LineCount.h"
#include "PairedTiming.h"
#include "model/BookmarkReader.h"

#include <benchmark/benchmark.h>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::size_t kChunk = 256 * 1024;

// A new model of the file at `path` in `model`; false on a read error.
bool readInto(std::unique_ptr<BenchModel>& model, const std::string& path) {
    model = std::make_unique<BenchModel>();
    return static_cast<bool>(readBookmarkFile(path, model->tree, model->root, kBenchColors));
}

// Reads `path` into a fresh model each round; freeing the model is not part
// of reading it.
void timeReads(benchmark::State& state, const std::string& path, std::size_t bytes) {
    std::unique_ptr<BenchModel> model;
    for (auto _ : state) {
        bool ok = readInto(model, path);
        state.PauseTiming();
        model.reset();
        state.ResumeTiming();
        if (!ok) {
            state.SkipWithError("cannot read the benchmark's file");
            break;
        }
    }
    reportFileBytes(state, bytes);
}

void Read(benchmark::State& state) {
    BenchFiles& files = BenchFiles::get();
    const int bookmarks = static_cast<int>(state.range(0));
    timeReads(state, files.input(bookmarks), files.inputInfo(bookmarks).bytes);
}

// The file as Pinbox writes it: no charset declared, so its bytes are
// checked to be UTF-8 before they are read as such.
void ReadUndeclared(benchmark::State& state) {
    BenchFiles& files = BenchFiles::get();
    const int bookmarks = static_cast<int>(state.range(0));
    const std::string path = files.pathFor("undeclared-" + std::to_string(bookmarks) + ".htm");
    const std::string& bytes = files.written(bookmarks);
    if (FILE* out = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fclose(out);
    }
    timeReads(state, path, bytes.size());
}

void LineCount(benchmark::State& state) {
    BenchFiles& files = BenchFiles::get();
    const int bookmarks = static_cast<int>(state.range(0));
    const std::string& path = files.input(bookmarks);
    std::vector<char> buffer(kChunk);
    for (auto _ : state) {
        long long lines = countLines(path, buffer);
        if (lines < 0) {
            state.SkipWithError("cannot read the generated file");
            break;
        }
        benchmark::DoNotOptimize(lines);
    }
    reportFileBytes(state, files.inputInfo(bookmarks).bytes);
}

// Dropping a model against reading it, timed in the same iterations; the
// goal is a quarter.
void DropVsRead(benchmark::State& state) {
    BenchFiles& files = BenchFiles::get();
    const std::string& path = files.input(static_cast<int>(state.range(0)));
    std::unique_ptr<BenchModel> model;
    double readSeconds = 0;
    double dropSeconds = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        bool ok = readInto(model, path);
        auto read = std::chrono::steady_clock::now();
        model.reset();
        auto dropped = std::chrono::steady_clock::now();
        if (!ok) {
            state.SkipWithError("cannot read the generated file");
            break;
        }
        readSeconds += std::chrono::duration<double>(read - start).count();
        dropSeconds += std::chrono::duration<double>(dropped - read).count();
        state.SetIterationTime(std::chrono::duration<double>(dropped - start).count());
    }
    double turns = static_cast<double>(state.iterations());
    state.counters["read_ms"] = readSeconds * 1e3 / turns;
    state.counters["drop_ms"] = dropSeconds * 1e3 / turns;
    state.counters["ratio"] = readSeconds > 0 ? dropSeconds / readSeconds : 0;
    state.counters["goal"] = 0.25;
}

// Reading against counting lines, timed in the same iterations.
void ReadVsLineCount(benchmark::State& state) {
    BenchFiles& files = BenchFiles::get();
    const std::string& path = files.input(static_cast<int>(state.range(0)));
    std::unique_ptr<BenchModel> model;
    std::vector<char> buffer(kChunk);
    PairedTiming timing;
    for (auto _ : state) {
        bool ok = timing.run(
            state, [&] { return readInto(model, path); },
            [&] { return countLines(path, buffer) >= 0; });
        state.PauseTiming();
        model.reset();
        state.ResumeTiming();
        if (!ok) {
            break;
        }
    }
    timing.report(state, "read", "line_count");
    state.counters["goal"] = 3;
}

} // namespace

BENCHMARK(Read)->Apply(forEachSize);
BENCHMARK(ReadUndeclared)->Apply(forEachSize);
BENCHMARK(LineCount)->Apply(forEachSize);
BENCHMARK(ReadVsLineCount)->Apply(forEachSizeTimedManually);
BENCHMARK(DropVsRead)->Apply(forEachSizeTimedManually);
