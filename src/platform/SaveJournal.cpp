/*
 * Finds, restores and removes the journals that keep a file's old content while a save writes over
 * it. Journal names are derived from the resolved target path, so a later run finds them without
 * any list of open saves. The search probes the lock without waiting, while restoring and
 * discarding wait for it and look for the journal only once they hold it. Restoring by copy
 * removes the journal last, so a failed copy can be tried again.
 */
#include "platform/SaveJournal.h"

#include "platform/FileSteps.h"
#include "platform/SaveLock.h"
#include "platform/StateFolder.h"
#include "platform/SystemCalls.h"
#include "platform/TargetPath.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pinbox {

namespace {

using Kind = IoResult::Kind;

// Reads on from the length gathered so far, so a short read only costs another turn. A file that
// cannot be opened gives an empty string, and a failed read gives what came before it. O_NONBLOCK
// keeps the open from hanging on a pipe.
std::string readSmallFile(const std::string& path) {
    FileHandle file(sys::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    std::string text;
    char buffer[4096];
    ssize_t got = 0;
    while (file.fd() >= 0 && text.size() < 65536 &&
           (got = sys::pread(file.fd(), buffer, sizeof buffer, static_cast<off_t>(text.size()))) >
               0) {
        text.append(buffer, static_cast<std::size_t>(got));
    }
    return text;
}

// lstat does not follow links, so a symbolic link under a journal's name does not count as one.
bool isRegular(const std::string& path) {
    struct stat info {};
    return sys::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace

std::string existingJournal(const std::string& target, const JournalPlace& place) {
    if (isRegular(place.beside)) {
        return place.beside;
    }
    // The name in the state folder is only a hash of the path, so the note beside it must hold
    // this exact absolute path, byte for byte.
    if (!place.inState.empty() && isRegular(place.inState) &&
        readSmallFile(place.pathFile) == absolutePath(target)) {
        return place.inState;
    }
    return {};
}

bool removeJournal(const std::string& journal, const JournalPlace& place) {
    if (!removeOwnFile(journal)) {
        return false;
    }
    // The note goes after the journal: without it, existingJournal would no longer match a journal
    // that is still there. A note left alone does no harm, as the journal is looked for first.
    if (journal == place.inState) {
        removeOwnFile(place.pathFile);
    }
    syncDirectory(directoryOf(journal));
    return true;
}

JournalPlace journalPlaceFor(const std::string& target) {
    JournalPlace place;
    place.beside = hiddenNameBeside(target, ".pinbox-journal");
    const std::string state = stateFolder();
    if (!state.empty()) {
        // With state folder /s and hash h this gives /s/journal/h.journal and /s/journal/h.path.
        const std::string stem = state + "/journal/" + hashName(absolutePath(target));
        place.inState = stem + ".journal";
        place.pathFile = stem + ".path";
    }
    return place;
}

void removeSpares(const std::string& target) {
    removeOwnFile(hiddenNameBeside(target, ".pinbox-new"));
    removeOwnFile(hiddenNameBeside(target, ".pinbox-old"));
}

std::optional<InterruptedSave> findInterruptedSave(const std::string& path) {
    std::string target;
    if (!resolveTarget(path, target)) {
        return std::nullopt;
    }
    // A save that holds the lock is still running: its files are in use.
    // Else what a killed one left, but its journal, can go.
    // (A file not made yet is locked by its folder.)
    FileHandle file(sys::open(target.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.fd() < 0 && errno == ENOENT) {
        file.reset(sys::open(directoryOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    }
    // When neither the file nor its folder could be opened there is no lock, so the spares stay,
    // but the journal is still looked for.
    if (file.fd() >= 0) {
        if (sys::flock(file.fd(), LOCK_EX | LOCK_NB) != 0) {
            return std::nullopt;
        }
        removeSpares(target);
    }
    const std::string journal = existingJournal(target, journalPlaceFor(target));
    if (journal.empty()) {
        return std::nullopt;
    }
    return InterruptedSave{target, journal};
}

namespace {

// A journal found with its file locked, so that no save runs meanwhile.
struct LockedJournal {
    std::string target;
    SaveLock lock;
    JournalPlace place;
    std::string journal;

    // Locks before looking, since a running save may have a journal of its own. The lock is a
    // member and so is held as long as this object, through the restore or removal that follows.
    IoResult take(const std::string& path) {
        if (IoResult resolved = resolveTarget(path, target); !resolved) {
            return resolved;
        }
        if (IoResult locked = lock.acquire(target); !locked) {
            return locked;
        }
        place = journalPlaceFor(target);
        journal = existingJournal(target, place);
        if (journal.empty()) {
            return IoResult::refusal("cannot restore the file", "no save of it was interrupted");
        }
        return IoResult::success();
    }

    IoResult remove() {
        if (!removeJournal(journal, place)) {
            return IoResult::fromErrno("cannot remove the journal of the file", errno);
        }
        return IoResult::success();
    }
};

} // namespace

IoResult restoreInterruptedSave(const std::string& path) {
    LockedJournal found;
    if (IoResult taken = found.take(path); !taken) {
        return taken;
    }
    SaveLock& lock = found.lock;
    // No file has the name, and the lock is on the folder. The rename uses up the journal, so this
    // path has no removal step.
    if (!lock.exists()) {
        // The file is gone: the journal takes its name again.
        if (found.journal != found.place.beside ||
            sys::rename(found.journal.c_str(), found.target.c_str()) != 0 ||
            !syncDirectory(directoryOf(found.target))) {
            return IoResult::fromErrno("cannot restore the file", errno);
        }
        return IoResult::success();
    }
    FileHandle old(sys::open(found.journal.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    struct stat info {};
    if (old.fd() < 0 || sys::fstat(old.fd(), &info) != 0) {
        return IoResult::fromErrno("cannot restore the file", errno);
    }
    // A journal that is the file itself (a save cut short before it replaced
    // the file) holds nothing the file lacks.
    const bool same = info.st_dev == lock.info().st_dev && info.st_ino == lock.info().st_ino;
    // Writing into the existing file keeps its inode, so its other names see the old content too.
    // On failure the journal stays.
    if (!same && (lock.writableFd() < 0 || !copyContent(old.fd(), lock.writableFd()))) {
        return IoResult::fromErrno("cannot restore the file", errno);
    }
    return found.remove();
}

IoResult discardInterruptedSave(const std::string& path) {
    LockedJournal found;
    if (IoResult taken = found.take(path); !taken) {
        return taken;
    }
    return found.remove();
}

} // namespace pinbox
