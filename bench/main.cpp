// pinbox_bench: reading, writing and memory of the model, with their
// baselines in the same run so that the ratios compare like with like.

#include "SummaryReporter.h"

#include <benchmark/benchmark.h>
#include <exception>
#include <iostream>
#include <unistd.h>

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    SummaryReporter reporter(::isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_Color
                                                     : benchmark::ConsoleReporter::OO_None);
    try {
        benchmark::RunSpecifiedBenchmarks(&reporter);
    } catch (const std::exception& error) {
        // Returning lets the temporary directory be removed.
        std::cerr << "pinbox_bench: " << error.what() << "\n";
        return 1;
    }
    reporter.printSummary(std::cout);
    benchmark::Shutdown();
    return 0;
}
