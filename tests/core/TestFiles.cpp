/*
 * Gives tests a scratch directory, whole-file access and ways to run a command or a function in
 * another process. The file helpers report trouble as a non-fatal failure, so a test goes on with
 * whatever they return. The two helpers that fork get just a yes or no back through the child's
 * exit status, because what the child changes in its memory does not reach the parent.
 */
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace pinbox::test {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pinbox-test-XXXXXX").string();
    // mkdtemp writes the real name over the X's, so it needs a writable string, and `pattern` is
    // the directory's path only after the call.
    if (::mkdtemp(pattern.data()) == nullptr) {
        ADD_FAILURE() << "mkdtemp failed";
    }
    m_path = pattern;
}

TempDir::~TempDir() {
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::string TempDir::operator/(std::string_view name) const {
    return m_path + "/" + std::string(name);
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << "cannot read " << path;
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

void writeFile(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    EXPECT_TRUE(out.good()) << "cannot write " << path;
}

bool fileExists(const std::string& path) {
    return ::access(path.c_str(), F_OK) == 0;
}

std::vector<std::string> names(const std::string& directory) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(directory.c_str());
    EXPECT_NE(dir, nullptr) << directory;
    while (dir != nullptr) {
        dirent* entry = ::readdir(dir);
        if (entry == nullptr) {
            break;
        }
        std::string name = entry->d_name;
        if (name != "." && name != "..") {
            names.push_back(name);
        }
    }
    if (dir != nullptr) {
        ::closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool runAsOrdinaryUser(const std::string& directory, const std::function<bool()>& body) {
    if (::chown(directory.c_str(), 65534, 65534) != 0) {
        ADD_FAILURE() << "cannot give the folder to the ordinary user";
        return false;
    }
    pid_t child = ::fork();
    if (child == 0) {
        // The group goes first, since a process that has given up root may no longer change it.
        // Status 3 keeps a failed switch apart from the body's own 0 and 1.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
            ::_exit(3);
        }
        const bool done = body();
        // _exit does not flush stdio, so buffered text would be lost.
        std::fflush(nullptr); // what the child's checks printed
        ::_exit(done ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 3) << "the child could not run";
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string crlf(std::string_view text) {
    std::string out;
    for (char c : text) {
        // "a\nb" gives "a\r\nb"; a CR already there is kept, so "\r\n" gives "\r\r\n".
        if (c == '\n') {
            out += '\r';
        }
        out += c;
    }
    return out;
}

ProgramRun runProgram(const TempDir& dir, const std::string& command) {
    const std::string err = dir / "stderr.txt";
    ProgramRun run{};
    // The redirection is added at the end of the text, so in "a && b" it covers b alone.
    FILE* pipe = ::popen((command + " 2>" + err).c_str(), "r");
    EXPECT_NE(pipe, nullptr) << command;
    if (pipe == nullptr) {
        return {-1, {}, {}};
    }
    char buffer[4096];
    // Reading to the end before pclose keeps the program from stalling on a full pipe or being
    // killed by writing to a closed one.
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        run.out.append(buffer, got);
    }
    int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.err = readFile(err);
    return run;
}

bool runWithFileSizeLimit(long maxBytes, bool (*body)(void*), void* context) {
    pid_t child = ::fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN); // a write past the limit then fails with EFBIG
        rlimit limit{static_cast<rlim_t>(maxBytes), static_cast<rlim_t>(maxBytes)};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::_exit(body(context) ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status)) << "the child process crashed";
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace pinbox::test
