/*
 * Checks how INI settings are read and written, down to the exact bytes left in the file. Apart
 * from the number-list scans, which work on plain strings, the tests write a file into a fresh
 * temporary directory, call the reading or writing functions on its path, and compare the result
 * or the raw file content. Tables of cases drive the parsing and editing rules, while the single
 * tests cover failures, caching and batches. The later tests also install a process-wide hook on
 * system calls, to count them or make one fail, so it has to be removed again before other tests
 * run.
 */
#include "platform/IniFile.h"

#include "TestFiles.h"

#include "platform/SystemCalls.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <sys/time.h>
#include <vector>

namespace {

using pinbox::test::fileExists;
using pinbox::test::readFile;
using pinbox::test::TempDir;
using pinbox::test::writeFile;

// --- Reading integers -------------------------------------------------------

constexpr const char* kNumbers = "lead=7\n"
                                 "[Numbers]\n"
                                 "; plain=999\n"
                                 "plain=12\n"
                                 "spaced =  -7\r\n"
                                 "plus=+5\n"
                                 "trailing=12abc\n"
                                 "inner= 3 4\n"
                                 "letters=abc\n"
                                 "empty=\n"
                                 "sign=-\n"
                                 "hex=0x1F\n"
                                 "max=2147483647\n"
                                 "min=-2147483648\n"
                                 "over=2147483648\n"
                                 "under=-2147483649\n"
                                 "huge=123456789012345678901234567890\n"
                                 "double=\"34\"\n"
                                 "single='-8'\n"
                                 "MixedCase=3\n"
                                 "\n"
                                 "[  Spaced Name ]\n"
                                 "  Inner Key\t=\t41  \n"
                                 "[Other]\n"
                                 "other=99\n"
                                 "plain=55\n";

struct IntCase {
    const char* file; // inside the test directory; "dir" is a directory
    const char* section;
    const char* key;
    int expected;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to describe a failing
// case. Without it the struct would be shown as raw bytes.
void PrintTo(const IntCase& c, std::ostream* out) {
    *out << c.file << " [" << c.section << "] " << c.key;
}

// Differs from the numbers stored in kNumbers, so a result equal to it can only mean that the
// default was returned.
constexpr int kDefault = -31337;

class IniIntTest : public ::testing::TestWithParam<IntCase> {};

TEST_P(IniIntTest, ReadsValueOrDefault) {
    TempDir dir;
    writeFile(dir / "settings.ini", kNumbers);
    // Gives the case with file "dir" a path that exists but has no text to read. "absent.ini" is
    // never created, so that case covers a path with nothing behind it.
    std::filesystem::create_directory(dir / "dir");
    const IntCase& c = GetParam();
    EXPECT_EQ(readIniInt(c.section, c.key, kDefault, dir / c.file), c.expected);
}

// Reading takes the leading decimal number and ignores what follows: "12abc" gives 12, "3 4" gives
// 3, and "0x1F" gives 0 because it stops at the x. With no digits, or a number outside int, the
// default comes back instead of a clamped value: 2147483647 is read, 2147483648 is not. The lowest
// int is spelled -2147483647 - 1 because the literal 2147483648 does not fit in an int before the
// minus is applied.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniIntTest,
    ::testing::Values(IntCase{"absent.ini", "Numbers", "plain", kDefault},
                      IntCase{"dir", "Numbers", "plain", kDefault},
                      IntCase{"settings.ini", "Missing", "plain", kDefault},
                      IntCase{"settings.ini", "Numbers", "missing", kDefault},
                      IntCase{"settings.ini", "Numbers", "lead", kDefault},
                      IntCase{"settings.ini", "Numbers", "plain", 12},
                      IntCase{"settings.ini", "Other", "plain", 55},
                      IntCase{"settings.ini", "Numbers", "other", kDefault},
                      IntCase{"settings.ini", "Numbers", "spaced", -7},
                      IntCase{"settings.ini", "Numbers", "plus", 5},
                      IntCase{"settings.ini", "Numbers", "trailing", 12},
                      IntCase{"settings.ini", "Numbers", "inner", 3},
                      IntCase{"settings.ini", "Numbers", "letters", kDefault},
                      IntCase{"settings.ini", "Numbers", "empty", kDefault},
                      IntCase{"settings.ini", "Numbers", "sign", kDefault},
                      IntCase{"settings.ini", "Numbers", "hex", 0},
                      IntCase{"settings.ini", "Numbers", "max", 2147483647},
                      IntCase{"settings.ini", "Numbers", "min", -2147483647 - 1},
                      IntCase{"settings.ini", "Numbers", "over", kDefault},
                      IntCase{"settings.ini", "Numbers", "under", kDefault},
                      IntCase{"settings.ini", "Numbers", "huge", kDefault},
                      IntCase{"settings.ini", "Numbers", "double", 34},
                      IntCase{"settings.ini", "Numbers", "single", -8},
                      IntCase{"settings.ini", "NUMBERS", "mixedcase", 3},
                      IntCase{"settings.ini", "numbers", "MIXEDCASE", 3},
                      IntCase{"settings.ini", "spaced name", "INNER KEY", 41}));

// --- Reading lists of numbers ---------------------------------------------

struct ScanCase {
    const char* text;
    // Largest magnitude accepted, on both sides of zero: with 100, both 100 and -100 pass, while
    // 101 and -101 do not.
    int limit;
    std::vector<int> expected;
};

void PrintTo(const ScanCase& c, std::ostream* out) {
    *out << ::testing::PrintToString(c.text) << " within " << c.limit;
}

// Used when a number is out of range, not when the text is empty or malformed. It is a string in
// the same colon-separated form and is scanned in its turn, giving kScannedDefault.
constexpr const char* kScanDefault = "0:1:-1:71";

class ScanProfileIntsTest : public ::testing::TestWithParam<ScanCase> {};

TEST_P(ScanProfileIntsTest, ReadsAsScanfWithinTheLimit) {
    const ScanCase& c = GetParam();
    // The array has room for four numbers, so "3:-4:5:6:7" gives 3, -4, 5, 6 and the 7 is dropped.
    int values[4] = {-7, -7, -7, -7};
    std::size_t read = scanIniInts(c.text, kScanDefault, values, 4, c.limit);
    // Only the first `read` entries are compared, so the returned count is checked along with the
    // values, and the -7 filler past it is left out. The count must not exceed 4, or this would
    // run past the array.
    EXPECT_EQ(std::vector<int>(values, values + read), c.expected);
}

constexpr int kIntMax = 2147483647;
const std::vector<int> kScannedDefault = {0, 1, -1, 71};

// The prefix picks the base, as with scanf's %i: 0x1F is 31 and 017 is 15. In "08:1" the 0 starts
// an octal number, 8 is no octal digit and no colon either, so the list ends as {0}. Blanks may
// come before a number but not before a colon, hence "1 :2" gives {1}. Malformed text keeps what
// was read so far, but one number past the limit throws out the whole list: "1:101" gives the
// default, without the leading 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScanProfileIntsTest,
    ::testing::Values(ScanCase{"3:-4:5:6:7", 100, {3, -4, 5, 6}},
                      ScanCase{"0x1F:-0X10:017:+8", 100, {31, -16, 15, 8}},
                      ScanCase{" 1:\t2:3", 100, {1, 2, 3}}, ScanCase{"1 :2", 100, {1}},
                      ScanCase{"1:x:3", 100, {1}}, ScanCase{"08:1", 100, {0}},
                      ScanCase{"0x:1", 100, {0}}, ScanCase{"", 100, {}}, ScanCase{"-:1", 100, {}},
                      ScanCase{"100:-100", 100, {100, -100}},
                      ScanCase{"1:101", 100, kScannedDefault},
                      ScanCase{"1:-101", 100, kScannedDefault},
                      ScanCase{"1:2147483647:-2147483647", kIntMax, {1, kIntMax, -kIntMax}},
                      ScanCase{"-2147483648", kIntMax, kScannedDefault},
                      ScanCase{"1:2147483648", kIntMax, kScannedDefault},
                      ScanCase{"0xFFFFFFFFFFFFFFFFFF", kIntMax, kScannedDefault},
                      ScanCase{"99999999999999999999999999", kIntMax, kScannedDefault},
                      ScanCase{"1:x:99999", 100, {1}})); // reading stops before the range

