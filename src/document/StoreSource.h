#pragma once

#include <optional>
#include <string>

// Where a document read from a browser's own store came from, kept with the
// document until another one takes its place.
struct StoreSource {
    // What the document is called until it is saved: "Firefox - default-release".
    std::string label;
    // The store that was read: a places.sqlite, a Bookmarks file or a profile folder.
    std::string path;
    // For a Chromium-family profile, its folder, which a write back goes to;
    // empty for any other store.
    std::string chromiumProfile;
    // What the profile's Bookmarks file held when it was read, so that a
    // write back can tell whether the browser changed it since.
    std::optional<std::string> bookmarksBytes;
};
