#include "platform/MappedFile.h"

#include "platform/DiscardSoon.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <pthread.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace pinbox {

namespace {

// The mappings alive, in a fixed table that the signal handlers can read
// without locks. A slot's state says who may touch its mapping.
enum State : int {
    kFree,
    kClaimed, // being set up by Map
    kShared,  // the file's pages, the lease held
    kCopying, // the lease breaks: the handler puts a copy in place
    kCopied,  // a private copy, the lease let go
    kLeaving, // being unmapped
    kLetting, // the file's pages are let go of
};

struct Slot {
    std::atomic<int> state{kFree};
    std::atomic<int> fd{-1};
    std::atomic<char*> address{nullptr};
    std::atomic<std::size_t> length{0}; // whole pages
    std::atomic<std::size_t> size{0};
    std::atomic<bool> broken{false}; // the lease broke before the slot was ready
    std::atomic<bool> damaged{false};
    std::atomic<std::size_t> letGo{0}; // bytes at the start let go of
};

constexpr std::size_t kSlots = 64;
std::array<Slot, kSlots> g_slots;

struct sigaction g_previousIo {};
struct sigaction g_previousBus {};

static_assert(std::atomic<char*>::is_always_lock_free &&
              std::atomic<std::size_t>::is_always_lock_free);

// Passes a signal that is not about a mapping on to whoever handled it before.
void chain(const struct sigaction& previous, int signal, siginfo_t* info, void* context,
           bool restoreDefault) {
    if ((previous.sa_flags & SA_SIGINFO) != 0 && previous.sa_sigaction != nullptr) {
        previous.sa_sigaction(signal, info, context);
    } else if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) {
        previous.sa_handler(signal);
    } else if (restoreDefault) {
        // The faulting access runs again and ends the process as it would have.
        ::sigaction(signal, &previous, nullptr);
    }
}

// Puts a private copy of the slot's bytes where the file's pages were.
void copyInPlace(Slot& slot) {
    char* address = slot.address.load();
    const std::size_t length = slot.length.load();
    void* copy =
        ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (copy == MAP_FAILED) {
        slot.state.store(kShared); // the bus handler is the last resort
        return;
    }
    std::memcpy(copy, address, slot.size.load());
    if (::mremap(copy, length, length, MREMAP_MAYMOVE | MREMAP_FIXED, address) == MAP_FAILED) {
        ::munmap(copy, length);
        slot.state.store(kShared);
        return;
    }
    ::mprotect(address, length, PROT_READ);
    slot.state.store(kCopied);
}

// The kernel tells of a lease that breaks: another open for writing or a
// truncation waits until the lease is let go.
void onLeaseBreak(int signal, siginfo_t* info, void* context) {
    const int savedErrno = errno;
    bool ours = false;
    for (Slot& slot : g_slots) {
        if (slot.fd.load() != info->si_fd) {
            continue;
        }
        int expected = kShared;
        // Pages are let go of on another thread (this signal is blocked on
        // that one): that ends soon.
        while (slot.state.load() == kLetting) {
            ::sched_yield();
        }
        if (slot.state.compare_exchange_strong(expected, kCopying)) {
            copyInPlace(slot);
            ::fcntl(info->si_fd, F_SETLEASE, F_UNLCK);
            ours = true;
        } else if (expected == kClaimed) {
            slot.broken.store(true);
            ours = true;
        }
    }
    if (!ours) {
        chain(g_previousIo, signal, info, context, false);
    }
    errno = savedErrno;
}

// A page of a mapping is gone (the file shrank and its bytes could not be
// kept): the rest of the mapping reads as zeros from now on.
void onBusError(int signal, siginfo_t* info, void* context) {
    const auto fault = reinterpret_cast<std::uintptr_t>(info->si_addr);
    for (Slot& slot : g_slots) {
        const int state = slot.state.load();
        if (state == kFree || state == kClaimed) {
            continue;
        }
        const auto start = reinterpret_cast<std::uintptr_t>(slot.address.load());
        const std::size_t length = slot.length.load();
        if (fault < start || fault >= start + length) {
            continue;
        }
        const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
        const std::uintptr_t from = fault / page * page;
        ::mmap(reinterpret_cast<void*>(from), start + length - from, PROT_READ,
               MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
        slot.damaged.store(true);
        return;
    }
    chain(g_previousBus, signal, info, context, true);
}

void installHandlers() {
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction action {};
        action.sa_flags = SA_SIGINFO | SA_RESTART;
        sigemptyset(&action.sa_mask);
        action.sa_sigaction = onLeaseBreak;
        ::sigaction(SIGIO, &action, &g_previousIo);
        action.sa_sigaction = onBusError;
        action.sa_flags = SA_SIGINFO | SA_RESTART | SA_NODEFER;
        ::sigaction(SIGBUS, &action, &g_previousBus);
    });
}

