#include "diag/FatalReport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Ending {
    std::string stderrText;
    int status = 0;
};

// Runs `body` in a child process with the reports installed and returns
// what it wrote to standard error and how it ended. A body that returns ends
// the child with status 0 and no exit handlers.
Ending runChild(const std::function<void()>& body) {
    int pipeFds[2];
    EXPECT_EQ(::pipe(pipeFds), 0);
    pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        ::dup2(pipeFds[1], STDERR_FILENO);
        pinbox::installFatalReports("pinbox");
        // What escapes the body ends the process, as at the top of a program.
        [&]() noexcept { body(); }();
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    Ending ending;
    char buffer[4096];
    for (ssize_t got; (got = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) {
        ending.stderrText.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(pipeFds[0]);
    ::waitpid(child, &ending.status, 0);
    return ending;
}

// Deep enough to overflow any stack; the volatile array keeps each frame.
volatile int g_depthLimit = 1 << 30;
int recurse(int depth) {
    if (depth > g_depthLimit) {
        return 0;
    }
    volatile char frame[512];
    frame[0] = static_cast<char>(depth);
    return recurse(depth + 1) + frame[0];
}

TEST(FatalReportTest, EveryAbnormalEndLeavesALineWithItsCause) {
    const struct {
        const char* name;
        std::function<void()> body;
        const char* line;
        int signal; // the signal that ends the child, or 0
        int exitCode;
    } cases[] = {
        {"sent SIGTERM", [] { ::raise(SIGTERM); }, "pinbox: ended by signal SIGTERM", SIGTERM, 0},
        {"sent SIGHUP", [] { ::raise(SIGHUP); }, "pinbox: ended by signal SIGHUP", SIGHUP, 0},
        {"abort", [] { std::abort(); }, "pinbox: ended by signal SIGABRT", SIGABRT, 0},
        {"uncaught exception", [] { throw std::runtime_error("the drop target is gone"); },
         "pinbox: terminated by an uncaught exception std::runtime_error: the drop target is gone",
         SIGABRT, 0},
        {"stray exit", [] { std::exit(3); },
         "pinbox: ended by a call of exit() before the program finished", 0, 3},
    };
    for (const auto& c : cases) {
        Ending ending = runChild(c.body);
        EXPECT_NE(ending.stderrText.find(c.line), std::string::npos)
            << c.name << ": " << ending.stderrText;
        if (c.signal != 0) {
            ASSERT_TRUE(WIFSIGNALED(ending.status)) << c.name;
            EXPECT_EQ(WTERMSIG(ending.status), c.signal) << c.name;
        } else {
            ASSERT_TRUE(WIFEXITED(ending.status)) << c.name;
            EXPECT_EQ(WEXITSTATUS(ending.status), c.exitCode) << c.name;
        }
    }
}

// A sanitizer may take a fault over after the report, so only the line and
// an abnormal end are certain.
TEST(FatalReportTest, FaultsAndStackOverflowsAreReported) {
    const struct {
        const char* name;
        std::function<void()> body;
    } cases[] = {
        {"write to a read-only page",
         [] {
             void* page = ::mmap(nullptr, 4096, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
             *static_cast<volatile char*>(page) = 1;
         }},
        {"stack overflow", [] { std::exit(recurse(0)); }},
    };
    for (const auto& c : cases) {
        Ending ending = runChild(c.body);
        EXPECT_NE(ending.stderrText.find("pinbox: ended by signal SIGSEGV"), std::string::npos)
            << c.name << ": " << ending.stderrText;
        EXPECT_FALSE(WIFEXITED(ending.status) && WEXITSTATUS(ending.status) == 0) << c.name;
    }
}

TEST(FatalReportTest, AWriteToAClosedPipeFailsInsteadOfEndingTheProcess) {
    Ending ending = runChild([] {
        int fds[2];
        if (::pipe(fds) != 0) {
            ::_exit(2);
        }
        ::close(fds[0]);
        ssize_t put = ::write(fds[1], "x", 1);
        ::_exit(put < 0 && errno == EPIPE ? 0 : 4);
    });
    ASSERT_TRUE(WIFEXITED(ending.status));
    EXPECT_EQ(WEXITSTATUS(ending.status), 0);
    EXPECT_EQ(ending.stderrText, "");
}

} // namespace
