/*
 * Keeps the figures of each benchmark as it is reported, besides the usual console output, and
 * turns them into a closing summary that judges them against fixed goals. Results are stored in a
 * map under the benchmark's name and argument text, and the summary only looks them up there, so
 * it has to be printed after the runs have been reported. Some ratios are worked out here from two
 * stored times, others are read from counters that the benchmarks set themselves. A benchmark
 * without a stored result shows as a dash or its lines are left out.
 */
#include "SummaryReporter.h"

#include "BenchSizes.h"

#include <cstdio>

namespace {

// The goals the figures are judged by.
constexpr double kReadGoal = 3.0;
constexpr double kWriteGoal = 2.0;
// In bytes per entry. This goal is met only below the figure; the others are also met when
// equalled.
constexpr double kOverheadGoal = 200.0;
constexpr double kFindDuplicatesMs = 100.0;
constexpr double kFindDuplicatesVsRead = 2.0;
// Holds for the merge and for its undo separately, not for their sum.
constexpr double kMergeDuplicatesMs = 200.0;

const char* verdict(bool met) {
    return met ? "met" : "MISSED";
}

} // namespace

void SummaryReporter::ReportRuns(const std::vector<Run>& reports) {
    ConsoleReporter::ReportRuns(reports);
    for (const Run& run : reports) {
        if (run.error_occurred) {
            continue;
        }
        // With repetitions the median stands for the group.
        bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        // Mean, deviation and the like share the key of the runs they sum up and would overwrite
        // their entry.
        if (run.run_type == Run::RT_Aggregate && !median) {
            continue;
        }
        // Creates the entry at the first run. Repetitions and their median land on the same one.
        Result& result = m_results[{run.run_name.function_name, run.run_name.args}];
        // A median, once stored, gives way only to another median; without one, the last run
        // reported stays.
        if (result.median && !median) {
            continue;
        }
        // The adjusted time is per iteration in the run's own unit, so 250 ms is divided by 1000
        // to give 0.25 s.
        result.seconds =
            run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        result.median = median;
        result.counters = run.counters;
    }
}

// The size has to match the whole argument text, so a benchmark registered without an argument
// cannot be found this way.
const SummaryReporter::Result* SummaryReporter::find(const std::string& name, int size) const {
    auto found = m_results.find({name, std::to_string(size)});
    return found == m_results.end() ? nullptr : &found->second;
}

double SummaryReporter::Counter(const std::string& name, int size, const char* counter) const {
    const Result* result = find(name, size);
    if (result == nullptr) {
        return 0;
    }
    auto found = result->counters.find(counter);
    return found == result->counters.end() ? 0 : found->second.value;
}

void SummaryReporter::printSummary(std::ostream& out) const {
    printRatios(out);
    printMemory(out);
    printDuplicates(out);
}

// The ratio of the separate runs of `work` and `baseline` or, with `paired`,
// that of the paired benchmark, which is then the one judged ("2.10 (separate
// 2.35), met"); "-" for what did not run.
std::string SummaryReporter::ratio(int size, const char* work, const char* baseline,
                                   const char* paired, double goal) const {
    // Zero stands for "no ratio" from here on.
    double separate = 0;
    const Result* w = find(work, size);
    const Result* b = find(baseline, size);
    if (w != nullptr && b != nullptr && b->seconds > 0) {
        separate = w->seconds / b->seconds;
    }
    double judged = paired != nullptr ? Counter(paired, size, "ratio") : separate;

    char text[80];
    std::string result = "-";
    if (judged > 0) {
        std::snprintf(text, sizeof text, "%.2f", judged);
        result = text;
    }
    // If only the separate runs exist, the text is "- (separate 2.35)" and carries no verdict.
    if (paired != nullptr && separate > 0) {
        std::snprintf(text, sizeof text, " (separate %.2f)", separate);
        result += text;
    }
    // The unrounded value is judged: 2.004 prints as 2.00 yet misses a goal of 2.
    if (judged > 0) {
        result += ", ";
        result += verdict(judged <= goal);
    }
    return result;
}

