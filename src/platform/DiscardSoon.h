#pragma once

#include <memory>
#include <system_error>
#include <thread>

namespace pinbox {

// Frees `object` on a thread of its own, so that whoever let go of a large
// model or file need not wait while its pages are given back.
template <typename T> void discardSoon(std::unique_ptr<T> object) {
    try {
        std::thread([gone = std::move(object)]() mutable { gone.reset(); }).detach();
    } catch (const std::system_error&) {
        // No thread to spare: `object` goes here, now.
    }
}

} // namespace pinbox
