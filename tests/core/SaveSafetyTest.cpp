// What a save does when its backup, its lock, its journal or the file's
// folder stand in its way.

#include "TestFiles.h"

#include "model/BookmarkWriter.h"
#include "platform/FileIdentity.h"
#include "platform/SafeSave.h"
#include "platform/SaveJournal.h"
#include "platform/SystemCalls.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using pinbox::IoResult;
using pinbox::test::names;
using pinbox::test::readFile;
using pinbox::test::TempDir;
using pinbox::test::writeFile;
using Kind = IoResult::Kind;

IoResult save(const std::string& target, const std::string& text,
              const pinbox::SaveOptions& options = {}) {
    return pinbox::saveFileSafely(
        target, [&](pinbox::TextFileWriter& file) { file.writeRaw(text); }, options);
}

ino_t inodeOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_ino;
}

// Journals of files whose folder takes no new file go to a state folder of
// the test's own.
class SaveSafety : public testing::Test {
protected:
    void SetUp() override { ::setenv("XDG_STATE_HOME", m_state.path().c_str(), 1); }
    void TearDown() override { pinbox::sys::setFaultHook({}); }

    TempDir m_state;
};

// A link whose text is the target's own backup name: the backup would take
// the new file's place, so none is made.
TEST_F(SaveSafety, ALinkToItsOwnBackupNameIsSavedWithoutABackup) {
    TempDir dir;
    for (const std::string& text : {std::string("./x.bak"), dir / "x.bak"}) {
        SCOPED_TRACE(text);
        writeFile(dir / "x.bak", "old");
        ASSERT_EQ(::symlink(text.c_str(), (dir / "x.htm").c_str()), 0);
        IoResult saved = save(dir / "x.htm", "new", backupPathFor(dir / "x.htm"));
        ASSERT_TRUE(saved.ok) << saved.reason;
        EXPECT_EQ(readFile(dir / "x.htm"), "new");
        EXPECT_EQ(readFile(dir / "x.bak"), "new");
        EXPECT_EQ(names(dir.path()), (std::vector<std::string>{"x.bak", "x.htm"}));
        ASSERT_EQ(::unlink((dir / "x.htm").c_str()), 0);
    }
}

// A file saved through a link on another file system keeps its backup
// beside the link, as a copy made whole before it takes the name.
TEST_F(SaveSafety, ABackupOnAnotherFileSystemIsACompleteCopy) {
    struct stat shm {};
    struct stat tmp {};
    TempDir dir;
    if (::stat("/dev/shm", &shm) != 0 || ::stat(dir.path().c_str(), &tmp) != 0 ||
        shm.st_dev == tmp.st_dev) {
        GTEST_SKIP() << "needs /dev/shm on a file system of its own";
    }
    char pattern[] = "/dev/shm/pinbox-test-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string other = pattern;
    const std::string link = other + "/x.htm";
    writeFile(dir / "x.htm", "old");
    ASSERT_EQ(::symlink((dir / "x.htm").c_str(), link.c_str()), 0);
    for (bool hardLinked : {false, true}) {
        SCOPED_TRACE(hardLinked ? "in place" : "by rename");
        if (hardLinked) {
            ASSERT_EQ(::link((dir / "x.htm").c_str(), (dir / "y.htm").c_str()), 0);
        }
        const std::string before = readFile(dir / "x.htm");
        IoResult saved = save(link, before + "+", backupPathFor(link));
        ASSERT_TRUE(saved.ok) << saved.reason;
        EXPECT_TRUE(saved.warning.empty()) << saved.warning;
        EXPECT_EQ(readFile(dir / "x.htm"), before + "+");
        EXPECT_EQ(readFile(other + "/x.bak"), before);
        EXPECT_EQ(names(other), (std::vector<std::string>{"x.bak", "x.htm"}));
    }
    EXPECT_EQ(names(dir.path()), (std::vector<std::string>{"x.htm", "y.htm"}));
    std::filesystem::remove_all(other);
}

