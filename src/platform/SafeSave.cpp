#include "platform/SafeSave.h"

#include "platform/FileSteps.h"
#include "platform/PrintableName.h"
#include "platform/SaveJournal.h"
#include "platform/StateFolder.h"
#include "platform/SystemCalls.h"
#include "platform/TargetPath.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pinbox {

namespace {

using Kind = IoResult::Kind;

// A failure after which the old content lives on only in the journal.
IoResult keptIn(const std::string& journal, int error) {
    IoResult result = IoResult::fromErrno("cannot write the file; its old content is kept in %1",
                                          error, Kind::Interrupted);
    return result.about(printableName(journal));
}

IoResult withWarning(IoResult result, const char* phrase, int error) {
    result.warningPhrase = phrase;
    result.warning = std::string(phrase) + ": " + std::strerror(error);
    result.systemText = std::strerror(error);
    return result;
}

bool sameFolder(const std::string& a, const std::string& b) {
    struct stat one {};
    struct stat two {};
    return a == b || (::stat(a.c_str(), &one) == 0 && ::stat(b.c_str(), &two) == 0 &&
                      one.st_dev == two.st_dev && one.st_ino == two.st_ino);
}

// What one save works with.
struct Save {
    explicit Save(const SaveOptions& given) : options(given) {}

    const SaveOptions& options;
    std::string target;
    std::string directory;
    SaveLock lock;
    JournalPlace place;
    bool replacing = false;
    bool backupWanted = false;
    Temporary fresh;

    // The journal made of the old content: the old file under a second name
    // (a rename then puts it back), or else a copy.
    std::string journal;
    FileHandle journalFd; // of a copy
    bool inPlace = false; // the file itself is written over

    // Makes a synced copy of the target's content as the journal at `path`.
    bool copyToJournal(const std::string& path, const std::string& spare) {
        Temporary copy;
        if (!copy.create(directoryOf(path), spare)) {
            return false;
        }
        // It may take the file's place again, or become its backup: it gets
        // the file's permissions and, where it may, its owner.
        const struct stat& info = lock.info();
        sys::fchown(copy.fd(), info.st_uid, info.st_gid);
        sys::fchmod(copy.fd(), info.st_mode & 07777);
        if (!copyContent(lock.fd(), copy.fd()) || !copy.publish(path)) {
            return false;
        }
        journal = path;
        journalFd.reset(::dup(copy.fd()));
        if (journalFd.fd() < 0 || !syncDirectory(directoryOf(path))) {
            const int error = errno;
            dropJournal();
            errno = error;
            return false;
        }
        return true;
    }

    // False (with errno) when the journal is still there.
    bool dropJournal() {
        if (journal.empty()) {
            return true;
        }
        if (!removeJournal(journal, place)) {
            return false;
        }
        journal.clear();
        journalFd.reset();
        return true;
    }

    // Puts the journal's content back into the target; false (with errno)
    // when it stays in the journal.
    bool putBack() {
        // Written in place, the file itself takes the old bytes back; else the
        // file that took its name goes, and the old one (or its copy) returns.
        if (inPlace) {
            if (lock.writableFd() < 0 || !copyContent(journalFd.fd(), lock.writableFd())) {
                return false;
            }
            dropJournal();
            return true;
        }
        if (sys::rename(journal.c_str(), target.c_str()) != 0) {
            return false;
        }
        journal.clear();
        syncDirectory(directory);
        return true;
    }