// --- Reading text -----------------------------------------------------------

struct TextCase {
    const char* line; // the key line in the file, key "k"
    const char* expected;
};

// PrintToString shows tabs, carriage returns and quotes as escapes, so cases that differ only in
// those can be told apart in the output.
void PrintTo(const TextCase& c, std::ostream* out) {
    *out << ::testing::PrintToString(c.line);
}

class IniTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(IniTextTest, ReadsValueWithoutBlanksAndQuotes) {
    TempDir dir;
    const std::string file = dir / "settings.ini";
    // The line goes in unchanged, so a case can hold a stray carriage return or no equals sign at
    // all. The same key in [T] shows that a search which finds nothing in [S] does not run on into
    // the next section.
    writeFile(file, std::string("[S]\n") + GetParam().line + "\n[T]\nk=other\n");
    EXPECT_EQ(readIniString("S", "k", "default", 256, file), GetParam().expected);
}

// Outer blanks go first, then one pair of matching quotes, and blanks inside that pair stay. A
// lone quote, a mixed pair, or quotes around only part of the value are kept as text. "k=" is a
// key with an empty value and gives "", whereas "k" without an equals sign is no key and gives the
// default.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniTextTest,
    ::testing::Values(TextCase{"k=hello world", "hello world"},
                      TextCase{"k = \t two  words \t", "two  words"}, TextCase{"k=crlf\r", "crlf"},
                      TextCase{"k=", ""}, TextCase{"k=a=b", "a=b"},
                      TextCase{"k=\"  quoted  \"", "  quoted  "},
                      TextCase{"k= 'single' ", "single"}, TextCase{"k=\"\"", ""},
                      TextCase{"k=\"", "\""}, TextCase{"k=\"mixed'", "\"mixed'"},
                      TextCase{"k=\"inner\" text", "\"inner\" text"},
                      TextCase{"; k=comment", "default"}, TextCase{"k", "default"}));