// A folder of the backup's name cannot be replaced by it: the save stops and
// says so, or, when asked to go on, saves and says that no backup was kept.
TEST_F(SaveSafety, ABackupThatCannotBeMadeStopsTheSaveOrIsReported) {
    for (bool hardLinked : {false, true}) {
        SCOPED_TRACE(hardLinked ? "in place" : "by rename");
        TempDir dir;
        writeFile(dir / "x.htm", "old");
        ASSERT_EQ(::mkdir((dir / "x.bak").c_str(), 0755), 0);
        writeFile(dir / "x.bak/kept", "kept");
        if (hardLinked) {
            ASSERT_EQ(::link((dir / "x.htm").c_str(), (dir / "y.htm").c_str()), 0);
        }
        const std::vector<std::string> before = names(dir.path());

        IoResult stopped = save(dir / "x.htm", "new", backupPathFor(dir / "x.htm"));
        EXPECT_FALSE(stopped.ok);
        EXPECT_EQ(stopped.kind, Kind::NoBackup);
        EXPECT_NE(stopped.reason.find("cannot keep a backup"), std::string::npos) << stopped.reason;
        EXPECT_EQ(readFile(dir / "x.htm"), "old");
        EXPECT_EQ(names(dir.path()), before);

        pinbox::SaveOptions goOn(backupPathFor(dir / "x.htm"));
        goOn.goOnWithoutBackup = true;
        IoResult saved = save(dir / "x.htm", "new", goOn);
        ASSERT_TRUE(saved.ok) << saved.reason;
        EXPECT_NE(saved.warning.find("no backup could be kept"), std::string::npos)
            << saved.warning;
        EXPECT_EQ(readFile(dir / "x.htm"), "new");
        EXPECT_EQ(readFile(dir / "x.bak/kept"), "kept");
        EXPECT_EQ(names(dir.path()), before);
    }
}

// The owner and group of another user's file are kept, or the save fails:
// no failed look at a file gives it the saver's group.
TEST_F(SaveSafety, AFailedLookAtTheNewFileNeverCostsTheOwner) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can save another user's file";
    }
    TempDir dir;
    const std::string target = dir / "theirs.htm";
    for (int failAt = 0; failAt < 6; ++failAt) {
        SCOPED_TRACE(failAt);
        writeFile(target, "old");
        ASSERT_EQ(::chown(target.c_str(), 65534, 65534), 0);
        int seen = 0;
        pinbox::sys::setFaultHook([&](pinbox::sys::Call call) {
            return call == pinbox::sys::Call::Fstat && seen++ == failAt ? EIO : 0;
        });
        IoResult saved = save(target, "new");
        pinbox::sys::setFaultHook({});
        struct stat info {};
        ASSERT_EQ(::stat(target.c_str(), &info), 0);
        EXPECT_EQ(readFile(target), saved.ok ? "new" : "old") << saved.reason;
        EXPECT_EQ(info.st_uid, 65534u);
        EXPECT_EQ(info.st_gid, 65534u);
    }
}

// As the kernel does for a path it opens, a link that another user planted
// in a sticky world-writable folder is not followed; the folder owner's and
// the user's own are.
TEST_F(SaveSafety, ALinkOfAnotherUserInASharedFolderIsNotFollowed) {
    TempDir dir;
    TempDir shared;
    ASSERT_EQ(::chmod(shared.path().c_str(), 01777), 0);
    const std::string victim = dir / "victim.htm";
    writeFile(victim, "precious");
    const std::string planted = shared / "planted.htm";
    ASSERT_EQ(::symlink(victim.c_str(), planted.c_str()), 0);
    ASSERT_EQ(::lchown(planted.c_str(), 65534, 65534), 0);

    IoResult refused = save(planted, "overwritten");
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.kind, Kind::NotWritable);
    EXPECT_NE(refused.reason.find("another user's link"), std::string::npos) << refused.reason;
    EXPECT_EQ(readFile(victim), "precious");

    // The folder's owner may plant links there; so may the saving user.
    ASSERT_EQ(::lchown(planted.c_str(), ::geteuid(), ::getegid()), 0);
    EXPECT_TRUE(save(planted, "mine").ok);
    EXPECT_EQ(readFile(victim), "mine");
    // A link of another user in a folder that is not shared is followed.
    const std::string plain = dir / "plain.htm";
    ASSERT_EQ(::symlink(victim.c_str(), plain.c_str()), 0);
    ASSERT_EQ(::lchown(plain.c_str(), 65534, 65534), 0);
    EXPECT_TRUE(save(plain, "theirs").ok);
    EXPECT_EQ(readFile(victim), "theirs");
}

