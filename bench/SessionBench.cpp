// Reading the page out of a Firefox session with a long history: one tab of
// 160,000 entries, the shape that made a reader which rescans each container
// after every object quadratic. The baseline is a check of the same JSON that
// builds nothing (nlohmann::json::accept), timed alternately in the same run.

#include "PairedTiming.h"
#include "browser/FirefoxProvider.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <string>

namespace {

std::string longHistory(int entries) {
    std::string json = R"({"version":["sessionrestore",1],"windows":[{"tabs":[{"entries":[)";
    for (int i = 1; i <= entries; ++i) {
        const std::string n = std::to_string(i);
        json += (i > 1 ? "," : "") + std::string(R"({"url":"https://example.org/articles/)") + n +
                R"(?ref=history","title":"Article )" + n + R"( of a long reading session","ID":)" +
                n + R"(,"cacheKey":0,"docshellUUID":"{2d4f6a1c-0b3e-4c5d-9e8f-7a6b5c4d3e2f}",)" +
                R"("triggeringPrincipal_base64":"eyIzIjp7fX0=","hasUserInteraction":true})";
    }
    return json + R"(],"index":)" + std::to_string(entries) +
           R"(,"lastAccessed":1700000000000}],"selected":1}],"selectedWindow":1})";
}

void ReadSessionPage(benchmark::State& state) {
    const std::string json = longHistory(static_cast<int>(state.range(0)));
    PairedTiming timing;
    for (auto _ : state) {
        bool ran = timing.run(
            state, [&] { return pinbox::firefox::selectedPage(json).has_value(); },
            [&] { return nlohmann::json::accept(json); });
        if (!ran) {
            break;
        }
    }
    timing.report(state, "read", "accept");
    state.counters["json_MiB"] = static_cast<double>(json.size()) / (1 << 20);
}

} // namespace

BENCHMARK(ReadSessionPage)->Arg(160000)->Unit(benchmark::kMillisecond)->UseManualTime();
