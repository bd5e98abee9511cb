#pragma once

#include "model/Entry.h"
#include "model/FolderTree.h"
#include "stores/JsonDocument.h"
#include "stores/StoreResult.h"

#include <string_view>

namespace pinbox::stores {

// Whether the parsed JSON is Firefox's bookmarks backup: its root is the
// places root.
bool isFirefoxBackup(const JsonDocument& json);

// Reads Firefox's bookmarks backup (the JSON that Restore takes) below
// `root`, laid out as Firefox's own HTML export lays it: the menu's contents
// at the top, then the toolbar, the other bookmarks and the mobile
// bookmarks as folders, those that hold anything.
// `size` is the text's, for the progress.
StoreResult readFirefoxBackup(const JsonDocument& json, std::size_t size, FolderTree& tree,
                              Folder* root, const ThemeColors& colors,
                              const StoreProgress& progress = {});

} // namespace pinbox::stores
