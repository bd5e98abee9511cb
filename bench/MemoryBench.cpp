// What the model of the largest file holds on the heap, against the text in
// it.

#include "BenchFiles.h"
#include "BenchModel.h"
#include "BenchSizes.h"
#include "ModelStats.h"
#include "model/BookmarkReader.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Measures heap growth across one read, so the export is generated before the first reading of the
// heap.
void Memory(benchmark::State& state) {
    BenchFiles& files = BenchFiles::get();
    const int bookmarks = static_cast<int>(state.range(0));
    const std::string& path = files.input(bookmarks);
    for (auto _ : state) {
        std::uint64_t before = heapInUse();
        auto model = std::make_unique<BenchModel>();
        if (!readBookmarkFile(path, model->tree, model->root, kBenchColors)) {
            state.SkipWithError("cannot read the generated file");
            break;
        }
        // Taken while the model is still alive; the difference is what it holds, plus anything
        // else the read left allocated.
        std::uint64_t after = heapInUse();
        ModelText text = countModelText(model->tree, model->root);

        double modelBytes = static_cast<double>(after - before);
        double textBytes = static_cast<double>(text.textBytes);
        double entries = static_cast<double>(text.entries);
        state.counters["model_bytes"] = modelBytes;
        state.counters["text_bytes"] = textBytes;
        state.counters["entries"] = entries;
        // Bytes beyond the text itself, shared over bookmarks, separators and folders: 30 MB held
        // for 20 MB of text in 100,000 entries is 100 bytes each.
        state.counters["overhead_per_entry"] = (modelBytes - textBytes) / entries;
    }
}

} // namespace

// One iteration, as the result is the counters, which each round overwrites, not the time.
BENCHMARK(Memory)->Arg(kLargestSize)->Iterations(1)->Unit(benchmark::kMillisecond);
