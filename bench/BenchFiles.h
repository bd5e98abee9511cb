#pragma once

#include "FirefoxFileGenerator.h"

#include <map>
#include <string>
#include <string_view>

// The files of one benchmark run: a temporary directory, removed at exit,
// holding one generated export per size and what the writer makes of it.
class BenchFiles {
public:
    static BenchFiles& get();

    BenchFiles(const BenchFiles&) = delete;
    BenchFiles& operator=(const BenchFiles&) = delete;
    ~BenchFiles();

    // A path in the directory.
    std::string pathFor(std::string_view name) const;
    // The export of `bookmarks` bookmarks, generated on first use.
    const std::string& input(int bookmarks);
    const GeneratedFile& inputInfo(int bookmarks);
    // The bytes that WriteBookmarkFile makes of that export's model.
    const std::string& written(int bookmarks);

private:
    BenchFiles();

    struct Size {
        std::string path;
        GeneratedFile info;
        std::string written;
        bool haveWritten = false;
    };
    Size& forEach(int bookmarks);

    std::string m_directory;
    std::map<int, Size> m_sizes;
};
