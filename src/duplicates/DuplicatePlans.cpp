/*
 * Turns groups of duplicates into a TreeChange: keep one member, merge each group into one
 * bookmark, or mark it as no duplicates. The plans only record removals and new field texts
 * against the members' entries. Keep One asks memberToKeep for the survivor; Merge clamps the pick
 * and lets mergedFields build the survivor's title, comment and attributes. mergedFields reads
 * nothing but the entries, so it also works on groups put together without folders.
 */
#include "duplicates/DuplicatePlans.h"

#include "model/Entry.h"
#include "model/TagAttributes.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

std::string_view trimmedTag(std::string_view tag) {
    while (!tag.empty() && isBlank(tag.front())) {
        tag.remove_prefix(1);
    }
    while (!tag.empty() && isBlank(tag.back())) {
        tag.remove_suffix(1);
    }
    return tag;
}

// The attribute text without the attribute `name`.
std::string withoutAttribute(std::string_view attributes, std::string_view name) {
    std::string kept;
    TagAttributeScanner scanner(attributes, 0);
    TagAttribute attribute;
    // Offset just past the last piece dropped. Each match first keeps the text between the
    // previous match and itself, so repeated attributes of that name all go. This needs
    // attribute.text to be a view into attributes.
    std::size_t copied = 0;
    while (scanner.next(attribute)) {
        if (equalsNoCase(attribute.name, name)) {
            std::size_t at = static_cast<std::size_t>(attribute.text.data() - attributes.data());
            kept.append(attributes.substr(copied, at - copied));
            copied = at + attribute.text.size();
        }
    }
    kept.append(attributes.substr(copied));
    return kept;
}

bool hasAttribute(std::string_view attributes, std::string_view name) {
    return findAttribute(attributes, name).has_value();
}

// The earliest or latest of a date attribute over the group.
std::optional<std::int64_t> dateOver(const DuplicateGroup& group, std::string_view name,
                                     bool latest) {
    // Stays empty until a member has a readable date; members without one are passed over. Dates
    // 50, none and 20 give 20 as the earliest and 50 as the latest.
    std::optional<std::int64_t> result;
    for (const DuplicateMember& member : group.members) {
        if (std::optional<std::int64_t> date = dateAttribute(*member.entry, name)) {
            if (!result || (latest ? *date > *result : *date < *result)) {
                result = date;
            }
        }
    }
    return result;
}

constexpr std::string_view kTags = "TAGS";
// mergedFields picks earliest or latest by index, so ADD_DATE has to stay first.
constexpr std::string_view kDates[] = {"ADD_DATE", "LAST_MODIFIED", "LAST_VISIT"};

// True for attributes that mergedFields settles itself and must not copy from other members.
// Without the mark here, another member would bring back the one just removed.
bool isMergedByRule(std::string_view name) {
    return equalsNoCase(name, kTags) || equalsNoCase(name, kNotDuplicateAttribute) ||
           std::any_of(std::begin(kDates), std::end(kDates),
                       [&](std::string_view date) { return equalsNoCase(name, date); });
}

} // namespace

std::optional<std::size_t> memberToKeep(const DuplicateGroup& group, const KeepRule& rule) {
    const auto& members = group.members;
    if (members.empty()) {
        return std::nullopt;
    }
    if (rule.which == KeepRule::Which::InFolder) {
        for (std::size_t i = 0; i < members.size(); ++i) {
            if (members[i].folder == rule.folder) {
                return i;
            }
        }
        return std::nullopt;
    }
    // Strict comparisons leave the earlier member in place on equal dates, and a dated member
    // replaces an undated best. With Oldest and the dates none, 50, 20, 20, best goes from 0 to 1
    // to 2 and stays there.
    const bool newest = rule.which == KeepRule::Which::Newest;
    std::size_t best = 0;
    for (std::size_t i = 1; i < members.size(); ++i) {
        const auto& date = members[i].addDate;
        const auto& bestDate = members[best].addDate;
        if (date && (!bestDate || (newest ? *date > *bestDate : *date < *bestDate))) {
            best = i;
        }
    }
    return best;
}

TreeChange planKeepOne(std::span<const DuplicateGroup> groups, const KeepRule& rule) {
    TreeChange change;
    for (const DuplicateGroup& group : groups) {
        std::optional<std::size_t> kept = memberToKeep(group, rule);
        if (!kept) {
            continue;
        }
        for (std::size_t i = 0; i < group.members.size(); ++i) {
            if (i != *kept) {
                change.removeEntry(group.members[i].folder, group.members[i].entry);
            }
        }
    }
    return change;
}

