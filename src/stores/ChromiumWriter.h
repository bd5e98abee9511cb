#pragma once

#include "model/FolderTree.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace pinbox::stores {

// A Chromium-family Bookmarks file made from a document, and what of the
// document it could not hold.
struct ChromiumBookmarksText {
    std::string json;
    std::size_t separators = 0;     // Chromium has none: left out
    bool accountFolderLeft = false; // the account's bookmarks are the browser's
};

// Lays the document below `root` out as Chromium's Bookmarks file, with its
// checksum: the folder marked PERSONAL_TOOLBAR_FOLDER becomes the bookmarks
// bar, a folder carrying the mobile root's GUID the mobile bookmarks, and
// everything else at the top the other bookmarks. Titles and addresses are
// written with their character references decoded. Entries keep the GUID
// and ID their tags carry (new ones get unused ones), and dates come from
// ADD_DATE and LAST_MODIFIED. `previous`, the profile's file as it is, gives
// each entry it knows by GUID its exact dates and whatever else Chromium
// kept of it (last use, meta information), and the roots their own fields.
ChromiumBookmarksText chromiumBookmarksText(const FolderTree& tree, Folder* root,
                                            std::string_view previous = {});

// Whether `guid` is a GUID as Chromium writes them: 8-4-4-4-12 hex digits.
bool isChromiumGuid(std::string_view guid);

} // namespace pinbox::stores
