#pragma once

#include "model/Entry.h"
#include "model/FolderTree.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// What the export formats take from an entry: its texts as the window shows
// them (character references decoded), its dates and its tags.

// The text a field shows: its references decoded.
std::string shownField(std::string_view stored);

// The seconds since the epoch of the date attribute `name` (ADD_DATE,
// LAST_MODIFIED, LAST_VISIT), when it holds a plain number: one past the
// year 9999 is read as milli- or microseconds.
std::optional<std::int64_t> dateAttribute(std::string_view attributes, std::string_view name);

// A time as ISO 8601 in UTC to the second: "2023-11-14T22:13:20Z".
std::string isoDate(std::int64_t seconds);
// The seconds of an ISO 8601 date and time ("2023-11-14T22:13:20Z", with an
// offset such as "+09:00" instead of "Z", or none for UTC, and any fraction
// of a second, which is dropped). Nothing for any other text.
std::optional<std::int64_t> parseIsoDate(std::string_view text);

// The tags of a bookmark, from the comma-separated TAGS attribute that
// Firefox writes, each trimmed, empty ones left out.
std::vector<std::string> tagsOf(const Entry& entry);

// Each attribute of the attribute text as (name, shown value), in order; the
// first of a repeated name only, as browsers take it. A name without a value
// has an empty one.
std::vector<std::pair<std::string, std::string>> attributeList(std::string_view attributes);

// The names of the folders from below `root` down to `folder`, shown, each
// "/" and "\" in a name escaped with a "\", joined by "/". Empty for the
// root itself.
std::string folderPath(const FolderTree& tree, Folder* root, Folder* folder);

// The colour as "#rrggbb".
std::string colourName(PackedColor colour);
// The colour of "#rrggbb"; nothing for any other text.
std::optional<PackedColor> parseColourName(std::string_view text);
