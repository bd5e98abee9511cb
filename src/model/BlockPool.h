#pragma once

#include <cstddef>
#include <new>
#include <vector>

// Blocks of one size carved from large slabs and kept on a free list. A model
// holds hundreds of thousands of entries and list nodes; from the general
// heap they cost a header each and, once freed, come back scattered. Blocks
// are reused but never returned to the system. One thread only.
//
// Sanitizer builds use the general heap, so that a use after free is seen.
#if defined(__SANITIZE_ADDRESS__)
#define PINBOX_POOLS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PINBOX_POOLS 0
#endif
#endif
#ifndef PINBOX_POOLS
#define PINBOX_POOLS 1
#endif

// What all pools hold, for measuring the model's memory: the slabs taken
// from the heap, and the bytes of the blocks in use in them.
struct PoolStats {
    static inline std::size_t slabBytes = 0;
    static inline std::size_t blockBytesInUse = 0;
};

template <std::size_t Size, std::size_t Align> class BlockPool {
    static constexpr std::size_t kBlock = (Size + Align - 1) / Align * Align;
    static_assert(kBlock >= sizeof(void*));
    static constexpr std::size_t kPerSlab = 64 * 1024 / kBlock;

public:
    static void* Allocate() {
#if PINBOX_POOLS
        Pool& pool = instance();
        if (pool.free == nullptr) {
            pool.grow();
        }
        Link* block = pool.free;
        pool.free = block->next;
        // Freed blocks come back scattered: fetch the next one ahead.
        __builtin_prefetch(pool.free, 1);
        PoolStats::blockBytesInUse += kBlock;
        return block;
#else
        return ::operator new(Size, std::align_val_t(Align));
#endif
    }

    static void free(void* block) noexcept {
#if PINBOX_POOLS
        Pool& pool = instance();
        auto* link = static_cast<Link*>(block);
        link->next = pool.free;
        pool.free = link;
        PoolStats::blockBytesInUse -= kBlock;
#else
        ::operator delete(block, std::align_val_t(Align));
#endif
    }

private:
    struct Link {
        Link* next;
    };
    struct Pool {
        Link* free = nullptr;
        std::vector<void*> slabs;

        void grow() {
            auto* slab =
                static_cast<std::byte*>(::operator new(kBlock* kPerSlab, std::align_val_t(Align)));
            slabs.push_back(slab);
            PoolStats::slabBytes += kBlock * kPerSlab;
            for (std::size_t i = kPerSlab; i-- > 0;) {
                auto* link = reinterpret_cast<Link*>(slab + i * kBlock);
                link->next = free;
                free = link;
            }
        }
        ~Pool() {
            for (void* slab : slabs) {
                ::operator delete(slab, std::align_val_t(Align));
            }
        }
    };
    static Pool& instance() {
        static Pool pool;
        return pool;
    }
};

// An allocator for node-based containers that takes single nodes from a pool.
template <typename T> struct PoolAllocator {
    using value_type = T;

    PoolAllocator() noexcept = default;
    template <typename U> PoolAllocator(const PoolAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        if (n == 1) {
            return static_cast<T*>(BlockPool<sizeof(T), alignof(T)>::Allocate());
        }
        return static_cast<T*>(::operator new(n * sizeof(T), std::align_val_t(alignof(T))));
    }
    void deallocate(T* p, std::size_t n) noexcept {
        if (n == 1) {
            BlockPool<sizeof(T), alignof(T)>::free(p);
        } else {
            ::operator delete(p, std::align_val_t(alignof(T)));
        }
    }
    template <typename U> bool operator==(const PoolAllocator<U>&) const noexcept { return true; }
};