void SummaryReporter::printRatios(std::ostream& out) const {
    char line[200];
    std::snprintf(line, sizeof line,
                  "\nRatios of wall-clock time (goals: reading within %.0fx, writing within "
                  "%.0fx)\n%9s  %-22s  %s\n",
                  kReadGoal, kWriteGoal, "bookmarks", "Read/LineCount",
                  "Write/PlainWrite (paired)");
    out << line;
    for (int size : kBenchSizes) {
        // Reading is bound by the processor and steady, so separate runs
        // compare well; writing waits for the disk, whose speed drifts.
        std::string read = ratio(size, "Read", "LineCount", nullptr, kReadGoal);
        std::string write = ratio(size, "Write", "PlainWrite", "WriteVsPlainWrite", kWriteGoal);
        // The widths repeat those of the heading, which keeps the columns aligned.
        std::snprintf(line, sizeof line, "%9d  %-22s  %s\n", size, read.c_str(), write.c_str());
        out << line;
    }
}

void SummaryReporter::printMemory(std::ostream& out) const {
    if (find("Memory", kLargestSize) == nullptr) {
        return;
    }
    double overhead = Counter("Memory", kLargestSize, "overhead_per_entry");
    char line[240];
    std::snprintf(line, sizeof line,
                  "\nMemory of the model of %d bookmarks: %.0f heap bytes, %.0f text bytes, "
                  "%.0f entries\noverhead per entry: %.1f bytes (%s; goal under %.0f)\n",
                  kLargestSize, Counter("Memory", kLargestSize, "model_bytes"),
                  Counter("Memory", kLargestSize, "text_bytes"),
                  Counter("Memory", kLargestSize, "entries"), overhead,
                  verdict(overhead < kOverheadGoal), kOverheadGoal);
    out << line;
}

void SummaryReporter::printDuplicates(std::ostream& out) const {
    // This benchmark is stored with an empty argument text, hence the direct lookup instead of
    // find().
    const bool merged = m_results.count({"MergeAllGroupsAndUndo", ""}) != 0;
    if (find("FindDuplicatesVsRead", 0) == nullptr && find("FindDuplicatesVsRead", 1) == nullptr &&
        !merged) {
        return;
    }
    char line[240];
    out << "\n";
    // Keyed by the argument: without and with every address option.
    for (int options : {0, 1}) {
        if (find("FindDuplicatesVsRead", options) == nullptr) {
            continue;
        }
        // Hides the member function find() for the rest of the loop body, so lookups by name must
        // come before it.
        double find = Counter("FindDuplicatesVsRead", options, "find_ms");
        double ratio = Counter("FindDuplicatesVsRead", options, "ratio");
        std::snprintf(line, sizeof line,
                      "Duplicates of %d bookmarks, %s: found in %.1f ms (%s; goal %.0f ms), "
                      "%.2f times reading (%s; goal %.0f)\n",
                      kLargestSize, options != 0 ? "every option" : "no options", find,
                      verdict(find <= kFindDuplicatesMs), kFindDuplicatesMs, ratio,
                      verdict(ratio <= kFindDuplicatesVsRead), kFindDuplicatesVsRead);
        out << line;
    }
    if (merged) {
        // The check of merged guarantees the entry, so at() cannot throw.
        const Result* merge = &m_results.at({"MergeAllGroupsAndUndo", ""});
        auto counter = [&](const char* name) {
            auto found = merge->counters.find(name);
            return found == merge->counters.end() ? 0.0 : found->second.value;
        };
        double mergeMs = counter("merge_ms");
        double undoMs = counter("undo_ms");
        // One verdict covers both times: 150 ms with an undo of 210 ms is a miss.
        std::snprintf(line, sizeof line,
                      "Merging %.0f groups (%.0f repeats): %.1f ms, its undo %.1f ms (%s; goal "
                      "%.0f ms each)\n",
                      counter("groups"), counter("removed"), mergeMs, undoMs,
                      verdict(mergeMs <= kMergeDuplicatesMs && undoMs <= kMergeDuplicatesMs),
                      kMergeDuplicatesMs);
        out << line;
    }
}
