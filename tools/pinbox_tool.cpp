// pinbox-tool: the bookmark-file reader and writer for scripts and tests.

#include "CheckLinks.h"
#include "DuplicatesCommand.h"
#include "formats/DocumentFile.h"
#include "formats/ExportFormat.h"
#include "model/BookmarkRewrite.h"
#include "model/BookmarkWriter.h"
#include "model/FolderContents.h"
#include "model/TreeDump.h"
#include "platform/Charset.h"
#include "platform/PrintableName.h"
#include "platform/SafeSave.h"
#include "stores/BrowserProfiles.h"
#include "stores/BrowserStore.h"
#include "stores/ChromiumWriter.h"
#include "stores/FirefoxBackupWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <vector>

namespace {

// Black text on a white window.
constexpr ThemeColors kColors{0, 16777215};

// Goes to standard output for --help and to standard error after a mistake.
const char* const kUsage =
    "usage: pinbox-tool rewrite [--backup] IN OUT\n"
    "                                    read IN and write it to OUT in its own format;\n"
    "                                    with --backup OUT's previous version is kept as\n"
    "                                    the window keeps it (OUT with .bak for its\n"
    "                                    extension)\n"
    "       pinbox-tool dump FILE        show the folders and entries of FILE, texts\n"
    "                                    with character references also as shown\n"
    "       pinbox-tool export --format FORMAT IN OUT\n"
    "                                    write the bookmarks of IN to OUT in FORMAT:\n"
    "                                    xbel, csv, markdown or json; chromium (a\n"
    "                                    Chromium-family profile's Bookmarks file) or\n"
    "                                    firefox-json (a file for Firefox's Restore)\n"
    "       pinbox-tool duplicates [OPTION]... FILE\n"
    "                                    show the bookmarks of FILE that share an\n"
    "                                    address: exit 0 when there are none, 1 when\n"
    "                                    there are some, 2 on trouble\n"
    "         --same-scheme              http and https as the same\n"
    "         --ignore-www               a leading www. of the host ignored\n"
    "         --any-query-order          query parameters in any order\n"
    "         --ignore-tracking          utm_*, fbclid and gclid parameters ignored\n"
    "         --ignore-index-page        a final index.html, .htm or .php ignored\n"
    "       pinbox-tool check-links FILE [--json] [--write] [--all] [--timeout SECONDS]\n"
    "                                    check the http and https addresses of FILE: one\n"
    "                                    line per moved, gone or failing bookmark\n"
    "       pinbox-tool browsers         list the browser profiles found, one a line:\n"
    "                                    the name, a tab, the profile's folder\n"
    "       pinbox-tool --help | --version\n"
    "IN and FILE: a bookmark file (HTML or XBEL), an export in JSON, CSV or\n"
    "Markdown (told by its content; rewrite writes it as a bookmark file),\n"
    "Firefox's places.sqlite, a Chromium-family Bookmarks file, or a browser's\n"
    "profile folder (read, never changed). A -- ends the options: what follows\n"
    "is a file name even if it starts with -.\n";

// Exit status of a command line that cannot be understood.
constexpr int kUsageError = 2;

int usage() {
    std::fputs(kUsage, stderr);
    return kUsageError;
}

// One line on standard error about `path`, its control characters escaped
// so that a file name cannot drive the terminal.
void tell(const std::string& path, const std::string& text) {
    std::fprintf(stderr, "pinbox-tool: %s: %s\n", pinbox::printableName(path).c_str(),
                 pinbox::printableName(text).c_str());
}

// Loads a browser's store or a document into the tree under root and reports its own errors and
// warnings, so callers just return 1 on false. Only the document path hands format on to be filled
// in; for a browser's store it keeps its default value, which rewrite then passes to the writer.
bool read(const std::string& path, FolderTree& tree, Folder* root, BookmarkFileFormat& format) {
    // The JSON export starts as a Chromium store does; its content tells.
    if (!importFormatOf(path) &&
        pinbox::stores::detectBrowserStore(path) != pinbox::stores::StoreKind::None) {
        pinbox::stores::StoreResult store =
            pinbox::stores::readBrowserStore(path, tree, root, kColors);
        // Shown whether or not the read succeeded; a warning alone does not make it fail.
        for (const std::string& warning : store.warnings) {
            tell(path, "warning: " + warning);
        }
        if (!store.status) {
            tell(path, store.status.reason);
        }
        return store.status.ok;
    }
    pinbox::IoResult read = readDocumentFile(path, tree, root, kColors, &format);
    if (!read) {
        tell(path, read.reason);
    }
    return read.ok;
}

// What the tool writes to standard output must have arrived: a full disk or a
// closed pipe is an error, not a success.
int outputFailed(int error) {
    // An errno of 0 would read as success in the message, so EIO takes its place when no cause was
    // recorded.
    std::fprintf(stderr, "pinbox-tool: cannot write the output: %s\n",
                 std::strerror(error != 0 ? error : EIO));
    return 1;
}

// Standard output is buffered, so a write that seemed to succeed may fail only at this flush. A
// status other than 0 is passed on untouched, since it already has a meaning: 2 for a bad command
// line or 130 for a stopped check must not turn into 1.
int checkOutput(int status) {
    if (status == 0 && (std::fflush(stdout) != 0 || std::ferror(stdout) != 0)) {
        return outputFailed(errno);
    }
    return status;
}

// Handles one command line and returns the exit status. check-links and duplicates parse their own
// arguments; the other commands share one option loop, after which the command and the number of
// files pick a branch. What fits no branch, such as dump with two files or export without a
// format, falls through to the usage at the end. The branches that read all fill the same tree,
// and each of them returns, so it is loaded only once.
int run(int argc, char** argv) {
    if (argc < 2) {
        return usage();
    }
    // Counts only when it stands alone; with more arguments after it, --help is refused below as
    // an unknown option.
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("pinbox-tool %s\n", PINBOX_VERSION);
        return 0;
    }
    // Adding 2 drops the program and command names, so the command's parser sees only what follows
    // them.
    if (std::strcmp(argv[1], "check-links") == 0) {
        return checkLinks(argc - 2, argv + 2);
    }
    if (std::strcmp(argv[1], "duplicates") == 0) {
        std::optional<DuplicatesArguments> arguments =
            parseDuplicatesArguments(std::vector<std::string>(argv + 2, argv + argc));
        // usage returns 2, the same number as kDuplicatesTrouble, so a bad command line fits this
        // command's exit statuses.
        return arguments ? runDuplicates(*arguments) : usage();
    }
    // The command, then its options, then the file names.
    const std::string command = argv[1];
    if (command.starts_with('-')) {
        std::fprintf(stderr, "pinbox-tool: unknown option '%s'\n",
                     pinbox::printableName(command).c_str());
        return usage();
    }
    bool backup = false;
    std::optional<std::string> formatName;
    std::vector<std::string> files;
    bool optionsEnd = false;
    for (int i = 2; i < argc; ++i) {
        const std::string argument = argv[i];
        if (!optionsEnd && argument == "--") {
            optionsEnd = true;
        } else if (!optionsEnd && command == "rewrite" && argument == "--backup" && files.empty()) {
            // Accepted only before the first file name: in "rewrite a --backup b" it is refused as
            // an unknown option.
            backup = true;
        } else if (!optionsEnd && command == "export" && argument.starts_with("--format=")) {
            // The prefix is 9 characters long, so "--format=csv" leaves "csv". If a format is
            // given twice, the last one counts.
            formatName = argument.substr(9);
        } else if (!optionsEnd && command == "export" && argument == "--format" && i + 1 < argc) {
            // Takes the next argument whatever it looks like. When there is none, the condition
            // fails and --format itself is reported as unknown.
            formatName = argv[++i];
        } else if (!optionsEnd && argument.size() > 1 && argument[0] == '-') {
            // A lone "-" is a file name; anything longer is an option.
            std::fprintf(stderr, "pinbox-tool: unknown option '%s'\n",
                         pinbox::printableName(argument).c_str());
            return usage();
        } else {
            // Everything after -- lands here, so even a file called --backup can be named.
            files.push_back(argument);
        }
    }
    // The model lives until the process ends, which frees its memory at
    // once: taking a large tree apart entry by entry would only cost time.
    static FolderTree& tree = *new FolderTree;
    Folder* root = insertFolder(tree, "Bookmark", FolderKind::Root, kTopLevel, kColors);
    BookmarkFileFormat format;

