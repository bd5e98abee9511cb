#pragma once

#include "duplicates/AddressNormaliser.h"
#include "duplicates/TreeChange.h"
#include "model/Entry.h"
#include "model/FolderTree.h"

#include <cstddef>
#include <string>

// Bringing the bookmarks of another file into the document without making
// duplicates of the ones it has.
struct MergeFileOptions {
    enum class Place {
        NewFolder,       // everything under a new folder, last under the root
        MatchingFolders, // each folder into the document's folder of the same path
    };
    enum class Known {
        LeaveOut, // a bookmark whose address the document has is not brought in
        Merge,    // it is merged into the document's first bookmark of that address
    };
    Place place = Place::NewFolder;
    Known known = Known::LeaveOut;
    std::string folderName; // the new folder's, as the file holds names
};

// How many of each kind the merge brings.
struct MergeFileSummary {
    std::size_t added = 0;   // bookmarks brought in
    std::size_t leftOut = 0; // bookmarks already there, left out
    std::size_t merged = 0;  // bookmarks already there, merged into the one there
    std::size_t foldersAdded = 0;
    std::size_t foldersMatched = 0;
};

struct MergeFilePlan {
    TreeChange change;
    MergeFileSummary summary;
};

// Works out the merge of the tree below `sourceRoot` into the tree below
// `root`, changing neither. What is brought in are copies, so the source may
// go once this returns. Folders match by name (character references decoded)
// under matching parents, the source root matching the root; a folder marked
// as the browser's toolbar matches the one marked so whatever their names.
// Separators come along in new folders, not into folders the document has.
// A new folder that would hold nothing because the document has all its
// bookmarks is left out (one empty in the source comes along).
// Bookmarks merged take what the others carry as Merge of duplicates does,
// keeping the document's title. Addresses that are never compared are
// always brought in.
MergeFilePlan planMergeFile(const FolderTree& tree, Folder* root, const FolderTree& source,
                            Folder* sourceRoot, const AddressNormaliser& normaliser,
                            const MergeFileOptions& options, const ThemeColors& colors);
