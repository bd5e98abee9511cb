// A Shift_JIS or EUC-JP file against the same text in UTF-8: reading it into
// a model and writing the model back in its encoding, timed alternately in
// the same iterations. The encoded file is the largest generated export
// written in that encoding (what it cannot hold as character references);
// the UTF-8 one is that file's text read back, so both hold the same text.

#include "BenchFiles.h"
#include "BenchModel.h"
#include "BenchSizes.h"
#include "model/BookmarkReader.h"
#include "model/BookmarkWriter.h"
#include "platform/Charset.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view kEncodings[] = {pinbox::kShiftJis, pinbox::kEucJp};

void Save(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The text with its charset declaration naming `to` instead of `from`.
std::string redeclared(std::string text, std::string_view from, std::string_view to) {
    const std::string declared = "charset=" + std::string(from);
    std::size_t at = text.find(declared);
    if (at != std::string::npos) {
        text.replace(at, declared.size(), "charset=" + std::string(to));
    }
    return text;
}

struct Timing {
    std::vector<double> read;
    std::vector<double> write;
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Reads `path` and writes its model back to `out` in the file's encoding.
bool readAndWrite(const std::string& path, const std::string& out, Timing& timing) {
    auto start = std::chrono::steady_clock::now();
    auto model = std::make_unique<BenchModel>();
    BookmarkFileFormat format;
    if (!readBookmarkFile(path, model->tree, model->root, kBenchColors, &format)) {
        return false;
    }
    auto read = std::chrono::steady_clock::now();
    if (!writeBookmarkFile(out, model->tree, model->root, kBenchColors, {}, format)) {
        return false;
    }
    auto written = std::chrono::steady_clock::now();
    timing.read.push_back(std::chrono::duration<double>(read - start).count());
    timing.write.push_back(std::chrono::duration<double>(written - read).count());
    return true;
}

void EncodedVsUtf8(benchmark::State& state) {
    const std::string_view encoding = kEncodings[state.range(0)];
    BenchFiles& files = BenchFiles::get();
    const std::string name(encoding);
    const std::string encodedPath = files.pathFor("encoded-" + name + ".html");
    const std::string utf8Path = files.pathFor("encoded-" + name + "-utf8.html");
    {
        const std::string text = load(files.input(kLargestSize));
        Save(encodedPath,
             pinbox::encodeFromUtf8(redeclared(text, pinbox::kUtf8, encoding), encoding));
        std::string back;
        if (!pinbox::decodeToUtf8(load(encodedPath), encoding, back)) {
            state.SkipWithError("the encoded file does not read back");
            return;
        }
        Save(utf8Path, redeclared(back, encoding, pinbox::kUtf8));
    }
    Timing encoded;
    Timing utf8;
    const std::string out = files.pathFor("encoded-out.html");
    bool encodedFirst = true;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        bool ok =
            encodedFirst
                ? readAndWrite(encodedPath, out, encoded) && readAndWrite(utf8Path, out, utf8)
                : readAndWrite(utf8Path, out, utf8) && readAndWrite(encodedPath, out, encoded);
        encodedFirst = !encodedFirst;
        if (!ok) {
            state.SkipWithError("cannot read or write a file");
            break;
        }
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    const double encodedRead = median(encoded.read);
    const double encodedWrite = median(encoded.write);
    const double utf8Read = median(utf8.read);
    const double utf8Write = median(utf8.write);
    state.counters["read_ms"] = encodedRead * 1e3;
    state.counters["utf8_read_ms"] = utf8Read * 1e3;
    state.counters["write_ms"] = encodedWrite * 1e3;
    state.counters["utf8_write_ms"] = utf8Write * 1e3;
    state.counters["read_ratio"] = utf8Read > 0 ? encodedRead / utf8Read : 0;
    state.counters["write_ratio"] = utf8Write > 0 ? encodedWrite / utf8Write : 0;
    state.counters["goal"] = 2;
    state.SetLabel(name);
}

} // namespace

BENCHMARK(EncodedVsUtf8)
    ->DenseRange(0, 1)
    ->Iterations(9)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
