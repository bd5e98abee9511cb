// Writing: the model to a file, synced, against writing and syncing the same
// number of bytes.

#include "BenchFiles.h"
#include "BenchModel.h"
#include "BenchSizes.h"
#include "PairedTiming.h"
#include "model/BookmarkReader.h"
#include "model/BookmarkWriter.h"

#include <benchmark/benchmark.h>
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

std::string OutputPath(const char* stem, int bookmarks) {
    return BenchFiles::Get().PathFor(stem + std::to_string(bookmarks) + ".htm");
}

// The model of the generated file of `bookmarks`; false, with the benchmark
// marked failed, when it cannot be read.
bool ReadInput(benchmark::State& state, int bookmarks, BenchModel& model) {
    if (!ReadBookmarkFile(BenchFiles::Get().Input(bookmarks), model.tree, model.root,
                          kBenchColors)) {
        state.SkipWithError("cannot read the generated file");
        return false;
    }
    return true;
}

// Writes all of `bytes` to a new or truncated file at `path` and syncs it.
bool WriteAndSync(const std::string& path, const std::string& bytes) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    const char* at = bytes.data();
    std::size_t left = bytes.size();
    bool ok = true;
    while (ok && left > 0) {
        ssize_t put = ::write(fd, at, left);
        if (put < 0 && errno == EINTR) {
            continue;
        }
        ok = put > 0;
        if (ok) {
            at += put;
            left -= static_cast<std::size_t>(put);
        }
    }
    ok = ok && ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

void Write(benchmark::State& state) {
    const int bookmarks = static_cast<int>(state.range(0));
    BenchModel model;
    if (!ReadInput(state, bookmarks, model)) {
        return;
    }
    const std::string path = OutputPath("write-", bookmarks);
    for (auto _ : state) {
        if (!WriteBookmarkFile(path, model.tree, model.root, kBenchColors)) {
            state.SkipWithError("cannot write the file");
            break;
        }
    }
    ReportFileBytes(state, BenchFiles::Get().Written(bookmarks).size());
}

void PlainWrite(benchmark::State& state) {
    const int bookmarks = static_cast<int>(state.range(0));
    const std::string& bytes = BenchFiles::Get().Written(bookmarks);
    const std::string path = OutputPath("plain-", bookmarks);
    for (auto _ : state) {
        if (!WriteAndSync(path, bytes)) {
            state.SkipWithError("cannot write the file");
            break;
        }
    }
    ReportFileBytes(state, bytes.size());
}

void WriteVsPlainWrite(benchmark::State& state) {
    const int bookmarks = static_cast<int>(state.range(0));
    BenchModel model;
    if (!ReadInput(state, bookmarks, model)) {
        return;
    }
    const std::string& bytes = BenchFiles::Get().Written(bookmarks);
    const std::string path = OutputPath("paired-write-", bookmarks);
    const std::string plainPath = OutputPath("paired-plain-", bookmarks);
    PairedTiming timing;
    for (auto _ : state) {
        bool ok = timing.Run(
            state,
            [&] {
                return static_cast<bool>(
                    WriteBookmarkFile(path, model.tree, model.root, kBenchColors));
            },
            [&] { return WriteAndSync(plainPath, bytes); });
        if (!ok) {
            break;
        }
    }
    timing.Report(state, "write", "plain_write");
    ReportFileBytes(state, 2 * bytes.size());
}

} // namespace

BENCHMARK(Write)->Apply(ForEachSize);
BENCHMARK(PlainWrite)->Apply(ForEachSize);
BENCHMARK(WriteVsPlainWrite)->Apply(ForEachSizeTimedManually);
