#include "platform/MappedFile.h"
#include "FirefoxFileGenerator.h"
#include "ModelHelpers.h"
#include "TestFiles.h"
#include "model/BookmarkReader.h"
#include "model/TreeDump.h"
#include "platform/SafeSave.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using pinbox::MappedFile;
using pinbox::test::TempDir;

// Bytes that a large file is made of: no two pages alike.
std::string pattern(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>('a' + (i * 7 + i / 4096) % 26);
    }
    return bytes;
}

// A child process that, after `delayMicros`, cuts the file at `path` to
// `keep` bytes and writes over what is left.
pid_t cutLater(const std::string& path, off_t keep, unsigned delayMicros) {
    pid_t child = ::fork();
    if (child == 0) {
        ::usleep(delayMicros);
        int ok = ::truncate(path.c_str(), keep);
        int fd = ::open(path.c_str(), O_WRONLY);
        ok |= fd < 0 ? 1 : 0;
        if (fd >= 0) {
            ok |= ::pwrite(fd, "XXXXXXXX", 8, 0) == 8 ? 0 : 1;
            ::close(fd);
        }
        ::_exit(ok == 0 ? 0 : 1);
    }
    return child;
}

bool finished(pid_t child) {
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct OpenFile {
    explicit OpenFile(const std::string& path) : fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~OpenFile() { ::close(fd); }
    int fd;
};

// A large file of patterned bytes, mapped.
class MappedLarge : public testing::Test {
protected:
    void SetUp() override {
        pinbox::test::writeFile(path, bytes);
        OpenFile file(path);
        mapped = MappedFile::map(file.fd, bytes.size());
        ASSERT_NE(mapped, nullptr) << "the temporary directory's file system keeps no leases";
    }
    // Not EXPECT_EQ: a failure would print megabytes.
    bool keepsItsBytes() const { return std::string_view(mapped->data(), mapped->Size()) == bytes; }

    TempDir dir;
    const std::string path = dir / "large.html";
    const std::string bytes = pattern(MappedFile::kSmallest + 12345);
    std::unique_ptr<MappedFile> mapped;
};

TEST_F(MappedLarge, KeepsItsBytesWhenTheFileIsCutAndOverwritten) {
    EXPECT_TRUE(mapped->sharesFile());
    // The child's truncation waits until the mapping holds a copy.
    ASSERT_TRUE(finished(cutLater(path, 100, 0)));
    EXPECT_EQ(pinbox::test::readFile(path).substr(0, 8), "XXXXXXXX");
    EXPECT_FALSE(mapped->sharesFile());
    EXPECT_FALSE(mapped->damaged());
    EXPECT_TRUE(keepsItsBytes());
}

// Pages let go of come back from the file, and a copy made after is whole.
TEST_F(MappedLarge, BytesLetGoOfReadTheSameAgain) {
    mapped->letGo(bytes.size() / 2);
    mapped->letGo(bytes.size() / 3); // less than before: nothing
    EXPECT_TRUE(keepsItsBytes());
    mapped->letGo(bytes.size());
    ASSERT_TRUE(finished(cutLater(path, 100, 0)));
    EXPECT_FALSE(mapped->sharesFile());
    mapped->letGo(bytes.size()); // a copy now: it stays
    EXPECT_TRUE(keepsItsBytes());
}

// A save that replaces the file leaves the old one to its readers: the
// mapping needs no copy.
TEST_F(MappedLarge, ASaveOverTheFileNeedsNoCopy) {
    ASSERT_TRUE(pinbox::saveFileSafely(
        path, [](pinbox::TextFileWriter& writer) { writer.writeRaw("saved"); }, {}));
    EXPECT_EQ(pinbox::test::readFile(path), "saved");
    EXPECT_TRUE(mapped->sharesFile());
    EXPECT_TRUE(keepsItsBytes());
}

TEST(MappedFile, LeavesSmallFilesAndFilesOpenForWritingToBeRead) {
    TempDir dir;
    const std::string path = dir / "file.html";
    pinbox::test::writeFile(path, pattern(MappedFile::kSmallest));
    {
        OpenFile file(path);
        EXPECT_EQ(MappedFile::map(file.fd, MappedFile::kSmallest - 1), nullptr);
    }
    // Someone writes it: what they write next could not be kept from the map.
    int writer = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    {
        OpenFile file(path);
        EXPECT_EQ(MappedFile::map(file.fd, MappedFile::kSmallest), nullptr);
    }
    ::close(writer);
    // A size that is no longer the file's.
    OpenFile file(path);
    EXPECT_EQ(MappedFile::map(file.fd, MappedFile::kSmallest + 1), nullptr);
    EXPECT_NE(MappedFile::map(file.fd, MappedFile::kSmallest), nullptr);
}

// The dump of the model of `bytes`, or "refused" when they are refused.
std::string dumpOfText(std::string_view bytes) {
    pinbox::test::Model model;
    if (!readBookmarkText(bytes, model.tree, model.root, pinbox::test::kColors)) {
        return "refused";
    }
    return dumpTree(model.tree, model.root);
}

TEST(MappedFile, AFileCutWhileReadGivesTheWholeFileOrTheCutOneOrAnError) {
    TempDir dir;
    const std::string path = dir / "large.html";
    generateFirefoxFile(path, 8000);
    const std::string bytes = pinbox::test::readFile(path);
    ASSERT_GE(bytes.size(), MappedFile::kSmallest);
    const off_t keep = static_cast<off_t>(bytes.size() / 2);
    // The child cuts, then writes: a read may fall between the two.
    std::string cut = bytes.substr(0, static_cast<std::size_t>(keep));
    const std::string cutOnly = dumpOfText(cut);
    cut.replace(0, 8, "XXXXXXXX");
    const std::string whole = dumpOfText(bytes);
    const std::string afterCut = dumpOfText(cut);
    for (unsigned delay : {0U, 500U, 2000U, 5000U, 10000U}) {
        SCOPED_TRACE(delay);
        pinbox::test::writeFile(path, bytes);
        pid_t child = cutLater(path, keep, delay);
        std::string dump;
        {
            pinbox::test::Model model;
            pinbox::IoResult read =
                readBookmarkFile(path, model.tree, model.root, pinbox::test::kColors);
            dump = read ? dumpTree(model.tree, model.root) : "refused";
            if (!read) {
                EXPECT_FALSE(read.reason.empty());
            }
        }
        ASSERT_TRUE(finished(child));
        EXPECT_TRUE(dump == whole || dump == afterCut || dump == cutOnly || dump == "refused");
    }
}

} // namespace
