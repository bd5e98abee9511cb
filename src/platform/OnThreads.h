#pragma once

#include <cstddef>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace pinbox {

// Runs work(0) here and work(1) ... work(count - 1) each on a thread of its
// own, and waits for them all. A part that gets no thread runs here; an
// exception from any part is thrown here once all are done.
template <typename Work> void runOnThreads(std::size_t count, Work&& work) {
    std::vector<std::exception_ptr> failures(count);
    auto part = [&](std::size_t k) {
        try {
            work(k);
        } catch (...) {
            failures[k] = std::current_exception();
        }
    };
    {
        std::vector<std::jthread> workers;
        workers.reserve(count);
        for (std::size_t k = 1; k < count; ++k) {
            try {
                workers.emplace_back(part, k);
            } catch (const std::system_error&) {
                part(k);
            }
        }
        if (count > 0) {
            part(0);
        }
    }
    for (const std::exception_ptr& failure : failures) {
        if (failure) {
            std::rethrow_exception(failure);
        }
    }
}

} // namespace pinbox
