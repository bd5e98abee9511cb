#pragma once

#include "model/FolderTree.h"

#include <cstdint>
#include <string>
#include <vector>

class Entry;

// One bookmark a check looks at.
struct PlannedLink {
    Entry* item;
    Folder* folder;
    std::string address; // the address to fetch: the field with its references decoded
};

// Which bookmarks of a folder a check fetches, and which it leaves, so that it
// can say so.
struct LinkPlan {
    std::vector<PlannedLink> toCheck;
    std::vector<PlannedLink> notWeb; // not http or https: never fetched
    std::vector<PlannedLink> recent; // checked within the last day
};

struct LinkPlanScope {
    Folder* folder = nullptr;
    bool withSubfolders = true;
    // Also the bookmarks checked within the last day.
    bool checkAll = false;
};

// The bookmarks of the scope in the order the folder shows them, each
// folder's own before its subfolders'. Separators are no bookmarks.
LinkPlan planLinkCheck(const FolderTree& tree, const LinkPlanScope& scope, std::int64_t now);

// Whether a bookmark below `folder` (subfolders too) that a check would
// fetch remembers a check: what a plan of it that checks all would tell,
// without making one.
bool anyLinkChecked(const FolderTree& tree, Folder* folder);

// The names of the folders from the top down to `folder`, joined by "/".
std::string folderPath(const FolderTree& tree, Folder* folder);
