// Writing: the model to a file, synced, against writing and syncing the same
// number of bytes.

#include "BenchFiles.h"
#include "BenchModel.h"
#include "BenchSizes.h"
#include "LineCount.h"
#include "PairedTiming.h"
#include "model/BookmarkReader.h"
#include "model/BookmarkWriter.h"

#include <benchmark/benchmark.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Times the bookmark writer, a plain write and sync of the same bytes, and the whole rewrite tool
// beside a copy and a line count. The writer benchmarks read their model from a generated file
// before the timed loop, so parsing stays out of the figures. The pair can run as two separate
// benchmarks or alternate within each iteration through PairedTiming. Every benchmark builds its
// output path from a stem of its own, so none overwrites the output of another.
std::string outputPath(const char* stem, int bookmarks) {
    return BenchFiles::get().pathFor(stem + std::to_string(bookmarks) + ".htm");
}

// The model of the generated file of `bookmarks`; false, with the benchmark
// marked failed, when it cannot be read.
bool readInput(benchmark::State& state, int bookmarks, BenchModel& model) {
    if (!readBookmarkFile(BenchFiles::get().input(bookmarks), model.tree, model.root,
                          kBenchColors)) {
        state.SkipWithError("cannot read the generated file");
        return false;
    }
    return true;
}

// Writes all of `bytes` to a new or truncated file at `path` and syncs it.
bool writeAndSync(const std::string& path, const std::string& bytes) {
    // O_TRUNC empties what the previous iteration left at the same path, so no old bytes remain
    // past the new end.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    const char* at = bytes.data();
    std::size_t left = bytes.size();
    bool ok = true;
    // A write may take fewer bytes than asked: with 10 left and 4 taken, the next turn starts 4
    // further on with 6 left. Empty input skips the loop and still gets its sync.
    while (ok && left > 0) {
        ssize_t put = ::write(fd, at, left);
        // A signal came before anything was written, so the same range is tried again.
        if (put < 0 && errno == EINTR) {
            continue;
        }
        // Zero counts as a failure too; otherwise the loop could spin without progress.
        ok = put > 0;
        if (ok) {
            at += put;
            left -= static_cast<std::size_t>(put);
        }
    }
    ok = ok && ::fsync(fd) == 0;
    // The close stands first so that it runs even when a write or the sync failed; with the
    // operands swapped, the descriptor would leak on failure.
    return ::close(fd) == 0 && ok;
}

void Write(benchmark::State& state) {
    const int bookmarks = static_cast<int>(state.range(0));
    BenchModel model;
    if (!readInput(state, bookmarks, model)) {
        return;
    }
    const std::string path = outputPath("write-", bookmarks);
    for (auto _ : state) {
        if (!writeBookmarkFile(path, model.tree, model.root, kBenchColors)) {
            state.SkipWithError("cannot write the file");
            break;
        }
    }
    // The size comes from the prepared bytes, not from the file just written.
    reportFileBytes(state, BenchFiles::get().written(bookmarks).size());
}

void PlainWrite(benchmark::State& state) {
    const int bookmarks = static_cast<int>(state.range(0));
    // Fetched before the loop, so that preparing the bytes is not timed.
    const std::string& bytes = BenchFiles::get().written(bookmarks);
    const std::string path = outputPath("plain-", bookmarks);
    for (auto _ : state) {
        if (!writeAndSync(path, bytes)) {
            state.SkipWithError("cannot write the file");
            break;
        }
    }
    reportFileBytes(state, bytes.size());
}

void WriteVsPlainWrite(benchmark::State& state) {
    const int bookmarks = static_cast<int>(state.range(0));
    BenchModel model;
    if (!readInput(state, bookmarks, model)) {
        return;
    }
    const std::string& bytes = BenchFiles::get().written(bookmarks);
    const std::string path = outputPath("paired-write-", bookmarks);
    const std::string plainPath = outputPath("paired-plain-", bookmarks);
    PairedTiming timing;
    for (auto _ : state) {
        bool ok = timing.run(
            state,
            [&] {
                return static_cast<bool>(
                    writeBookmarkFile(path, model.tree, model.root, kBenchColors));
            },
            [&] { return writeAndSync(plainPath, bytes); });
        if (!ok) {
            break;
        }
    }
    timing.report(state, "write", "plain_write");
    // Each iteration writes the content twice, once from the model and once as plain bytes.
    reportFileBytes(state, 2 * bytes.size());
}

// Runs a program to its end; true when it exits with 0.
bool runProgram(std::vector<std::string> arguments) {
    // The pointers lead into the strings of `arguments`, which is taken by value so that they are
    // writable; it must not change until the spawn has returned.
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    // The PATH search lets a bare name such as "cp" work. A failure comes back as the return
    // value, hence the test against 0 and not a look at errno.
    if (::posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        return false;
    }
    int status = 0;
    // An interrupted wait is repeated, so that the child is not left unreaped.
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            return false;
        }
    }
    // The exit code means something only after a normal exit; a child killed by a signal counts as
    // failed.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// `pinbox-tool rewrite` of a generated file against cp of it and counting
// its lines; the goal is 2 copies and 3 counts.
void RewriteVsCopy(benchmark::State& state) {
    const int bookmarks = static_cast<int>(state.range(0));
    const std::string& input = BenchFiles::get().input(bookmarks);
    const std::string output = outputPath("rewrite-", bookmarks);
    const std::string copy = outputPath("copy-", bookmarks);
    double tool = 0;
    double cp = 0;
    double count = 0;
    auto seconds = [](auto from, auto to) {
        return std::chrono::duration<double>(to - from).count();
    };
    // Allocated once, so that no iteration pays for the buffer.
    std::vector<char> lineBuffer(256 * 1024);
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        bool ok = runProgram({PINBOX_TOOL_PATH, "rewrite", input, output});
        auto rewritten = std::chrono::steady_clock::now();
        // After a failure the later steps are skipped, and the turn is dropped before its times
        // reach the sums.
        ok = ok && runProgram({"cp", input, copy});
        auto copied = std::chrono::steady_clock::now();
        ok = ok && countLines(input, lineBuffer) >= 0;
        auto counted = std::chrono::steady_clock::now();
        if (!ok) {
            state.SkipWithError("a program failed");
            break;
        }
        tool += seconds(start, rewritten);
        cp += seconds(rewritten, copied);
        count += seconds(copied, counted);
        // The reported time spans all three steps; the counters below split it.
        state.SetIterationTime(seconds(start, counted));
    }
    double turns = static_cast<double>(state.iterations());
    state.counters["rewrite_ms"] = tool * 1e3 / turns;
    state.counters["cp_ms"] = cp * 1e3 / turns;
    state.counters["line_count_ms"] = count * 1e3 / turns;
    // Sums serve as well as means here, since the number of turns cancels out. With 0.6 s for the
    // tool, 0.1 s for cp and 0.2 s for counting, 0.8 s is allowed and the ratio is 0.75; up to 1
    // meets the goal.
    double allowed = 2 * cp + 3 * count;
    state.counters["ratio"] = allowed > 0 ? tool / allowed : 0;
    state.counters["goal"] = 1;
}

} // namespace

BENCHMARK(Write)->Apply(forEachSize);
BENCHMARK(PlainWrite)->Apply(forEachSize);
BENCHMARK(WriteVsPlainWrite)->Apply(forEachSizeTimedManually);
BENCHMARK(RewriteVsCopy)->Arg(kLargestSize)->Unit(benchmark::kMillisecond)->UseManualTime();
