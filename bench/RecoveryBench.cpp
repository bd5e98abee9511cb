// The recovery copy the window writes a few seconds after the last change:
// the whole document in its file's format, with the safe save, into the
// state folder. It runs on the window's thread, so its time is the pause a
// person could meet if they typed again just then.

#include "BenchFiles.h"
#include "BenchModel.h"
#include "BenchSizes.h"
#include "model/BookmarkReader.h"
#include "model/BookmarkWriter.h"
#include "platform/RecoveryStore.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void RecoveryCopy(benchmark::State& state) {
    const int bookmarks = static_cast<int>(state.range(0));
    BenchModel model;
    if (!readBookmarkFile(BenchFiles::get().input(bookmarks), model.tree, model.root,
                          kBenchColors)) {
        state.SkipWithError("cannot read the generated file");
        return;
    }
    pinbox::RecoveryStore store(BenchFiles::get().pathFor("recovery"));
    const std::string original = BenchFiles::get().pathFor("marks.htm");
    for (auto _ : state) {
        const pinbox::IoResult written = store.write(original, [&](pinbox::TextFileWriter& file) {
            writeBookmarkFileBody(file, model.tree, model.root, kBenchColors, BookmarkFileFormat{});
        });
        if (!written) {
            state.SkipWithError("cannot write the recovery copy");
            break;
        }
    }
    (void)store.discard(original);
}

} // namespace

BENCHMARK(RecoveryCopy)->Arg(kLargestSize)->Arg(10000)->Unit(benchmark::kMillisecond);
