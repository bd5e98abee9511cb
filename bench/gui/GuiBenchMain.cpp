// pinbox_gui_bench: the real window on the offscreen platform, in a start
// directory and configuration directory of its own.

#include "window/PinboxApp.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <unistd.h>

// In GuiOpenBench.cpp: the figures of the last runs against their goals.
void printGuiSummary(std::ostream& out);

namespace {
PinboxApp* g_pinbox = nullptr;
} // namespace

// The running application the benchmarks drive.
PinboxApp& benchApp() {
    return *g_pinbox;
}

namespace {

// The offscreen platform warns of what it cannot do with window hints.
void quietMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (message.contains(QStringLiteral("propagateSizeHints")) ||
        message.startsWith(QStringLiteral("QStandardPaths:"))) {
        return;
    }
    std::fprintf(stderr, "%s\n", qPrintable(message));
    if (type == QtFatalMsg) {
        std::abort();
    }
}

std::string makeTempDir(const char* name) {
    std::string pattern = (std::filesystem::temp_directory_path() / name).string();
    return ::mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
}

int runBenchmarks(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pinbox"));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    PinboxApp pinbox;
    g_pinbox = &pinbox;
    if (!pinbox.initInstance({})) {
        std::cerr << "pinbox_gui_bench: the application did not start\n";
        return 1;
    }
    QApplication::processEvents();
    try {
        benchmark::RunSpecifiedBenchmarks();
    } catch (const std::exception& error) {
        // Returning lets the temporary directories be removed.
        std::cerr << "pinbox_gui_bench: " << error.what() << "\n";
        return 1;
    }
    printGuiSummary(std::cout);
    benchmark::Shutdown();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    qInstallMessageHandler(quietMessages);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::string config = makeTempDir("pinbox-gui-bench-config-XXXXXX");
    std::string start = makeTempDir("pinbox-gui-bench-start-XXXXXX");
    if (config.empty() || start.empty() || ::chdir(start.c_str()) != 0) {
        std::cerr << "pinbox_gui_bench: cannot create the temporary directories\n";
        return 2;
    }
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    int result = runBenchmarks(argc, argv);
    std::error_code ignored;
    std::filesystem::current_path(std::filesystem::temp_directory_path(), ignored);
    std::filesystem::remove_all(start, ignored);
    std::filesystem::remove_all(config, ignored);
    return result;
}