// "a" (1 byte), "é" (2), "€" (3), "𝄞" (4), "b" (1): 11 bytes in all.
constexpr const char* kMixed = "a\xC3\xA9\xE2\x82\xAC\xF0\x9D\x84\x9E"
                               "b";

struct CutCase {
    // Counts one byte for a terminator, so at most bufferSize - 1 bytes of text come back. Both 0
    // and 1 leave room for none.
    std::size_t bufferSize;
    const char* expected;
};

void PrintTo(const CutCase& c, std::ostream* out) {
    *out << "buffer of " << c.bufferSize;
}

class IniCutTest : public ::testing::TestWithParam<CutCase> {};

TEST_P(IniCutTest, ValueAndDefaultStopAtCharacterBoundary) {
    TempDir dir;
    const std::string file = dir / "settings.ini";
    writeFile(file, std::string("[S]\nk=") + kMixed + "\n");
    const CutCase& c = GetParam();
    EXPECT_EQ(readIniString("S", "k", "", c.bufferSize, file), c.expected);
    // The default is cut by the same rule as a value from the file.
    EXPECT_EQ(readIniString("S", "missing", kMixed, c.bufferSize, file), c.expected);
}

// The character ends fall at bytes 1, 3, 6, 10 and 11. Size 7 leaves 6 bytes, which just holds the
// first three characters. Size 10 leaves 9, one too few for the four-byte character, so the text
// falls back to 6 bytes. Size 12 is the first that holds all 11.
INSTANTIATE_TEST_SUITE_P(Cases, IniCutTest,
                         ::testing::Values(CutCase{0, ""}, CutCase{1, ""}, CutCase{2, "a"},
                                           CutCase{3, "a"}, CutCase{4, "a\xC3\xA9"},
                                           CutCase{6, "a\xC3\xA9"},
                                           CutCase{7, "a\xC3\xA9\xE2\x82\xAC"},
                                           CutCase{8, "a\xC3\xA9\xE2\x82\xAC"},
                                           CutCase{10, "a\xC3\xA9\xE2\x82\xAC"},
                                           CutCase{11, "a\xC3\xA9\xE2\x82\xAC\xF0\x9D\x84\x9E"},
                                           CutCase{12, kMixed}, CutCase{1000, kMixed}));

