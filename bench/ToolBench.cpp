// The command-line tool against the machine: `pinbox-tool rewrite` against
// cp of the same file followed by sync of the copy (a save syncs too), with
// the tool's peak memory against the file's size plus 150 bytes per entry;
// and the peak memory of `pinbox-tool dump` against the file's size.
//
// Each iteration runs the tool and its baseline once, in alternating order,
// so that both meet the same load on a shared machine; the counters are the
// medians over the iterations.

#include "BenchFiles.h"
#include "BenchSizes.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kMillion = 1000000;

// The tool that is timed: the one built beside this, or PINBOX_TOOL, so that
// an older build can be timed in the same way.
std::string toolPath() {
    const char* chosen = std::getenv("PINBOX_TOOL");
    return chosen != nullptr && *chosen != '\0' ? chosen : PINBOX_TOOL_PATH;
}

struct Outcome {
    bool ok = false;
    double seconds = 0;
    double peakBytes = 0; // the child's largest resident set
};

// Runs a program to its end, its standard output to /dev/null.
Outcome runHere(std::vector<std::string> arguments) {
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    Outcome outcome;
    auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    int spawned = ::posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return outcome;
    }
    int status = 0;
    rusage usage{};
    while (::wait4(child, &status, 0, &usage) < 0) {
        if (errno != EINTR) {
            return outcome;
        }
    }
    outcome.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    outcome.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    outcome.peakBytes = static_cast<double>(usage.ru_maxrss) * 1024;
    return outcome;
}

// Starts the programs timed, from a small process of its own made before
// the benchmarks run: a program started from the benchmark's process, which
// grows large with the models of other benchmarks, would be told that
// process's peak memory as its own.
class Spawner {
public:
    Spawner() {
        int requests[2];
        int replies[2];
        if (::pipe2(requests, O_CLOEXEC) != 0 || ::pipe2(replies, O_CLOEXEC) != 0) {
            return;
        }
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(requests[1]);
            ::close(replies[0]);
            serve(requests[0], replies[1]);
        }
        ::close(requests[0]);
        ::close(replies[1]);
        if (child > 0) {
            m_to = requests[1];
            m_from = replies[0];
        } else {
            ::close(requests[1]);
            ::close(replies[0]);
        }
    }

    Outcome run(const std::vector<std::string>& arguments) const {
        Outcome outcome;
        std::string request;
        for (const std::string& argument : arguments) {
            request += argument;
            request += '\0';
        }
        const auto size = static_cast<std::uint32_t>(request.size());
        if (m_to < 0 || !put(m_to, &size, sizeof size) || !put(m_to, request.data(), size) ||
            !get(m_from, &outcome, sizeof outcome)) {
            return Outcome{};
        }
        return outcome;
    }

private:
    [[noreturn]] static void serve(int from, int to) {
        for (;;) {
            std::uint32_t size = 0;
            if (!get(from, &size, sizeof size)) {
                ::_exit(0); // the benchmark has ended
            }
            std::string request(size, '\0');
            if (!get(from, request.data(), size)) {
                ::_exit(0);
            }
            std::vector<std::string> arguments;
            for (std::size_t at = 0; at < request.size();) {
                std::size_t end = request.find('\0', at);
                arguments.push_back(request.substr(at, end - at));
                at = end + 1;
            }
            Outcome outcome = runHere(arguments);
            if (!put(to, &outcome, sizeof outcome)) {
                ::_exit(0);
            }
        }
    }
    static bool put(int fd, const void* data, std::size_t size) {
        const char* at = static_cast<const char*>(data);
        while (size > 0) {
            ssize_t put = ::write(fd, at, size);
            if (put <= 0 && errno != EINTR) {
                return false;
            }
            if (put > 0) {
                at += put;
                size -= static_cast<std::size_t>(put);
            }
        }
        return true;
    }
    static bool get(int fd, void* data, std::size_t size) {
        char* at = static_cast<char*>(data);
        while (size > 0) {
            ssize_t got = ::read(fd, at, size);
            if (got <= 0 && (got == 0 || errno != EINTR)) {
                return false;
            }
            if (got > 0) {
                at += got;
                size -= static_cast<std::size_t>(got);
            }
        }
        return true;
    }

    int m_to = -1;
    int m_from = -1;
};

