// Search as you type over every bookmark of a generated export: each
// entry's title, address and comment, ASCII folded to lower case, laid out
// one after another as the window lays its folded texts out. A query typed a
// letter at a time: the first letter searches everything, each later one
// only the hits of the one before. Against the same searches made record by
// record on one thread, timed alternately; and how long a search takes to
// stop once a newer keystroke asks it to.

#include "BenchFiles.h"
#include "BenchModel.h"
#include "BenchSizes.h"
#include "model/BookmarkReader.h"
#include "model/FolderWalk.h"
#include "model/ParallelSearch.h"
#include "model/TextSearch.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr std::string_view kTyped = "wikipedia";

struct Laid {
    std::string buffer;
    std::vector<std::uint32_t> ends;
};

void appendFolded(std::string& out, std::string_view text) {
    for (char c : text) {
        out += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    out += '\n';
}

Laid layOut(const BenchModel& model) {
    Laid laid;
    for (Folder* folder = model.root; folder != nullptr; folder = nextFolder(model.tree, folder)) {
        for (const Entry* item : model.tree.contentsOf(folder)->m_itemList) {
            appendFolded(laid.buffer, item->title());
            appendFolded(laid.buffer, item->url());
            appendFolded(laid.buffer, item->comment());
            laid.ends.push_back(static_cast<std::uint32_t>(laid.buffer.size()));
        }
    }
    return laid;
}

// The same search record by record on this thread.
std::vector<std::uint32_t> oneThread(const SearchRecords& records, const std::string& word,
                                     const std::vector<std::uint32_t>* among) {
    std::vector<std::uint32_t> hits;
    auto check = [&](std::uint32_t i) {
        std::size_t start = i == 0 ? 0 : records.ends[i - 1];
        if (findStringMatchCase(records.buffer.data() + start, records.ends[i] - start, word) >=
            0) {
            hits.push_back(i);
        }
    };
    if (among != nullptr) {
        for (std::uint32_t i : *among) {
            check(i);
        }
    } else {
        for (std::uint32_t i = 0; i < records.ends.size(); ++i) {
            check(i);
        }
    }
    return hits;
}

double seconds(std::chrono::steady_clock::time_point from) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void SearchAsYouType(benchmark::State& state) {
    const int bookmarks = static_cast<int>(state.range(0));
    auto model = std::make_unique<BenchModel>();
    if (!readBookmarkFile(BenchFiles::get().input(bookmarks), model->tree, model->root,
                          kBenchColors)) {
        state.SkipWithError("cannot read the generated file");
        return;
    }
    const Laid laid = layOut(*model);
    const SearchRecords records{laid.buffer, laid.ends};
    std::vector<double> first;
    std::vector<double> later;
    std::vector<double> firstAlone;
    std::vector<double> laterAlone;
    std::vector<double> stopping;
    for (auto _ : state) {
        // In parallel, then on one thread.
        std::vector<std::uint32_t> hits;
        for (std::size_t typed = 1; typed <= kTyped.size(); ++typed) {
            const std::vector<std::string> words = {std::string(kTyped.substr(0, typed))};
            auto start = std::chrono::steady_clock::now();
            auto found = findRecordsInParallel(records, words, typed == 1 ? nullptr : &hits, {});
            (typed == 1 ? first : later).push_back(seconds(start));
            hits = std::move(*found);
        }
        benchmark::DoNotOptimize(hits);
        std::vector<std::uint32_t> alone;
        for (std::size_t typed = 1; typed <= kTyped.size(); ++typed) {
            const std::string word(kTyped.substr(0, typed));
            auto start = std::chrono::steady_clock::now();
            alone = oneThread(records, word, typed == 1 ? nullptr : &alone);
            (typed == 1 ? firstAlone : laterAlone).push_back(seconds(start));
        }
        if (alone != hits) {
            state.SkipWithError("the searches disagree");
            break;
        }
        // A search of everything for what is nowhere, stopped soon after it
        // starts.
        std::stop_source stop;
        std::chrono::steady_clock::time_point asked;
        std::thread search([&] {
            findRecordsInParallel(records, {"pinbox-no-such-text"}, nullptr, stop.get_token());
        });
        std::this_thread::sleep_for(std::chrono::microseconds(500));
        asked = std::chrono::steady_clock::now();
        stop.request_stop();
        search.join();
        stopping.push_back(seconds(asked));
        state.SetIterationTime(first.back() + firstAlone.back());
    }
    state.counters["first_ms"] = median(first) * 1e3;
    state.counters["later_max_ms"] =
        later.empty() ? 0 : *std::max_element(later.begin(), later.end()) * 1e3;
    state.counters["later_ms"] = median(later) * 1e3;
    state.counters["one_thread_first_ms"] = median(firstAlone) * 1e3;
    state.counters["one_thread_later_ms"] = median(laterAlone) * 1e3;
    state.counters["stop_ms"] = median(stopping) * 1e3;
    state.counters["text_MB"] = static_cast<double>(laid.buffer.size()) / 1e6;
}

} // namespace

BENCHMARK(SearchAsYouType)
    ->Arg(kLargestSize)
    ->Arg(1000000)
    ->Iterations(9)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
