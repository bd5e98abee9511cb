#pragma once

#include "links/LinkResult.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class Entry;

// What a bookmark's tag remembers of its last check, so that a long check
// goes on another day and a failure counts as dead only when it lasts:
//   LINK_CHECKED="<unix time>"       when it was checked last
//   LINK_STATUS="404"                the status found then (see LinkResult)
//   LINK_MOVED="<address>"           where a moved bookmark went
//   LINK_FAILED_SINCE="<unix time>"  the first of the checks it has failed
//                                    since it last answered
struct LinkRecord {
    std::int64_t checked = 0; // 0: never checked
    std::string status;
    std::string movedTo; // as an address, its character references decoded
    std::int64_t failingSince = 0;

    // Nothing for a bookmark never checked, or whose status is not one.
    std::optional<LinkState> state() const;
    LinkResult result() const;
};

// A day: a bookmark checked within it is not checked again unless asked,
// and one that fails is dead once its failures lie this far apart.
inline constexpr std::int64_t kLinkDay = 24 * 60 * 60;

LinkRecord readLinkRecord(std::string_view attributes);
// Only when the bookmark was checked last (0: never): what readLinkRecord
// tells as `checked`, without reading the rest.
std::int64_t linkCheckedAt(std::string_view attributes);
// Whether the attribute text names an address the bookmark moved to: one
// look, where the whole record takes four.
bool hasMovedAddress(std::string_view attributes);

// Stores a check's result at `now` in the attribute text of a bookmark's tag,
// keeping every other attribute as it is.
void storeLinkResult(std::string& attributes, const LinkResult& result, std::int64_t now);
void storeLinkResult(Entry& item, const LinkResult& result, std::int64_t now);

// Forgets every check of the bookmark: its address is a new one.
void clearLinkRecord(std::string& attributes);

// Failing now, and on a check at least a day before.
bool isDead(const LinkRecord& record);

// Checked less than a day before `now` (and not in the future: a clock set
// back does not hide a bookmark for ever).
bool checkedRecently(const LinkRecord& record, std::int64_t now);
