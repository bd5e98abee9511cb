#pragma once

#include "model/Entry.h"
#include "model/FolderTree.h"
#include "platform/IoResult.h"

#include <string>
#include <string_view>
#include <vector>

// The records of RFC 4180 text: fields separated by commas, records by CR LF
// or LF (or a lone CR), a field in double quotes holding commas, line breaks
// and doubled quotes. A UTF-8 byte-order mark at the start is skipped. Blank
// lines give no record. False, with the reason in `why`, when a quoted field
// has no closing quote.
bool csvRecords(std::string_view text, std::vector<std::vector<std::string>>& records,
                std::string& why);

// Whether the first line of a file names the columns of a bookmark list: an
// address column and another (see readCsvText).
bool looksLikeBookmarkCsv(std::string_view start);

// Builds bookmarks under `root` from CSV whose first record names the
// columns: the export's own (title, address, folder path, tags, date added,
// date modified, comment) or, in any order and only some, the names other
// programs give them (name, url, folder, tags, created, ...). The folder path
// is rebuilt into folders; tags become Firefox's TAGS, dates its ADD_DATE,
// LAST_MODIFIED and LAST_VISIT. Text that is not UTF-8, a quote left open,
// or no address column is refused with nothing added to the tree.
pinbox::IoResult readCsvText(std::string_view text, FolderTree& tree, Folder* root,
                             const ThemeColors& colors);
