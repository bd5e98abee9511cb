/*
 * Finds the bookmarks of one file that share an address and prints them in groups. The arguments
 * become a set of options and a file name; the run reads that file into a tree, groups its
 * bookmarks by an address key made under those options, and turns the groups into one text that is
 * written at once. The exit status carries the answer, so trouble needs a number of its own.
 */
#include "DuplicatesCommand.h"

#include "formats/DocumentFile.h"
#include "model/Entities.h"
#include "model/Entry.h"
#include "model/FolderContents.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// One line whatever the text holds.
void appendOnOneLine(std::string_view text, std::string& out) {
    // Decoding comes first, because a character reference can stand for a line break or a tab that
    // the loop must still catch.
    std::string shown = decodeEntities(text);
    for (char& c : shown) {
        if (c == '\n' || c == '\r' || c == '\t') {
            c = ' ';
        }
    }
    out += shown;
}

} // namespace

std::optional<DuplicatesArguments> parseDuplicatesArguments(const std::vector<std::string>& args) {
    DuplicatesArguments parsed;
    bool haveFile = false;
    for (const std::string& arg : args) {
        // A lone "-" is a file name.
        if (arg.size() > 1 && arg[0] == '-') {
            const AddressOptionName* flag = nullptr;
            for (const AddressOptionName& f : kAddressOptionNames) {
                if (arg == f.flag) {
                    flag = &f;
                }
            }
            if (flag == nullptr) {
                std::fprintf(stderr, "pinbox-tool: unknown option '%s'\n", arg.c_str());
                return std::nullopt;
            }
            // The table entry holds a pointer to the member that its flag turns on, so the table
            // alone ties flags to options.
            parsed.options.*flag->option = true;
        } else if (haveFile) {
            return std::nullopt;
        } else {
            parsed.file = arg;
            haveFile = true;
        }
    }
    if (!haveFile) {
        return std::nullopt;
    }
    return parsed;
}

std::string formatDuplicateGroups(const std::vector<DuplicateGroup>& groups) {
    std::string out;
    for (const DuplicateGroup& group : groups) {
        if (!out.empty()) {
            out += '\n';
        }
        appendOnOneLine(group.key, out);
        out += '\n';
        for (const DuplicateMember& member : group.members) {
            appendOnOneLine(member.folderPath, out);
            out += '\t';
            appendOnOneLine(member.entry->title(), out);
            out += '\n';
        }
    }
    return out;
}

int runDuplicates(const DuplicatesArguments& arguments) {
    // Black text on a white window.
    constexpr ThemeColors kColors{0, 16777215};
    FolderTree tree;
    Folder* root = insertFolder(tree, "Bookmark", FolderKind::Root, kTopLevel, kColors);
    pinbox::IoResult read = readDocumentFile(arguments.file, tree, root, kColors);
    if (!read) {
        std::fprintf(stderr, "pinbox-tool: %s: %s\n", arguments.file.c_str(), read.reason.c_str());
        return kDuplicatesTrouble;
    }
    const std::vector<DuplicateGroup> groups =
        findDuplicates(tree, root, AddressNormaliser(arguments.options));
    const std::string text = formatDuplicateGroups(groups);
    errno = 0;
    // Flushed here because main's own check flushes only on status 0 and reports failure as 1,
    // which for this command means that duplicates were found.
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() ||
        std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        std::fprintf(stderr, "pinbox-tool: cannot write the output: %s\n",
                     std::strerror(errno != 0 ? errno : EIO));
        return kDuplicatesTrouble;
    }
    return groups.empty() ? kNoDuplicates : kSomeDuplicates;
}
