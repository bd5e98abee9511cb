#include "diag/FatalReport.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <typeinfo>

#include <cxxabi.h>
#include <unistd.h>

namespace pinbox {

namespace {

const char* g_program = "pinbox";
std::atomic<bool> g_normalEnd{false};

struct FatalSignal {
    int number;
    const char* text;
};

// The signals whose default action ends the process without a word.
constexpr FatalSignal kSignals[] = {
    {SIGSEGV, "ended by signal SIGSEGV (invalid memory access)"},
    {SIGBUS, "ended by signal SIGBUS (bus error)"},
    {SIGFPE, "ended by signal SIGFPE (arithmetic error)"},
    {SIGILL, "ended by signal SIGILL (illegal instruction)"},
    {SIGABRT, "ended by signal SIGABRT (aborted)"},
    {SIGTERM, "ended by signal SIGTERM (asked to terminate)"},
    {SIGHUP, "ended by signal SIGHUP (the terminal or session went away)"},
    {SIGQUIT, "ended by signal SIGQUIT"},
};
constexpr int kSignalCount = sizeof kSignals / sizeof kSignals[0];

struct sigaction g_previous[kSignalCount];

// A stack of its own, so that a stack overflow is still reported.
alignas(16) char g_signalStack[64 * 1024];

void append(char* buffer, std::size_t size, std::size_t& used, const char* text) {
    for (; *text != '\0' && used + 1 < size; ++text) {
        buffer[used++] = *text;
    }
}

void onFatalSignal(int number, siginfo_t* info, void*) {
    for (int i = 0; i < kSignalCount; ++i) {
        if (kSignals[i].number != number) {
            continue;
        }
        writeReportLine(kSignals[i].text);
        // The handler that was there before (the default, or a sanitizer's)
        // takes the signal over: a fault raises it again when the faulting
        // instruction runs once more, a sent signal is sent again.
        sigaction(number, &g_previous[i], nullptr);
        if (info == nullptr || info->si_code <= 0) {
            raise(number);
        }
        return;
    }
}

void onTerminate() {
    // Nothing here may throw: the exception may be the lack of memory.
    char text[400];
    std::size_t used = 0;
    if (std::exception_ptr current = std::current_exception()) {
        append(text, sizeof text, used, "terminated by an uncaught exception");
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& error) {
            // Demangling fails quietly, without throwing, when memory is short.
            int status = 0;
            char* name = abi::__cxa_demangle(typeid(error).name(), nullptr, nullptr, &status);
            append(text, sizeof text, used, " ");
            append(text, sizeof text, used,
                   status == 0 && name != nullptr ? name : typeid(error).name());
            std::free(name);
            append(text, sizeof text, used, ": ");
            append(text, sizeof text, used, error.what());
        } catch (...) {
            append(text, sizeof text, used, " of an unknown type");
        }
    } else {
        append(text, sizeof text, used, "terminated without an exception (std::terminate)");
    }
    text[used] = '\0';
    writeReportLine(text);
    // The abort that follows needs no second line.
    std::signal(SIGABRT, SIG_DFL);
    std::abort();
}

void onExit() {
    if (!g_normalEnd.load()) {
        writeReportLine("ended by a call of exit() before the program finished");
    }
}

} // namespace

void writeReportLine(const char* text) {
    char line[512];
    std::size_t used = 0;
    append(line, sizeof line, used, g_program);
    append(line, sizeof line, used, ": ");
    append(line, sizeof line, used, text);
    line[used++] = '\n';
    for (std::size_t done = 0; done < used;) {
        ssize_t put = ::write(STDERR_FILENO, line + done, used - done);
        if (put <= 0) {
            break;
        }
        done += static_cast<std::size_t>(put);
    }
}

void installFatalReports(const char* program) {
    static bool installed = false;
    if (installed) {
        return;
    }
    installed = true;
    g_program = program;

    stack_t stack{};
    stack.ss_sp = g_signalStack;
    stack.ss_size = sizeof g_signalStack;
    sigaltstack(&stack, nullptr);
    struct sigaction action {};
    action.sa_sigaction = onFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < kSignalCount; ++i) {
        sigaction(kSignals[i].number, &action, &g_previous[i]);
    }
    // A write to a pipe whose reader has gone fails with EPIPE instead.
    std::signal(SIGPIPE, SIG_IGN);
    std::set_terminate(onTerminate);
    std::atexit(onExit);
}

void markNormalEnd() {
    g_normalEnd.store(true);
}

} // namespace pinbox