TEST(IniFileRead, BytesThatAreNotUtf8AreCutWhereTheyFall) {
    TempDir dir;
    const std::string file = dir / "settings.ini";
    writeFile(file, "[S]\nk=ab\x80\x80\x80\x80\x80\n");
    // Size 6 leaves five bytes: "ab" and three of the five continuation bytes. They belong to no
    // lead byte, so there is no character start to move the cut back to.
    EXPECT_EQ(readIniString("S", "k", "", 6, file), "ab\x80\x80\x80");
}

TEST(IniFileRead, IgnoresByteOrderMarkAndSeesChangesOnDisk) {
    TempDir dir;
    const std::string file = dir / "settings.ini";
    // The mark stands directly before the bracket. If it were taken as part of the line, [S] would
    // not be seen as a section and the default 0 would come back.
    writeFile(file, "\xEF\xBB\xBF[S]\nk=5\n");
    EXPECT_EQ(readIniInt("S", "k", 0, file), 5);
    writeFile(file, "[S]\nk=6\n");
    EXPECT_EQ(readIniInt("S", "k", 0, file), 6);
}

// --- Writing ----------------------------------------------------------------

TEST(IniFileWrite, CreatesFileWithSectionAndKey) {
    TempDir dir;
    const std::string file = dir / "new.ini";
    ASSERT_TRUE(writeIniString("Window", "Left", "10", file));
    EXPECT_EQ(readFile(file), "[Window]\nLeft=10\n");
    // Section and key are found whatever their letter case, though the file keeps the spelling it
    // was written with.
    EXPECT_EQ(readIniInt("window", "left", 0, file), 10);
}

struct EditCase {
    const char* name;
    const char* before;
    const char* section;
    const char* key;
    const char* value;
    const char* after;
};

void PrintTo(const EditCase& c, std::ostream* out) {
    *out << c.name;
}

class IniEditTest : public ::testing::TestWithParam<EditCase> {};

// Compares the whole file, so a changed comment, blank line, line ending or neighbouring key shows
// up as a failure. The value is then read back, which proves that any quotes added on writing come
// off again on reading.
TEST_P(IniEditTest, ChangesOnlyTheKeyLine) {
    TempDir dir;
    const std::string file = dir / "settings.ini";
    const EditCase& c = GetParam();
    writeFile(file, c.before);
    ASSERT_TRUE(writeIniString(c.section, c.key, c.value, file));
    EXPECT_EQ(readFile(file), c.after);
    EXPECT_EQ(readIniString(c.section, c.key, "default", 256, file), c.value);
}

