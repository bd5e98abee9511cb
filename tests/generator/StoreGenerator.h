#pragma once

#include "model/FolderTree.h"

#include <string>

// Browser stores holding the bookmarks of a model, for benchmarks and tests
// that need large ones: the model is usually read from a generated export.

// Writes `profile`/places.sqlite and favicons.sqlite, copies of the real
// Firefox fixtures (so with Firefox's schema) holding the folders, bookmarks,
// separators, tags, keywords and icons below `root`, in the menu. Throws
// std::runtime_error when a database cannot be written.
void generateFirefoxStore(const std::string& fixtureDirectory, const std::string& profile,
                          const FolderTree& tree, Folder* root);

// Writes a Chromium Bookmarks file at `path` holding the folders and
// bookmarks below `root` in the bookmarks bar, with Chromium's checksum.
void generateChromiumBookmarks(const std::string& path, const FolderTree& tree, Folder* root);
