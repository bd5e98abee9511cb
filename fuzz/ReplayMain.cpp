// Runs a fuzz target over saved inputs, for builds without libFuzzer:
//   reader_fuzz_replay PATH... (or any other target's replay)
// Every file below each PATH (a directory, searched recursively, or a file)
// is one input. A PATH that is missing or holds no file fails the run, so a
// lost corpus cannot pass unnoticed.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fs = std::filesystem;

namespace {

const char* g_program = "fuzz_replay";

// The regular files at or below `path`, sorted; empty when there are none.
std::vector<fs::path> filesBelow(const fs::path& path) {
    std::vector<fs::path> files;
    std::error_code error;
    if (fs::is_regular_file(path, error)) {
        files.push_back(path);
        return files;
    }
    for (fs::recursive_directory_iterator it(path, error), end; !error && it != end;
         it.increment(error)) {
        if (it->is_regular_file(error)) {
            files.push_back(it->path());
        }
    }
    if (error) {
        std::fprintf(stderr, "%s: %s: %s\n", g_program, path.c_str(), error.message().c_str());
        return {};
    }
    std::sort(files.begin(), files.end());
    return files;
}

bool replay(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
        std::fprintf(stderr, "%s: cannot read %s\n", g_program, file.c_str());
        return false;
    }
    // Named first, so that a trap in the target shows which input it was.
    std::fprintf(stderr, "%s (%zu bytes)\n", file.c_str(), bytes.size());
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    return true;
}

} // namespace

int main(int argc, char** argv) {
    g_program = argv[0];
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PATH...\n", g_program);
        return 2;
    }
    std::size_t replayed = 0;
    for (int i = 1; i < argc; ++i) {
        std::vector<fs::path> files = filesBelow(argv[i]);
        if (files.empty()) {
            std::fprintf(stderr, "%s: no input file at %s\n", g_program, argv[i]);
            return 1;
        }
        for (const fs::path& file : files) {
            if (!replay(file)) {
                return 1;
            }
            ++replayed;
        }
    }
    std::fprintf(stderr, "%s: %zu inputs passed\n", g_program, replayed);
    return 0;
}
