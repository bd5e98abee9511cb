/*
 * Checks the texts made for a Windows version and for a processor. The version function takes the
 * system's numbers, an optional service pack and a WindowsKind that it both reads and updates, so
 * its result can depend on the call before. The table test therefore gives each case a fresh
 * WindowsKind, while the second test passes one through four calls to show what carries over.
 */
#include "diag/WindowsVersionText.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace pinbox {
namespace {

// One call with its expected results: the text returned and the kind left in the WindowsKind. The
// expected numbers are not listed, as the test takes them from `os`.
struct VersionCase {
    const char* what;
    WindowsVersion os;
    // Absent and empty are separate inputs, yet for an NT system both end in "-SP0".
    std::optional<std::string> servicePack;
    int kind;
    const char* text;
};

// Each case starts from a dialog that never named a system.
const std::vector<VersionCase> kVersionCases = {
    {"Win32s: no blank after its name",
     {kPlatformWin32s, 3, 11, 0},
     std::nullopt,
     32,
     "Windows 32s(3.11.0)"},
    {"95: minor 0, build in the low word",
     {kPlatformWindows9x, 4, 0, 0x040003B6},
     std::nullopt,
     95,
     "Windows 95 (4.0.950)"},
    {"98: minor 10",
     {kPlatformWindows9x, 4, 10, 0x040A08AE},
     std::nullopt,
     98,
     "Windows 98 (4.10.2222)"},
    {"98: minor 1", {kPlatformWindows9x, 4, 1, 5}, std::nullopt, 98, "Windows 98 (4.1.5)"},
    {"98: minor 89", {kPlatformWindows9x, 4, 89, 5}, std::nullopt, 98, "Windows 98 (4.89.5)"},
    {"ME: minor 90",
     {kPlatformWindows9x, 4, 90, 0x045A0BB8},
     std::nullopt,
     99,
     "Windows ME (4.90.3000)"},
    {"9x: a service pack given is not shown",
     {kPlatformWindows9x, 4, 0, 1111},
     "B",
     95,
     "Windows 95 (4.0.1111)"},
    {"NT 4.0 with service pack 6",
     {kPlatformWindowsNT, 4, 0, 1381},
     "Service Pack 6",
     35,
     "Windows NT (4.0.1381)-SP6"},
    {"NT 3.51",
     {kPlatformWindowsNT, 3, 51, 1057},
     "Service Pack 5",
     35,
     "Windows NT (3.51.1057)-SP5"},
    {"NT 6.1 is NT",
     {kPlatformWindowsNT, 6, 1, 7601},
     "Service Pack 1",
     35,
     "Windows NT (6.1.7601)-SP1"},
    {"2000: major 5",
     {kPlatformWindowsNT, 5, 0, 2195},
     "Service Pack 4",
     2000,
     "Windows 2000 (5.0.2195)-SP4"},
    {"5.1 is named 2000 too",
     {kPlatformWindowsNT, 5, 1, 2600},
     "Service Pack 2",
     2000,
     "Windows 2000 (5.1.2600)-SP2"},
    {"only the last character of the service pack",
     {kPlatformWindowsNT, 5, 0, 2195},
     "Service Pack 6a",
     2000,
     "Windows 2000 (5.0.2195)-SPa"},
    {"no service-pack value reads 0",
     {kPlatformWindowsNT, 4, 0, 1381},
     std::nullopt,
     35,
     "Windows NT (4.0.1381)-SP0"},
    {"an empty service-pack value reads 0",
     {kPlatformWindowsNT, 4, 0, 1381},
     "",
     35,
     "Windows NT (4.0.1381)-SP0"},
    {"NT: the build's high word is dropped",
     {kPlatformWindowsNT, 5, 0, 0x12340893},
     "1",
     2000,
     "Windows 2000 (5.0.2195)-SP1"},
    {"unknown platform first: no name, kind 0",
     {3, 2, 1, 7},
     "Service Pack 3",
     0,
     "Windows (2.1.7)"},
};

TEST(WindowsVersionTextTest, NamesEachKindOfSystem) {
    for (const VersionCase& c : kVersionCases) {
        SCOPED_TRACE(c.what);
        // Made anew for each case; a kind left by an earlier row would change what the unknown
        // platform row gives.
        WindowsKind last;
        EXPECT_EQ(windowsVersionText(c.os, c.servicePack, last), c.text);
        EXPECT_EQ(last.kind, c.kind);
        EXPECT_EQ(last.major, c.os.major);
        EXPECT_EQ(last.minor, c.os.minor);
        // Only the low 16 bits of the build are kept: 0x040003B6 gives 0x03B6, which is 950.
        EXPECT_EQ(last.build, c.os.build & 0xFFFFu);
    }
}

// The order of the calls matters here, since each one starts from the kind the last one left. The
// first unknown platform follows a 2000 and the second follows a 98, and that alone decides
// whether the service pack appears.
TEST(WindowsVersionTextTest, AnUnknownPlatformKeepsTheKindNamedBefore) {
    WindowsKind last;
    EXPECT_EQ(windowsVersionText({kPlatformWindowsNT, 5, 0, 2195}, "Service Pack 4", last),
              "Windows 2000 (5.0.2195)-SP4");
    // The kind stays 2000, so the service pack is still shown; the numbers
    // are the new ones.
    EXPECT_EQ(windowsVersionText({7, 9, 8, 0x10007}, "Service Pack 2", last),
              "Windows (9.8.7)-SP2");
    EXPECT_EQ(last.kind, 2000);
    // A 9x system shows no service pack even when one is given, and it replaces the kind 2000 with
    // 98.
    EXPECT_EQ(windowsVersionText({kPlatformWindows9x, 4, 10, 2222}, "Service Pack 2", last),
              "Windows 98 (4.10.2222)");
    // Same service pack as before, but the kind is now 98, so the text ends after the numbers.
    EXPECT_EQ(windowsVersionText({7, 1, 2, 3}, "Service Pack 2", last), "Windows (1.2.3)");
    EXPECT_EQ(last.kind, 98);
}

TEST(WindowsVersionTextTest, NamesTheProcessorAndCountsThem) {
    struct Case {
        unsigned type;
        unsigned count;
        const char* text;
    };
    // Only 386, 486 and 586 have names here. Any other type in the table, 0 and 686 included,
    // gives question marks, and the count is still shown.
    const Case cases[] = {
        {386, 1, "80386 * 1"},     {486, 2, "80486 * 2"},  {586, 1, "Pentium * 1"},
        {586, 16, "Pentium * 16"}, {8664, 4, "????? * 4"}, {0, 1, "????? * 1"},
        {686, 1, "????? * 1"},
    };
    for (const Case& c : cases) {
        // The type is added to the message because the loop has no trace to tell which case
        // failed.
        EXPECT_EQ(windowsProcessorText(c.type, c.count), c.text) << c.type;
    }
}

} // namespace
} // namespace pinbox
