#pragma once

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

// Times an operation and its baseline alternately within one benchmark, so
// that both meet the same state of the disk and the caches (separate
// benchmarks run seconds apart and drift). The iteration time is their sum.
class PairedTiming {
public:
    // Runs both once and sets the iteration time; false, with the benchmark
    // skipped, if either fails. `work` and `baseline` give true on success;
    // what they leave for the caller to free is freed outside the timing.
    template <typename Work, typename Baseline>
    bool run(benchmark::State& state, Work&& work, Baseline&& baseline) {
        double workSeconds = 0;
        double baselineSeconds = 0;
        // Alternating the order keeps either from always following the other.
        bool ok = (m_turns++ % 2 == 0) ? time(work, workSeconds) && time(baseline, baselineSeconds)
                                       : time(baseline, baselineSeconds) && time(work, workSeconds);
        if (!ok) {
            state.SkipWithError("an operation failed");
            return false;
        }
        m_work += workSeconds;
        m_baseline += baselineSeconds;
        state.SetIterationTime(workSeconds + baselineSeconds);
        return true;
    }

    // Counters: milliseconds of each per iteration, and their ratio.
    void report(benchmark::State& state, const std::string& work,
                const std::string& baseline) const {
        double turns = static_cast<double>(m_turns);
        state.counters[work + "_ms"] = m_work * 1e3 / turns;
        state.counters[baseline + "_ms"] = m_baseline * 1e3 / turns;
        state.counters["ratio"] = m_baseline > 0 ? m_work / m_baseline : 0;
    }

    // Called, untimed, before each operation: so that neither pays for what
    // the other left running (memory freed on a thread of its own).
    void setSettle(std::function<void()> settle) { m_settle = std::move(settle); }

private:
    void settle() const {
        if (m_settle) {
            m_settle();
        }
    }

    template <typename Operation> bool time(Operation& operation, double& seconds) {
        settle();
        auto start = std::chrono::steady_clock::now();
        bool ok = operation();
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        return ok;
    }

    std::function<void()> m_settle;
    std::int64_t m_turns = 0;
    double m_work = 0;
    double m_baseline = 0;
};
