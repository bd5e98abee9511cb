#pragma once

#include "platform/LargePages.h"

#include <cstddef>
#include <new>

namespace pinbox::stores {

// An allocator for large tables that are filled once and read: what is a
// large page or more is held in large pages (mapLargePages).
template <typename T> class LargePageAllocator {
public:
    using value_type = T;

    LargePageAllocator() = default;
    template <typename U> LargePageAllocator(const LargePageAllocator<U>&) {}

    T* allocate(std::size_t count) {
        std::size_t bytes = count * sizeof(T);
        return static_cast<T*>(bytes < kLargePage ? ::operator new(bytes) : mapLargePages(bytes));
    }

    void deallocate(T* items, std::size_t count) noexcept {
        std::size_t bytes = count * sizeof(T);
        if (bytes < kLargePage) {
            ::operator delete(items);
        } else {
            unmapLargePages(items, bytes);
        }
    }

    template <typename U> bool operator==(const LargePageAllocator<U>&) const { return true; }
};

} // namespace pinbox::stores