// A save that another one holds waits for it, then gives up with a word.
TEST_F(SaveSafety, ASecondSaveWaitsThenSaysTheFileIsBeingSavedElsewhere) {
    TempDir dir;
    const std::string target = dir / "x.htm";
    writeFile(target, "old");
    const int held = ::open(target.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    pinbox::SaveOptions options(backupPathFor(target));
    options.lockWaitMs = 100;
    IoResult busy = save(target, "new", options);
    EXPECT_FALSE(busy.ok);
    EXPECT_EQ(busy.kind, Kind::Busy);
    EXPECT_NE(busy.reason.find("being saved elsewhere"), std::string::npos) << busy.reason;
    EXPECT_EQ(readFile(target), "old");
    EXPECT_EQ(names(dir.path()), std::vector<std::string>{"x.htm"});
    ::close(held);
    EXPECT_TRUE(save(target, "new", options).ok);
}

// Two processes save the same file, each many times: every save succeeds
// or says the file is busy, and the file is always one whole version.
TEST_F(SaveSafety, TwoWritersAtOnceNeverMixTheirVersions) {
    const std::string a(3 << 20, 'a');
    const std::string b(3 << 20, 'b');
    int mixed = 0;
    int runs = 0;
    for (bool hardLinked : {false, true}) {
        TempDir dir;
        const std::string target = dir / "x.htm";
        writeFile(target, a);
        if (hardLinked) {
            ASSERT_EQ(::link(target.c_str(), (dir / "y.htm").c_str()), 0);
        }
        constexpr int kRounds = 25;
        auto writer = [&](const std::string& text) {
            pid_t child = ::fork();
            if (child == 0) {
                int failed = 0;
                for (int i = 0; i < kRounds; ++i) {
                    IoResult saved = save(target, text, backupPathFor(target));
                    failed += saved.ok || saved.kind == Kind::Busy ? 0 : 1;
                }
                ::_exit(failed == 0 ? 0 : 1);
            }
            return child;
        };
        pid_t first = writer(a);
        pid_t second = writer(b);
        for (pid_t child : {first, second}) {
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save failed";
        }
        runs += 2 * kRounds;
        const std::string now = readFile(target);
        mixed += now == a || now == b ? 0 : 1;
        const std::string backup = readFile(dir / "x.bak");
        mixed += backup == a || backup == b ? 0 : 1;
        if (hardLinked) {
            EXPECT_EQ(readFile(dir / "y.htm"), now);
        }
        std::vector<std::string> expected{"x.bak", "x.htm"};
        if (hardLinked) {
            expected.push_back("y.htm");
        }
        EXPECT_EQ(names(dir.path()), expected);
    }
    EXPECT_EQ(mixed, 0);
    std::printf("[ figures  ] %d saves by two writers at once, %d mixed files\n", runs, mixed);
}

// The identity taken at open tells whether another program wrote the file
// since; a save that is told it refuses to write over such a change.
TEST_F(SaveSafety, AFileChangedOnDiskIsNotSavedOverUnlessAsked) {
    TempDir dir;
    const std::string target = dir / "x.htm";
    writeFile(target, "as read");
    pinbox::FileIdentity known = pinbox::identityOf(target);
    EXPECT_FALSE(pinbox::changedOnDiskSince(target, known));

    pinbox::SaveOptions options(backupPathFor(target));
    options.expected = &known;
    options.saved = &known;
    ASSERT_TRUE(save(target, "first save", options).ok);
    EXPECT_EQ(known, pinbox::identityOf(target));
    EXPECT_FALSE(pinbox::changedOnDiskSince(target, known));

    writeFile(dir / "other.htm", "another program's export");
    ASSERT_EQ(::rename((dir / "other.htm").c_str(), target.c_str()), 0);
    EXPECT_TRUE(pinbox::changedOnDiskSince(target, known));
    IoResult refused = save(target, "second save", options);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.kind, Kind::ChangedOnDisk);
    EXPECT_NE(refused.reason.find("the file was changed by another program: reload it, or save "
                                  "over it"),
              std::string::npos);
    EXPECT_EQ(readFile(target), "another program's export");
    EXPECT_EQ(readFile(dir / "x.bak"), "as read");

    // Saving over it is the user's choice.
    options.expected = nullptr;
    ASSERT_TRUE(save(target, "second save", options).ok);
    EXPECT_EQ(readFile(dir / "x.bak"), "another program's export");
}