// pick.keep and pick.title must be valid indices, as they are used unchecked; planMerge clamps
// them first.
EntryTexts mergedFields(const DuplicateGroup& group, const MergePick& pick) {
    const auto& members = group.members;
    const Entry& kept = *members[pick.keep].entry;

    std::vector<std::string_view> comments;
    for (const DuplicateMember& member : members) {
        std::string_view comment = member.entry->comment();
        if (!comment.empty() &&
            std::find(comments.begin(), comments.end(), comment) == comments.end()) {
            comments.push_back(comment);
        }
    }
    std::string comment;
    for (std::string_view text : comments) {
        if (!comment.empty()) {
            comment += '\n';
        }
        comment.append(text);
    }

    // Starts from the kept member's text, so that its own values win in the last loop, which adds
    // only names not yet present.
    std::string attributes = withoutAttribute(kept.attributes(), kNotDuplicateAttribute);
    for (std::size_t d = 0; d < std::size(kDates); ++d) {
        if (std::optional<std::int64_t> date = dateOver(group, kDates[d], d != 0)) {
            setAttribute(attributes, kDates[d], std::to_string(*date));
        }
    }
    std::vector<std::string_view> tags;
    for (const DuplicateMember& member : members) {
        std::optional<std::string_view> value = findAttribute(member.entry->attributes(), kTags);
        // Takes one piece up to the next comma each round and ends when the rest is empty. "a,
        // b,,a" yields a and b: blanks around a tag go, the empty piece is skipped and the second
        // a is already listed.
        while (value && !value->empty()) {
            std::size_t comma = value->find(',');
            std::string_view tag = trimmedTag(value->substr(0, comma));
            *value =
                comma == std::string_view::npos ? std::string_view() : value->substr(comma + 1);
            if (!tag.empty() && std::find(tags.begin(), tags.end(), tag) == tags.end()) {
                tags.push_back(tag);
            }
        }
    }
    if (!tags.empty()) {
        std::string joined;
        for (std::string_view tag : tags) {
            if (!joined.empty()) {
                joined += ',';
            }
            // A tag that stood in single quotes may hold a double one.
            for (char c : tag) {
                if (c == '"') {
                    joined += "&quot;";
                } else {
                    joined += c;
                }
            }
        }
        setAttribute(attributes, kTags, joined);
    }
    // The text grows as attributes are added, so the first member that has one supplies it and
    // later ones are skipped.
    for (const DuplicateMember& member : members) {
        std::string_view others = member.entry->attributes();
        TagAttributeScanner scanner(others, 0);
        TagAttribute attribute;
        while (scanner.next(attribute)) {
            if (isMergedByRule(attribute.name) || hasAttribute(attributes, attribute.name)) {
                continue;
            }
            // Keeps the attribute from running into the text before it when its own text brings no
            // leading blank.
            if (attribute.text.empty() || !isBlank(attribute.text.front())) {
                attributes += ' ';
            }
            attributes.append(attribute.text);
        }
    }

    EntryTexts fields;
    fields.title = members[pick.title].entry->title();
    fields.comment = comment;
    fields.attributes = attributes;
    return fields;
}

TreeChange planMerge(std::span<const DuplicateGroup> groups, std::span<const MergePick> picks) {
    TreeChange change;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const DuplicateGroup& group = groups[g];
        if (group.members.size() < 2) {
            continue;
        }
        // A missing pick means member 0 for both place and title. An index past the end becomes
        // the last member: keep 5 in a group of 3 becomes 2.
        MergePick pick = g < picks.size() ? picks[g] : MergePick{};
        pick.keep = std::min(pick.keep, group.members.size() - 1);
        pick.title = std::min(pick.title, group.members.size() - 1);
        change.setFields(group.members[pick.keep].entry, mergedFields(group, pick));
        for (std::size_t i = 0; i < group.members.size(); ++i) {
            if (i != pick.keep) {
                change.removeEntry(group.members[i].folder, group.members[i].entry);
            }
        }
    }
    return change;
}

TreeChange planNotDuplicate(std::span<const DuplicateGroup> groups) {
    TreeChange change;
    for (const DuplicateGroup& group : groups) {
        // The count is the group's present size, and the members share one string, as
        // isMarkedNotDuplicate asks. With 3 members the mark starts with "3:", and an unmarked
        // fourth bookmark brings the group back.
        const std::string mark = notDuplicateMark(group.key, group.members.size());
        for (const DuplicateMember& member : group.members) {
            const Entry& entry = *member.entry;
            std::string attributes = entry.attributes();
            setAttribute(attributes, kNotDuplicateAttribute, mark);
            EntryTexts fields{entry.title(), entry.comment(), {}};
            fields.attributes = attributes;
            change.setFields(member.entry, std::move(fields));
        }
    }
    return change;
}
