// Duplicates: finding the groups of the largest generated export against
// reading the file, timed alternately in the same run; then merging every
// group of a file of 100,000 bookmarks with 10,000 repeated addresses in one
// change, and reverting it, as the window's command and its undo do.

#include "BenchFiles.h"
#include "BenchModel.h"
#include "BenchSizes.h"
#include "PairedTiming.h"
#include "duplicates/DuplicatePlans.h"
#include "model/BookmarkReader.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>

namespace {

// The second number is also the count of removals that the merge is checked against at the end.
constexpr int kMergeBookmarks = 100000;
constexpr int kMergeDuplicates = 10000;

AddressOptions optionsFor(std::int64_t arg) {
    return arg != 0 ? AddressOptions{true, true, true, true, true} : AddressOptions{};
}

// range(0): 1 with every option on.
void FindDuplicatesVsRead(benchmark::State& state) {
    const std::string& path = BenchFiles::get().input(kLargestSize);
    // Read once, outside the timing: every round searches this same model, while the baseline
    // builds a new one of its own.
    auto model = std::make_unique<BenchModel>();
    if (!readBookmarkFile(path, model->tree, model->root, kBenchColors)) {
        state.SkipWithError("cannot read the generated file");
        return;
    }
    const AddressNormaliser normaliser(optionsFor(state.range(0)));
    std::unique_ptr<BenchModel> read;
    std::size_t groups = 0;
    PairedTiming timing;
    for (auto _ : state) {
        bool ran = timing.run(
            state,
            [&] {
                groups = findDuplicates(model->tree, model->root, normaliser).size();
                return true;
            },
            [&] {
                read = std::make_unique<BenchModel>();
                return static_cast<bool>(
                    readBookmarkFile(path, read->tree, read->root, kBenchColors));
            });
        // Freed between rounds, so the baseline's assignment finds the pointer empty and its time
        // includes no destruction of an earlier model. This comes before the check of ran, so a
        // failed round is cleaned up too.
        state.PauseTiming();
        read.reset();
        state.ResumeTiming();
        if (!ran) {
            break;
        }
    }
    // Gives find_ms, read_ms and their ratio: 50 ms of finding against 200 ms of reading is 0.25.
    timing.report(state, "find", "read");
    state.counters["groups"] = static_cast<double>(groups);
    state.counters["goal_ms"] = 100;
    state.SetLabel(state.range(0) != 0 ? "every option" : "no options");
}

void MergeAllGroupsAndUndo(benchmark::State& state) {
    BenchFiles& files = BenchFiles::get();
    const std::string path = files.pathFor("repeats.html");
    // The library may call this function several times while settling the iteration count; each
    // call writes the file again under the same name.
    generateFirefoxFileWithDuplicates(path, kMergeBookmarks, kMergeDuplicates);
    auto model = std::make_unique<BenchModel>();
    if (!readBookmarkFile(path, model->tree, model->root, kBenchColors)) {
        state.SkipWithError("cannot read the generated file");
        return;
    }
    // Found once and untimed. Every round plans its merge from these same groups, so the revert
    // has to restore the tree before the next round starts.
    const std::vector<DuplicateGroup> groups =
        findDuplicates(model->tree, model->root, AddressNormaliser());
    std::size_t removed = 0;
    double mergeSeconds = 0;
    double undoSeconds = 0;
    TreeEditor editor(model->tree);
    for (auto _ : state) {
        // The clock starts before planning, so merge_ms covers building the change as well as
        // applying it.
        auto start = std::chrono::steady_clock::now();
        TreeChange change = planMerge(groups);
        change.apply(editor);
        auto merged = std::chrono::steady_clock::now();
        change.revert(editor);
        auto undone = std::chrono::steady_clock::now();
        // Read after the last clock reading, so it adds nothing to the undo time.
        removed = change.removedCount();
        mergeSeconds += std::chrono::duration<double>(merged - start).count();
        undoSeconds += std::chrono::duration<double>(undone - merged).count();
        state.SetIterationTime(std::chrono::duration<double>(undone - start).count());
        // Dropping the change, with the copies of the merged fields, is not timed.
    }
    // Holds the count of the last round; a merge that removed more or fewer than 10,000 fails the
    // benchmark instead of reporting a time.
    if (removed != kMergeDuplicates) {
        state.SkipWithError("the merge did not remove every repeat");
        return;
    }
    const double turns = static_cast<double>(state.iterations());
    // Total seconds to milliseconds per round: 0.6 s over 4 rounds is 150 ms.
    state.counters["merge_ms"] = mergeSeconds * 1e3 / turns;
    state.counters["undo_ms"] = undoSeconds * 1e3 / turns;
    state.counters["groups"] = static_cast<double>(groups.size());
    state.counters["removed"] = static_cast<double>(removed);
    state.counters["goal_ms"] = 200;
}

} // namespace

// Argument 0 runs with default options and 1 with all five set. Manual time is needed because
// PairedTiming sets each iteration's time itself.
BENCHMARK(FindDuplicatesVsRead)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(MergeAllGroupsAndUndo)->Unit(benchmark::kMillisecond)->UseManualTime();
