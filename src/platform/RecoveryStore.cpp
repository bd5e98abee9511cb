#include "platform/RecoveryStore.h"

#include "platform/SafeSave.h"
#include "platform/StateFolder.h"
#include "platform/TargetPath.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <sys/file.h>
#include <unistd.h>

namespace pinbox {

namespace {

// Each copy is two files: the copy itself and a note of the path it belongs to.
constexpr std::string_view kCopySuffix = ".html";
constexpr std::string_view kNoteSuffix = ".path";

std::string readNote(int fd) {
    std::string text;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = ::pread(fd, buffer, sizeof buffer, static_cast<off_t>(text.size()))) > 0) {
        text.append(buffer, static_cast<std::size_t>(got));
    }
    return text;
}

} // namespace

std::string RecoveryStore::defaultFolder() {
    const std::string state = stateFolder();
    return state.empty() ? std::string() : state + "/recovery";
}

RecoveryStore::RecoveryStore(std::string folder)
    : m_folder(std::move(folder)),
      m_untitled("untitled-" + std::to_string(::getpid()) + "-" +
                 hashName(std::to_string(reinterpret_cast<std::uintptr_t>(this)))) {}

RecoveryStore::~RecoveryStore() {
    for (const auto& [stem, fd] : m_held) {
        ::close(fd);
    }
}

std::string RecoveryStore::stemFor(const std::string& originalPath) const {
    return m_folder + "/" +
           (originalPath.empty() ? m_untitled : hashName(absolutePath(originalPath)));
}

IoResult RecoveryStore::write(const std::string& originalPath,
                              const std::function<void(TextFileWriter&)>& writeBody) {
    if (m_folder.empty() || !makeFolders(m_folder)) {
        return IoResult::fromErrno("cannot keep a recovery copy",
                                   m_folder.empty() ? ENOENT : errno);
    }
    const std::string stem = stemFor(originalPath);
    const std::string original = originalPath.empty() ? std::string() : absolutePath(originalPath);
    const std::string note = stem + std::string(kNoteSuffix);
    if (!m_held.contains(stem)) {
        IoResult noted =
            saveFileSafely(note, [&](TextFileWriter& file) { file.writeRaw(original); });
        if (!noted) {
            return noted;
        }
        const int fd = ::open(note.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0 || ::flock(fd, LOCK_SH | LOCK_NB) != 0) {
            const int error = errno;
            if (fd >= 0) {
                ::close(fd);
            }
            return IoResult::fromErrno("cannot keep a recovery copy", error);
        }
        m_held[stem] = fd;
    }
    return saveFileSafely(stem + std::string(kCopySuffix), writeBody);
}

std::vector<RecoveryCopy> RecoveryStore::list() const {
    std::vector<RecoveryCopy> copies;
    DIR* folder = m_folder.empty() ? nullptr : ::opendir(m_folder.c_str());
    if (folder == nullptr) {
        return copies;
    }
    while (const dirent* entry = ::readdir(folder)) {
        const std::string name = entry->d_name;
        if (!name.ends_with(kNoteSuffix) || name.starts_with('.')) {
            continue;
        }
        const std::string stem = m_folder + "/" + name.substr(0, name.size() - kNoteSuffix.size());
        if (m_held.contains(stem)) {
            continue; // this store's own
        }
        const int fd =
            ::open((stem + std::string(kNoteSuffix)).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) {
            continue;
        }
        // A running store holds its notes locked.
        const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        RecoveryCopy copy{stem + std::string(kCopySuffix), readNote(fd),
                          identityOf(stem + std::string(kCopySuffix))};
        ::close(fd);
        if (free && copy.identity.exists) {
            copies.push_back(std::move(copy));
        }
    }
    ::closedir(folder);
    std::sort(copies.begin(), copies.end(), [](const RecoveryCopy& a, const RecoveryCopy& b) {
        return a.identity.mtimeNs < b.identity.mtimeNs;
    });
    return copies;
}

IoResult RecoveryStore::remove(const std::string& stem) {
    // The copy goes first: a note without its copy is no copy.
    if (::unlink((stem + std::string(kCopySuffix)).c_str()) != 0 && errno != ENOENT) {
        return IoResult::fromErrno("cannot remove the recovery copy", errno);
    }
    ::unlink((stem + std::string(kNoteSuffix)).c_str());
    if (auto held = m_held.find(stem); held != m_held.end()) {
        ::close(held->second);
        m_held.erase(held);
    }
    return IoResult::success();
}

IoResult RecoveryStore::discard(const std::string& originalPath) {
    return remove(stemFor(originalPath));
}

IoResult RecoveryStore::discard(const RecoveryCopy& copy) {
    if (!copy.copyPath.ends_with(kCopySuffix)) {
        return IoResult::fromErrno("cannot remove the recovery copy", EINVAL);
    }
    return remove(copy.copyPath.substr(0, copy.copyPath.size() - kCopySuffix.size()));
}

IoResult RecoveryStore::setAside(const RecoveryCopy& copy) {
    if (!copy.copyPath.ends_with(kCopySuffix)) {
        return IoResult::fromErrno("cannot keep the recovery copy apart", EINVAL);
    }
    const std::string stem = copy.copyPath.substr(0, copy.copyPath.size() - kCopySuffix.size());
    const std::string apart = stem + "-" + std::to_string(copy.identity.mtimeNs);
    const auto named = [](const std::string& base, std::string_view suffix) {
        return base + std::string(suffix);
    };
    // New names first, then the old ones go: a crash in between leaves two.
    if (::link(named(stem, kCopySuffix).c_str(), named(apart, kCopySuffix).c_str()) != 0 &&
        errno != EEXIST) {
        return IoResult::fromErrno("cannot keep the recovery copy apart", errno);
    }
    if (::link(named(stem, kNoteSuffix).c_str(), named(apart, kNoteSuffix).c_str()) != 0 &&
        errno != EEXIST) {
        const int error = errno;
        ::unlink(named(apart, kCopySuffix).c_str());
        return IoResult::fromErrno("cannot keep the recovery copy apart", error);
    }
    return remove(stem);
}

} // namespace pinbox
