#include "TestFiles.h"

#include "platform/SafeSave.h"
#include "platform/TextFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fcntl.h>
#include <sched.h>
#include <string>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using pinbox::test::readFile;
using pinbox::test::TempDir;
using pinbox::test::writeFile;

// Bytes that differ from place to place, so that a stretch read into the
// wrong place shows; a line end now and then.
std::string pattern(std::size_t size) {
    std::string bytes(size, '\0');
    std::uint64_t state = 0x9E3779B97F4A7C15u;
    for (std::size_t i = 0; i < size; ++i) {
        state = state * 6364136223846793005u + 1442695040888963407u;
        char c = static_cast<char>('a' + (state >> 59));
        bytes[i] = i % 997 == 996 ? '\n' : c;
    }
    return bytes;
}

constexpr std::size_t kMiB = 1 << 20;

struct ReadCase {
    const char* what;
    std::size_t size;     // of the file
    std::size_t capacity; // of the buffer, from the file's size
    bool lineFirst;       // a line read before, so the rest starts mid-file
    bool told = false;    // told of the bytes in place as they come
};

// Files large enough to be read in parts, and one just below that size.
class ReadIntoTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadIntoTest, GivesTheFileInOrderAndTheRestAfterIt) {
    const ReadCase& c = GetParam();
    TempDir dir;
    const std::string path = dir / "big.txt";
    const std::string bytes = pattern(c.size);
    writeFile(path, bytes);

    pinbox::TextFileReader file;
    ASSERT_TRUE(file.open(path));
    std::size_t offset = 0;
    if (c.lineFirst) {
        std::string_view line;
        ASSERT_TRUE(file.readLine(line));
        ASSERT_EQ(line, std::string_view(bytes).substr(0, 996));
        offset = 997;
    }
    std::string buffer(c.capacity, '\0');
    std::size_t got = 0;
    // Each time, more bytes stand in place, and they are the file's.
    std::size_t told = 0;
    bool toldInOrder = true;
    auto ready = [&](std::size_t inPlace) {
        toldInOrder =
            toldInOrder && inPlace > told && inPlace <= c.capacity &&
            buffer.compare(told, inPlace - told, bytes, offset + told, inPlace - told) == 0;
        told = inPlace;
    };
    ASSERT_TRUE(c.told ? file.readInto(buffer.data(), buffer.size(), got, ready)
                       : file.readInto(buffer.data(), buffer.size(), got));
    const std::size_t expected = std::min(c.capacity, c.size - offset);
    ASSERT_EQ(got, expected);
    EXPECT_TRUE(toldInOrder) << c.what;
    if (c.told && c.capacity >= 3 * kMiB) {
        EXPECT_EQ(told, got) << c.what;
    }
    EXPECT_TRUE(buffer.compare(0, got, bytes, offset, got) == 0) << c.what;

    std::string_view rest;
    ASSERT_TRUE(file.readAll(rest));
    EXPECT_EQ(rest, std::string_view(bytes).substr(offset + got)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, ReadIntoTest,
    ::testing::Values(
        ReadCase{"below the size read in parts", 16 * kMiB - 1, 16 * kMiB - 1, false},
        ReadCase{"in parts", 37 * kMiB + 3, 37 * kMiB + 3, false},
        ReadCase{"in parts after a line", 16 * kMiB + 12345, 16 * kMiB, true},
        ReadCase{"in parts, the file shorter than the buffer", 20 * kMiB + 7, 24 * kMiB, false},
        ReadCase{"in parts, some left for the rest", 18 * kMiB, 17 * kMiB + 5, false},
        ReadCase{"told, below the size read as it comes", 2 * kMiB - 1, 2 * kMiB - 1, false, true},
        ReadCase{"told as it comes", 37 * kMiB + 3, 37 * kMiB + 3, false, true},
        ReadCase{"told after a line", 3 * kMiB + 12345, 3 * kMiB, true, true},
        ReadCase{"told, the file shorter than the buffer", 5 * kMiB + 7, 6 * kMiB, false, true},
        ReadCase{"told, some left for the rest", 4 * kMiB, 3 * kMiB + 5, false, true}));

// Runs `work` on this thread bound to at most `cores` of the cores it may use
// (0: all of them), as a process started on that many would run it.
template <typename Work> void onCores(int cores, Work work) {
    cpu_set_t all;
    CPU_ZERO(&all);
    ASSERT_EQ(::sched_getaffinity(0, sizeof all, &all), 0);
    cpu_set_t few;
    CPU_ZERO(&few);
    for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && (cores == 0 || taken < cores); ++cpu) {
        if (CPU_ISSET(cpu, &all)) {
            CPU_SET(cpu, &few);
            ++taken;
        }
    }
    ASSERT_EQ(::sched_setaffinity(0, sizeof few, &few), 0);
    work();
    ::sched_setaffinity(0, sizeof all, &all);
}

