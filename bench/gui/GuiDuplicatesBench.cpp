// The duplicates in the window: Find Duplicates on 100,000 bookmarks with
// 10,000 repeats (the groups found and shown, the view laid out), and Merge
// of every group at once and its undo, each with the groups found again.

#include "../BenchFiles.h"
#include "document/BookmarkDocument.h"
#include "document/CommandIds.h"
#include "document/DuplicateCommands.h"
#include "list/DuplicatesView.h"
#include "qtmodel/DuplicatesModel.h"
#include "window/MainWindow.h"
#include "window/PinboxApp.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QUndoStack>

#include <chrono>
#include <functional>

// In GuiBenchMain.cpp.
PinboxApp& benchApp();

namespace {

// Times finding and merging duplicates by dispatching the window's own commands and reading the
// results from the duplicates view's model. Both benchmarks load the same kind of generated file
// into the application's one document, so the application must be running before they start.
// Finding closes the view after each round, while merging keeps it open and undoes the merge, so
// that the next round has groups to merge again.
constexpr int kBookmarks = 100000;
constexpr int kRepeats = 10000;

// The time of `step` and of the events it left behind (the view's layout
// and painting).
double timedMs(const std::function<void()>& step) {
    const auto start = std::chrono::steady_clock::now();
    step();
    // Handling events can post new ones, as a layout that then asks for a repaint, so one pass
    // could miss part of the cost.
    for (int pass = 0; pass < 3; ++pass) {
        QApplication::processEvents();
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

bool openRepeats() {
    const std::string path = BenchFiles::get().pathFor("window-repeats.html");
    generateFirefoxFileWithDuplicates(path, kBookmarks, kRepeats);
    return static_cast<bool>(benchApp().document()->loadBookmarkFile(path));
}

void FindDuplicatesInWindow(benchmark::State& state) {
    MainWindow& frame = *benchApp().mainFrame();
    if (!openRepeats()) {
        state.SkipWithError("cannot read the generated file");
        return;
    }
    DuplicatesModel& model = frame.duplicatesView()->model();
    std::size_t groups = 0;
    for (auto _ : state) {
        const double ms = timedMs([&] { frame.dispatch(CommandId::FindDuplicates); });
        // The library expects seconds: 80 ms is passed as 0.08.
        state.SetIterationTime(ms / 1e3);
        groups = model.groups().size();
        if (groups == 0) {
            state.SkipWithError("no groups were found");
            break;
        }
        // Closed outside the timing, so that the next round opens the view again.
        frame.dispatch(CommandId::CloseDuplicates);
    }
    state.counters["groups"] = static_cast<double>(groups);
    state.counters["goal_ms"] = 100;
}

void MergeAllInWindow(benchmark::State& state) {
    MainWindow& frame = *benchApp().mainFrame();
    BookmarkDocument& doc = *benchApp().document();
    if (!openRepeats()) {
        state.SkipWithError("cannot read the generated file");
        return;
    }
    frame.dispatch(CommandId::FindDuplicates);
    DuplicatesModel& model = frame.duplicatesView()->model();
    double undoMs = 0;
    for (auto _ : state) {
        const double ms = timedMs([&] { frame.dispatch(CommandId::MergeAll); });
        state.SetIterationTime(ms / 1e3);
        // A count of exactly 1 shows that all groups were merged as a single undo step, which the
        // one undo below relies on.
        if (!model.groups().empty() || doc.undoStack().count() != 1) {
            state.SkipWithError("the groups were not merged");
            break;
        }
        undoMs += timedMs([&] { doc.undo(); });
        // An undone command stays on the stack for redo, and the next push would delete it within
        // the timed merge; clearing here keeps that cost out.
        doc.undoStack().clear();
    }
    state.counters["undo_ms"] = undoMs / static_cast<double>(state.iterations());
    state.counters["goal_ms"] = 200;
    frame.dispatch(CommandId::CloseDuplicates);
    // The document outlives this benchmark, so the large tree is dropped for whatever runs next.
    doc.resetTree();
}

} // namespace

BENCHMARK(FindDuplicatesInWindow)->Iterations(5)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(MergeAllInWindow)->Iterations(5)->Unit(benchmark::kMillisecond)->UseManualTime();