// Replacing touches only the value: "  FontSize = 12" keeps its indent, spelling and spacing. The
// first match wins, even if it sits in a later repeat of the section. A new key goes right after
// the section's last key, so "c=3" lands before "; about B" and the blank lines. Added lines take
// the file's own line ending, and a last line without one gets it first. A value already in quotes
// gets an outer pair, since reading strips one pair: "x" is stored as ""x"" and reads back as "x".
INSTANTIATE_TEST_SUITE_P(
    Cases, IniEditTest,
    ::testing::Values(
        EditCase{"ReplacesInPlaceKeepingSpellingAndCrLf",
                 "; Pinbox settings\r\n[Options]\r\n  FontSize = 12\r\nDebugLevel=1\r\n\r\n"
                 "[Other]\r\nfontsize=8\r\n",
                 "OPTIONS", "fontsize", "14",
                 "; Pinbox settings\r\n[Options]\r\n  FontSize = 14\r\nDebugLevel=1\r\n\r\n"
                 "[Other]\r\nfontsize=8\r\n"},
        EditCase{"ReplacesQuotedValueAndKeepsComment",
                 "[S]\n;k=commented\nk=\"old value\"\n; after\n", "S", "k", "new",
                 "[S]\n;k=commented\nk=new\n; after\n"},
        EditCase{"ReplacesLastLineWithoutLineEnd", "[S]\nk=1", "S", "k", "2", "[S]\nk=2"},
        EditCase{"ReplacesFirstOfRepeatedKeys", "[S]\nk=1\n[T]\nk=2\n[S]\nk=3\n", "s", "k", "4",
                 "[S]\nk=4\n[T]\nk=2\n[S]\nk=3\n"},
        EditCase{"FindsKeyInRepeatedSection", "[S]\na=1\n[T]\nk=2\n[S]\nk=3\n", "S", "k", "4",
                 "[S]\na=1\n[T]\nk=2\n[S]\nk=4\n"},
        EditCase{"AddsKeyAfterLastKeyOfSection",
                 "[A]\r\na=1\r\n; about B\r\n\r\n\r\n[B]\r\nb=2\r\n", "a", "c", "3",
                 "[A]\r\na=1\r\nc=3\r\n; about B\r\n\r\n\r\n[B]\r\nb=2\r\n"},
        EditCase{"AddsKeyToSectionWithoutKeys", "[A]\n\n[B]\nb=2\n", "A", "k", "v",
                 "[A]\nk=v\n\n[B]\nb=2\n"},
        EditCase{"AddsKeyAfterLastLineWithoutLineEnd", "[A]\na=1", "A", "b", "2",
                 "[A]\na=1\nb=2\n"},
        EditCase{"AddsSectionAtEnd", "; top\r\n[A]\r\nx=1\r\n\r\n", "New", "k", "v",
                 "; top\r\n[A]\r\nx=1\r\n\r\n[New]\r\nk=v\r\n"},
        EditCase{"AddsKeyAfterLastLineWithoutLineEndOfCrLfFile", "[A]\r\na=1", "A", "b", "2",
                 "[A]\r\na=1\r\nb=2\r\n"},
        EditCase{"AddsSectionAfterLastLineWithoutLineEnd", "[A]\nx=1", "B", "k", "v",
                 "[A]\nx=1\n[B]\nk=v\n"},
        EditCase{"KeysBeforeAnySectionAreNotInIt", "k=0\n[S]\n", "S", "k", "1", "k=0\n[S]\nk=1\n"},
        EditCase{"KeepsByteOrderMark", "\xEF\xBB\xBF[S]\nk=1\n", "S", "k", "2",
                 "\xEF\xBB\xBF[S]\nk=2\n"},
        EditCase{"WritesUtf8AndEqualsSignInValue", "[S]\n", "S", "k", "a=\xC3\xA9",
                 "[S]\nk=a=\xC3\xA9\n"},
        EditCase{"WritesEmptyValue", "[S]\nk=1\n", "S", "k", "", "[S]\nk=\n"},
        // Values that reading would change go in quotes of their own.
        EditCase{"QuotesValueWithBlanksAtItsEnds", "[S]\nk=1\n", "S", "k", " a b\t",
                 "[S]\nk=\" a b\t\"\n"},
        EditCase{"QuotesValueInQuotes", "[S]\n", "S", "k", "\"x\"", "[S]\nk=\"\"x\"\"\n"},
        EditCase{"QuotesValueInSingleQuotes", "[S]\nk=1\n", "S", "k", "'x'", "[S]\nk=\"'x'\"\n"},
        EditCase{"LeavesLoneOrUnmatchedQuotes", "[S]\n", "S", "k", "\"x'", "[S]\nk=\"x'\n"}));

struct RefusedCase {
    const char* section;
    const char* key;
    const char* value;
};

void PrintTo(const RefusedCase& c, std::ostream* out) {
    *out << ::testing::PrintToString(c.section) << " " << ::testing::PrintToString(c.key) << " "
         << ::testing::PrintToString(c.value);
}

class IniRefusedTest : public ::testing::TestWithParam<RefusedCase> {};

// Such names or values could not be read back as written.
TEST_P(IniRefusedTest, LeavesFileAsItWas) {
    TempDir dir;
    const std::string file = dir / "settings.ini";
    writeFile(file, "[S]\nk=1\n");
    const RefusedCase& c = GetParam();
    EXPECT_FALSE(writeIniString(c.section, c.key, c.value, file));
    EXPECT_EQ(readFile(file), "[S]\nk=1\n");
}

