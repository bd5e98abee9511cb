#pragma once

#include <optional>
#include <string>

// How the version dialog named a Windows system and its processor, kept as
// pure functions of what the system reported.
namespace pinbox {

// Platform ids as the system reports them.
enum : unsigned {
    kPlatformWin32s = 0,
    kPlatformWindows9x = 1,
    kPlatformWindowsNT = 2,
};

// What the system reports of its version.
struct WindowsVersion {
    unsigned platform = kPlatformWindowsNT;
    unsigned major = 0;
    unsigned minor = 0;
    unsigned build = 0; // only the low 16 bits are shown
};

// The kind named last and its numbers; kind 0 before the first. A platform
// of no known kind keeps the kind named before it.
struct WindowsKind {
    int kind = 0;
    unsigned major = 0;
    unsigned minor = 0;
    unsigned build = 0;
};

// "Windows %s(%d.%d.%d)" with the kind's name (trailing blank included), and
// for the NT kinds "-SP" and the last character of `servicePack`, or "0" when
// it could not be read or is empty. Updates `last`.
std::string windowsVersionText(const WindowsVersion& os,
                               const std::optional<std::string>& servicePack, WindowsKind& last);

// "%s * %d": the processor type's name (80386, 80486, Pentium, else ?????)
// and the number of processors.
std::string windowsProcessorText(unsigned processorType, unsigned count);

} // namespace pinbox