// File systems whose files are changed only through this kernel, so that a
// lease sees every writer.
bool keepsLeases(int fd) {
    struct statfs info {};
    if (::fstatfs(fd, &info) != 0) {
        return false;
    }
    constexpr std::int64_t kExt = 0xEF53;
    constexpr std::int64_t kXfs = 0x58465342;
    constexpr std::int64_t kBtrfs = 0x9123683E;
    constexpr std::int64_t kTmpfs = 0x01021994;
    constexpr std::int64_t kF2fs = 0xF2F52010;
    const auto type = static_cast<std::int64_t>(info.f_type);
    return type == kExt || type == kXfs || type == kBtrfs || type == kTmpfs || type == kF2fs;
}

Slot* claim() {
    for (Slot& slot : g_slots) {
        int expected = kFree;
        if (slot.state.compare_exchange_strong(expected, kClaimed)) {
            slot.broken.store(false);
            slot.damaged.store(false);
            slot.letGo.store(0);
            return &slot;
        }
    }
    return nullptr;
}

void unclaim(Slot& slot, int fd, bool leased) {
    slot.fd.store(-1);
    if (leased) {
        ::fcntl(fd, F_SETLEASE, F_UNLCK);
    }
    ::close(fd);
    slot.state.store(kFree);
}

} // namespace

std::unique_ptr<MappedFile> MappedFile::map(int fd, std::size_t size) {
    if (size < kSmallest || !keepsLeases(fd)) {
        return nullptr;
    }
    installHandlers();
    Slot* slot = claim();
    if (slot == nullptr) {
        return nullptr;
    }
    const int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (own < 0) {
        slot->state.store(kFree);
        return nullptr;
    }
    slot->fd.store(own);
    // The lease first, then the size: a change before the lease shows in it.
    struct stat info {};
    if (::fcntl(own, F_SETSIG, SIGIO) != 0 || ::fcntl(own, F_SETOWN, ::getpid()) != 0 ||
        ::fcntl(own, F_SETLEASE, F_RDLCK) != 0) {
        unclaim(*slot, own, false);
        return nullptr;
    }
    if (::fstat(own, &info) != 0 || static_cast<std::size_t>(info.st_size) != size) {
        unclaim(*slot, own, true);
        return nullptr;
    }
    // Not populated: pages come as the reader reaches them, so that a
    // reader that lets them go behind it never holds the whole file.
    void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, own, 0);
    if (mapped == MAP_FAILED) {
        unclaim(*slot, own, true);
        return nullptr;
    }
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const std::size_t length = (size + page - 1) / page * page;
    slot->address.store(static_cast<char*>(mapped));
    slot->length.store(length);
    slot->size.store(size);
    int expected = kClaimed;
    if (slot->broken.load() || !slot->state.compare_exchange_strong(expected, kShared) ||
        slot->broken.load()) {
        // Someone wants to write the file already: read it the usual way.
        ::munmap(mapped, length);
        slot->address.store(nullptr);
        slot->state.store(kClaimed);
        unclaim(*slot, own, true);
        return nullptr;
    }
    std::unique_ptr<MappedFile> file(new MappedFile);
    file->m_data = static_cast<const char*>(mapped);
    file->m_size = size;
    file->m_slot = static_cast<int>(slot - g_slots.data());
    return file;
}

MappedFile::~MappedFile() {
    Slot& slot = g_slots[static_cast<std::size_t>(m_slot)];
    int state = slot.state.load();
    // A copy being put in place is waited for.
    while (state == kCopying || state == kLetting ||
           !slot.state.compare_exchange_weak(state, kLeaving)) {
        if (state == kCopying || state == kLetting) {
            ::sched_yield();
            state = slot.state.load();
        }
    }
    ::munmap(slot.address.load(), slot.length.load());
    slot.address.store(nullptr);
    slot.length.store(0);
    const int fd = slot.fd.exchange(-1);
    if (state == kShared) {
        ::fcntl(fd, F_SETLEASE, F_UNLCK);
    }
    ::close(fd);
    slot.state.store(kFree);
}

void MappedFile::discardSoon(std::unique_ptr<MappedFile> file) {
    pinbox::discardSoon(std::move(file));
}

bool MappedFile::damaged() const {
    return g_slots[static_cast<std::size_t>(m_slot)].damaged.load();
}

void MappedFile::letGo(std::size_t size) const {
    Slot& slot = g_slots[static_cast<std::size_t>(m_slot)];
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const std::size_t upTo = std::min(size, m_size) / page * page;
    const std::size_t from = slot.letGo.load();
    if (upTo <= from) {
        return;
    }
    // A copy made meanwhile has no file behind it: only the file's own
    // pages may go, so the lease's signal waits on this thread meanwhile.
    sigset_t io;
    sigset_t before;
    sigemptyset(&io);
    sigaddset(&io, SIGIO);
    ::pthread_sigmask(SIG_BLOCK, &io, &before);
    int expected = kShared;
    if (slot.state.compare_exchange_strong(expected, kLetting)) {
        ::madvise(const_cast<char*>(m_data) + from, upTo - from, MADV_DONTNEED);
        slot.letGo.store(upTo);
        slot.state.store(kShared);
    }
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

bool MappedFile::sharesFile() const {
    return g_slots[static_cast<std::size_t>(m_slot)].state.load() == kShared;
}

} // namespace pinbox
