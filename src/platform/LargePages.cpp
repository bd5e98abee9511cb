/*
 * Maps anonymous memory that starts on a large page boundary by mapping one large page too many
 * and unmapping the ends.
 */
#include "platform/LargePages.h"

#include <cstdint>
#include <new>
#include <sys/mman.h>

namespace pinbox {

void* mapLargePages(std::size_t bytes) {
    // Room to align, then what is not needed is given back.
    std::size_t mapped = largePagesFor(bytes);
    void* memory = ::mmap(nullptr, mapped + kLargePage, PROT_READ | PROT_WRITE,
                          MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) {
        throw std::bad_alloc();
    }
    auto start = reinterpret_cast<std::uintptr_t>(memory);
    std::uintptr_t aligned = largePagesFor(start);
    if (aligned > start) {
        ::munmap(memory, aligned - start);
    }
    // With start at 3 MiB, aligned is 4 MiB: 1 MiB goes before it and 1 MiB after. An aligned
    // start gives back the whole extra page here.
    if (std::size_t after = kLargePage - (aligned - start); after > 0) {
        ::munmap(reinterpret_cast<void*>(aligned + mapped), after);
    }
    ::madvise(reinterpret_cast<void*>(aligned), mapped, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(aligned);
}

void unmapLargePages(void* memory, std::size_t bytes) {
    ::munmap(memory, largePagesFor(bytes));
}

} // namespace pinbox
