// pinbox_net_bench: the link check against servers on 127.0.0.1, in a
// QCoreApplication.

#include <QCoreApplication>

#include <benchmark/benchmark.h>
#include <cstdlib>

int main(int argc, char** argv) {
    // Cleared before any other code runs, since a proxy set in the environment could come between
    // the check and its loopback servers and distort the times.
    for (const char* name :
         {"http_proxy", "https_proxy", "all_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY"}) {
        ::unsetenv(name);
    }
    // Must outlive the benchmark run, whose QEventLoop and QTimer need an application object.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
