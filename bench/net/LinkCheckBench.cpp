// A check of 10,000 bookmarks against servers on 127.0.0.1 that answer after
// 50 ms: how long it takes against what the limits allow, and how much the
// heap grows above the open document meanwhile.

#include "BenchFiles.h"
#include "BenchModel.h"
#include "LoopbackServer.h"
#include "ModelStats.h"
#include "linkcheck/LinkChecker.h"
#include "links/LinkPlan.h"
#include "links/LinkRecord.h"
#include "model/BookmarkReader.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kBookmarks = 10000;
constexpr int kDelayMs = 50;
// Servers enough for the limit in all to be reached with two per server.
constexpr int kServers = 8;

// The resident set of the process, from /proc.
double residentBytes() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            return line.mid(6).trimmed().split(' ').value(0).toDouble() * 1024;
        }
    }
    return 0;
}

void CheckLinks(benchmark::State& state) {
    const std::string& path = BenchFiles::get().input(kBookmarks);
    for (auto _ : state) {
        std::vector<std::unique_ptr<LoopbackServer>> servers;
        for (int i = 0; i < kServers; ++i) {
            servers.push_back(std::make_unique<LoopbackServer>());
            servers.back()->setDelay(kDelayMs);
        }
        auto model = std::make_unique<BenchModel>();
        if (!readBookmarkFile(path, model->tree, model->root, kBenchColors)) {
            state.SkipWithError("cannot read the generated file");
            break;
        }
        LinkPlan plan = planLinkCheck(model->tree, {model->root, true, true}, 0);
        // Each bookmark is fetched from one of the servers, as many servers
        // as a real file's would be.
        std::vector<std::string> addresses;
        for (std::size_t i = 0; i < plan.toCheck.size(); ++i) {
            addresses.push_back(
                servers[i % kServers]->url(QStringLiteral("/slow?n=%1").arg(i)).toStdString());
        }
        const std::uint64_t document = heapInUse();
        const double residentBefore = residentBytes();
        std::uint64_t peakHeap = document;
        double peakResident = residentBefore;

        LinkChecker checker;
        int stored = 0;
        QObject::connect(&checker, &LinkChecker::checked, [&](int job, const LinkResult& result) {
            // Kept in the bookmark's tag, as the window keeps it.
            storeLinkResult(*plan.toCheck[static_cast<std::size_t>(job)].item, result, 1);
            stored += result.state == LinkState::Ok;
        });
        QEventLoop loop;
        QObject::connect(&checker, &LinkChecker::finished, &loop, &QEventLoop::quit);
        QTimer sample;
        QObject::connect(&sample, &QTimer::timeout, [&] {
            peakHeap = std::max(peakHeap, heapInUse());
            peakResident = std::max(peakResident, residentBytes());
        });
        sample.start(50);
        // Bounded: twice the goal.
        QTimer::singleShot(4 * kBookmarks * kDelayMs / 8, &loop, &QEventLoop::quit);
        QElapsedTimer clock;
        clock.start();
        checker.start(addresses);
        loop.exec();
        const double seconds = static_cast<double>(clock.elapsed()) / 1000.0;
        state.SetIterationTime(seconds);
        if (stored != static_cast<int>(addresses.size())) {
            state.SkipWithError("not every bookmark answered");
            break;
        }
        const double goal = 2.0 * kBookmarks * kDelayMs / 1000.0 / kFirstPassLimits.total;
        state.counters["bookmarks"] = static_cast<double>(addresses.size());
        state.counters["seconds"] = seconds;
        state.counters["goal_seconds"] = goal;
        state.counters["ideal_seconds"] = goal / 2;
        state.counters["heap_above_document_MB"] = static_cast<double>(peakHeap - document) / 1e6;
        state.counters["resident_growth_MB"] = (peakResident - residentBefore) / 1e6;
    }
}

} // namespace

BENCHMARK(CheckLinks)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
