/*
 * Runs pinbox::saveFileSafely against real files in throwaway folders, covering line ends,
 * backups, links, special files, ownership, hard links, and saves that fail or are killed. A
 * typical test fills a TempDir, saves through the local save helper, then compares file contents
 * and the complete folder listing, so a stray temporary or an unexpected backup fails it too.
 * Listings are compared as whole vectors, so the expected names stand in byte order. Tests that
 * depend on permissions run the save as an ordinary user or are skipped without root, and tests of
 * failing writes run saveOnFullDisk under a file size limit.
 */
#include "ModelHelpers.h"
#include "TestFiles.h"

#include "model/BookmarkWriter.h"
#include "platform/SafeSave.h"

#include <gtest/gtest.h>

#include <csignal>
#include <dirent.h>
#include <functional>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using pinbox::test::fileExists;
using pinbox::test::names;
using pinbox::test::readFile;
using pinbox::test::runAsOrdinaryUser;
using pinbox::test::TempDir;
using pinbox::test::writeFile;

// The empty default for backup asks for a save that keeps no backup; tests that want one pass
// backupPathFor(target).
pinbox::IoResult save(const std::string& target, const std::string& text,
                      const std::string& backup = {}) {
    // The callback holds text by reference, so it has to run before this call returns.
    return pinbox::saveFileSafely(
        target, [&](pinbox::TextFileWriter& file) { file.writeString(text); }, backup);
}

TEST(SafeSave, WritesTextWithCrLfAndKeepsTheReplacedFileAsBackup) {
    TempDir dir;
    writeFile(dir / "x.htm", "old");
    // A backup from an earlier save is already there, so the test also shows that it gives way:
    // x.bak goes from "older" to "old".
    writeFile(dir / "x.bak", "older");
    pinbox::IoResult saved = save(dir / "x.htm", "a\nb\n", backupPathFor(dir / "x.htm"));
    ASSERT_TRUE(saved.ok) << saved.reason;
    // Each \n is written as \r\n, so the 4 characters given become 6 bytes on disk.
    EXPECT_EQ(readFile(dir / "x.htm"), "a\r\nb\r\n");
    EXPECT_EQ(readFile(dir / "x.bak"), "old");
    EXPECT_EQ(names(dir.path()), (std::vector<std::string>{"x.bak", "x.htm"}));
}

TEST(SafeSave, SavingUnderANewNameLeavesTheOpenedFileInPlace) {
    TempDir dir;
    writeFile(dir / "a.htm", "opened");
    // A backup path is passed, but b.htm does not exist yet, so there is nothing to back up and
    // the listing below has no b.bak.
    ASSERT_TRUE(save(dir / "b.htm", "new", backupPathFor(dir / "b.htm")).ok);
    EXPECT_EQ(readFile(dir / "a.htm"), "opened");
    EXPECT_EQ(readFile(dir / "b.htm"), "new");
    EXPECT_EQ(names(dir.path()), (std::vector<std::string>{"a.htm", "b.htm"}));
}

// Two cases share one folder, and the single listing at the end covers both. A target that already
// ends in .bak adds no second file; a name without an extension gets .bak appended rather than
// swapped in.
TEST(SafeSave, SavingTheBackupItselfMakesNoBackupAndANameWithoutExtensionGetsOne) {
    TempDir dir;
    writeFile(dir / "x.bak", "was backup");
    ASSERT_TRUE(save(dir / "x.bak", "anew", backupPathFor(dir / "x.bak")).ok);
    EXPECT_EQ(readFile(dir / "x.bak"), "anew");

    writeFile(dir / "無題", "untitled");
    ASSERT_TRUE(save(dir / "無題", "saved", backupPathFor(dir / "無題")).ok);
    EXPECT_EQ(readFile(dir / "無題"), "saved");
    EXPECT_EQ(readFile(dir / "無題.bak"), "untitled");
    // The non-ASCII names sort after x.bak because their first byte is above every ASCII byte.
    EXPECT_EQ(names(dir.path()), (std::vector<std::string>{"x.bak", "無題", "無題.bak"}));
}

