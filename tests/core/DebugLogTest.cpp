/*
 * Checks the debug log through its public calls and through what ends up on disk and on standard
 * error. Most tests put a DEBUG.INI in a temporary directory, initialise from it, print lines and
 * compare the log file with the captured standard error. The logger keeps its state between calls,
 * so every initialisation replaces the one before, and the fixture ends each of its tests by
 * switching logging off. The rest test level parsing on its own, and the lookup of the
 * executable's and the current directory.
 */
#include "diag/DebugLog.h"

#include "TestFiles.h"
#include "platform/ModulePath.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace pinbox::test {
namespace {

// The stamp is 10 characters long, 8 for the time and 2 for "> ", which is why later tests cut
// lines at offset 10.
const std::regex kStampedLine(R"(\d\d:\d\d:\d\d> )");

// Everything written to standard error while the object lives goes to a file.
class StderrCapture {
public:
    StderrCapture() {
        // Text already buffered belongs to the real standard error, so it has to leave before
        // descriptor 2 is pointed at the file.
        std::fflush(stderr);
        m_saved = ::dup(2);
        int fd = ::open(m_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        EXPECT_GE(fd, 0);
        ::dup2(fd, 2);
        ::close(fd);
    }
    // A copy would hold the same saved descriptor and close it a second time.
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;
    ~StderrCapture() { restore(); }

    // Ends the capture before reading, so what is written after this call goes to the real
    // standard error. A second call is harmless and reads the same file again.
    std::string text() {
        restore();
        return readFile(m_file);
    }

private:
    void restore() {
        // Runs from both text() and the destructor; the -1 set below makes the second run do
        // nothing. The flush must come before dup2, or buffered text would land on the real
        // standard error instead of in the file.
        if (m_saved >= 0) {
            std::fflush(stderr);
            ::dup2(m_saved, 2);
            ::close(m_saved);
            m_saved = -1;
        }
    }

    // Declared before m_file, whose initialiser uses it. The destructor body runs before members
    // are destroyed, so descriptor 2 is put back before the directory goes.
    TempDir m_dir;
    std::string m_file = m_dir / "stderr.txt";
    int m_saved = -1;
};

// Leaves logging off after every test, so that no test sees another's log.
class DebugLogTest : public ::testing::Test {
protected:
    void TearDown() override {
        // With no DEBUG.INI here and a level of 0, nothing asks for logging, so this
        // initialisation closes whatever log the test left open.
        TempDir empty;
        int level = 0;
        debugInitInDirectory(empty.path(), "Pinbox", &level);
        ASSERT_EQ(debugOpenLog(), nullptr);
    }

