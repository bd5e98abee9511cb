#pragma once

#include "model/Entry.h"
#include "model/FolderTree.h"
#include "stores/StoreResult.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace pinbox::stores {

// Reads a Chromium-family Bookmarks file (JSON) at `path` below `root`, laid
// out as Chromium's own HTML export lays it: the bookmarks bar as a folder
// marked PERSONAL_TOOLBAR_FOLDER, then the other and the mobile bookmarks at
// the top. Dates become seconds since 1970; each tag keeps the node's GUID
// and ID. A checksum that does not match is a warning, not a refusal.
StoreResult readChromiumBookmarks(const std::string& path, FolderTree& tree, Folder* root,
                                  const ThemeColors& colors, const StoreProgress& progress = {});

// The same for the JSON text of such a file. With `account`, the
// bookmarks go into a folder of their own, marked ACCOUNT_BOOKMARKS: those a
// signed-in profile keeps for the account beside its own. The bookmarks'
// texts are made in parts of `bookmarksPerPart` or more on several cores.
StoreResult readChromiumText(std::string_view json, FolderTree& tree, Folder* root,
                             const ThemeColors& colors, const StoreProgress& progress = {},
                             bool account = false, std::size_t bookmarksPerPart = 4096);

// A Chromium-family profile folder: its Bookmarks, then its
// AccountBookmarks in a folder of their own; either may be missing, not both.
StoreResult readChromiumProfile(const std::string& folder, FolderTree& tree, Folder* root,
                                const ThemeColors& colors, const StoreProgress& progress = {});

// The name the account's folder gets.
inline constexpr const char* kAccountBookmarksName = "Account Bookmarks";

} // namespace pinbox::stores
