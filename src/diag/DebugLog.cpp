#include "diag/DebugLog.h"

#include "model/HexDigit.h"

#include "platform/IniFile.h"
#include "platform/StateFolder.h"

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <string_view>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// One log per process. The mutex guards the file and its path; the switch and
// the mask are atomics so that a call with logging off costs no lock.
std::mutex g_debugMutex;
std::atomic<bool> g_debugEnabled{false};
std::atomic<std::uint16_t> g_debugMask{0};
std::FILE* g_log = nullptr;
std::string g_logFile;
std::string g_appName;
bool g_deleteOnStart = false;
bool g_truncateOnOpen = false;

// DEBUG.INI values are read as the profile's fixed-size text buffers; the
// log's path is read whole, since a path cut short would name another file.
constexpr std::size_t kProfileBuffer = 256;
constexpr std::size_t kWholeValue = std::string::npos;

// Deletes the old log at start. Only a regular file is deleted: a device, a
// pipe or a folder named by mistake stays, and a link stays a link (the file
// it names is emptied once opened).
void deleteOldLog(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        return;
    }
    if (S_ISREG(info.st_mode)) {
        ::unlink(path.c_str()); // a failure only means the lines are appended
    } else if (S_ISLNK(info.st_mode)) {
        g_truncateOnOpen = true;
    }
}

std::FILE* openLogLocked() {
    if (g_log != nullptr || g_logFile.empty()) {
        return g_log;
    }
    // Without O_NONBLOCK a pipe with no reader would hold the start-up.
    int fd = ::open(g_logFile.c_str(),
                    O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    if (fd < 0) {
        return nullptr;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    struct stat info {};
    if (g_truncateOnOpen && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        ::ftruncate(fd, 0);
    }
    g_truncateOnOpen = false;
    g_log = ::fdopen(fd, "a");
    if (g_log == nullptr) {
        ::close(fd);
    }
    return g_log;
}

// Written by length, so a line is never cut short at an embedded NUL. A log
// file that cannot take a line is said so on standard error and given up;
// the lines still go to standard error.
void outputLocked(std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
    if (g_log == nullptr) {
        return;
    }
    errno = 0;
    bool written = std::fwrite(line.data(), 1, line.size(), g_log) == line.size();
    int error = errno;
    if (std::fflush(g_log) != 0 && written) {
        written = false;
        error = errno;
    }
    if (!written) {
        std::fprintf(stderr, "%s: cannot write the debug log %s: %s\n", g_appName.c_str(),
                     g_logFile.c_str(), std::strerror(error != 0 ? error : EIO));
        std::fclose(g_log);
        g_log = nullptr;
        g_logFile.clear(); // not tried again, as a log that cannot be opened
    }
}

// "HH:MM:SS" in local time.
std::string timeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    char text[16] = "00:00:00";
    if (::localtime_r(&now, &local) != nullptr) {
        std::strftime(text, sizeof text, "%H:%M:%S", &local);
    }
    return text;
}

int parseDecimal(const char* text) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) {
        ++p;
    }
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    // Unsigned arithmetic wraps instead of overflowing; only the low bits are used.
    std::uint32_t value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10u + static_cast<std::uint32_t>(*p - '0');
    }
    if (negative) {
        value = 0u - value;
    }
    return static_cast<int>(value);
}

} // namespace

void debugInit(const char* appName, int* level) {
    debugInitInDirectories(pinbox::configFolder(), pinbox::stateFolder(), appName, level);
}

void debugInitInDirectory(const std::string& directory, const char* appName, int* level) {
    debugInitInDirectories(directory, directory, appName, level);
}

void debugInitInDirectories(const std::string& iniDirectory, const std::string& logDirectory,
                            const char* appName, int* level) {
    std::lock_guard<std::mutex> lock(g_debugMutex);

    g_debugEnabled = false;
    g_debugMask = 0;
    g_logFile.clear();
    if (g_log != nullptr) {
        std::fclose(g_log);
        g_log = nullptr;
    }

    const std::string section = appName != nullptr ? appName : "";
    g_appName = section;
    g_truncateOnOpen = false;
    const std::string ini = iniDirectory + "/DEBUG.INI";

    std::string deleteOnStart = readIniString(section, "DeleteOnStart", "Yes", kProfileBuffer, ini);
    g_deleteOnStart = ::strcasecmp(deleteOnStart.c_str(), "Yes") == 0;

    int passed = level != nullptr ? *level : 0;
    if (passed != 0) {
        g_debugMask = static_cast<std::uint16_t>(static_cast<unsigned>(passed) & 0xFFFFu);
    } else {
        std::string text = readIniString(section, "DebugLevel", "0", kProfileBuffer, ini);
        std::uint16_t mask =
            static_cast<std::uint16_t>(static_cast<unsigned>(parseLevelNumber(text.c_str())));
        g_debugMask = mask;
        if (level != nullptr) {
            *level = mask;
        }
        if (mask == 0) {
            return; // logging stays off and no file is touched
        }
    }
    g_debugEnabled = true;

    g_logFile = readIniString(section, "LogFile", "", kWholeValue, ini);
    if (g_logFile.empty()) {
        // The state folder may not be there yet; a log that cannot be
        // opened is given up below.
        (void)pinbox::makeFolders(logDirectory);
        g_logFile = logDirectory + "/" + section + ".LOG";
    }
    if (g_deleteOnStart) {
        deleteOldLog(g_logFile);
    }
    openLogLocked();
}

void debugPrintf(unsigned flags, const char* format, ...) {
    if (!g_debugEnabled || !debugCheckLevel(flags)) {
        return;
    }

    va_list args;
    va_start(args, format);
    va_list measure;
    va_copy(measure, args);
    int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length < 0) {
        va_end(args);
        return;
    }

    std::string line = timeStamp() + "> ";
    std::size_t prefix = line.size();
    line.resize(prefix + static_cast<std::size_t>(length) + 1);
    std::vsnprintf(line.data() + prefix, static_cast<std::size_t>(length) + 1, format, args);
    va_end(args);
    line.pop_back(); // the NUL vsnprintf wrote

    std::lock_guard<std::mutex> lock(g_debugMutex);
    outputLocked(line);
}

bool debugCheckLevel(unsigned flags) {
    std::uint16_t mask = g_debugMask;
    return mask == 0 || (flags & mask) != 0;
}

std::FILE* debugOpenLog() {
    std::lock_guard<std::mutex> lock(g_debugMutex);
    return openLogLocked();
}

void debugOutput(const char* line) {
    std::lock_guard<std::mutex> lock(g_debugMutex);
    outputLocked(line != nullptr ? line : "");
}

int parseLevelNumber(const char* text) {
    if (text == nullptr) {
        return 0;
    }
    std::size_t length = ::strnlen(text, 100);
    if (length >= 100) {
        return -1;
    }
    char last = length > 0 ? text[length - 1] : '\0';

    if (last == 'b' || last == 'B') {
        std::uint32_t value = 0;
        for (const char* p = text; *p != 'b' && *p != 'B'; ++p) {
            if (*p != '0' && *p != '1') {
                return -1;
            }
            value = (value << 1) | static_cast<std::uint32_t>(*p - '0');
        }
        return static_cast<int>(value);
    }
    if (last == 'h' || last == 'H') {
        std::uint32_t value = 0;
        for (const char* p = text; *p != 'h' && *p != 'H'; ++p) {
            int digit = hexDigit(*p);
            if (digit < 0) {
                return -1;
            }
            value = (value << 4) | static_cast<std::uint32_t>(digit);
        }
        return static_cast<int>(value);
    }
    return parseDecimal(text);
}