// Each case would be parsed as something else: "]" closes the section name early, "[k" looks like
// a section, ";k" like a comment, and a line break splits the line. Key "a=b" with value "v" would
// read back as key "a" with value "b=v". A blank key is empty once trimmed, and a carriage return
// at the end of a value would be taken for part of the line ending.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniRefusedTest,
    ::testing::Values(RefusedCase{"", "k", "v"}, RefusedCase{"S", " ", "v"},
                      RefusedCase{"a]b", "k", "v"}, RefusedCase{"S\nT", "k", "v"},
                      RefusedCase{"S", "a=b", "v"}, RefusedCase{"S", "[k", "v"},
                      RefusedCase{"S", ";k", "v"}, RefusedCase{"S", "k\r", "v"},
                      RefusedCase{"S", "k", "two\nlines"}, RefusedCase{"S", "k", "cr\r"}));

TEST(IniFileWrite, FailsForPathInMissingDirectory) {
    TempDir dir;
    const std::string file = dir / "missing/settings.ini";
    EXPECT_FALSE(writeIniString("S", "k", "v", file));
    // A failed write must not create the parent directory on the way.
    EXPECT_FALSE(fileExists(dir / "missing"));
}

TEST(IniFileWrite, FailsForDirectoryAsTarget) {
    TempDir dir;
    const std::string target = dir / "settings.ini";
    std::filesystem::create_directory(target);
    EXPECT_FALSE(writeIniString("S", "k", "v", target));
    EXPECT_TRUE(std::filesystem::is_directory(target));
    EXPECT_TRUE(std::filesystem::is_empty(target));
    // The listing shows that no temporary file stays behind after the failure.
    EXPECT_EQ(pinbox::test::names(dir.path()), std::vector<std::string>{"settings.ini"});
}

// A file that cannot be read is never replaced: its content would be lost.
TEST(IniFileWrite, FailsWhenFileCannotBeRead) {
    TempDir dir;
    const std::string file = dir / "settings.ini";
    // Two links that point at each other make opening fail with an error other than "not found".
    // That matters because a file that is merely absent is created, as
    // CreatesFileWithSectionAndKey shows, while this one has to be refused.
    std::filesystem::create_symlink("loop.ini", file);
    std::filesystem::create_symlink("settings.ini", dir / "loop.ini");
    EXPECT_EQ(readIniInt("S", "k", 4, file), 4);
    EXPECT_FALSE(writeIniString("S", "k", "v", file));
    EXPECT_EQ(std::filesystem::read_symlink(file), "loop.ini");
    EXPECT_EQ(std::filesystem::read_symlink(dir / "loop.ini"), "settings.ini");
}

// A pipe in place of the settings file would block every read.
TEST(IniFileWrite, APipeIsNeitherReadNorReplaced) {
    TempDir dir;
    const std::string file = dir / "settings.ini";
    // Opening a pipe for reading normally waits for a writer, and none ever comes here. Code that
    // opened it that way would hang this test instead of failing it.
    ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
    EXPECT_EQ(readIniInt("S", "k", 4, file), 4);
    EXPECT_EQ(readIniString("S", "k", "none", 16, file), "none");
    EXPECT_FALSE(writeIniString("S", "k", "v", file));
    EXPECT_TRUE(std::filesystem::is_fifo(file));
    EXPECT_EQ(pinbox::test::names(dir.path()), std::vector<std::string>{"settings.ini"});
}

struct WriteContext {
    std::string file;
    std::string value;
};

// Has the plain function and void pointer form that runWithFileSizeLimit takes, so path and value
// travel in a WriteContext. The context must outlive the call.
bool writeLongValue(void* context) {
    auto* c = static_cast<WriteContext*>(context);
    return writeIniString("S", "k", c->value, c->file);
}

TEST(IniFileWrite, FailedWriteLeavesOldFileExactly) {
    TempDir dir;
    // The value alone is 4096 bytes, well above the 1024-byte limit set below, so the new content
    // cannot be written in full. The old content is far smaller than the limit.
    WriteContext context{dir / "settings.ini", std::string(4096, 'x')};
    const std::string old = "; keep\r\n[S]\r\nk=1\r\n";
    writeFile(context.file, old);

    EXPECT_FALSE(pinbox::test::runWithFileSizeLimit(1024, writeLongValue, &context));
    EXPECT_EQ(readFile(context.file), old);
    EXPECT_EQ(pinbox::test::names(dir.path()), std::vector<std::string>{"settings.ini"});

    // Without the limit the same write goes through.
    EXPECT_TRUE(writeLongValue(&context));
    EXPECT_EQ(readFile(context.file), "; keep\r\n[S]\r\nk=" + context.value + "\r\n");
}

