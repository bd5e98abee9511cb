// Opening a browser's store against reading the same bookmarks from the
// bookmark file that the store is written as: Firefox's places database
// (with its icons) and a Chromium Bookmarks file, each of 100,000 bookmarks
// made from the generated export, timed alternately in the same run.

#include "BenchFiles.h"
#include "BenchModel.h"
#include "BenchSizes.h"
#include "PairedTiming.h"
#include "StoreGenerator.h"
#include "model/BookmarkReader.h"
#include "model/BookmarkWriter.h"
#include "stores/BrowserStore.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <thread>

namespace {

struct StoreFiles {
    std::string store; // what ReadBrowserStore opens
    std::string html;  // the same bookmarks as a bookmark file
};

bool readStore(BenchModel& model, const std::string& path) {
    return pinbox::stores::readBrowserStore(path, model.tree, model.root, kBenchColors).status.ok;
}

// The store's bookmarks as the bookmark file the browser would export.
void writeExport(const StoreFiles& files) {
    BenchModel model;
    if (!readStore(model, files.store) ||
        !writeBookmarkFile(files.html, model.tree, model.root, kBenchColors)) {
        throw std::runtime_error("cannot write the export of " + files.store);
    }
}

const StoreFiles& made(bool firefox, int bookmarks) {
    static std::map<std::pair<bool, int>, StoreFiles> made;
    auto key = std::make_pair(firefox, bookmarks);
    if (auto found = made.find(key); found != made.end()) {
        return found->second;
    }
    BenchFiles& files = BenchFiles::get();
    BenchModel model;
    if (!readBookmarkFile(files.input(bookmarks), model.tree, model.root, kBenchColors)) {
        throw std::runtime_error("cannot read the generated export");
    }
    const std::string name = (firefox ? "firefox-" : "chromium-") + std::to_string(bookmarks);
    std::string profile = files.pathFor(name);
    std::filesystem::create_directories(profile);
    StoreFiles store{profile, files.pathFor(name + ".html")};
    if (firefox) {
        generateFirefoxStore(PINBOX_STORE_FIXTURES, profile, model.tree, model.root);
    } else {
        store.store = profile + "/Bookmarks";
        generateChromiumBookmarks(store.store, model.tree, model.root);
    }
    writeExport(store);
    return made[key] = store;
}

// The threads of this process.
std::size_t threadCount() {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator("/proc/self/task")) {
        ++count;
    }
    return count;
}

// Waits (a second at most) until the threads that free what an earlier
// read left are done, so that the operation timed next does not share the
// cores with them.
void waitForFreeing(std::size_t quiet) {
    for (int i = 0; i < 1000 && threadCount() > quiet; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void openStore(benchmark::State& state, bool firefox) {
    const int bookmarks = static_cast<int>(state.range(0));
    const StoreFiles& files = made(firefox, bookmarks);
    PairedTiming timing;
    timing.setSettle([quiet = threadCount()] { waitForFreeing(quiet); });
    std::unique_ptr<BenchModel> fromStore;
    std::unique_ptr<BenchModel> fromFile;
    for (auto _ : state) {
        fromStore = std::make_unique<BenchModel>();
        fromFile = std::make_unique<BenchModel>();
        bool ran = timing.run(
            state, [&] { return readStore(*fromStore, files.store); },
            [&] {
                return static_cast<bool>(
                    readBookmarkFile(files.html, fromFile->tree, fromFile->root, kBenchColors));
            });
        fromStore.reset();
        fromFile.reset();
        if (!ran) {
            break;
        }
    }
    timing.report(state, "store", "html");
    state.counters["store_MB"] =
        static_cast<double>(firefox ? std::filesystem::file_size(files.store + "/places.sqlite")
                                    : std::filesystem::file_size(files.store)) /
        1e6;
    state.counters["html_MB"] = static_cast<double>(std::filesystem::file_size(files.html)) / 1e6;
}

// Within 2 times the bookmark file.
void OpenFirefoxPlaces(benchmark::State& state) {
    openStore(state, true);
}

// Within 1.5 times the bookmark file.
void OpenChromiumBookmarks(benchmark::State& state) {
    openStore(state, false);
}

} // namespace

BENCHMARK(OpenFirefoxPlaces)->Arg(kLargestSize)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(OpenChromiumBookmarks)->Arg(kLargestSize)->Unit(benchmark::kMillisecond)->UseManualTime();
