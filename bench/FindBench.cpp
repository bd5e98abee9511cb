// Find Next without a hit: the case-sensitive search through every title,
// address and comment of the largest generated export, against memmem over
// the same fields, timed alternately in the same run. Then one field of
// 30 MiB of "a" searched for a run of "a" and a "b", the shape that makes a
// naive or a Horspool search quadratic, in both letter-case modes.
//
// The window's search (FolderPane::FindInFolders) needs the window; for a
// miss it shows nothing, so this runs the same folder walk over the core
// model: the folders in the downward order, each folder's entries from the
// first, each field through FindStringFromBuffer.

#include "BenchFiles.h"
#include "BenchModel.h"
#include "BenchSizes.h"
#include "PairedTiming.h"
#include "model/BookmarkReader.h"
#include "model/FolderWalk.h"
#include "model/TextSearch.h"

#include <benchmark/benchmark.h>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

namespace {

// Texts found nowhere in the export: a word's length and a short one, which
// lets the shift table skip less.
constexpr std::string_view kTexts[] = {"Pinbox-no-such-text", "qzj"};

// True when no field of any entry contains the text; every field of an entry
// is searched, as Find does.
template <typename Contains>
bool findsNothing(const BenchModel& model, std::size_t& entries, Contains&& contains) {
    entries = 0;
    for (Folder* folder = model.root; folder != nullptr; folder = nextFolder(model.tree, folder)) {
        for (const Entry* item : model.tree.contentsOf(folder)->m_itemList) {
            ++entries;
            bool hit = contains(item->title());
            hit = contains(item->url()) || hit;
            if (!item->comment().empty()) {
                hit = contains(item->comment()) || hit;
            }
            if (hit) {
                return false;
            }
        }
    }
    return true;
}

void FindNextWithoutHit(benchmark::State& state) {
    const std::string_view text = kTexts[state.range(0)];
    auto model = std::make_unique<BenchModel>();
    if (!readBookmarkFile(BenchFiles::get().input(kLargestSize), model->tree, model->root,
                          kBenchColors)) {
        state.SkipWithError("cannot read the generated file");
        return;
    }
    std::size_t entries = 0;
    PairedTiming timing;
    for (auto _ : state) {
        bool ran = timing.run(
            state,
            [&] {
                return findsNothing(*model, entries, [&](const std::string& field) {
                    return findStringFromBuffer(field.data(), field.size(), text, true) >= 0;
                });
            },
            [&] {
                return findsNothing(*model, entries, [&](const std::string& field) {
                    return ::memmem(field.data(), field.size(), text.data(), text.size()) !=
                           nullptr;
                });
            });
        if (!ran) {
            break;
        }
    }
    timing.report(state, "find", "memmem");
    state.counters["entries"] = static_cast<double>(entries);
    state.SetLabel(std::string(text));
}

} // namespace

BENCHMARK(FindNextWithoutHit)
    ->DenseRange(0, static_cast<int>(std::size(kTexts)) - 1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

namespace {

constexpr std::size_t kRepetitiveBytes = 30u << 20;

// range(0): the run of "a" before the "b"; range(1): 1 to match case.
void FindInRepetitiveText(benchmark::State& state) {
    const std::string buffer(kRepetitiveBytes, 'a');
    const std::string text = std::string(static_cast<std::size_t>(state.range(0)), 'a') + "b";
    const bool matchCase = state.range(1) != 0;
    PairedTiming timing;
    for (auto _ : state) {
        bool ran = timing.run(
            state,
            [&] { return findStringFromBuffer(buffer.data(), buffer.size(), text, matchCase) < 0; },
            [&] {
                return ::memmem(buffer.data(), buffer.size(), text.data(), text.size()) == nullptr;
            });
        if (!ran) {
            break;
        }
    }
    timing.report(state, "find", "memmem");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(buffer.size()));
    state.SetLabel(matchCase ? "match case" : "ignoring case");
}

} // namespace

BENCHMARK(FindInRepetitiveText)
    ->ArgsProduct({{126, 200}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
