#pragma once

#include <cstddef>

namespace pinbox {

// The size of a large page: memory mapped in them takes a page fault per
// 2 MiB rather than per 4 KiB.
inline constexpr std::size_t kLargePage = std::size_t{2} << 20;

// `bytes` rounded up to whole large pages.
constexpr std::size_t largePagesFor(std::size_t bytes) {
    return (bytes + kLargePage - 1) / kLargePage * kLargePage;
}

// Memory of largePagesFor(bytes), mapped apart, aligned to large pages and
// asked to be held in them; throws std::bad_alloc when there is none.
void* mapLargePages(std::size_t bytes);
// Gives back what mapLargePages(bytes) gave.
void unmapLargePages(void* memory, std::size_t bytes);

} // namespace pinbox
