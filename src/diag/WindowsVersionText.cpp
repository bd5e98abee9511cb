/*
 * Turns reported version and processor numbers into display text, with a caller-owned record
 * carrying the kind from one call to the next.
 */
#include "diag/WindowsVersionText.h"

namespace pinbox {

namespace {

constexpr int kKindWin32s = 32;
constexpr int kKind95 = 95;
constexpr int kKind98 = 98;
constexpr int kKindMe = 99;
constexpr int kKind2000 = 2000;
constexpr int kKindNT = 35;

} // namespace

std::string windowsVersionText(const WindowsVersion& os,
                               const std::optional<std::string>& servicePack, WindowsKind& last) {
    std::string name;
    switch (os.platform) {
    case kPlatformWin32s:
        last.kind = kKindWin32s;
        name = "32s";
        break;
    case kPlatformWindows9x:
        // Major plays no part: minor 0 is 95, 1 to 89 is 98, 90 upward ME.
        if (os.minor == 0) {
            last.kind = kKind95;
            name = "95 ";
        } else if (os.minor < 90) {
            last.kind = kKind98;
            name = "98 ";
        } else {
            last.kind = kKindMe;
            name = "ME ";
        }
        break;
    case kPlatformWindowsNT:
        // Every 5.x reads as 2000; majors such as 4 or 6 read as NT.
        if (os.major == 5) {
            last.kind = kKind2000;
            name = "2000 ";
        } else {
            last.kind = kKindNT;
            name = "NT ";
        }
        break;
    default:
        // The kind stays while the numbers below are replaced: after a 2000 call, an unknown
        // platform can give "Windows (5.1.2600)-SP0".
        break;
    }
    last.major = os.major;
    last.minor = os.minor;
    // 0x040A08AE keeps 0x08AE and prints as 2222.
    last.build = os.build & 0xFFFFu;

    std::string text = "Windows " + name + "(" + std::to_string(last.major) + "." +
                       std::to_string(last.minor) + "." + std::to_string(last.build) + ")";
    if (last.kind == kKindNT || last.kind == kKind2000) {
        // "Service Pack 6" reads 6; nothing to read reads 0.
        const bool known = servicePack.has_value() && !servicePack->empty();
        // Without the empty test, size() - 1 would wrap and substr would throw.
        text += "-SP" + (known ? servicePack->substr(servicePack->size() - 1) : std::string("0"));
    }
    return text;
}

std::string windowsProcessorText(unsigned processorType, unsigned count) {
    const char* name = "?????";
    switch (processorType) {
    case 386:
        name = "80386";
        break;
    case 486:
        name = "80486";
        break;
    case 586:
        name = "Pentium";
        break;
    default:
        break;
    }
    return std::string(name) + " * " + std::to_string(count);
}

} // namespace pinbox
