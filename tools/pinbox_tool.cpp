// pinbox-tool: the bookmark-file reader and writer for scripts and tests.

#include "model/BookmarkReader.h"
#include "model/BookmarkRewrite.h"
#include "model/BookmarkWriter.h"
#include "model/FolderContents.h"
#include "model/TreeDump.h"
#include "platform/Charset.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

namespace {

// Black text on a white window.
constexpr ThemeColors kColors{0, 16777215};

const char* const kUsage =
    "usage: pinbox-tool rewrite IN OUT   read IN and write it to OUT\n"
    "       pinbox-tool dump FILE        show the folders and entries of FILE, texts\n"
    "                                    with character references also as shown\n"
    "       pinbox-tool --help | --version\n";

// Exit status of a command line that cannot be understood.
constexpr int kUsageError = 2;

int usage() {
    std::fputs(kUsage, stderr);
    return kUsageError;
}

bool Read(const char* path, FolderTree& tree, Folder* root, BookmarkFileFormat& format) {
    pinbox::IoResult read = readBookmarkFile(path, tree, root, kColors, &format);
    if (!read) {
        std::fprintf(stderr, "pinbox-tool: %s: %s\n", path, read.reason.c_str());
    }
    return read.ok;
}

// What the tool writes to standard output must have arrived: a full disk or a
// closed pipe is an error, not a success.
int outputFailed(int error) {
    std::fprintf(stderr, "pinbox-tool: cannot write the output: %s\n",
                 std::strerror(error != 0 ? error : EIO));
    return 1;
}

int checkOutput(int status) {
    if (status == 0 && (std::fflush(stdout) != 0 || std::ferror(stdout) != 0)) {
        return outputFailed(errno);
    }
    return status;
}

int Run(int argc, char** argv) {
    if (argc < 2) {
        return usage();
    }
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("pinbox-tool %s\n", PINBOX_VERSION);
        return 0;
    }
    for (int i = 1; i < argc; ++i) {
        // A lone "-" is a file name; "--" and anything longer is an option.
        if (argv[i][0] == '-' && argv[i][1] != '\0') {
            std::fprintf(stderr, "pinbox-tool: unknown option '%s'\n", argv[i]);
            return usage();
        }
    }
    // The model lives until the process ends, which frees its memory at
    // once: taking a large tree apart entry by entry would only cost time.
    static FolderTree& tree = *new FolderTree;
    Folder* root = insertFolder(tree, "Bookmark", kRootImage, kRootImage, kTopLevel, kColors);
    BookmarkFileFormat format;

    if (std::strcmp(argv[1], "rewrite") == 0 && argc == 4) {
        RewriteResult rewritten = RewriteBookmarkFile(argv[2], argv[3], tree, root, kColors);
        for (const auto& [path, result] :
             {std::pair{argv[2], &rewritten.read}, std::pair{argv[3], &rewritten.written}}) {
            if (!*result) {
                std::fprintf(stderr, "pinbox-tool: %s: %s\n", path, result->reason.c_str());
                return 1;
            }
        }
        return 0;
    }
    if (std::strcmp(argv[1], "dump") == 0 && argc == 3) {
        if (!Read(argv[2], tree, root, format)) {
            return 1;
        }
        // Printed as it is made: the dump of a large file is larger than it.
        bool written = true;
        errno = 0;
        auto print = [&](std::string_view text) {
            written = written && std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
        };
        if (!pinbox::isUtf8(format.encoding)) {
            print("[" + format.encoding + "]\n");
        }
        dumpTree(tree, root, true, print);
        return written ? 0 : outputFailed(errno);
    }
    return usage();
}

} // namespace

int main(int argc, char** argv) {
    return checkOutput(Run(argc, argv));
}
