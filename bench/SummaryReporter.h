#pragma once

#include <benchmark/benchmark.h>
#include <map>
#include <ostream>
#include <string>
#include <utility>

// The console report, keeping each result so that the ratios between the
// benchmarks and their baselines can be printed at the end of the run.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    using benchmark::ConsoleReporter::ConsoleReporter;

    void ReportRuns(const std::vector<Run>& reports) override;
    void printSummary(std::ostream& out) const;

private:
    struct Result {
        double seconds = 0; // wall clock per iteration
        bool median = false;
        benchmark::UserCounters counters;
    };
    // Keyed by benchmark name and argument.
    using Key = std::pair<std::string, std::string>;

    const Result* find(const std::string& name, int size) const;
    // A user counter of a result; 0 when there is none.
    double Counter(const std::string& name, int size, const char* counter) const;
    std::string ratio(int size, const char* work, const char* baseline, const char* paired,
                      double goal) const;
    void printRatios(std::ostream& out) const;
    void printMemory(std::ostream& out) const;
    void printDuplicates(std::ostream& out) const;

    std::map<Key, Result> m_results;
};
