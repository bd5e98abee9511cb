#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pinbox::test {

// A fresh directory under the system's temporary directory, removed with
// everything in it when the object goes.
class TempDir {
public:
    TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir();

    const std::string& path() const { return m_path; }
    // Path of `name` inside the directory.
    std::string operator/(std::string_view name) const;

private:
    std::string m_path;
};

// Whole-file helpers that fail the current test on an I/O error.
std::string readFile(const std::string& path);
void writeFile(const std::string& path, std::string_view bytes);
bool fileExists(const std::string& path);
// The names in a folder, sorted, without "." and "..".
std::vector<std::string> names(const std::string& directory);

// The tests run as root, who may write any file: `body` runs in a child
// process as the ordinary user 65534, which owns `directory`. Returns what the
// child returned, false if it crashed.
bool runAsOrdinaryUser(const std::string& directory, const std::function<bool()>& body);

// The bytes with every LF written as CR LF, as the program's text files are.
std::string crlf(std::string_view text);

// What a program run by RunProgram did.
struct ProgramRun {
    int status; // the exit status, or -1 when it did not exit
    std::string out;
    std::string err;
};

// Runs the shell command `command`, its standard error kept in a file in `dir`.
ProgramRun runProgram(const TempDir& dir, const std::string& command);

// Runs `body` in a child process with a file-size limit of `maxBytes`, so that
// writes past it fail as on a full disk; returns what the child returned
// (true/false), or fails the test if the child crashed.
bool runWithFileSizeLimit(long maxBytes, bool (*body)(void*), void* context);

} // namespace pinbox::test
