#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <unordered_map>

// How many requests may run at once, in all and to one server.
struct LinkLimits {
    int total = 8;
    int perHost = 2;
};

// The first pass runs at full pace; the second, for what failed in it, runs
// slowly, so that a server that was busy has time to recover.
inline constexpr LinkLimits kFirstPassLimits{8, 2};
inline constexpr LinkLimits kRecheckLimits{2, 1};
// Milliseconds between two requests of the second pass.
inline constexpr int kRecheckGapMs = 1000;

// Which waiting request may start, within the limits: servers take turns, so
// that one server with thousands of bookmarks does not hold up the rest.
// Every call is constant time, whatever the number waiting.
class LinkScheduler {
public:
    explicit LinkScheduler(LinkLimits limits = kFirstPassLimits) : m_limits(limits) {}

    // Queues request `job` to the server `host` (see hostKey).
    void add(std::size_t job, const std::string& host);
    // A queued request that may start now, counted as running from then on.
    std::optional<std::size_t> next();
    // The request `job` that next gave is over.
    void finish(std::size_t job);

    std::size_t waiting() const { return m_waiting; }
    std::size_t running() const { return m_jobHost.size(); }

private:
    struct Host {
        std::deque<std::size_t> queue;
        int running = 0;
        bool ready = false; // in m_ready
    };
    void makeReadyIfItCan(const std::string& name, Host& host);

    LinkLimits m_limits;
    std::unordered_map<std::string, Host> m_hosts;
    std::deque<std::string> m_ready; // hosts with requests waiting and room for one
    std::unordered_map<std::size_t, std::string> m_jobHost; // running jobs
    std::size_t m_waiting = 0;
};
