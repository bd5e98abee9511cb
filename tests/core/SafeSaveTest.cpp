#include "ModelHelpers.h"
#include "TestFiles.h"

#include "model/BookmarkWriter.h"
#include "platform/SafeSave.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using pinbox::test::FileExists;
using pinbox::test::ReadFile;
using pinbox::test::TempDir;
using pinbox::test::WriteFile;

pinbox::IoResult Save(const std::string& target, const std::string& text,
                      const std::string& backup = {}) {
    return pinbox::SaveFileSafely(
        target, [&](pinbox::TextFileWriter& file) { file.WriteString(text); }, backup);
}

std::vector<std::string> Names(const std::string& directory) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(directory.c_str());
    while (dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..") {
            names.push_back(name);
        }
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

TEST(SafeSave, WritesTextWithCrLfAndKeepsTheReplacedFileAsBackup) {
    TempDir dir;
    WriteFile(dir / "x.htm", "old");
    WriteFile(dir / "x.bak", "older");
    pinbox::IoResult saved = Save(dir / "x.htm", "a\nb\n", BackupPathFor(dir / "x.htm"));
    ASSERT_TRUE(saved.ok) << saved.reason;
    EXPECT_EQ(ReadFile(dir / "x.htm"), "a\r\nb\r\n");
    EXPECT_EQ(ReadFile(dir / "x.bak"), "old");
    EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"x.bak", "x.htm"}));
}

TEST(SafeSave, SavingUnderANewNameLeavesTheOpenedFileInPlace) {
    TempDir dir;
    WriteFile(dir / "a.htm", "opened");
    ASSERT_TRUE(Save(dir / "b.htm", "new", BackupPathFor(dir / "b.htm")).ok);
    EXPECT_EQ(ReadFile(dir / "a.htm"), "opened");
    EXPECT_EQ(ReadFile(dir / "b.htm"), "new");
    EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"a.htm", "b.htm"}));
}

TEST(SafeSave, SavingTheBackupItselfOrANameWithoutExtensionMakesNoBackup) {
    TempDir dir;
    WriteFile(dir / "x.bak", "was backup");
    ASSERT_TRUE(Save(dir / "x.bak", "anew", BackupPathFor(dir / "x.bak")).ok);
    EXPECT_EQ(ReadFile(dir / "x.bak"), "anew");

    WriteFile(dir / "無題", "untitled");
    ASSERT_TRUE(Save(dir / "無題", "saved", BackupPathFor(dir / "無題")).ok);
    EXPECT_EQ(ReadFile(dir / "無題"), "saved");
    EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"x.bak", "無題"}));
}

TEST(SafeSave, KeepsPermissionsAndWritesThroughALink) {
    TempDir dir;
    WriteFile(dir / "real.htm", "old");
    ASSERT_EQ(::chmod((dir / "real.htm").c_str(), 0640), 0);
    ASSERT_EQ(::symlink("real.htm", (dir / "link.htm").c_str()), 0);
    ASSERT_TRUE(Save(dir / "link.htm", "new").ok);
    struct stat info {};
    ASSERT_EQ(::lstat((dir / "link.htm").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    ASSERT_EQ(::stat((dir / "real.htm").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(ReadFile(dir / "real.htm"), "new");
}

TEST(SafeSave, ATargetThatCannotBeWrittenGivesAReasonAndChangesNothing) {
    TempDir dir;
    ASSERT_EQ(::mkdir((dir / "folder.htm").c_str(), 0755), 0);
    for (const std::string& target : {dir / "missing/x.htm", dir / "folder.htm"}) {
        pinbox::IoResult saved = Save(target, "text", BackupPathFor(target));
        EXPECT_FALSE(saved.ok) << target;
        EXPECT_FALSE(saved.reason.empty());
    }
    EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"folder.htm"}));
}

struct FullDisk {
    std::string target;
    std::string text;
};

bool SaveOnFullDisk(void* context) {
    auto* disk = static_cast<FullDisk*>(context);
    return Save(disk->target, disk->text, BackupPathFor(disk->target)).ok;
}

// A write that fails half-way leaves the old file, the old backup and no
// temporary behind.
TEST(SafeSave, AWriteThatFailsLeavesEveryFileAsItWas) {
    TempDir dir;
    WriteFile(dir / "x.htm", "the old content");
    WriteFile(dir / "x.bak", "the old backup");
    FullDisk disk{dir / "x.htm", std::string(200000, 'n')};
    EXPECT_FALSE(pinbox::test::RunWithFileSizeLimit(100000, SaveOnFullDisk, &disk));
    EXPECT_EQ(ReadFile(dir / "x.htm"), "the old content");
    EXPECT_EQ(ReadFile(dir / "x.bak"), "the old backup");
    EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"x.bak", "x.htm"}));

    disk.text = "fits";
    EXPECT_TRUE(pinbox::test::RunWithFileSizeLimit(100000, SaveOnFullDisk, &disk));
    EXPECT_EQ(ReadFile(dir / "x.htm"), "fits");
}

TEST(SafeSave, WritesTheBookmarkModelToDisk) {
    TempDir dir;
    pinbox::test::Model model;
    pinbox::IoResult saved =
        WriteBookmarkFile(dir / "b.htm", model.tree, model.root, pinbox::test::kColors);
    ASSERT_TRUE(saved.ok) << saved.reason;
    EXPECT_EQ(ReadFile(dir / "b.htm"), pinbox::test::WriteToString(model));
}

} // namespace
