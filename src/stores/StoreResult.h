#pragma once

#include "platform/IoResult.h"
#include "stores/StoreErrors.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace pinbox::stores {

// Told how far a read has come (`done` of `total` steps, `total` 0 when not
// known yet); gives false to stop the read.
using StoreProgress = std::function<bool(std::uint64_t done, std::uint64_t total)>;

// How a read of a browser's store ended: the model is good only when
// `status` is; warnings tell what was read all the same.
struct StoreResult {
    IoResult status;
    std::vector<std::string> warnings;
    bool cancelled = false;

    // The reader was told to stop: what it built is not to be used.
    void cancel() {
        status = storeFailure(kCancelled);
        cancelled = true;
    }
};

// Asks the progress callback, at most once every `every` steps.
class ProgressTicker {
public:
    ProgressTicker(const StoreProgress& progress, std::uint64_t total, std::uint64_t every = 4096)
        : m_progress(progress), m_total(total), m_every(every) {}
    // False once the reader is to stop.
    bool Step(std::uint64_t steps = 1) {
        m_done += steps;
        if (!m_progress || m_done < m_next) {
            return true;
        }
        m_next = m_done + m_every;
        m_stopped = m_stopped || !m_progress(m_done, m_total);
        return !m_stopped;
    }
    bool stopped() const { return m_stopped; }
    bool finish() {
        m_stopped = m_stopped || (m_progress && !m_progress(m_total, m_total));
        return !m_stopped;
    }

private:
    const StoreProgress& m_progress;
    std::uint64_t m_total;
    std::uint64_t m_every;
    std::uint64_t m_done = 0;
    std::uint64_t m_next = 0;
    bool m_stopped = false;
};

} // namespace pinbox::stores
