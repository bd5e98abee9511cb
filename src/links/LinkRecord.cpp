/*
 * Reads and writes the four attributes in which a bookmark's tag remembers its last check, and
 * judges from them whether the link is dead or was checked lately. Reading turns the attribute
 * text into a LinkRecord, whose state is worked out from the status each time and not stored.
 * Storing reads the old record first, because the start of a run of failures has to survive from
 * one check to the next. Times that cannot be read count as 0, which stands for none.
 */
#include "links/LinkRecord.h"

#include "model/Entities.h"
#include "model/Entry.h"
#include "model/TagAttributes.h"

#include <charconv>
#include <initializer_list>

namespace {

constexpr std::string_view kChecked = "LINK_CHECKED";
constexpr std::string_view kStatus = "LINK_STATUS";
constexpr std::string_view kMoved = "LINK_MOVED";
constexpr std::string_view kFailingSince = "LINK_FAILED_SINCE";

// The whole value must be a number: "12x", "-5", a leading blank or a number too large for 64 bits
// all give 0, the same as a missing attribute.
std::int64_t timeOf(std::string_view attributes, std::string_view name) {
    std::optional<std::string_view> value = findAttribute(attributes, name);
    std::int64_t time = 0;
    if (value) {
        auto [end, error] = std::from_chars(value->data(), value->data() + value->size(), time);
        if (error != std::errc() || end != value->data() + value->size() || time < 0) {
            time = 0;
        }
    }
    return time;
}

} // namespace

std::optional<LinkState> LinkRecord::state() const {
    if (checked == 0) {
        return std::nullopt;
    }
    // May be empty for a status that is neither a code nor an error's name; the comparison below
    // is then false and the empty value is passed on.
    std::optional<LinkState> found = stateOfStatus(status);
    // A move whose address was lost is only known to answer.
    if (found == LinkState::Moved && movedTo.empty()) {
        return LinkState::Elsewhere;
    }
    return found;
}

LinkResult LinkRecord::result() const {
    LinkResult result;
    // A record without a state is told as failing, since a LinkResult has to carry one.
    result.state = state().value_or(LinkState::Failing);
    result.status = status;
    if (result.state == LinkState::Moved) {
        result.movedTo = movedTo;
    }
    return result;
}

std::int64_t linkCheckedAt(std::string_view attributes) {
    return timeOf(attributes, kChecked);
}

bool hasMovedAddress(std::string_view attributes) {
    return findAttribute(attributes, kMoved).has_value();
}

LinkRecord readLinkRecord(std::string_view attributes) {
    LinkRecord record;
    record.checked = linkCheckedAt(attributes);
    record.failingSince = timeOf(attributes, kFailingSince);
    if (std::optional<std::string_view> status = findAttribute(attributes, kStatus)) {
        record.status = std::string(*status);
    }
    if (std::optional<std::string_view> moved = findAttribute(attributes, kMoved)) {
        // Undoes the encoding that storeLinkResult applies to the address.
        record.movedTo = decodeEntities(*moved);
    }
    return record;
}

void storeLinkResult(std::string& attributes, const LinkResult& result, std::int64_t now) {
    // Must come before the first setAttribute, which overwrites the time and status that tell
    // whether the last check failed.
    LinkRecord before = readLinkRecord(attributes);
    setAttribute(attributes, kChecked, std::to_string(now));
    setAttribute(attributes, kStatus, encodeEntities(result.status));
    if (result.state == LinkState::Moved) {
        setAttribute(attributes, kMoved, encodeEntities(result.movedTo));
    } else {
        // An address left from an earlier move would otherwise stay beside a status that no longer
        // speaks of one.
        removeAttribute(attributes, kMoved);
    }
    // Any result but gone or failing ends the run of failures, a blocked page included, so the
    // next failure starts counting anew.
    if (!isFailure(result.state)) {
        removeAttribute(attributes, kFailingSince);
        return;
    }
    std::optional<LinkState> was = before.state();
    bool wasFailing = was && isFailure(*was);
    // Keeps the start of an unbroken run. Failures at 1000 and 90000 leave it at 1000, and isDead
    // then sees 89000 seconds, more than the 86400 of a day. A start later than `now`, as after a
    // clock set back, is replaced by `now`.
    std::int64_t since = wasFailing && before.failingSince > 0 && before.failingSince <= now
                             ? before.failingSince
                             : now;
    setAttribute(attributes, kFailingSince, std::to_string(since));
}

void clearLinkRecord(std::string& attributes) {
    for (std::string_view name : {kChecked, kStatus, kMoved, kFailingSince}) {
        removeAttribute(attributes, name);
    }
}

void storeLinkResult(Entry& item, const LinkResult& result, std::int64_t now) {
    std::string attributes = item.attributes().str();
    storeLinkResult(attributes, result, now);
    item.setAttributes(attributes);
}

// After a first failure both times are equal, so a single failed check never makes a link dead.
bool isDead(const LinkRecord& record) {
    std::optional<LinkState> state = record.state();
    return state && isFailure(*state) && record.failingSince > 0 &&
           record.checked - record.failingSince >= kLinkDay;
}

// A check at `now` itself counts as recent; one exactly 86400 seconds old does not.
bool checkedRecently(const LinkRecord& record, std::int64_t now) {
    return record.checked > 0 && record.checked <= now && now - record.checked < kLinkDay;
}
