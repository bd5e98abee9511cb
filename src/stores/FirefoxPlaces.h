#pragma once

#include "model/Entry.h"
#include "model/FolderTree.h"
#include "stores/StoreResult.h"

#include <cstddef>
#include <string>

namespace pinbox::stores {

// Reads the bookmarks of Firefox's places.sqlite at `path` (and the icons
// of favicons.sqlite beside it) below `root`, laid out as Firefox's own HTML
// export lays them: the menu's contents at the top, then the toolbar,
// Other Bookmarks and mobile bookmarks as folders when they hold anything.
// Each tag carries the attributes the export writes (dates in seconds,
// keywords, POST data, tags, icons) and the item's GUID. The profile's files
// are read into a private copy first, so a running Firefox does not matter
// and its files are never written or locked.
// Large tables are read, and their bookmarks' texts made, in parts of
// `rowsPerPart` rows or more on several cores.
StoreResult readFirefoxPlaces(const std::string& path, FolderTree& tree, Folder* root,
                              const ThemeColors& colors, const StoreProgress& progress = {},
                              std::size_t rowsPerPart = 4096);

// The root folders' GUIDs.
inline constexpr const char* kFirefoxMenuGuid = "menu________";
inline constexpr const char* kFirefoxToolbarGuid = "toolbar_____";
inline constexpr const char* kFirefoxUnfiledGuid = "unfiled_____";
inline constexpr const char* kFirefoxMobileGuid = "mobile______";
inline constexpr const char* kFirefoxTagsGuid = "tags________";

} // namespace pinbox::stores