// A save large enough to be sent to the disk while it is written lands whole,
// on many cores (through the page cache) as on few (straight to the disk),
// also where it is copied into place under a second name.
TEST(TextFileWriter, LargeSaveReadsBackWhole) {
    TempDir dir;
    const std::string path = dir / "saved.txt";
    const std::string linked = dir / "linked.txt";
    writeFile(path, "before");
    ASSERT_EQ(::link(path.c_str(), linked.c_str()), 0);
    std::string bytes = pattern(21 * kMiB + 11);
    for (char& c : bytes) {
        c = c == '\n' ? ' ' : c; // no line ends to turn into CR LF
    }
    const std::string_view all(bytes);
    auto inPieces = [&](pinbox::TextFileWriter& file, std::size_t from, std::size_t to) {
        for (std::size_t at = from; at < to; at += 4099) {
            file.writeRaw(all.substr(at, std::min<std::size_t>(4099, to - at)));
        }
    };
    for (int cores : {0, 1, 2}) {
        // One large write first (written at once, before any buffer is
        // handed on), or after pieces have filled buffers (cut into them).
        for (bool largeFirst : {true, false}) {
            SCOPED_TRACE(testing::Message() << cores << " cores, large first " << largeFirst);
            onCores(cores, [&] {
                ASSERT_TRUE(pinbox::saveFileSafely(
                    path,
                    [&](pinbox::TextFileWriter& file) {
                        if (largeFirst) {
                            file.writeRaw(all.substr(0, 5 * kMiB + 3));
                            inPieces(file, 5 * kMiB + 3, 13 * kMiB);
                            file.writeRaw(all.substr(13 * kMiB));
                        } else {
                            inPieces(file, 0, 8 * kMiB);
                            file.writeRaw(all.substr(8 * kMiB, 5 * kMiB + 3));
                            inPieces(file, 13 * kMiB + 3, all.size());
                        }
                    },
                    {}));
            });
            EXPECT_TRUE(readFile(path) == bytes);
            EXPECT_TRUE(readFile(linked) == bytes);
        }
    }
}

// Written straight to the disk, line ends turned into CR LF wherever the
// buffers are cut, pieces of every size, the file's end not on a block; and
// the descriptor is left as it was given, so that it reads as any other.
TEST(TextFileWriter, AWriteStraightToTheDiskLeavesTheDescriptorAsItWas) {
    TempDir dir;
    const std::string path = dir / "direct.txt";
    const std::string text = pattern(9 * kMiB + 5);
    std::string expected;
    for (char c : text) {
        expected += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    const int flags = ::fcntl(fd, F_GETFL);
    onCores(1, [&] {
        pinbox::TextFileWriter file(fd);
        std::size_t at = 0;
        for (std::size_t piece = 1; at < text.size(); piece = piece * 3 % 1500007 + 1) {
            std::size_t size = std::min(piece, text.size() - at);
            file.writeString(std::string_view(text).substr(at, size));
            at += size;
        }
        EXPECT_TRUE(file.flush()) << file.Status().reason;
        EXPECT_EQ(::fcntl(fd, F_GETFL), flags);
    });
    char odd[3];
    EXPECT_EQ(::pread(fd, odd, sizeof odd, 1), 3);
    ::close(fd);
    EXPECT_TRUE(readFile(path) == expected);
}

// A name that leads to anything but a regular file is looked at, never
// opened: opening a device runs its driver, and a pipe's writer would see a
// reader come.
TEST(TextFileReader, LooksAtASpecialFileWithoutOpeningIt) {
    TempDir dir;
    const std::string pipe = dir / "pipe.htm";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    ASSERT_EQ(::symlink("pipe.htm", (dir / "link.htm").c_str()), 0);
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, pipe.c_str(), IN_OPEN), 0);
    char events[4096];
    for (const std::string& path : {pipe, dir / "link.htm"}) {
        pinbox::TextFileReader reader;
        pinbox::IoResult opened = reader.open(path);
        EXPECT_FALSE(opened.ok);
        EXPECT_EQ(opened.kind, pinbox::IoResult::Kind::NotAFile) << opened.reason;
        EXPECT_LT(::read(watch, events, sizeof events), 0) << path << " was opened";
    }
    // The watch does see an open.
    const int fd = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    EXPECT_GT(::read(watch, events, sizeof events), 0);
    ::close(fd);
    ::close(watch);
}

// A file cut shorter while it is read is not the file: whichever way it is
// read, the reader says it changed. One that grew is read to its new end.
TEST(TextFileReader, AFileCutWhileItIsReadIsRefused) {
    TempDir dir;
    const std::string path = dir / "cut.htm";
    const std::string bytes = pattern(3 * kMiB);
    enum class Way { Into, Lines, All };
    for (Way way : {Way::Into, Way::Lines, Way::All}) {
        SCOPED_TRACE(static_cast<int>(way));
        writeFile(path, bytes);
        pinbox::TextFileReader reader;
        ASSERT_TRUE(reader.open(path).ok);
        ASSERT_EQ(::truncate(path.c_str(), 1000), 0);
        bool read = true;
        if (way == Way::Into) {
            std::string buffer(bytes.size(), '\0');
            std::size_t got = 0;
            read = reader.readInto(buffer.data(), buffer.size(), got);
        } else if (way == Way::Lines) {
            std::string_view line;
            while (reader.readLine(line)) {
            }
            read = reader.Status().ok;
        } else {
            std::string_view all;
            read = reader.readAll(all);
        }
        EXPECT_FALSE(read);
        EXPECT_NE(reader.Status().reason.find("the file changed while it was read"),
                  std::string::npos)
            << reader.Status().reason;
    }
    writeFile(path, "short");
    pinbox::TextFileReader reader;
    ASSERT_TRUE(reader.open(path).ok);
    writeFile(path, "short, and then longer");
    std::string_view all;
    ASSERT_TRUE(reader.readAll(all));
    EXPECT_EQ(all, "short, and then longer");
}

} // namespace
