// Fails every system call a save makes, one at a time and with each errno
// that a disk gives, and ends a saving process at each of them: no file is
// lost, and the result tells what happened.

#include "SaveScenario.h"
#include "TestFiles.h"

#include "platform/SaveJournal.h"
#include "platform/SystemCalls.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using pinbox::test::kSaveScenarios;
using pinbox::test::SaveScenario;
namespace sys = pinbox::sys;

constexpr int kErrors[] = {ENOSPC, EIO, EDQUOT, EINTR, EAGAIN};

// What the scenario's file system refuses, whatever the test does.
int refusedBy(const SaveScenario& scenario, sys::Call call) {
    if (!scenario.plainFileSystem) {
        return 0;
    }
    return call == sys::Call::OpenUnnamed ? EOPNOTSUPP : call == sys::Call::Link ? EPERM : 0;
}

// Fails call number `failAt` (from 0) with `error`; counts every call.
struct Injection {
    const SaveScenario& scenario;
    int failAt = -1;
    int error = 0;
    int calls = 0;
    sys::Call failed{};

    sys::FaultHook faultHook() {
        return [this](sys::Call call) {
            if (int refused = refusedBy(scenario, call); refused != 0) {
                return refused;
            }
            if (calls++ == failAt) {
                failed = call;
                return error;
            }
            return 0;
        };
    }
};

class SaveFault : public testing::TestWithParam<SaveScenario> {
protected:
    void TearDown() override { sys::setFaultHook({}); }
};

// How many system calls a save of the scenario makes.
int callsOfASave(const SaveScenario& scenario) {
    pinbox::test::SaveSetUp setUp(scenario);
    Injection count{scenario};
    sys::setFaultHook(count.faultHook());
    pinbox::IoResult saved = setUp.save();
    sys::setFaultHook({});
    EXPECT_TRUE(saved.ok) << saved.reason;
    setUp.expectSaved(saved);
    return count.calls;
}

// Runs `body` as the scenario's user: the ordinary user, in a child process,
// for a folder that must be closed to the saver.
void asTheSaver(const SaveScenario& scenario, const std::function<void()>& body) {
    if (!scenario.closedFolder) {
        body();
        return;
    }
    if (::geteuid() != 0) {
        body(); // the folder is closed to this user already
        return;
    }
    pinbox::test::TempDir scratch;
    EXPECT_TRUE(pinbox::test::runAsOrdinaryUser(scratch.path(), [&] {
        body();
        return !testing::Test::HasFailure();
    }));
}

void injectEveryFailure(const SaveScenario& scenario) {
    const int calls = callsOfASave(scenario);
    ASSERT_GT(calls, 10);
    int failures = 0;
    for (int at = 0; at < calls; ++at) {
        for (int error : kErrors) {
            pinbox::test::SaveSetUp setUp(scenario);
            Injection injection{scenario, at, error};
            sys::setFaultHook(injection.faultHook());
            pinbox::IoResult saved = setUp.save();
            sys::setFaultHook({});
            SCOPED_TRACE(std::string(scenario.name) + ": call " + std::to_string(at) + " (" +
                         sys::nameOf(injection.failed) + ") fails with " + std::strerror(error));
            if (error == EINTR) {
                // An interrupted call is made again.
                EXPECT_TRUE(saved.ok) << saved.reason;
            }
            if (saved.ok) {
                setUp.expectSaved(saved);
                continue;
            }
            ++failures;
            EXPECT_NE(saved.reason.find(std::strerror(error)), std::string::npos) << saved.reason;
            setUp.expectUnchanged();
        }
    }
    EXPECT_GT(failures, calls); // most calls matter, with every error but EINTR
    std::printf("[ figures  ] %s: %d calls, %d injected, %d failed saves, %s\n", scenario.name,
                calls, calls * static_cast<int>(std::size(kErrors)), failures,
                testing::Test::HasFailure() ? "SOMETHING LOST OR MISREPORTED" : "nothing lost");
}

void killAtEveryCall(const SaveScenario& scenario) {
    const int calls = callsOfASave(scenario);
    int journals = 0;
    for (int at = 0; at < calls; ++at) {
        pinbox::test::SaveSetUp setUp(scenario);
        pid_t child = ::fork();
        if (child == 0) {
            int count = 0;
            sys::setFaultHook([&](sys::Call call) {
                if (int refused = refusedBy(scenario, call); refused != 0) {
                    return refused;
                }
                if (count++ == at) {
                    ::raise(SIGKILL);
                }
                return 0;
            });
            static_cast<void>(setUp.save());
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        SCOPED_TRACE(std::string(scenario.name) + ": killed at call " + std::to_string(at));
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        journals += setUp.expectRecoverableAfterKill() ? 1 : 0;
        // Whatever was left, the next save goes through and cleans up.
        const std::string before = setUp.current();
        pinbox::IoResult again = setUp.save();
        EXPECT_TRUE(again.ok) << again.reason;
        setUp.expectSaved(again, before);
    }
    std::printf("[ figures  ] %s: %d kills, %d left a journal that was offered, %s\n",
                scenario.name, calls, journals,
                testing::Test::HasFailure() ? "SOMETHING LOST" : "nothing lost");
}

TEST_P(SaveFault, AFailureAtAnyCallLosesNothingAndIsReported) {
    asTheSaver(GetParam(), [&] { injectEveryFailure(GetParam()); });
}

TEST_P(SaveFault, AProcessKilledAtAnyCallLeavesTheOldContentFindable) {
    asTheSaver(GetParam(), [&] { killAtEveryCall(GetParam()); });
}

INSTANTIATE_TEST_SUITE_P(Scenarios, SaveFault, testing::ValuesIn(kSaveScenarios),
                         [](const testing::TestParamInfo<SaveScenario>& param) {
                             return std::string(param.param.name);
                         });

} // namespace
