#pragma once

#include "model/FolderTree.h"

#include <functional>
#include <string_view>

// Find Next over the folders: the entries of the selected folder from the
// place of the last hit, then every folder after it in the downward order
// (before it, in the upward one) from its first entry (its last). Searching
// upward visits exactly the hits that searching downward does, in reverse
// order. There is no wrap-around.

// The index of the first entry of `folder` after `from` (before it, upward;
// from the first or last entry when `from` is below 0) whose title, address
// or comment holds `text` as the window shows them, references decoded; -1
// when none does. With `log`, every step goes to the debug log.
int findInFolder(const FolderTree& tree, Folder* folder, int from, std::string_view text,
                 bool matchCase, bool down, bool log);

// One Find Next: `searchFolder` searches one folder from `findIndex` and, on
// a hit, sets it to the hit's index and gives true. The selected folder goes
// on from `findIndex`, the folders after it start at their ends. A search
// that finds nothing leaves `findIndex` as it was, so that the next one, in
// either direction, moves on from the last hit.
bool findNextInFolders(const FolderTree& tree, Folder* selected, int& findIndex, bool down,
                       const std::function<bool(Folder*)>& searchFolder);
