#pragma once

#include <cstddef>
#include <exception>
#include <thread>
#include <vector>

namespace pinbox::stores {

// Runs work(0) here and work(1) ... work(count - 1) each on a thread of its
// own, and waits for them all; an exception from any is thrown here once
// all are done.
template <typename Work> void runOnThreads(std::size_t count, Work&& work) {
    std::vector<std::exception_ptr> failures(count);
    {
        std::vector<std::jthread> workers;
        workers.reserve(count);
        for (std::size_t k = 1; k < count; ++k) {
            workers.emplace_back([&, k] {
                try {
                    work(k);
                } catch (...) {
                    failures[k] = std::current_exception();
                }
            });
        }
        try {
            work(0);
        } catch (...) {
            failures[0] = std::current_exception();
        }
    }
    for (const std::exception_ptr& failure : failures) {
        if (failure) {
            std::rethrow_exception(failure);
        }
    }
}

} // namespace pinbox::stores