// --- Reading once, writing once -------------------------------------------

// Counts the settings files opened and replaced while it lives.
struct ProfileCalls {
    int opens = 0;
    int renames = 0;
    ProfileCalls() {
        // Returning 0 lets the call go ahead; an error number makes it fail, as the Fsync test
        // below does with EIO. The hook sees only calls made through pinbox::sys, so the test's
        // own ::rename is not counted.
        pinbox::sys::setFaultHook([this](pinbox::sys::Call call) {
            opens += call == pinbox::sys::Call::Open ? 1 : 0;
            renames += call == pinbox::sys::Call::Rename ? 1 : 0;
            return 0;
        });
    }
    // The hook holds a pointer to this object, so a copy would not receive the counts, and its
    // destructor would remove the hook while the original still needs it.
    ProfileCalls(const ProfileCalls&) = delete;
    ProfileCalls& operator=(const ProfileCalls&) = delete;
    // Must run before the object is gone, as the hook would otherwise write to counters that no
    // longer exist.
    ~ProfileCalls() { pinbox::sys::setFaultHook({}); }
};

// As a settings file is at start-up: last written a while ago.
void makeOld(const std::string& file) {
    // The first entry is the access time, the second the modification time; both are set one hour
    // back.
    timeval times[2]{};
    ::gettimeofday(&times[0], nullptr);
    times[0].tv_sec -= 3600;
    times[1] = times[0];
    // A failure here ends only this helper. The calling test is marked as failed but carries on.
    ASSERT_EQ(::utimes(file.c_str(), times), 0);
}

// The indent, the blanks around "=", the trailing blank and the CRLF endings are there on purpose:
// byte comparisons would show if a write tidied them up.
constexpr const char* kLayout = "; Pinbox\r\n"
                                "[Settings]\r\n"
                                "  TopMost = 0 \r\n"
                                "WindowPos=0:1:-1:-1:-1:-1:0:0:171:740\r\n"
                                "\r\n"
                                "[ColumnWidth]\r\n"
                                "URL=120\r\n";

TEST(IniFileStore, ReadsTheFileOnceForAllItsKeysUntilItChanges) {
    TempDir dir;
    const std::string file = dir / "Pinbox.ini";
    writeFile(file, kLayout);
    // Needed for the count below: a file with a fresh modification time is read again on each
    // call, so the opens would not stay at 1.
    makeOld(file);
    ProfileCalls calls;
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(readIniInt("Settings", "TopMost", 5, file), 0);
        EXPECT_EQ(readIniInt("ColumnWidth", "URL", 5, file), 120);
        EXPECT_EQ(readIniString("Settings", "Missing", "none", 512, file), "none");
    }
    // Sixty reads over two sections, twenty of them for a key that does not exist, cost a single
    // open.
    EXPECT_EQ(calls.opens, 1);

    // Another program replaces it: the next read sees that.
    writeFile(dir / "new.ini", "[Settings]\nTopMost=1\n");
    // The replacement has a fresh modification time and a different size from the old file, so
    // what was kept in memory no longer matches it.
    ASSERT_EQ(::rename((dir / "new.ini").c_str(), file.c_str()), 0);
    EXPECT_EQ(readIniInt("Settings", "TopMost", 5, file), 1);
    EXPECT_EQ(calls.opens, 2);
}

// A file written just now might change again within the same tick of its
// clock, unseen by its times: it is read each time until it is older.
TEST(IniFileStore, AFileWrittenJustNowIsReadEachTime) {
    TempDir dir;
    const std::string file = dir / "Pinbox.ini";
    writeFile(file, "[S]\nk=1\n");
    EXPECT_EQ(readIniInt("S", "k", 0, file), 1);
    writeFile(file, "[S]\nk=2\n"); // in place, same size, same tick
    EXPECT_EQ(readIniInt("S", "k", 0, file), 2);
}

