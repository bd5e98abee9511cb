/*
 * Generates benchmark input on demand and keeps it for the whole process. Each accessor goes
 * through forEach, which makes a size's file and map entry on first request and returns the stored
 * entry afterwards. The written form is built lazily on top of that, by reading the export into a
 * model and writing it out again.
 */
#include "BenchFiles.h"

#include "BenchModel.h"
#include "model/BookmarkReader.h"
#include "model/BookmarkWriter.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace {

std::string readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // For a missing file, file_size throws here, before the read is tried.
    std::string bytes(std::filesystem::file_size(path), '\0');
    if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
        throw std::runtime_error("cannot read " + path);
    }
    return bytes;
}

} // namespace

BenchFiles& BenchFiles::get() {
    static BenchFiles files;
    return files;
}

BenchFiles::BenchFiles() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pinbox-bench-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so pattern then holds the real directory name.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary directory");
    }
    m_directory = pattern;
}

BenchFiles::~BenchFiles() {
    // With an error code remove_all reports failure instead of throwing, which in a destructor
    // would end the program.
    std::error_code ignored;
    std::filesystem::remove_all(m_directory, ignored);
}

std::string BenchFiles::pathFor(std::string_view name) const {
    return m_directory + "/" + std::string(name);
}

BenchFiles::Size& BenchFiles::forEach(int bookmarks) {
    auto found = m_sizes.find(bookmarks);
    if (found != m_sizes.end()) {
        return found->second;
    }
    Size size;
    size.path = pathFor("firefox-" + std::to_string(bookmarks) + ".html");
    size.info = generateFirefoxFile(size.path, bookmarks);
    // Map nodes stay put on later inserts, so references handed out for one size survive adding
    // others.
    return m_sizes.emplace(bookmarks, std::move(size)).first->second;
}

const std::string& BenchFiles::input(int bookmarks) {
    return forEach(bookmarks).path;
}

const GeneratedFile& BenchFiles::inputInfo(int bookmarks) {
    return forEach(bookmarks).info;
}

const std::string& BenchFiles::written(int bookmarks) {
    Size& size = forEach(bookmarks);
    if (!size.haveWritten) {
        BenchModel model;
        if (!readBookmarkFile(size.path, model.tree, model.root, kBenchColors)) {
            throw std::runtime_error("cannot read " + size.path);
        }
        std::string path = pathFor("written-" + std::to_string(bookmarks) + ".htm");
        if (!writeBookmarkFile(path, model.tree, model.root, kBenchColors)) {
            throw std::runtime_error("cannot write " + path);
        }
        size.written = readWhole(path);
        std::filesystem::remove(path);
        // Set last, so a throw above leaves the next call to try again.
        size.haveWritten = true;
    }
    return size.written;
}
