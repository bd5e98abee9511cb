// The settings store on any file and any names and value. The input is the
// section, the key and the value, each ended by a NUL, then the file's bytes;
// with fewer than three NULs there is no file at all.
//
// A write that is taken reads back as written and, made again, changes
// nothing; a write that is refused leaves the file byte for byte as it was.

#include "platform/IniFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

void check(bool holds) {
    if (!holds) {
        __builtin_trap();
    }
}

// One file in a directory of this process's own, made on first use and
// removed at exit.
class Scratch {
public:
    Scratch() {
        const char* tmp = std::getenv("TMPDIR");
        std::string folder =
            std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/ini_fuzz.XXXXXX";
        check(::mkdtemp(folder.data()) != nullptr);
        m_dir = folder;
        m_file = m_dir + "/Pinbox.ini";
    }
    ~Scratch() {
        ::unlink(m_file.c_str());
        ::rmdir(m_dir.c_str());
    }
    const std::string& File() const { return m_file; }

private:
    std::string m_dir;
    std::string m_file;
};

const std::string& filePath() {
    static const Scratch scratch;
    return scratch.File();
}

std::optional<std::string> readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Takes the text up to the next NUL; nothing when there is none.
std::optional<std::string_view> next(std::string_view& rest) {
    std::size_t nul = rest.find('\0');
    if (nul == std::string_view::npos) {
        return std::nullopt;
    }
    std::string_view field = rest.substr(0, nul);
    rest.remove_prefix(nul + 1);
    return field;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    std::optional<std::string_view> section = next(rest);
    std::optional<std::string_view> key = section ? next(rest) : std::nullopt;
    std::optional<std::string_view> value = key ? next(rest) : std::nullopt;
    if (!value) {
        return 0;
    }
    const std::string& path = filePath();
    ::unlink(path.c_str());
    const bool exists = !rest.empty() || size % 2 == 0;
    if (exists) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(rest.data(), static_cast<std::streamsize>(rest.size()));
        check(out.good());
    }
    const std::optional<std::string> before = readAll(path);
    check(before.has_value() == exists);

    // Reads of anything never fail, whatever the file holds.
    readIniInt(*section, *key, 7, path);
    readIniString(*section, *key, "default", 16, path);

    const bool written = writeIniString(*section, *key, *value, path);
    const std::optional<std::string> after = readAll(path);
    if (!written) {
        check(after == before);
        return 0;
    }
    check(after.has_value());
    const std::string unlikely = "\x01no such value\x02";
    check(readIniString(*section, *key, unlikely, SIZE_MAX, path) == *value);
    check(writeIniString(*section, *key, *value, path));
    check(readAll(path) == after);
    return 0;
}