// The journal a killed save left is offered, holds the old content, and
// stops a save over it until it is restored or discarded.
TEST_F(SaveSafety, AJournalLeftBehindIsOfferedAndStopsTheNextSave) {
    TempDir dir;
    const std::string target = dir / "x.htm";
    const std::string journal = dir / ".x.htm.pinbox-journal";
    writeFile(target, "half new, half ol");
    writeFile(journal, "all old");
    EXPECT_FALSE(pinbox::findInterruptedSave(dir / "other.htm").has_value());
    {
        // While a save holds the file, its journal is in use.
        const int held = ::open(target.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_EQ(::flock(held, LOCK_EX), 0);
        EXPECT_FALSE(pinbox::findInterruptedSave(target).has_value());
        ::close(held);
    }
    std::optional<pinbox::InterruptedSave> found = pinbox::findInterruptedSave(target);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->journal, journal);

    IoResult refused = save(target, "new", backupPathFor(target));
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.kind, Kind::Interrupted);
    EXPECT_NE(refused.reason.find(journal), std::string::npos) << refused.reason;

    ASSERT_TRUE(pinbox::restoreInterruptedSave(target).ok);
    EXPECT_EQ(readFile(target), "all old");
    EXPECT_EQ(names(dir.path()), std::vector<std::string>{"x.htm"});
    EXPECT_FALSE(pinbox::restoreInterruptedSave(target).ok);

    writeFile(journal, "unwanted");
    ASSERT_TRUE(pinbox::discardInterruptedSave(target).ok);
    EXPECT_EQ(readFile(target), "all old");
    EXPECT_TRUE(save(target, "new", backupPathFor(target)).ok);
}

// A file the user may write in a folder they may not (a shared or mounted
// folder) is written in place, its journal in the state folder; a backup
// beside it cannot be kept, which stops the save or is told.
TEST_F(SaveSafety, AWritableFileInAFolderThatTakesNoNewFileIsSavedInPlace) {
    TempDir dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0); // root's: closed to the user
    const std::string target = dir / "shared.htm";
    writeFile(target, "old");
    ASSERT_EQ(::chown(target.c_str(), 65534, 65534), 0);
    const ino_t inode = inodeOf(target);
    const std::string backup = backupPathFor(target);

    EXPECT_TRUE(pinbox::test::runAsOrdinaryUser(m_state.path(), [&] {
        IoResult plain = save(target, "saved without a backup");
        if (!plain.ok || readFile(target) != "saved without a backup") {
            std::fprintf(stderr, "plain: %s\n", plain.reason.c_str());
            return false;
        }
        IoResult stopped = save(target, "stopped", backup);
        if (stopped.ok || stopped.kind != Kind::NoBackup ||
            readFile(target) != "saved without "
                                "a backup") {
            std::fprintf(stderr, "stopped: %s\n", stopped.reason.c_str());
            return false;
        }
        pinbox::SaveOptions goOn(backup);
        goOn.goOnWithoutBackup = true;
        IoResult told = save(target, "new", goOn);
        return told.ok && told.warning.find("no backup could be kept") != std::string::npos;
    }));
    EXPECT_EQ(readFile(target), "new");
    EXPECT_EQ(inodeOf(target), inode);
    EXPECT_EQ(names(dir.path()), std::vector<std::string>{"shared.htm"});
    EXPECT_EQ(names(m_state / "Pinbox/journal"), std::vector<std::string>{});
}

} // namespace