// Made as the program starts, while it is small.
const Spawner g_spawner;

Outcome run(const std::vector<std::string>& arguments) {
    return g_spawner.run(arguments);
}

double median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void RewriteVsCopySync(benchmark::State& state) {
    const int bookmarks = static_cast<int>(state.range(0));
    BenchFiles& files = BenchFiles::get();
    const std::string& input = files.input(bookmarks);
    const GeneratedFile& info = files.inputInfo(bookmarks);
    const std::string output = files.pathFor("tool-rewrite-" + std::to_string(bookmarks) + ".htm");
    const std::string copy = files.pathFor("tool-copy-" + std::to_string(bookmarks) + ".htm");
    std::vector<double> tool;
    std::vector<double> baseline;
    std::vector<double> peak;
    for (auto _ : state) {
        Outcome rewrite;
        Outcome cp;
        Outcome sync;
        auto copyAndSync = [&] {
            cp = run({"cp", input, copy});
            sync = run({"sync", copy});
        };
        if (tool.size() % 2 == 0) {
            rewrite = run({toolPath(), "rewrite", input, output});
            copyAndSync();
        } else {
            copyAndSync();
            rewrite = run({toolPath(), "rewrite", input, output});
        }
        if (!rewrite.ok || !cp.ok || !sync.ok) {
            state.SkipWithError("a program failed");
            break;
        }
        tool.push_back(rewrite.seconds);
        baseline.push_back(cp.seconds + sync.seconds);
        peak.push_back(rewrite.peakBytes);
        state.SetIterationTime(rewrite.seconds + cp.seconds + sync.seconds);
    }
    const double entries = info.bookmarks + info.folders;
    const double allowed = static_cast<double>(info.bytes) + 150 * entries;
    state.counters["rewrite_ms"] = median(tool) * 1e3;
    state.counters["cp_sync_ms"] = median(baseline) * 1e3;
    state.counters["ratio"] = median(baseline) > 0 ? median(tool) / median(baseline) : 0;
    state.counters["goal"] = 1.25;
    state.counters["peak_MB"] = median(peak) / 1e6;
    state.counters["allowed_MB"] = allowed / 1e6;
    state.counters["memory_ratio"] = median(peak) / allowed;
    reportFileBytes(state, info.bytes);
}

void DumpPeakMemory(benchmark::State& state) {
    const int bookmarks = static_cast<int>(state.range(0));
    BenchFiles& files = BenchFiles::get();
    const std::string& input = files.input(bookmarks);
    const double bytes = static_cast<double>(files.inputInfo(bookmarks).bytes);
    std::vector<double> peak;
    std::vector<double> seconds;
    for (auto _ : state) {
        Outcome dump = run({toolPath(), "dump", input});
        if (!dump.ok) {
            state.SkipWithError("the tool failed");
            break;
        }
        peak.push_back(dump.peakBytes);
        seconds.push_back(dump.seconds);
        state.SetIterationTime(dump.seconds);
    }
    state.counters["dump_ms"] = median(seconds) * 1e3;
    state.counters["peak_MB"] = median(peak) / 1e6;
    state.counters["file_MB"] = bytes / 1e6;
    state.counters["ratio"] = median(peak) / bytes;
    state.counters["goal"] = 1.2;
}

} // namespace

BENCHMARK(RewriteVsCopySync)
    ->Arg(kLargestSize)
    ->Arg(kMillion)
    ->Iterations(7)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK(DumpPeakMemory)
    ->Arg(kMillion)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