    // The journal becomes the backup; false (with errno) when it cannot.
    bool moveToBackup() {
        const std::string& backup = options.backupPath;
        if (sys::rename(journal.c_str(), backup.c_str()) == 0) {
            journal.clear();
            return true;
        }
        if (errno != EXDEV) {
            return false;
        }
        // Another file system: a copy, complete before it takes the name.
        FileHandle old(sys::open(journal.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
        Temporary copy;
        const std::string spare = hiddenNameBeside(backup, ".pinbox-new");
        removeOwnFile(spare);
        if (old.fd() < 0 || !copy.create(directoryOf(backup), spare) ||
            !copyContent(old.fd(), copy.fd()) || !copy.publish(spare)) {
            return false;
        }
        if (sys::rename(spare.c_str(), backup.c_str()) != 0) {
            const int error = errno;
            removeOwnFile(spare);
            errno = error;
            return false;
        }
        dropJournal();
        return true;
    }

    // Once the new content is safe: the journal becomes the backup, or goes.
    IoResult finish() {
        if (journal.empty()) {
            return IoResult::success();
        }
        if (!backupWanted) {
            if (!dropJournal()) {
                return withWarning(IoResult::success(),
                                   "the file was saved, but a copy of its old content is left",
                                   errno);
            }
            return IoResult::success();
        }
        if (moveToBackup()) {
            if (!syncDirectory(directoryOf(options.backupPath))) {
                return withWarning(IoResult::success(),
                                   "the file was saved, but its backup may not be on disk yet",
                                   errno);
            }
            return IoResult::success();
        }
        const int error = errno;
        if (options.goOnWithoutBackup) {
            dropJournal();
            return withWarning(IoResult::success(),
                               "the file was saved, but no backup could be kept", error);
        }
        // The save stops: the old content goes back.
        if (!putBack()) {
            return keptIn(journal, errno);
        }
        return IoResult::fromErrno("cannot keep a backup of the file", error, Kind::NoBackup);
    }

    IoResult replaceByRename() {
        if (replacing) {
            // The old file keeps a second name until the new one is safely in
            // place, so that a failure can put it back; without hard links
            // (a FAT disk), a copy does the same.
            if (sys::link(target.c_str(), place.beside.c_str()) == 0) {
                journal = place.beside;
                if (!syncDirectory(directory)) {
                    const int error = errno;
                    dropJournal();
                    return IoResult::fromErrno("cannot write the folder to disk", error);
                }
            } else if (!copyToJournal(place.beside, hiddenNameBeside(target, ".pinbox-old"))) {
                return IoResult::fromErrno("cannot keep a copy of the file while it is written",
                                           errno);
            }
        }
        const std::string spare = hiddenNameBeside(target, ".pinbox-new");
        if (!fresh.publish(spare)) {
            const int error = errno;
            dropJournal();
            return IoResult::fromErrno("cannot create a file in the folder", error);
        }
        if (sys::rename(spare.c_str(), target.c_str()) != 0) {
            const int error = errno;
            removeOwnFile(spare);
            dropJournal();
            return IoResult::fromErrno("cannot replace the file", error);
        }
        if (!syncDirectory(directory)) {
            // The new name may not be on disk: the old file goes back.
            const int error = errno;
            if (!replacing) {
                removeOwnFile(target);
            } else if (!putBack()) {
                return keptIn(journal, error);
            }
            return IoResult::fromErrno("cannot write the folder to disk", error);
        }
        return finish();
    }

    IoResult writeInPlace(bool folderWritable) {
        inPlace = true;
        // The old content is safe on disk, under a name the next open finds,
        // before the first byte of the file changes.
        if (folderWritable) {
            if (!copyToJournal(place.beside, hiddenNameBeside(target, ".pinbox-old"))) {
                return IoResult::fromErrno("cannot keep a copy of the file while it is written",
                                           errno);
            }
        } else if (!notePath() || !copyToJournal(place.inState, place.inState + ".old")) {
            const int error = errno;
            removeOwnFile(place.pathFile);
            return IoResult::fromErrno("cannot keep a copy of the file while it is written", error);
        }
        struct stat info {};
        if (sys::fstat(fresh.fd(), &info) != 0) {
            const int error = errno;
            dropJournal();
            return IoResult::fromErrno("cannot write the file", error);
        }
        // Room for the new content is taken before anything changes; a file
        // system that cannot reserve it says so and the copy below finds out.
        if (lock.writableFd() < 0) {
            const int error = errno;
            dropJournal();
            return IoResult::fromErrno("cannot write the file", error);
        }
        if (info.st_size > 0 &&
            sys::fallocate(lock.writableFd(), FALLOC_FL_KEEP_SIZE, 0, info.st_size) != 0 &&
            errno != EOPNOTSUPP && errno != ENOSYS) {
            const int error = errno;
            dropJournal();
            return IoResult::fromErrno("cannot write the file", error);
        }
        if (!copyContent(fresh.fd(), lock.writableFd())) {
            const int error = errno;
            if (!putBack()) {
                return keptIn(journal, errno);
            }
            return IoResult::fromErrno("cannot write the file", error);
        }
        return finish();
    }

    // In the state folder, the journal's note of the file it belongs to.
    bool notePath() {
        if (place.inState.empty()) {
            errno = ENOENT;
            return false;
        }
        Temporary note;
        const std::string text = absolutePath(target);
        if (!note.create(directoryOf(place.pathFile), place.pathFile + ".new") ||
            sys::write(note.fd(), text.data(), text.size()) != static_cast<ssize_t>(text.size()) ||
            sys::fsync(note.fd()) != 0) {
            return false;
        }
        return removeOwnFile(place.pathFile) && note.publish(place.pathFile);
    }
};

bool isSameFile(const std::string& path, const struct stat& file) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && info.st_dev == file.st_dev &&
           info.st_ino == file.st_ino;
}

} // namespace

IoResult saveFileSafely(const std::string& requestedTarget,
                        const std::function<void(TextFileWriter&)>& writeBody,
                        const SaveOptions& options) {
    Save save(options);
    if (IoResult resolved = resolveTarget(requestedTarget, save.target); !resolved) {
        return resolved;
    }
    const std::string& target = save.target;
    save.directory = directoryOf(target);
    if (IoResult locked = save.lock.acquire(target, options.lockWaitMs); !locked) {
        return locked;
    }
    save.replacing = save.lock.exists();
    const struct stat& existing = save.lock.info();
    if (options.expected != nullptr && (save.replacing ? identityOfOpenFile(save.lock.fd())
                                                       : FileIdentity{}) != *options.expected) {
        return IoResult::refusal(
            "cannot save the file",
            "the file was changed by another program: reload it, or save over it",
            Kind::ChangedOnDisk);
    }
    save.place = journalPlaceFor(target);
    if (std::string pending = existingJournal(target, save.place); !pending.empty()) {
        IoResult refused = IoResult::failure(
            "an earlier save of the file was cut short; its old content is kept in %1",
            Kind::Interrupted);
        refused.doing = "an earlier save of the file was cut short; its old content is kept in %1";
        return refused.about(printableName(pending));
    }
    // Spares that a killed save left; under the lock, none is in use.
    removeSpares(target);

    // Saving the backup itself, or a file whose backup name leads to it,
    // keeps no backup: it would take the new file's place.
    save.backupWanted = save.replacing && !options.backupPath.empty() &&
                        options.backupPath != target && !isSameFile(options.backupPath, existing);

    bool folderWritable = true;
    if (!save.fresh.create(save.directory, hiddenNameBeside(target, ".pinbox-new"))) {
        const int error = errno;
        if (!save.replacing || (error != EACCES && error != EPERM)) {
            return IoResult::fromErrno("cannot create a file in the folder", error);
        }
        // A file the user may write in a folder they may not: written in
        // place, its journal in the state folder, and no backup beside it.
        folderWritable = false;
        if (save.backupWanted && !options.goOnWithoutBackup &&
            sameFolder(directoryOf(options.backupPath), save.directory)) {
            return IoResult::fromErrno("cannot keep a backup of the file", error, Kind::NoBackup);
        }
        if (save.place.inState.empty() || !makeFolders(directoryOf(save.place.inState)) ||
            !save.fresh.create(directoryOf(save.place.inState), save.place.inState + ".new")) {
            return IoResult::fromErrno("cannot keep a copy of the file while it is written", errno);
        }
    }

    // A file with other names would lose them to a new file, and a new file
    // cannot always get the old one's owner: then, as careful editors do,
    // the file itself is written over.
    bool inPlace = save.replacing && (existing.st_nlink > 1 || !folderWritable);
    if (save.replacing && !inPlace) {
        struct stat made {};
        if (sys::fstat(save.fresh.fd(), &made) != 0) {
            return IoResult::fromErrno("cannot write the file", errno);
        }
        if ((made.st_uid != existing.st_uid || made.st_gid != existing.st_gid) &&
            sys::fchown(save.fresh.fd(), existing.st_uid, existing.st_gid) != 0) {
            inPlace = true;
        }
    }
    if (!inPlace) {
        // The new file gets the permissions of the one it replaces, or those
        // of any new file.
        mode_t mode = 0666;
        if (save.replacing) {
            mode = existing.st_mode & 07777;
        } else {
            mode_t mask = ::umask(0);
            ::umask(mask);
            mode &= ~mask;
        }
        if (sys::fchmod(save.fresh.fd(), mode) != 0) {
            return IoResult::fromErrno("cannot set the file's permissions", errno);
        }
        // Another save that opened the old file waits for this one.
        if (sys::flock(save.fresh.fd(), LOCK_EX | LOCK_NB) != 0) {
            return IoResult::fromErrno("cannot write the file", errno);
        }
    }

    {
        TextFileWriter writer(save.fresh.fd());
        writeBody(writer);
        if (!writer.flush()) {
            return writer.Status();
        }
    }
    if (sys::fsync(save.fresh.fd()) != 0) {
        return IoResult::fromErrno("cannot write the file to disk", errno);
    }
    IoResult result = inPlace ? save.writeInPlace(folderWritable) : save.replaceByRename();
    if (result && options.saved != nullptr) {
        *options.saved = identityOfOpenFile(inPlace ? save.lock.fd() : save.fresh.fd());
    }
    return result;
}

} // namespace pinbox
