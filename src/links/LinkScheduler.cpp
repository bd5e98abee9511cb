/*
 * Hands out queued jobs server by server: add queues a job, next picks one, finish frees its
 * place. A server stands in m_ready at most once, guarded by its `ready` flag, and only while it
 * has jobs waiting and room to run one.
 */
#include "links/LinkScheduler.h"

#include <algorithm>

void LinkScheduler::makeReadyIfItCan(const std::string& name, Host& host) {
    if (!host.ready && !host.queue.empty() && host.running < m_limits.perHost) {
        host.ready = true;
        m_ready.push_back(name);
    }
}

void LinkScheduler::add(std::size_t job, const std::string& host) {
    Host& entry = m_hosts[host];
    entry.queue.push_back(job);
    ++m_waiting;
    makeReadyIfItCan(host, entry);
}

std::optional<std::size_t> LinkScheduler::next(std::int64_t now) {
    m_restEnds.reset();
    if (static_cast<int>(running()) >= m_limits.total) {
        return std::nullopt;
    }
    // Resting servers go to the back of the turn; each is looked at once.
    for (std::size_t turns = m_ready.size(); turns > 0; --turns) {
        std::string name = std::move(m_ready.front());
        m_ready.pop_front();
        Host& host = m_hosts[name];
        if (host.resting > now) {
            m_restEnds = std::min(m_restEnds.value_or(host.resting), host.resting);
            m_ready.push_back(std::move(name));
            continue;
        }
        // A job was found, so rests met on the way need no waiting for.
        m_restEnds.reset();
        host.ready = false;
        std::size_t job = host.queue.front();
        host.queue.pop_front();
        --m_waiting;
        ++host.running;
        // Puts the server at the back if it can run another. With jobs 1, 2, 3 for A and 4 for B,
        // two per server, the order is 1, 4, 2; job 3 waits for a finish. The name is moved away
        // only afterwards.
        makeReadyIfItCan(name, host);
        m_jobHost.emplace(job, std::move(name));
        return job;
    }
    return std::nullopt;
}

void LinkScheduler::finish(std::size_t job, std::int64_t now) {
    auto found = m_jobHost.find(job);
    if (found == m_jobHost.end()) {
        return;
    }
    std::string name = std::move(found->second);
    m_jobHost.erase(found);
    auto host = m_hosts.find(name);
    --host->second.running;
    // With its queue empty the server is not in m_ready either, so no name is left there for an
    // entry that is gone.
    if (host->second.running == 0 && host->second.queue.empty()) {
        m_hosts.erase(host);
        return;
    }
    // With a rest of 1000, a request ended at 5000 lets the next start from 6000 on.
    host->second.resting = now + m_limits.restMs;
    makeReadyIfItCan(name, host->second);
}