    // Browser stores, XBEL files and exports do not take this path; they go to the next branch,
    // which reads the whole tree before it writes.
    if (command == "rewrite" && files.size() == 2 &&
        pinbox::stores::detectBrowserStore(files[0]) == pinbox::stores::StoreKind::None &&
        !isXbelFile(files[0]) && !importFormatOf(files[0])) {
        // A bookmark file is written while it is still read.
        const std::string& out = files[1];
        RewriteResult rewritten = rewriteBookmarkFile(files[0], out, tree, root, kColors,
                                                      backup ? backupPathFor(out) : std::string());
        // One call both reads and writes, so each side has its own result, and the message names
        // the file that the failure belongs to.
        if (!rewritten.read) {
            tell(files[0], rewritten.read.reason);
            return 1;
        }
        if (!rewritten.written) {
            tell(out, rewritten.written.reason);
            return 1;
        }
        // A warning comes with a write that succeeded, so the status stays 0.
        if (!rewritten.written.warning.empty()) {
            tell(out, rewritten.written.warning);
        }
        return 0;
    }
    if (command == "rewrite" && files.size() == 2) {
        if (!read(files[0], tree, root, format)) {
            return 1;
        }
        const std::string& out = files[1];
        // An empty backup path stands for no backup.
        pinbox::IoResult written = writeDocumentFile(
            out, tree, root, kColors, backup ? backupPathFor(out) : std::string(), format);
        if (!written) {
            tell(out, written.reason);
            return 1;
        }
        if (!written.warning.empty()) {
            tell(out, written.warning);
        }
        return 0;
    }
    // These two formats are made as one finished text by the store writers, not by
    // exportBookmarkFile, so their names are picked out before exportFormatNamed is asked.
    if (command == "export" && formatName && files.size() == 2 &&
        (*formatName == "chromium" || *formatName == "firefox-json")) {
        if (!read(files[0], tree, root, format)) {
            return 1;
        }
        const std::string text = *formatName == "chromium"
                                     ? pinbox::stores::chromiumBookmarksText(tree, root).json
                                     : pinbox::stores::firefoxBackupText(tree, root);
        pinbox::IoResult written = pinbox::saveFileSafely(
            files[1], [&](pinbox::TextFileWriter& file) { file.writeRaw(text); });
        if (!written) {
            tell(files[1], written.reason);
            return 1;
        }
        return 0;
    }
    if (command == "export" && formatName && files.size() == 2) {
        // Looked up before IN is read, so a mistyped format costs no reading and leaves OUT
        // untouched.
        std::optional<ExportFormat> exportFormat = exportFormatNamed(*formatName);
        if (!exportFormat) {
            std::fprintf(stderr, "pinbox-tool: unknown format '%s'\n",
                         pinbox::printableName(*formatName).c_str());
            return usage();
        }
        if (!read(files[0], tree, root, format)) {
            return 1;
        }
        pinbox::IoResult written = exportBookmarkFile(files[1], *exportFormat, tree, root, kColors);
        if (!written) {
            tell(files[1], written.reason);
            return 1;
        }
        return 0;
    }
    if (command == "browsers" && files.empty()) {
        std::string text;
        for (const pinbox::stores::BrowserProfile& profile : pinbox::stores::findBrowserProfiles(
                 pinbox::stores::ProfileSearch::fromEnvironment())) {
            text += profile.label() + "\t" + profile.path + "\n";
        }
        errno = 0;
        // With no profiles the text is empty: fwrite returns 0, which equals the size, and the
        // command succeeds without printing a line.
        if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) {
            return outputFailed(errno);
        }
        return 0;
    }
    if (command == "dump" && files.size() == 1) {
        if (!read(files[0], tree, root, format)) {
            return 1;
        }
        // Printed as it is made: the dump of a large file is larger than it.
        bool written = true;
        // Cleared so that a failure message does not show an error left over from reading.
        errno = 0;
        // After the first failed write the later pieces are dropped. The walk over the tree still
        // runs to its end, since print returns nothing that could stop it.
        auto print = [&](std::string_view text) {
            written = written && std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
        };
        // A file in another encoding has that encoding in brackets as the first line of its dump.
        if (!pinbox::isUtf8(format.encoding)) {
            print("[" + format.encoding + "]\n");
        }
        dumpTree(tree, root, true, print);
        // Here 0 only means that fwrite took all the text; checkOutput still flushes it and can
        // turn the result into a failure.
        return written ? 0 : outputFailed(errno);
    }
    return usage();
}

} // namespace

int main(int argc, char** argv) {
    // Building the tree of a very large file can use up the memory. The message is a fixed string,
    // so nothing has to be allocated to print it. Exceptions of other types are not caught here.
    try {
        return checkOutput(run(argc, argv));
    } catch (const std::bad_alloc&) {
        std::fputs("pinbox-tool: not enough memory\n", stderr);
        return 1;
    }
}
