#pragma once

#include "model/Entry.h"
#include "model/FolderTree.h"
#include "stores/StoreResult.h"

#include <string>

namespace pinbox::stores {

// What a path names among the browsers' stores.
enum class StoreKind {
    None,              // no browser's store: a bookmark file, say
    FirefoxPlaces,     // a places.sqlite, or another SQLite database
    ChromiumBookmarks, // a Bookmarks or AccountBookmarks file, or other JSON
    FirefoxProfile,    // a folder with a places.sqlite
    ChromiumProfile,   // a folder with a Bookmarks or AccountBookmarks file
    EmptyFolder,       // a folder with neither
};

// Looks at the name and the first bytes only.
StoreKind detectBrowserStore(const std::string& path);

// Reads the store at `path` (a database, a Bookmarks file or a profile
// folder) below `root`, which must carry a FolderContents. On failure the tree
// may hold part of the store and is to be thrown away; the profile's files
// are never changed. `progress` is asked from time to time, on the caller's
// thread, and stops the read when it gives false.
//
// The window reads into a tree of its own on a worker thread and, when the
// result is good, takes that tree's items into the document's tree
// (FolderTree::takeFoldersOf) on its own thread: the model's texts are not
// shared between threads.
StoreResult readBrowserStore(const std::string& path, FolderTree& tree, Folder* root,
                             const ThemeColors& colors, const StoreProgress& progress = {});

// A name for the document read from `path`: "Firefox - <profile folder>"
// or "Chromium - <profile folder>".
std::string storeTitle(const std::string& path);

} // namespace pinbox::stores