TEST(SafeSave, KeepsPermissionsAndWritesThroughALink) {
    TempDir dir;
    writeFile(dir / "real.htm", "old");
    // 0640 differs from the 0644 that a new file commonly gets, so a mode that was not carried
    // over would show.
    ASSERT_EQ(::chmod((dir / "real.htm").c_str(), 0640), 0);
    // The link text is relative, so it has to be resolved from the link's folder and not from the
    // working directory of the test.
    ASSERT_EQ(::symlink("real.htm", (dir / "link.htm").c_str()), 0);
    ASSERT_TRUE(save(dir / "link.htm", "new").ok);
    struct stat info {};
    // lstat looks at the link itself, where stat would follow it; a save that replaced the link
    // with a regular file fails here although the content reads back correctly.
    ASSERT_EQ(::lstat((dir / "link.htm").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    ASSERT_EQ(::stat((dir / "real.htm").c_str(), &info), 0);
    // The mask drops the file type and keeps the permission bits together with setuid, setgid and
    // sticky.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(readFile(dir / "real.htm"), "new");
}

TEST(SafeSave, ATargetThatCannotBeWrittenGivesAReasonAndChangesNothing) {
    TempDir dir;
    ASSERT_EQ(::mkdir((dir / "folder.htm").c_str(), 0755), 0);
    // One target lies in a folder that does not exist, the other is itself a folder.
    for (const std::string& target : {dir / "missing/x.htm", dir / "folder.htm"}) {
        pinbox::IoResult saved = save(target, "text", backupPathFor(target));
        EXPECT_FALSE(saved.ok) << target;
        EXPECT_FALSE(saved.reason.empty());
    }
    // The lone entry shows that the save neither created the folder "missing" nor made a backup of
    // the folder.
    EXPECT_EQ(names(dir.path()), (std::vector<std::string>{"folder.htm"}));
}

// The inode is kept beside owner and mode because it tells a file rewritten in place (same inode)
// from one replaced by a new file.
struct Owner {
    uid_t uid;
    gid_t gid;
    mode_t mode;
    ino_t inode;
};

Owner ownerOf(const std::string& path) {
    struct stat info {};
    // An ASSERT cannot be used in a function that returns a value. After a failed stat the test is
    // marked as failed and the fields come back as zeros.
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return {info.st_uid, info.st_gid, info.st_mode & 07777, info.st_ino};
}

std::string linkText(const std::string& path) {
    char text[4096];
    ssize_t got = ::readlink(path.c_str(), text, sizeof text);
    // readlink adds no terminating null, so the string is built from the returned length. A
    // failure gives an empty string, which matches none of the link texts the tests expect.
    return got < 0 ? std::string() : std::string(text, static_cast<std::size_t>(got));
}

// Special files, and links that lead to none or to one, are never replaced:
// a save as root once turned a device into a regular file.
TEST(SafeSave, RefusesEveryTargetThatIsNotARegularFile) {
    TempDir dir;
    ASSERT_EQ(::mkfifo((dir / "pipe.htm").c_str(), 0644), 0);
    const bool root = ::geteuid() == 0;
    // Making a device node takes root, so for other users this case is left out here and skipped
    // in the loop below.
    if (root) {
        ASSERT_EQ(::mknod((dir / "null.htm").c_str(), S_IFCHR | 0666, ::makedev(1, 3)), 0);
    }
    ASSERT_EQ(::mkdir((dir / "folder.htm").c_str(), 0755), 0);
    // loop-a and loop-b point at each other and self.htm at itself, so following them never
    // arrives at a file.
    ASSERT_EQ(::symlink("loop-b.htm", (dir / "loop-a.htm").c_str()), 0);
    ASSERT_EQ(::symlink("loop-a.htm", (dir / "loop-b.htm").c_str()), 0);
    ASSERT_EQ(::symlink("self.htm", (dir / "self.htm").c_str()), 0);
    ASSERT_EQ(::symlink("pipe.htm", (dir / "to-pipe.htm").c_str()), 0);
    ASSERT_EQ(::symlink(".", (dir / "to-folder.htm").c_str()), 0);
    // Taken after the set-up, so one comparison serves both with and without the device node.
    const std::vector<std::string> before = names(dir.path());

    for (const char* name : {"pipe.htm", "null.htm", "folder.htm", "loop-a.htm", "self.htm",
                             "to-pipe.htm", "to-folder.htm"}) {
        if (!root && std::string(name) == "null.htm") {
            continue;
        }
        SCOPED_TRACE(name);
        pinbox::IoResult saved = save(dir / name, "text", backupPathFor(dir / name));
        EXPECT_FALSE(saved.ok);
        EXPECT_EQ(saved.kind, pinbox::IoResult::Kind::NotAFile) << saved.reason;
        EXPECT_FALSE(saved.reason.empty());
    }
    EXPECT_EQ(names(dir.path()), before);
    // The listing compares names only. A pipe or device replaced by a regular file of the same
    // name would pass it, so the types are checked as well.
    struct stat info {};
    ASSERT_EQ(::lstat((dir / "pipe.htm").c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    if (root) {
        ASSERT_EQ(::lstat((dir / "null.htm").c_str(), &info), 0);
        EXPECT_TRUE(S_ISCHR(info.st_mode));
    }
    EXPECT_EQ(linkText(dir / "loop-a.htm"), "loop-b.htm");
    EXPECT_EQ(linkText(dir / "self.htm"), "self.htm");
}

// A dangling link names the file to create, through any chain of links; the
// links stay links.
TEST(SafeSave, WritesThroughADanglingLinkWhenItsFolderExists) {
    TempDir dir;
    TempDir other;
    ASSERT_EQ(::mkdir((dir / "sub").c_str(), 0755), 0);
    // chain.htm leads to relative.htm, which leads to sub/new.htm; the last step must be resolved
    // inside the test folder, and only the final name is missing.
    ASSERT_EQ(::symlink("sub/new.htm", (dir / "relative.htm").c_str()), 0);
    ASSERT_EQ(::symlink("relative.htm", (dir / "chain.htm").c_str()), 0);
    // An absolute link text leads out of this folder into a second one.
    ASSERT_EQ(::symlink((other / "far.htm").c_str(), (dir / "absolute.htm").c_str()), 0);
    ASSERT_EQ(::symlink("nowhere/x.htm", (dir / "no-folder.htm").c_str()), 0);

    ASSERT_TRUE(save(dir / "chain.htm", "through two links").ok);
    EXPECT_EQ(readFile(dir / "sub/new.htm"), "through two links");
    ASSERT_TRUE(save(dir / "absolute.htm", "far").ok);
    EXPECT_EQ(readFile(other / "far.htm"), "far");
    EXPECT_EQ(linkText(dir / "chain.htm"), "relative.htm");
    EXPECT_EQ(linkText(dir / "relative.htm"), "sub/new.htm");
    EXPECT_EQ(linkText(dir / "absolute.htm"), other / "far.htm");

    pinbox::IoResult saved = save(dir / "no-folder.htm", "lost");
    EXPECT_FALSE(saved.ok);
    EXPECT_FALSE(saved.reason.empty());
    EXPECT_EQ(linkText(dir / "no-folder.htm"), "nowhere/x.htm");
    // No "nowhere" appears: a save creates the missing file but not a missing folder.
    EXPECT_EQ(names(dir.path()),
              (std::vector<std::string>{"absolute.htm", "chain.htm", "no-folder.htm",
                                        "relative.htm", "sub"}));
}

// Replacing a file needs only the folder's permission; a file its user has
// made read-only must still not be replaced.
TEST(SafeSave, RefusesAFileTheUserMayNotWrite) {
    TempDir dir;
    const std::string target = dir / "locked.htm";
    writeFile(target, "kept");
    ASSERT_EQ(::chown(target.c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(target.c_str(), 0444), 0);
    // Root may write whatever the mode says, so the refusal only shows for an ordinary user. The
    // save runs in a child process, where a failed EXPECT would not reach this one; the checks are
    // therefore folded into the returned bool.
    EXPECT_TRUE(runAsOrdinaryUser(dir.path(), [&] {
        pinbox::IoResult saved = save(target, "replaced", backupPathFor(target));
        return !saved.ok && saved.kind == pinbox::IoResult::Kind::NotWritable &&
               saved.reason.find("may not write") != std::string::npos;
    }));
    EXPECT_EQ(readFile(target), "kept");
    EXPECT_EQ(ownerOf(target).mode, 0444u);
    EXPECT_EQ(names(dir.path()), std::vector<std::string>{"locked.htm"});
}

TEST(SafeSave, KeepsTheOwnerAndGroupOfAnotherUsersFile) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can save another user's file";
    }
    TempDir dir;
    const std::string target = dir / "theirs.htm";
    writeFile(target, "old");
    ASSERT_EQ(::chown(target.c_str(), 65534, 65534), 0);
    // With 0600 and a foreign owner, a new file left in root's name would lock the real owner out.
    ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
    ASSERT_TRUE(save(target, "new", backupPathFor(target)).ok);
    EXPECT_EQ(readFile(target), "new");
    Owner owner = ownerOf(target);
    EXPECT_EQ(owner.uid, 65534u);
    EXPECT_EQ(owner.gid, 65534u);
    EXPECT_EQ(owner.mode, 0600u);
    EXPECT_EQ(readFile(dir / "theirs.bak"), "old");
}

// Every name of a hard-linked file sees the new content; the backup is a
// copy of the old one.
TEST(SafeSave, WritesAHardLinkedFileInPlace) {
    TempDir dir;
    writeFile(dir / "x.htm", "old content");
    ASSERT_EQ(::link((dir / "x.htm").c_str(), (dir / "other-name.htm").c_str()), 0);
    // Noted before the save, to be compared with the inode afterwards.
    const ino_t inode = ownerOf(dir / "x.htm").inode;
    ASSERT_TRUE(save(dir / "x.htm", "new", backupPathFor(dir / "x.htm")).ok);
    EXPECT_EQ(readFile(dir / "x.htm"), "new");
    EXPECT_EQ(readFile(dir / "other-name.htm"), "new");
    EXPECT_EQ(ownerOf(dir / "x.htm").inode, inode);
    EXPECT_EQ(readFile(dir / "x.bak"), "old content");
    // A backup made by renaming or linking the old file would share its inode and so receive the
    // new content as well.
    EXPECT_NE(ownerOf(dir / "x.bak").inode, inode);
    EXPECT_EQ(names(dir.path()), (std::vector<std::string>{"other-name.htm", "x.bak", "x.htm"}));

    // Without a backup, a longer and then a shorter content.
    ASSERT_TRUE(save(dir / "x.htm", std::string(300000, 'l')).ok);
    EXPECT_EQ(readFile(dir / "other-name.htm"), std::string(300000, 'l'));
    ASSERT_TRUE(save(dir / "x.htm", "short").ok);
    // Going from 300000 bytes to 5 shows that the file is cut to its new length; otherwise a tail
    // of the old content would follow "short".
    EXPECT_EQ(readFile(dir / "other-name.htm"), "short");
    EXPECT_EQ(names(dir.path()), (std::vector<std::string>{"other-name.htm", "x.bak", "x.htm"}));
}

// A user who may write a file of someone else's cannot give a new file its
// owner, so the file is written in place and stays theirs.
TEST(SafeSave, WritesInPlaceWhenTheOwnerCannotBeKept) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs a file of another user";
    }
    TempDir dir;
    const std::string target = dir / "shared.htm";
    writeFile(target, "old");
    ASSERT_EQ(::chown(target.c_str(), 0, 65534), 0);
    // The owner is root and others may only read, so the saver's right to write comes through the
    // group alone.
    ASSERT_EQ(::chmod(target.c_str(), 0664), 0);
    const ino_t inode = ownerOf(target).inode;
    EXPECT_TRUE(runAsOrdinaryUser(dir.path(),
                                  [&] { return save(target, "new", backupPathFor(target)).ok; }));
    EXPECT_EQ(readFile(target), "new");
    Owner owner = ownerOf(target);
    EXPECT_EQ(owner.uid, 0u);
    EXPECT_EQ(owner.gid, 65534u);
    EXPECT_EQ(owner.mode, 0664u);
    // The same inode, still owned by root, shows that the content was rewritten and the file not
    // replaced.
    EXPECT_EQ(owner.inode, inode);
    EXPECT_EQ(readFile(dir / "shared.bak"), "old");
    EXPECT_EQ(names(dir.path()), (std::vector<std::string>{"shared.bak", "shared.htm"}));
}

// The hidden name a temporary takes for a moment must fit beside the longest
// file name.
TEST(SafeSave, ATargetWithTheLongestNameIsSaved) {
    TempDir dir;
    // 251 characters and ".htm" make 255 bytes, the usual limit for one file name on Linux. The
    // backup name is just as long, so nothing can be appended to either.
    const std::string name = std::string(251, 'n') + ".htm";
    writeFile(dir / name, "old");
    pinbox::IoResult saved = save(dir / name, "new", backupPathFor(dir / name));
    ASSERT_TRUE(saved.ok) << saved.reason;
    EXPECT_EQ(readFile(dir / name), "new");
    EXPECT_EQ(names(dir.path()), (std::vector<std::string>{std::string(251, 'n') + ".bak", name}));
}

// A save killed while it writes leaves the old file and nothing beside it.
TEST(SafeSave, ASaveKilledWhileWritingLeavesNoFileBehind) {
    TempDir dir;
    const std::string target = dir / "x.htm";
    writeFile(target, "the old content");
    // Through this pipe the child tells the parent that its data is written, so the kill lands in
    // the middle of the save and not before it.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t child = ::fork();
    if (child == 0) {
        ::close(ready[0]);
        // Killed before it ends: there is no result to look at.
        static_cast<void>(pinbox::saveFileSafely(
            target,
            [&](pinbox::TextFileWriter& file) {
                file.writeString(std::string(3 * 1024 * 1024, 'w'));
                file.flush(); // several megabytes are on disk now
                char byte = 'w';
                // After the signal the child stays paused inside the callback, so the save cannot
                // finish before the kill arrives.
                if (::write(ready[1], &byte, 1) == 1) {
                    ::pause();
                }
            },
            backupPathFor(target)));
        ::_exit(1);
    }
    ::close(ready[1]);
    char byte = 0;
    // The parent has closed its own copy of the write end, so if the child dies early this read
    // returns 0 instead of blocking for good.
    EXPECT_EQ(::read(ready[0], &byte, 1), 1) << "the child never wrote";
    ::close(ready[0]);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // False if the child got past the save and left through _exit, in which case the checks below
    // would prove nothing.
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(readFile(target), "the old content");
    EXPECT_EQ(names(dir.path()), std::vector<std::string>{"x.htm"});
}

// Carries the arguments of one save through the untyped context pointer of runWithFileSizeLimit.
// It must outlive that call.
struct FullDisk {
    std::string target;
    std::string text;
};

bool saveOnFullDisk(void* context) {
    // The cast is unchecked: the context has to point to a FullDisk.
    auto* disk = static_cast<FullDisk*>(context);
    return save(disk->target, disk->text, backupPathFor(disk->target)).ok;
}

// A write that fails half-way leaves the old file, the old backup and no
// temporary behind.
TEST(SafeSave, AWriteThatFailsLeavesEveryFileAsItWas) {
    TempDir dir;
    writeFile(dir / "x.htm", "the old content");
    writeFile(dir / "x.bak", "the old backup");
    // 200000 bytes against a limit of 100000, so the write breaks off part of the way through.
    FullDisk disk{dir / "x.htm", std::string(200000, 'n')};
    EXPECT_FALSE(pinbox::test::runWithFileSizeLimit(100000, saveOnFullDisk, &disk));
    EXPECT_EQ(readFile(dir / "x.htm"), "the old content");
    EXPECT_EQ(readFile(dir / "x.bak"), "the old backup");
    EXPECT_EQ(names(dir.path()), (std::vector<std::string>{"x.bak", "x.htm"}));

    // The same route under the same limit now succeeds, which shows that the failure above came
    // from the size and not from the set-up.
    disk.text = "fits";
    EXPECT_TRUE(pinbox::test::runWithFileSizeLimit(100000, saveOnFullDisk, &disk));
    EXPECT_EQ(readFile(dir / "x.htm"), "fits");
}

// A large file is written by a thread of its own while the rest is made: its
// failure counts all the same.
TEST(SafeSave, AWriteThatFailsWhileTheRestIsMadeLeavesTheOldFile) {
    TempDir dir;
    writeFile(dir / "x.htm", "the old content");
    // Lines, so that the text goes through the buffer in pieces.
    std::string lines;
    // Lines of 100 bytes are added until 9 MiB (9437184 bytes) is reached: 94372 lines, or 9437200
    // bytes.
    while (lines.size() < 9 * 1024 * 1024) {
        lines += std::string(99, 'n') + "\n";
    }
    FullDisk disk{dir / "x.htm", lines};
    // The limit of 3 MiB is hit after about a third of the text, while later lines are still to
    // come.
    EXPECT_FALSE(pinbox::test::runWithFileSizeLimit(3 * 1024 * 1024, saveOnFullDisk, &disk));
    EXPECT_EQ(readFile(dir / "x.htm"), "the old content");
    EXPECT_EQ(names(dir.path()), std::vector<std::string>{"x.htm"});
}

TEST(SafeSave, AFailedWriteOfAHardLinkedFileLeavesBothNamesAsTheyWere) {
    TempDir dir;
    writeFile(dir / "x.htm", "the old content");
    writeFile(dir / "x.bak", "the old backup");
    // Both names share one inode, so a half-written file would show under each of them, and no
    // untouched original would be left under another name.
    ASSERT_EQ(::link((dir / "x.htm").c_str(), (dir / "y.htm").c_str()), 0);
    FullDisk disk{dir / "x.htm", std::string(200000, 'n')};
    EXPECT_FALSE(pinbox::test::runWithFileSizeLimit(100000, saveOnFullDisk, &disk));
    EXPECT_EQ(readFile(dir / "x.htm"), "the old content");
    EXPECT_EQ(readFile(dir / "y.htm"), "the old content");
    EXPECT_EQ(readFile(dir / "x.bak"), "the old backup");
    // Nothing but the three starting files may remain, whatever the save had put aside to protect
    // the old content.
    EXPECT_EQ(names(dir.path()), (std::vector<std::string>{"x.bak", "x.htm", "y.htm"}));
}

TEST(SafeSave, WritesTheBookmarkModelToDisk) {
    TempDir dir;
    pinbox::test::Model model;
    pinbox::IoResult saved =
        writeBookmarkFile(dir / "b.htm", model.tree, model.root, pinbox::test::kColors);
    ASSERT_TRUE(saved.ok) << saved.reason;
    // The file must match, byte for byte, what the writer produces in memory for the same model.
    EXPECT_EQ(readFile(dir / "b.htm"), pinbox::test::writeToString(model));
}

} // namespace
