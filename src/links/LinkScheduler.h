#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <unordered_map>

// How many requests may run at once, in all and to one server, and how long
// a server rests between the end of one request and the start of the next.
struct LinkLimits {
    int total = 8;
    int perHost = 2;
    int restMs = 0;
};

// The first pass runs at full pace; the second, for what failed in it, asks
// each server one thing at a time with a second's rest between, so that a
// server that was busy has time to recover, while other servers go on.
inline constexpr LinkLimits kFirstPassLimits{8, 2, 0};
inline constexpr LinkLimits kRecheckLimits{4, 1, 1000};

// Which waiting request may start, within the limits: servers take turns, so
// that one server with thousands of bookmarks does not hold up the rest.
// Times are milliseconds of any steady clock.
class LinkScheduler {
public:
    explicit LinkScheduler(LinkLimits limits = kFirstPassLimits) : m_limits(limits) {}

    // Queues request `job` to the server `host` (see hostKey).
    void add(std::size_t job, const std::string& host);
    // A queued request that may start at `now`, counted as running from then
    // on.
    std::optional<std::size_t> next(std::int64_t now = 0);
    // The request `job` that next gave ended at `now`.
    void finish(std::size_t job, std::int64_t now = 0);
    // When next may give a request that a server's rest holds back now;
    // nothing when none is held back.
    std::optional<std::int64_t> restEnds() const { return m_restEnds; }

    std::size_t waiting() const { return m_waiting; }
    std::size_t running() const { return m_jobHost.size(); }

private:
    struct Host {
        std::deque<std::size_t> queue;
        int running = 0;
        bool ready = false;       // in m_ready
        std::int64_t resting = 0; // no request starts before this time
    };
    void makeReadyIfItCan(const std::string& name, Host& host);

    LinkLimits m_limits;
    std::unordered_map<std::string, Host> m_hosts;
    std::deque<std::string> m_ready; // hosts with requests waiting and room for one
    std::unordered_map<std::size_t, std::string> m_jobHost; // running jobs
    std::size_t m_waiting = 0;
    std::optional<std::int64_t> m_restEnds;
};
