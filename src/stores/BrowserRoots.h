#pragma once

#include "model/Entry.h"
#include "model/FolderTree.h"

#include <string>
#include <string_view>
#include <vector>

namespace pinbox::stores {

// What a top-level folder of a document stands for in a browser's store.
enum class RootRole { None, Toolbar, Unfiled, Mobile, Account };

// The role the folder's tag gives it: PERSONAL_TOOLBAR_FOLDER,
// UNFILED_BOOKMARKS_FOLDER, ACCOUNT_BOOKMARKS, or the GUID of a browser's
// own root folder.
RootRole rootRoleOf(const FolderTree& tree, Folder* folder);

// The value of the attribute `name` of an entry's or folder record's tag,
// with its character references decoded; empty when it has none.
std::string attributeOf(const Entry& entry, std::string_view name);

// A date attribute in seconds since 1970; 0 for none or a bad number.
long long secondsAttribute(const Entry& entry, std::string_view name);

// One child of a folder in the order of the file.
struct FolderChild {
    Folder* folder = nullptr;     // set for a subfolder
    const Entry* entry = nullptr; // set for a bookmark or separator
};
std::vector<FolderChild> childrenInFileOrder(const FolderTree& tree, Folder* folder);

} // namespace pinbox::stores