// The start-up writes back each option it read: a value the file holds
// already costs no write.
TEST(IniFileStore, WritingTheValueTheFileHoldsWritesNothing) {
    TempDir dir;
    const std::string file = dir / "Pinbox.ini";
    writeFile(file, kLayout);
    makeOld(file);
    ProfileCalls calls;
    // The line in the file is "  TopMost = 0 ", so it is the value as read that gets compared, not
    // the text of the line. The spacing therefore survives too.
    EXPECT_TRUE(writeIniString("Settings", "TopMost", "0", file));
    EXPECT_TRUE(writeIniString("ColumnWidth", "url", "120", file));
    EXPECT_EQ(calls.renames, 0);
    EXPECT_EQ(readFile(file), kLayout);
    // A value that does differ shows that the counter notices a real write, so the zero above
    // means something.
    EXPECT_TRUE(writeIniString("Settings", "TopMost", "1", file));
    EXPECT_EQ(calls.renames, 1);
    EXPECT_EQ(readIniInt("Settings", "TopMost", 5, file), 1);
}

// A batch writes the file once, byte for byte as the same writes one by one
// would have, and reads within it see its changes.
TEST(IniFileStore, ABatchWritesOnceAndKeepsTheLayout) {
    TempDir dir;
    const std::string single = dir / "single.ini";
    const std::string batched = dir / "batched.ini";
    writeFile(single, kLayout);
    writeFile(batched, kLayout);
    // Covers the ways a write can change the layout: replacing a key, adding keys, a value that
    // needs quotes, and WindowPos twice, where the later value must win without adding a second
    // line.
    const std::pair<const char*, const char*> writes[] = {
        {"WindowPos", "0:1:-1:-1:-1:-1:10:20:300:400"},
        {"WindowPanePos", "159:272:159:302:159:102"},
        {"TopMost", " spaced "},
        {"LoadLastFile", "1"},
        {"WindowPos", "0:1:-1:-1:-1:-1:11:21:301:401"},
    };
    for (const auto& [key, value] : writes) {
        ASSERT_TRUE(writeIniString("Settings", key, value, single));
    }
    ASSERT_TRUE(writeIniString("New Section", "k", "v", single));
    {
        ProfileCalls calls;
        // The writes below are the same free functions as before; passing the batch's path is what
        // ties them to it. While it is open they change only the content in memory, until commit()
        // writes it out.
        pinbox::IniBatch batch(batched);
        for (const auto& [key, value] : writes) {
            ASSERT_TRUE(writeIniString("Settings", key, value, batched));
        }
        ASSERT_TRUE(writeIniString("New Section", "k", "v", batched));
        // Comes from the pending content, with the protective quotes already removed, while the
        // next line looks at the disk and still finds the old text.
        EXPECT_EQ(readIniString("Settings", "TopMost", "", 512, batched), " spaced ");
        EXPECT_EQ(readFile(batched), kLayout);
        EXPECT_EQ(calls.renames, 0);
        EXPECT_TRUE(batch.commit());
        EXPECT_EQ(calls.renames, 1);
    }
    EXPECT_EQ(readFile(batched), readFile(single));
}

// A batch that cannot be written leaves the file as it was, and the store
// reads the file again.
TEST(IniFileStore, ABatchThatCannotBeWrittenLeavesTheFile) {
    TempDir dir;
    const std::string file = dir / "Pinbox.ini";
    writeFile(file, kLayout);
    {
        pinbox::IniBatch batch(file);
        // Inside a batch, success means only that the change was taken in. Whether it reaches the
        // disk is known from commit().
        ASSERT_TRUE(writeIniString("Settings", "TopMost", "1", file));
        // Fails the step that flushes the data to disk, so commit() must give up and leave the old
        // file in place.
        pinbox::sys::setFaultHook(
            [](pinbox::sys::Call call) { return call == pinbox::sys::Call::Fsync ? EIO : 0; });
        EXPECT_FALSE(batch.commit());
        pinbox::sys::setFaultHook({});
    }
    EXPECT_EQ(readFile(file), kLayout);
    // The pending value was 1. Getting 0 shows that the failed change was dropped from memory as
    // well, and is not served to later reads.
    EXPECT_EQ(readIniInt("Settings", "TopMost", 5, file), 0);
}

} // namespace
