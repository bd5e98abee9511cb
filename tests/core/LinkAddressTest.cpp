/*
 * These tests cover how an address is reduced to a server key, what becomes of its fragment, and
 * how jobs are handed out under such keys. The scheduler is driven by hand: jobs are added with a
 * key, next() hands one out or nothing, and finish() makes room again. No request is made and no
 * real clock is read, since times are passed in as plain numbers. That makes the order of jobs
 * exact enough to compare.
 */
#include "links/LinkAddress.h"
#include "links/LinkScheduler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

namespace {

// The key is the host in lower case with its port, 443 for https and otherwise 80 where none is
// given; user and password are dropped. A colon inside [::1] or after the ? is not taken for a
// port. hostKey does not judge the address: it makes a key even of "javascript:alert(1)", so
// whether to fetch must be asked of isWebAddress.
TEST(LinkAddress, TellsWhatIsFetchedAndFromWhere) {
    struct Case {
        const char* address;
        bool web;
        const char* host;
    };
    const std::vector<Case> cases = {
        {"http://Example.ORG/a", true, "example.org:80"},
        {"HTTPS://example.org", true, "example.org:443"},
        {"https://user:pw@example.org:8443/x?y#z", true, "example.org:8443"},
        {"http://[::1]:81/", true, "[::1]:81"},
        {"http://[::1]/", true, "[::1]:80"},
        {"http://example.org?q=a:b", true, "example.org:80"},
        {"ftp://example.org/", false, "example.org:80"},
        {"javascript:alert(1)", false, "alert(1):80"},
        {"place:sort=8", false, "sort=8:80"},
        {"httpx://a/", false, "a:80"},
        {"example.org", false, "example.org:80"},
        {"", false, ":80"},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(isWebAddress(test.address), test.web) << test.address;
        EXPECT_EQ(hostKey(test.address), test.host) << test.address;
    }
}

TEST(LinkAddress, KeepsTheOldFragmentUnlessTheNewAddressHasOne) {
    EXPECT_EQ(keepFragment("http://b/", "http://a/#x"), "http://b/#x");
    EXPECT_EQ(keepFragment("http://b/#y", "http://a/#x"), "http://b/#y");
    EXPECT_EQ(keepFragment("http://b/", "http://a/"), "http://b/");
    // An empty fragment still counts as one, so the bare # is carried over. withoutFragment cuts
    // at the first #, not the last.
    EXPECT_EQ(keepFragment("http://b/", "http://a/#"), "http://b/#");
    EXPECT_EQ(withoutFragment("http://a/p?q#f#g"), "http://a/p?q");
}

// Runs the scheduler with every request lasting one step and returns, per
// step, the jobs that ran.
std::vector<std::vector<std::size_t>> runSteps(LinkScheduler& scheduler, int maxSteps) {
    std::vector<std::vector<std::size_t>> steps;
    // The bound on steps ends the loop if the scheduler stops handing out jobs while some still
    // wait. The caller then sees waiting() above zero.
    for (int step = 0; step < maxSteps && scheduler.waiting() > 0; ++step) {
        std::vector<std::size_t> running;
        while (std::optional<std::size_t> job = scheduler.next()) {
            running.push_back(*job);
        }
        // Jobs are finished only after next() has run dry, so that the limits apply to the whole
        // step.
        for (std::size_t job : running) {
            scheduler.finish(job);
        }
        steps.push_back(running);
    }
    return steps;
}

// At most 8 jobs run at once and 2 per server. Step one takes job 0 from a and then one from each
// of seven b servers, which fills the 8. Step two goes on with the next server in turn, 17 to 19,
// before a gets its two places. Jobs 3 to 9 then need four steps of 2, 2, 2 and 1, six in all.
TEST(LinkScheduler, KeepsWithinTheLimitsAndLetsServersTakeTurns) {
    LinkScheduler scheduler(LinkLimits{8, 2});
    // Jobs 0-9 on host a, 10-19 on hosts b0..b9.
    for (std::size_t job = 0; job < 10; ++job) {
        scheduler.add(job, "a:80");
    }
    for (std::size_t job = 10; job < 20; ++job) {
        scheduler.add(job, "b" + std::to_string(job) + ":80");
    }
    auto steps = runSteps(scheduler, 100);
    ASSERT_EQ(scheduler.waiting(), 0u);
    std::vector<std::size_t> all;
    for (const auto& step : steps) {
        EXPECT_LE(step.size(), 8u);
        EXPECT_LE(std::count_if(step.begin(), step.end(), [](std::size_t j) { return j < 10; }), 2);
        all.insert(all.end(), step.begin(), step.end());
    }
    std::sort(all.begin(), all.end());
    std::vector<std::size_t> expected(20);
    for (std::size_t i = 0; i < 20; ++i) {
        expected[i] = i;
    }
    EXPECT_EQ(all, expected);
    // The one busy server does not hold up the others: they are done in the
    // first two steps, and host a's jobs keep their order.
    ASSERT_GE(steps.size(), 2u);
    EXPECT_EQ(steps[0], (std::vector<std::size_t>{0, 10, 11, 12, 13, 14, 15, 16}));
    EXPECT_EQ(steps[1], (std::vector<std::size_t>{17, 18, 19, 1, 2}));
    EXPECT_EQ(steps.size(), 6u); // then a's last seven, two at a time
}

TEST(LinkScheduler, StartsAWaitingJobWhenOneOfItsServerEnds) {
    LinkScheduler scheduler(LinkLimits{8, 1});
    scheduler.add(0, "a:80");
    scheduler.add(1, "a:80");
    EXPECT_EQ(scheduler.next(), 0u);
    EXPECT_EQ(scheduler.next(), std::nullopt);
    scheduler.finish(7); // not running: nothing changes
    EXPECT_EQ(scheduler.next(), std::nullopt);
    scheduler.finish(0);
    EXPECT_EQ(scheduler.next(), 1u);
    EXPECT_EQ(scheduler.running(), 1u);
    EXPECT_EQ(scheduler.waiting(), 0u);
}

// The third limit is the rest a server gets, counted from the end of its last request. Job 0 ends
// at 100, so a is free at 1100, not at 1099; job 2 ends at 600, so b is free at 1600.
TEST(LinkScheduler, LetsAServerRestBetweenRequestsWhileOthersGoOn) {
    LinkScheduler scheduler(LinkLimits{4, 1, 1000});
    scheduler.add(0, "a:80");
    scheduler.add(1, "a:80");
    scheduler.add(2, "b:80");
    scheduler.add(3, "b:80");
    EXPECT_EQ(scheduler.next(0), 0u);
    EXPECT_EQ(scheduler.next(0), 2u);
    EXPECT_EQ(scheduler.next(0), std::nullopt);
    EXPECT_EQ(scheduler.restEnds(), std::nullopt); // held by the limit, not by a rest
    scheduler.finish(0, 100);
    EXPECT_EQ(scheduler.next(500), std::nullopt);
    EXPECT_EQ(scheduler.restEnds(), 1100);
    scheduler.finish(2, 600);
    EXPECT_EQ(scheduler.next(1099), std::nullopt);
    // With both servers resting, the earlier end is reported. Once job 1 has started, a has
    // nothing waiting and only b's 1600 is left.
    EXPECT_EQ(scheduler.restEnds(), 1100);
    EXPECT_EQ(scheduler.next(1100), 1u);
    EXPECT_EQ(scheduler.next(1100), std::nullopt);
    EXPECT_EQ(scheduler.restEnds(), 1600);
    EXPECT_EQ(scheduler.next(1600), 3u);
    EXPECT_EQ(scheduler.waiting(), 0u);
}

} // namespace
