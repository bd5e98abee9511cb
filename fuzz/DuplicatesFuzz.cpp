// Reads any bytes as a bookmark file and finds its duplicates with no
// address option and with every one, checking that each member's key is its
// group's and that groups come largest first, then by key. Merging every
// group leaves none; Keep One and Not a Duplicate too; each change reverted
// gives back the file as it was, and applied again the same result.

#include "duplicates/DuplicatePlans.h"
#include "model/BookmarkReader.h"
#include "model/BookmarkWriter.h"
#include "model/FolderContents.h"
#include "platform/MemoryText.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

constexpr ThemeColors kColors{0, 16777215};

void check(bool holds) {
    if (!holds) {
        __builtin_trap();
    }
}

std::string written(const FolderTree& tree, Folder* root) {
    std::string out;
    check(static_cast<bool>(pinbox::writeToMemory(
        [&](pinbox::TextFileWriter& file) {
            writeBookmarkDocument(file, tree, root, kColors, BookmarkFileFormat{});
        },
        out)));
    return out;
}

void checkGroups(const std::vector<DuplicateGroup>& groups, const AddressNormaliser& normaliser) {
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const DuplicateGroup& group = groups[g];
        check(group.members.size() >= 2 && !group.key.empty());
        for (const DuplicateMember& member : group.members) {
            check(!member.entry->isSeparator());
            check(normaliser.keyOf(member.entry->url()) == group.key);
        }
        if (g > 0) {
            const DuplicateGroup& before = groups[g - 1];
            check(before.members.size() > group.members.size() ||
                  (before.members.size() == group.members.size() && before.key < group.key));
        }
    }
}

// Applies, reverts and applies again; true when the change left no group.
void checkChange(FolderTree& tree, Folder* root, TreeChange change,
                 const AddressNormaliser& normaliser, bool leavesNone) {
    const std::string before = written(tree, root);
    TreeEditor editor(tree);
    change.apply(editor);
    const std::string after = written(tree, root);
    if (leavesNone) {
        check(findDuplicates(tree, root, normaliser).empty());
    }
    change.revert(editor);
    check(written(tree, root) == before);
    change.apply(editor);
    check(written(tree, root) == after);
    change.revert(editor);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FolderTree tree;
    Folder* root = insertFolder(tree, "Bookmark", FolderKind::Root, kTopLevel, kColors);
    std::string_view input(reinterpret_cast<const char*>(data), size);
    // Refused input is checked as the empty model it leaves.
    static_cast<void>(readBookmarkText(input, tree, root, kColors));
    for (const AddressOptions& options :
         {AddressOptions{}, AddressOptions{true, true, true, true, true}}) {
        const AddressNormaliser normaliser(options);
        const std::vector<DuplicateGroup> groups = findDuplicates(tree, root, normaliser);
        checkGroups(groups, normaliser);
        if (groups.empty()) {
            continue;
        }
        checkChange(tree, root, planMerge(groups), normaliser, true);
        checkChange(tree, root, planKeepOne(groups, {KeepRule::Which::Newest, nullptr}), normaliser,
                    true);
        checkChange(tree, root, planNotDuplicate(groups), normaliser, true);
    }
    return 0;
}
