#include "links/LinkScheduler.h"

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

std::optional<std::size_t> LinkScheduler::next() {
    if (static_cast<int>(running()) >= m_limits.total || m_ready.empty()) {
        return std::nullopt;
    }
    std::string name = std::move(m_ready.front());
    m_ready.pop_front();
    Host& host = m_hosts[name];
    host.ready = false;
    std::size_t job = host.queue.front();
    host.queue.pop_front();
    --m_waiting;
    ++host.running;
    makeReadyIfItCan(name, host);
    m_jobHost.emplace(job, std::move(name));
    return job;
}

void LinkScheduler::finish(std::size_t job) {
    auto found = m_jobHost.find(job);
    if (found == m_jobHost.end()) {
        return;
    }
    std::string name = std::move(found->second);
    m_jobHost.erase(found);
    auto host = m_hosts.find(name);
    --host->second.running;
    if (host->second.running == 0 && host->second.queue.empty()) {
        m_hosts.erase(host);
        return;
    }
    makeReadyIfItCan(name, host->second);
}
