#pragma once

#include "duplicates/AddressNormaliser.h"
#include "model/FolderTree.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Entry;
class FolderContents;

// The attribute that the bookmarks of a group carry once the user said they
// are not duplicates of each other; browsers ignore it. Its value is
// "COUNT:TOKEN": how many bookmarks the group had and a token the group's
// bookmarks share (the hash of its key then). The group stays hidden while
// every bookmark of it carries the same value and it has no more bookmarks
// than COUNT, so that a later copy of one brings the group back.
inline constexpr std::string_view kNotDuplicateAttribute = "PINBOX_NOT_DUPLICATE";

// One bookmark of a group.
struct DuplicateMember {
    Folder* folder = nullptr;
    FolderContents* node = nullptr;
    Entry* entry = nullptr;
    std::string folderPath;              // as folderPathOf gives it
    std::optional<std::int64_t> addDate; // ADD_DATE, when the bookmark has one
};

// Bookmarks whose addresses share a key.
struct DuplicateGroup {
    std::string key;
    std::vector<DuplicateMember> members; // in the order of the folders' walk
};

// The groups of two or more bookmarks below `root` (the root included) that
// share an address key, largest first, then by key. Folders are walked
// downward, each folder's entries before its subfolders. Separators and
// addresses without a key are never in a group, and nor is a group that the
// user marked as no duplicates.
std::vector<DuplicateGroup> findDuplicates(const FolderTree& tree, Folder* root,
                                           const AddressNormaliser& normaliser);

// The names of the folders from the top of the tree down to `folder`, joined
// by "/", as the file holds them.
std::string folderPathOf(const FolderTree& tree, Folder* folder);

// An attribute of the entry's tag read as a number of seconds (the digits it
// starts with); none when it is missing or holds no digits.
std::optional<std::int64_t> dateAttribute(const Entry& entry, std::string_view name);

// The value of the mark for a group of `count` bookmarks under `key`.
std::string notDuplicateMark(std::string_view key, std::size_t count);

// True when the user marked the group as no duplicates and it has not grown
// since.
bool isMarkedNotDuplicate(const DuplicateGroup& group);