    // Initialises from `dir`, optionally with a DEBUG.INI holding `ini` under [Pinbox].
    static int init(const TempDir& dir, std::optional<std::string> ini, int level = 0) {
        // Without `ini` the directory is left as it is, so a DEBUG.INI from an earlier call or
        // written by the test itself is still read.
        if (ini) {
            writeFile(dir / "DEBUG.INI", "[Pinbox]\n" + *ini);
        }
        // The level goes in and comes out: 0 asks for the level in DEBUG.INI, which is then stored
        // back, while a non-zero level is used as passed.
        debugInitInDirectory(dir.path(), "Pinbox", &level);
        return level;
    }
};

// --- ParseLevelNumber -------------------------------------------------------

struct LevelCase {
    std::string text;
    int expected;
};

// 99 ones in base 10, taken modulo 2^32 as an unsigned reading does.
int ninetyNineOnes() {
    std::uint32_t value = 0;
    for (int i = 0; i < 99; ++i) {
        // Unsigned arithmetic wraps by definition; the same sum in an int would be undefined once
        // it overflowed.
        value = value * 10u + 1u;
    }
    return static_cast<int>(value);
}

TEST(ParseLevelNumberTest, Table) {
    // A final b or h, in either case, selects base 2 or 16, and a wrong digit then gives -1, as in
    // 12b. With no such ending the text is read as decimal, which skips leading blanks, takes a
    // sign and stops at the first other character, so "12 34" gives 12. The suffix forms take
    // neither blanks nor a sign. The last rows pin the length limit: 99 characters including the
    // suffix are read, 100 give -1 even when all the digits are zeros.
    const std::vector<LevelCase> cases = {
        {"11b", 3},
        {"3h", 3},
        {"0x10", 0}, // decimal reading stops at the x
        {"1Gh", -1},
        {"", 0},
        {"0", 0},
        {"1", 1},
        {"12345", 12345},
        {"  \t42", 42},
        {"+7", 7},
        {"-1", -1},
        {"-12abc", -12},
        {"abc", 0},
        {"12 34", 12},
        {"65535", 65535},
        {"4294967295", -1}, // wraps instead of overflowing
        {"11B", 3},
        {"0b", 0},
        {"b", 0},
        {"1010b", 10},
        {"1111111111111111b", 65535},
        {"12b", -1},
        {" 1b", -1},
        {"1b1b", 1}, // the first b ends the number
        {"FFh", 255},
        {"ffH", 255},
        {"aBcDh", 0xABCD},
        {"h", 0},
        {"1bh", 0x1B},
        {"0FFFFh", 65535},
        {"1 h", -1},
        {"-1h", -1},
        {"1h2h", 1},
        {"100000000h", 0}, // shifted past 32 bits, no overflow
        {std::string(99, '1'), ninetyNineOnes()},
        {std::string(100, '1'), -1},
        {std::string(98, '0') + "b", 0},
        {std::string(99, '0') + "b", -1},
        {std::string(200, '1') + "h", -1},
    };
    for (const auto& c : cases) {
        // The text is added to the message because rows have no names, and the quotes make blanks
        // and the empty row visible.
        EXPECT_EQ(parseLevelNumber(c.text.c_str()), c.expected) << '"' << c.text << '"';
    }
}

TEST(ParseLevelNumberTest, NullIsZero) {
    EXPECT_EQ(parseLevelNumber(nullptr), 0);
}

// --- DebugInitInDirectory ---------------------------------------------------

TEST_F(DebugLogTest, NoIniAndLevelZeroLogsNothing) {
    TempDir dir;
    StderrCapture err;
    EXPECT_EQ(init(dir, std::nullopt), 0);
    debugPrintf(1, "=>%s()\n", "GetURL");
    debugPrintf(0xFFFF, "anything\n");
    EXPECT_EQ(err.text(), "");
    EXPECT_EQ(debugOpenLog(), nullptr);
    EXPECT_FALSE(fileExists(dir / "Pinbox.LOG"));
    // Stricter than the check above: no file of any name may appear while logging is off.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST_F(DebugLogTest, LevelOneWritesStampedLine) {
    TempDir dir;
    StderrCapture err;
    EXPECT_EQ(init(dir, "DebugLevel=1\n"), 1);
    debugPrintf(1, "=>%s()\n", "GetURL");
    // The log is still open at this point, so the line must have reached the file by the time
    // debugPrintf returns.
    std::string log = readFile(dir / "Pinbox.LOG");
    EXPECT_TRUE(std::regex_match(log, std::regex(R"(\d\d:\d\d:\d\d> =>GetURL\(\)\n)"))) << log;
    EXPECT_EQ(err.text(), log); // the same line goes to standard error
}

TEST_F(DebugLogTest, LogFileNamedAfterApplication) {
    TempDir dir;
    writeFile(dir / "DEBUG.INI", "[Other]\nDebugLevel=1\n");
    int level = 0;
    // Called directly because init() always passes "Pinbox", and here the name must pick both the
    // section and the file name.
    debugInitInDirectory(dir.path(), "Other", &level);
    EXPECT_EQ(level, 1);
    debugPrintf(1, "x\n");
    EXPECT_TRUE(fileExists(dir / "Other.LOG"));
    EXPECT_FALSE(fileExists(dir / "Pinbox.LOG"));
}

TEST_F(DebugLogTest, SectionIsTheApplicationName) {
    TempDir dir;
    writeFile(dir / "DEBUG.INI", "[Other]\nDebugLevel=1\n");
    EXPECT_EQ(init(dir, std::nullopt), 0);
    EXPECT_FALSE(fileExists(dir / "Pinbox.LOG"));
}

struct IniLevelCase {
    std::string value;
    int stored; // the level stored back, which is the mask
    bool on;
};

TEST_F(DebugLogTest, LevelReadFromIni) {
    // The stored level is the low 16 bits of the parsed number. 1Gh parses to -1, whose low 16
    // bits are 65535; 65536 leaves 0 and so logs nothing; 65537 leaves 1.
    const std::vector<IniLevelCase> cases = {
        {"0", 0, false},     {"1", 1, true},     {"2", 2, true},       {"11b", 3, true},
        {"3h", 3, true},     {"0x10", 0, false}, {"1Gh", 65535, true}, {"-1", 65535, true},
        {"65536", 0, false}, {"65537", 1, true}, {"", 0, false},       {"junk", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("DebugLevel=" + c.value);
        // A new directory for each row, so that a log made by one row cannot satisfy or fail the
        // next.
        TempDir dir;
        EXPECT_EQ(init(dir, "DebugLevel=" + c.value + "\n"), c.stored);
        EXPECT_EQ(fileExists(dir / "Pinbox.LOG"), c.on);
        EXPECT_EQ(debugOpenLog() != nullptr, c.on);
    }
}

TEST_F(DebugLogTest, LevelTwoCreatesFileButSkipsFlagOne) {
    TempDir dir;
    StderrCapture err;
    EXPECT_EQ(init(dir, "DebugLevel=2\n"), 2);
    EXPECT_TRUE(fileExists(dir / "Pinbox.LOG"));
    debugPrintf(1, "=>%s()\n", "GetURL");
    // The file exists from initialisation on, but flag 1 shares no bit with mask 2, so nothing has
    // been written to it.
    EXPECT_EQ(readFile(dir / "Pinbox.LOG"), "");
    debugPrintf(2, "two\n");
    // One common bit is enough: 3 & 2 is 2, so the line passes although flag 1 alone was refused.
    debugPrintf(3, "three\n");
    std::string log = readFile(dir / "Pinbox.LOG");
    EXPECT_TRUE(
        std::regex_match(log, std::regex(R"(\d\d:\d\d:\d\d> two\n\d\d:\d\d:\d\d> three\n)")))
        << log;
    EXPECT_EQ(err.text(), log);
}

TEST_F(DebugLogTest, CheckLevelAgainstMask) {
    struct Case {
        int level;
        unsigned flags;
        bool passes;
    };
    // Flags pass when they share at least one bit with the mask. For example 6 is 0110 and 9 is
    // 1001, which have none in common, while 4 is 0100 and passes. Level -1 gives the mask 0xFFFF.
    const std::vector<Case> cases = {
        {1, 1, true},         {1, 2, false},      {2, 1, false},          {2, 3, true},
        {6, 4, true},         {6, 9, false},      {0x8000, 0x8000, true}, {0x8000, 0x7FFF, false},
        {0x10001, 2, false},  {0x10001, 1, true}, // only the low 16 bits make the mask
        {0x10000, 123, true},                     // a mask of 0 passes everything
        {-1, 0x4000, true},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(init(dir, std::nullopt, c.level), c.level); // a passed level is not rewritten
        EXPECT_EQ(debugCheckLevel(c.flags), c.passes) << c.flags;
    }
}

TEST_F(DebugLogTest, EachInitStartsAFreshFileByDefault) {
    TempDir dir;
    StderrCapture err;
    init(dir, "DebugLevel=1\n");
    debugPrintf(1, "first\n");
    init(dir, std::nullopt); // the same DEBUG.INI, a second start
    debugPrintf(1, "second\n");
    std::string log = readFile(dir / "Pinbox.LOG");
    // regex_match has to consume the whole text, so a remaining "first" line would fail it.
    EXPECT_TRUE(std::regex_match(log, std::regex(R"(\d\d:\d\d:\d\d> second\n)"))) << log;
}

TEST_F(DebugLogTest, DeleteOnStart) {
    struct Case {
        std::string value;
        bool deleted;
    };
    // Only the whole word yes, in any mix of case, deletes the old log. An empty value counts as
    // no, unlike a missing key, which deletes.
    const std::vector<Case> cases = {
        {"Yes", true}, {"yes", true}, {"YES", true}, {"yEs", true},   {"No", false},
        {"", false},   {"Y", false},  {"1", false},  {"Yess", false}, {"true", false},
    };
    StderrCapture err;
    for (const auto& c : cases) {
        SCOPED_TRACE("DeleteOnStart=" + c.value);
        TempDir dir;
        writeFile(dir / "Pinbox.LOG", "old\n");
        init(dir, "DebugLevel=1\nDeleteOnStart=" + c.value + "\n");
        debugPrintf(1, "new\n");
        std::string log = readFile(dir / "Pinbox.LOG");
        std::string expected = c.deleted ? "" : "old\n";
        // Stops the test before substr, which throws when its start lies past the end of the
        // string.
        ASSERT_GE(log.size(), expected.size()) << log;
        EXPECT_EQ(log.substr(0, expected.size()), expected);
        EXPECT_TRUE(
            std::regex_match(log.substr(expected.size()), std::regex(R"(\d\d:\d\d:\d\d> new\n)")))
            << log;
    }
}

TEST_F(DebugLogTest, LinesAccumulateAcrossStartsWithDeleteOnStartNo) {
    TempDir dir;
    StderrCapture err;
    for (const char* word : {"one", "two", "three"}) {
        init(dir, "DebugLevel=1\nDeleteOnStart=No\n");
        debugPrintf(1, "%s\n", word);
    }
    std::string log = readFile(dir / "Pinbox.LOG");
    EXPECT_TRUE(std::regex_match(
        log, std::regex(R"(\d\d:\d\d:\d\d> one\n\d\d:\d\d:\d\d> two\n\d\d:\d\d:\d\d> three\n)")))
        << log;
}

TEST_F(DebugLogTest, PassedLevelWinsButOtherKeysAreRead) {
    TempDir dir;
    TempDir other;
    const std::string logPath = other / "elsewhere.txt";
    writeFile(logPath, "kept\n");
    StderrCapture err;
    // DebugLevel=2 would refuse flag 1; the passed level 1 is the one used.
    EXPECT_EQ(init(dir, "DebugLevel=2\nDeleteOnStart=No\nLogFile=" + logPath + "\n", 1), 1);
    debugPrintf(1, "=>%s()\n", "GetURL");
    // Mask 1 has no bit in common with flag 2, so this line is missing from the expected text
    // below, although DEBUG.INI asked for level 2.
    debugPrintf(2, "two\n");
    std::string log = readFile(logPath);
    EXPECT_TRUE(std::regex_match(log, std::regex(R"(kept\n\d\d:\d\d:\d\d> =>GetURL\(\)\n)")))
        << log;
    EXPECT_FALSE(fileExists(dir / "Pinbox.LOG"));
}

TEST_F(DebugLogTest, PassedLevelWithoutIniUsesDefaultFile) {
    TempDir dir;
    writeFile(dir / "Pinbox.LOG", "from an earlier run\n");
    StderrCapture err;
    EXPECT_EQ(init(dir, std::nullopt, 1), 1);
    EXPECT_EQ(readFile(dir / "Pinbox.LOG"), ""); // deleted at start by default
    debugPrintf(1, "=>%s()\n", "GetURL");
    EXPECT_TRUE(std::regex_match(readFile(dir / "Pinbox.LOG"),
                                 std::regex(R"(\d\d:\d\d:\d\d> =>GetURL\(\)\n)")));
}

TEST_F(DebugLogTest, LogFileNamesAnotherPathUsedWhole) {
    TempDir dir;
    TempDir other;
    // A path past 255 bytes must not be cut into the name of another file.
    const std::string deep = other / std::string(200, 'd');
    ASSERT_EQ(::mkdir(deep.c_str(), 0755), 0);
    for (const std::string& logPath : {other / "trace.log", deep + "/" + std::string(100, 'f')}) {
        StderrCapture err;
        init(dir, "DebugLevel=1\nLogFile=" + logPath + "\n");
        debugPrintf(1, "here\n");
        EXPECT_TRUE(std::regex_match(readFile(logPath), std::regex(R"(\d\d:\d\d:\d\d> here\n)")));
        EXPECT_FALSE(fileExists(dir / "Pinbox.LOG"));
    }
}

// A path longer than any buffer once cut it to the name of another file,
// which DeleteOnStart then deleted: victim.txt.log became victim.txt.
TEST_F(DebugLogTest, ALogPathTooLongForTheSystemNeverNamesAnotherFile) {
    TempDir dir;
    std::string folder = dir.path();
    // Adds folders of 101 bytes, slash included, until at most 251 bytes are left for the file
    // name. That leaves room for ".log" within the 255-byte limit on a name, so only the length of
    // the whole path can make opening fail.
    while (4095 - folder.size() - 1 > 251) {
        folder += "/" + std::string(100, 'd');
        ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    }
    // Fills the path to exactly 4095 bytes, the longest Linux accepts with its closing NUL. With a
    // folder of 3858 bytes the name gets 236: 232 letters and ".txt". The configured path adds
    // ".log" and reaches 4099, and cutting it back to 4095 would give this file.
    const std::string victim =
        folder + "/" + std::string(4095 - folder.size() - 1 - 4, 'v') + ".txt";
    ASSERT_EQ(victim.size(), 4095u);
    writeFile(victim, "precious");
    StderrCapture err;
    init(dir, "DebugLevel=1\nDeleteOnStart=Yes\nLogFile=" + victim + ".log\n");
    debugPrintf(1, "still logged\n");
    EXPECT_EQ(readFile(victim), "precious");
    EXPECT_EQ(debugOpenLog(), nullptr);
    // The line still reaches standard error, and nothing else does.
    EXPECT_TRUE(std::regex_match(err.text(), std::regex(R"(\d\d:\d\d:\d\d> still logged\n)")));
}

// Starting afresh deletes an old log, never a device, a pipe or a folder
// named by mistake; a link stays a link and the file it names starts empty.
TEST_F(DebugLogTest, DeleteOnStartDeletesOnlyARegularFile) {
    TempDir dir;
    const std::string pipe = dir / "pipe";
    const std::string folder = dir / "folder";
    const std::string link = dir / "link";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    writeFile(dir / "real.log", "old\n");
    // A relative target is looked up from the link's own folder, so this names real.log in `dir`.
    ASSERT_EQ(::symlink("real.log", link.c_str()), 0);
    std::vector<std::string> targets = {pipe, folder, link};
    const std::string null = dir / "null";
    // Making a device node needs root, so other users run the loop without this case.
    if (::geteuid() == 0) {
        ASSERT_EQ(::mknod(null.c_str(), S_IFCHR | 0666, ::makedev(1, 3)), 0);
        targets.push_back(null);
    }
    for (const std::string& target : targets) {
        SCOPED_TRACE(target);
        struct stat before {};
        // lstat looks at the link itself; stat would follow it and miss a link that had been
        // replaced by a file.
        ASSERT_EQ(::lstat(target.c_str(), &before), 0);
        StderrCapture err;
        // DeleteOnStart is not set, so the default of deleting applies to every target. Nothing
        // reads from the pipe, so a blocking open for writing only would hang here.
        init(dir, "DebugLevel=1\nLogFile=" + target + "\n");
        debugPrintf(1, "line\n");
        struct stat after {};
        ASSERT_EQ(::lstat(target.c_str(), &after), 0);
        EXPECT_EQ(after.st_mode & S_IFMT, before.st_mode & S_IFMT);
        // The type alone would not show a target that was deleted and made again; a changed inode
        // number does.
        EXPECT_EQ(after.st_ino, before.st_ino);
    }
    // Written through the link: "old" is gone and the new line stands alone.
    EXPECT_TRUE(
        std::regex_match(readFile(dir / "real.log"), std::regex(R"(\d\d:\d\d:\d\d> line\n)")));
}

TEST_F(DebugLogTest, ALogThatCannotBeWrittenIsSaidOnceOnStandardError) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "making a device node needs root";
    }
    TempDir dir;
    const std::string full = dir / "full";
    ASSERT_EQ(::mknod(full.c_str(), S_IFCHR | 0666, ::makedev(1, 7)), 0);
    StderrCapture err;
    // Opening this device works and only writing to it fails, so the error shows up with the first
    // line and not at initialisation.
    init(dir, "DebugLevel=1\nLogFile=" + full + "\n");
    debugPrintf(1, "first\n");
    debugPrintf(1, "second\n");
    EXPECT_EQ(debugOpenLog(), nullptr);
    // The order matters: the first line comes out before the complaint about it, and the second
    // line follows with no further complaint because the log has been given up.
    EXPECT_TRUE(std::regex_match(
        err.text(),
        std::regex(R"(\d\d:\d\d:\d\d> first\nPinbox: cannot write the debug log .*/full: )"
                   R"(No space left on device\n\d\d:\d\d:\d\d> second\n)")))
        << err.text();
}

TEST_F(DebugLogTest, RelativeLogFileIsRelativeToCurrentDirectory) {
    TempDir dir;
    TempDir cwd;
    const std::string saved = currentDirectory();
    ASSERT_FALSE(saved.empty());
    ASSERT_EQ(::chdir(cwd.path().c_str()), 0);
    init(dir, "DebugLevel=1\nLogFile=rel.log\n");
    // Goes back before the checks and before `cwd` is removed, so later tests do not run in a
    // deleted directory. No line is printed, as initialisation alone creates the file.
    ASSERT_EQ(::chdir(saved.c_str()), 0);
    EXPECT_TRUE(fileExists(cwd / "rel.log"));
    EXPECT_FALSE(fileExists(dir / "rel.log"));
}

TEST_F(DebugLogTest, ReinitClosesTheOldLog) {
    TempDir first;
    TempDir second;
    StderrCapture err;
    init(first, "DebugLevel=1\n");
    debugPrintf(1, "to first\n");
    init(second, "DebugLevel=1\n");
    debugPrintf(1, "to second\n");
    // Read after the second start, so it also shows that "to second" did not reach the first log.
    EXPECT_TRUE(std::regex_match(readFile(first / "Pinbox.LOG"),
                                 std::regex(R"(\d\d:\d\d:\d\d> to first\n)")));
    EXPECT_TRUE(std::regex_match(readFile(second / "Pinbox.LOG"),
                                 std::regex(R"(\d\d:\d\d:\d\d> to second\n)")));
}

TEST_F(DebugLogTest, ReinitWithLevelZeroSwitchesOff) {
    TempDir dir;
    StderrCapture err;
    init(dir, "DebugLevel=1\n");
    ASSERT_NE(debugOpenLog(), nullptr);
    // `dir` still holds a DEBUG.INI with level 1, so switching off needs a directory without one.
    TempDir empty;
    EXPECT_EQ(init(empty, std::nullopt), 0);
    debugPrintf(1, "late\n");
    EXPECT_EQ(debugOpenLog(), nullptr);
    EXPECT_EQ(readFile(dir / "Pinbox.LOG"), "");
    EXPECT_EQ(err.text(), "");
}

TEST_F(DebugLogTest, UnopenableLogStillWritesStderrAndIsNotRetried) {
    TempDir dir;
    const std::string missing = dir / "missing";
    const std::string logPath = missing + "/x.log";
    StderrCapture err;
    init(dir, "DebugLevel=1\nLogFile=" + logPath + "\n");
    EXPECT_EQ(debugOpenLog(), nullptr);
    // From here on the path could be opened, so the missing file at the end shows that no second
    // attempt was made.
    ASSERT_EQ(::mkdir(missing.c_str(), 0700), 0);
    debugPrintf(1, "only here\n"); // the log is not opened again for a line
    EXPECT_TRUE(std::regex_match(err.text(), std::regex(R"(\d\d:\d\d:\d\d> only here\n)")));
    EXPECT_FALSE(fileExists(logPath));
}

TEST_F(DebugLogTest, OpenLogReturnsTheSameFile) {
    TempDir dir;
    init(dir, "DebugLevel=1\n");
    std::FILE* log = debugOpenLog();
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(debugOpenLog(), log);
}

TEST_F(DebugLogTest, OutputWritesTheLineAsGiven) {
    TempDir dir;
    StderrCapture err;
    init(dir, "DebugLevel=1\n");
    // Takes no flags and adds no stamp, unlike debugPrintf.
    debugOutput("plain line\n");
    EXPECT_EQ(readFile(dir / "Pinbox.LOG"), "plain line\n");
    EXPECT_EQ(err.text(), "plain line\n");
}

TEST_F(DebugLogTest, LongLinesAreWrittenWhole) {
    TempDir dir;
    StderrCapture err;
    init(dir, "DebugLevel=1\n");

    std::string big(100 * 1024, 'x');
    // 997 leaves 9 when divided by 26, so the marks run a, j, s, b and so on, and the pattern
    // repeats only after 26 * 997 = 25922 bytes.
    for (std::size_t i = 0; i < big.size(); i += 997) {
        big[i] = static_cast<char>('a' + i % 26); // so a dropped or repeated piece shows
    }
    debugPrintf(1, "[%s]\n", big.c_str());

// The nested uses work because a macro argument is fully expanded before it is put in place. Three
// levels give 1000 copies of "abcd", and adjacent literals join into one format string.
#define PINBOX_X10(s) s s s s s s s s s s
    // A format of 4000 characters, past what a fixed line buffer once allowed.
    debugPrintf(1, PINBOX_X10(PINBOX_X10(PINBOX_X10("abcd"))) "%d\n", 7);
#undef PINBOX_X10

    std::string log = readFile(dir / "Pinbox.LOG");
    std::string::size_type end = log.find('\n');
    ASSERT_NE(end, std::string::npos);
    std::string first = log.substr(0, end + 1);
    std::string second = log.substr(end + 1);
    ASSERT_GE(first.size(), 10u);
    // match_continuous ties the match to the first character; a plain search would accept a stamp
    // further along.
    EXPECT_TRUE(std::regex_search(first.substr(0, 10), kStampedLine,
                                  std::regex_constants::match_continuous));
    // Compared inside EXPECT_TRUE so that a failure prints the size and not two texts of 100 KiB.
    EXPECT_TRUE(first.substr(10) == "[" + big + "]\n") << first.size();
    ASSERT_GE(second.size(), 10u);
    EXPECT_TRUE(std::regex_search(second.substr(0, 10), kStampedLine,
                                  std::regex_constants::match_continuous));
    std::string abcd;
    for (int i = 0; i < 1000; ++i) {
        abcd += "abcd";
    }
    EXPECT_TRUE(second.substr(10) == abcd + "7\n") << second.size();
    EXPECT_EQ(err.text(), log);
}

TEST_F(DebugLogTest, ArgumentsAreNotFormats) {
    TempDir dir;
    StderrCapture err;
    init(dir, "DebugLevel=1\n");
    // If the finished line were used as a format again, %% would shrink to % and the other
    // conversions would read arguments that were never passed.
    const char* outside = "100%s %d %n %% %x";
    debugPrintf(1, "find \"%s\"\n", outside);
    std::string log = readFile(dir / "Pinbox.LOG");
    ASSERT_GE(log.size(), 10u);
    EXPECT_EQ(log.substr(10), "find \"100%s %d %n %% %x\"\n");
}

TEST_F(DebugLogTest, NulInsideLineIsKept) {
    TempDir dir;
    StderrCapture err;
    init(dir, "DebugLevel=1\n");
    debugPrintf(1, "a%cb\n", 0);
    std::string log = readFile(dir / "Pinbox.LOG");
    ASSERT_GE(log.size(), 10u);
    // The length is given because building the string from the literal alone would stop at the NUL
    // and leave just "a".
    EXPECT_EQ(log.substr(10), std::string("a\0b\n", 4));
}

TEST_F(DebugLogTest, StampIsLocalTime) {
    // A zone 14 hours from UTC, so a stamp in UTC could not pass.
    const char* savedTz = std::getenv("TZ");
    // Copied because setenv may invalidate the pointer getenv returned. An empty optional records
    // that TZ was not set, so that it can be unset again.
    std::optional<std::string> saved = savedTz ? std::optional<std::string>(savedTz) : std::nullopt;
    ::setenv("TZ", "PBX-14", 1);
    ::tzset();

    TempDir dir;
    StderrCapture err;
    init(dir, "DebugLevel=1\n");
    std::time_t before = std::time(nullptr);
    debugPrintf(1, "now\n");
    std::time_t after = std::time(nullptr);
    // The clock may tick between the two readings, so the stamp of every second from `before` to
    // `after` is accepted.
    std::set<std::string> allowed;
    for (std::time_t t = before; t <= after; ++t) {
        std::tm local{};
        ::localtime_r(&t, &local);
        char text[16];
        std::strftime(text, sizeof text, "%H:%M:%S", &local);
        allowed.insert(text);
    }

    // Put back before the first ASSERT, which returns from the test on failure and would leave the
    // zone changed for later tests.
    if (saved) {
        ::setenv("TZ", saved->c_str(), 1);
    } else {
        ::unsetenv("TZ");
    }
    ::tzset();

    std::string log = readFile(dir / "Pinbox.LOG");
    // 8 characters of time and the 6 of "> now" with its line end.
    ASSERT_EQ(log.size(), 14u) << log;
    EXPECT_EQ(allowed.count(log.substr(0, 8)), 1u) << log;
    EXPECT_EQ(log.substr(8), "> now\n");
}

TEST_F(DebugLogTest, LinesFromSeveralThreadsStayWhole) {
    TempDir dir;
    StderrCapture err;
    init(dir, "DebugLevel=1\n");
    constexpr int kThreads = 4;
    constexpr int kLines = 200;
    const std::string payload(3000, 'p');
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // `t` is captured by value because the loop goes on changing it; `payload` can be a
        // reference because the threads are joined before it goes away.
        threads.emplace_back([t, &payload] {
            for (int i = 0; i < kLines; ++i) {
                debugPrintf(1, "%d %d %s\n", t, i, payload.c_str());
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }

    std::string log = readFile(dir / "Pinbox.LOG");
    std::vector<int> next(kThreads, 0); // each thread's lines come in its own order
    std::size_t start = 0;
    int count = 0;
    // The thread number is a single digit, which holds while kThreads is at most 10. A line broken
    // into by another thread would not have exactly 3000 p's before its end.
    const std::regex line(R"(\d\d:\d\d:\d\d> (\d) (\d+) p{3000}\n)");
    while (start < log.size()) {
        std::string::size_type end = log.find('\n', start);
        ASSERT_NE(end, std::string::npos);
        std::string one = log.substr(start, end + 1 - start);
        std::smatch m;
        ASSERT_TRUE(std::regex_match(one, m, line)) << one.substr(0, 40);
        int t = std::stoi(m[1]);
        // Keeps the index into `next` in range; the pattern already rules out a negative number.
        ASSERT_LT(t, kThreads);
        // Lines of different threads may mix freely, but each thread's own numbers must rise by
        // one from 0, which catches a lost, repeated or swapped line.
        EXPECT_EQ(std::stoi(m[2]), next[t]);
        ++next[t];
        ++count;
        start = end + 1;
    }
    EXPECT_EQ(count, kThreads * kLines);
}

// --- DebugInit and the executable's directory -------------------------------

TEST(ModulePathTest, ExecutableDirectoryHoldsThisProgram) {
    // A relative program name is resolved from the current directory, so this relies on tests that
    // call chdir going back afterwards.
    std::filesystem::path self = std::filesystem::canonical(program_invocation_name);
    EXPECT_EQ(executableDirectory(), self.parent_path().string());
}

TEST(ModulePathTest, CurrentDirectoryFollowsChdir) {
    const std::string saved = currentDirectory();
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(saved, std::filesystem::current_path().string());
    TempDir dir;
    // A deep path, longer than a first guess at a buffer.
    std::string deep = dir.path();
    // Each part adds 27 bytes, so the path grows by 1080.
    for (int i = 0; i < 40; ++i) {
        deep += "/directory-with-a-long-name";
    }
    std::filesystem::create_directories(deep);
    ASSERT_EQ(::chdir(deep.c_str()), 0);
    std::string inside = currentDirectory();
    // Goes back before comparing, so that a mismatch does not leave the process in a directory
    // about to be removed.
    ASSERT_EQ(::chdir(saved.c_str()), 0);
    // The system reports the current directory with links resolved, so the expected path is
    // resolved as well in case the temporary directory lies behind a link.
    EXPECT_EQ(inside, std::filesystem::canonical(deep).string());
}

// DEBUG.INI is read from the settings folder and the log is written to the
// state folder, which is made when it is not there yet.
TEST_F(DebugLogTest, DebugInitUsesTheUsersSettingsAndStateFolders) {
    TempDir config;
    TempDir state;
    const std::string name = "DebugLogTest";
    // Only the settings side gets its Pinbox folder here; the one under `state` is left for
    // debugInit to make. The folder name is fixed, while the section and the log file take the
    // name passed in.
    std::filesystem::create_directories(config / "Pinbox");
    writeFile(config / "Pinbox/DEBUG.INI", "[" + name + "]\nDebugLevel=1\n");
    const auto saved = [](const char* variable) {
        const char* value = std::getenv(variable);
        return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
    };
    const std::optional<std::string> oldConfig = saved("XDG_CONFIG_HOME");
    const std::optional<std::string> oldState = saved("XDG_STATE_HOME");
    ::setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
    ::setenv("XDG_STATE_HOME", state.path().c_str(), 1);
    StderrCapture err;
    int level = 0;
    debugInit(name.c_str(), &level);
    debugPrintf(1, "in the state folder\n");
    int off = 0;
    // Closes the log while both variables still point at the temporary folders. DEBUG.INI lies one
    // level down in Pinbox, so none is found here and the level stays 0.
    debugInitInDirectory(config.path(), "none", &off);
    // The environment is restored before any check, and a variable that was not set before is
    // removed, not left empty.
    for (auto [variable, value] :
         {std::pair{"XDG_CONFIG_HOME", oldConfig}, std::pair{"XDG_STATE_HOME", oldState}}) {
        if (value) {
            ::setenv(variable, value->c_str(), 1);
        } else {
            ::unsetenv(variable);
        }
    }
    EXPECT_EQ(level, 1);
    EXPECT_TRUE(std::regex_match(readFile(state / ("Pinbox/" + name + ".LOG")),
                                 std::regex(R"(\d\d:\d\d:\d\d> in the state folder\n)")));
}

} // namespace
} // namespace pinbox::test
