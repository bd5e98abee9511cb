// The settings store on a settings file grown large: what start-up reads and
// writes back, and the batch of settings the window writes when it closes.

#include "BenchFiles.h"
#include "platform/IniFile.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <string>
#include <sys/time.h>

namespace {

// A file of `megabytes` MB: a section of filler lines that another program
// left, then the window's own settings.
std::string settingsFile(int megabytes) {
    const std::string path =
        BenchFiles::get().pathFor("Pinbox" + std::to_string(megabytes) + ".ini");
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return {};
    }
    std::fputs("[Filler]\r\n", file);
    const long bytes = static_cast<long>(megabytes) << 20;
    for (long written = 0, i = 0; written < bytes; ++i) {
        written += std::fprintf(file, "key%ld=a value that fills the file up, line %ld\r\n", i, i);
    }
    std::fputs("[Settings]\r\nListStyleID=3\r\nUseImage=1\r\nTopMost=0\r\nLoadLastFile=1\r\n"
               "WindowPos=0:1:-1:-1:-1:-1:0:0:171:740\r\n"
               "WindowPanePos=159:272:159:302:159:102\r\n[ColumnWidth]\r\nURL=120\r\n",
               file);
    std::fclose(file);
    return path;
}

// A time in the past of its own for each run, as a file from another session
// has: the store's memory of the file no longer counts.
void asAtStart(const std::string& path, long run) {
    timeval times[2]{};
    ::gettimeofday(&times[0], nullptr);
    times[0].tv_sec -= 3600 + run;
    times[1] = times[0];
    ::utimes(path.c_str(), times);
}

void BM_SettingsAtStartUp(benchmark::State& state) {
    const std::string path = settingsFile(static_cast<int>(state.range(0)));
    long run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        asAtStart(path, run++);
        state.ResumeTiming();
        // What the window reads at start, and the options it writes back.
        int sum = 0;
        for (const char* key : {"ListStyleID", "UseImage", "TopMost", "LoadLastFile",
                                "SortSubfolders", "ShowUrlColumn"}) {
            sum += readIniInt("Settings", key, 0, path);
        }
        sum += static_cast<int>(readIniString("Settings", "WindowPos", "", 512, path).size());
        sum += static_cast<int>(readIniString("Settings", "WindowPanePos", "", 512, path).size());
        sum += readIniInt("ColumnWidth", "URL", 80, path);
        for (const char* key : {"UseImage", "TopMost", "LoadLastFile", "ListStyleID"}) {
            sum += writeIniString("Settings", key,
                                  std::to_string(readIniInt("Settings", key, 0, path)), path)
                       ? 1
                       : 0;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetLabel(std::to_string(state.range(0)) + " MB");
}
BENCHMARK(BM_SettingsAtStartUp)->Arg(2)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SettingsAtCloseInABatch(benchmark::State& state) {
    const std::string path = settingsFile(static_cast<int>(state.range(0)));
    long run = 0;
    for (auto _ : state) {
        pinbox::IniBatch batch(path);
        const std::string moved = std::to_string(run++ % 500);
        bool ok = writeIniString("Settings", "WindowPos", "0:1:-1:-1:-1:-1:" + moved + ":0:171:740",
                                 path);
        ok =
            writeIniString("Settings", "WindowPanePos", "159:272:159:302:159:" + moved, path) && ok;
        ok = writeIniString("ColumnWidth", "URL", moved, path) && ok;
        for (int i = 1; i <= 4; ++i) {
            ok = writeIniString("Recent File List", "File" + std::to_string(i),
                                "/home/user/bookmarks" + moved + ".htm", path) &&
                 ok;
        }
        if (!ok) {
            state.SkipWithError("a setting was refused");
        }
        benchmark::DoNotOptimize(batch.commit());
    }
    state.SetLabel(std::to_string(state.range(0)) + " MB");
}
BENCHMARK(BM_SettingsAtCloseInABatch)
    ->Arg(2)
    ->Arg(200)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
