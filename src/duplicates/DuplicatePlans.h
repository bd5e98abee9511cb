#pragma once

#include "duplicates/DuplicateGroups.h"
#include "duplicates/TreeChange.h"

#include <cstddef>
#include <optional>
#include <span>

// What the user can do with groups of duplicates, each worked out as one
// TreeChange that leaves the tree as it is until it is applied. Groups must
// describe the tree as it is (as findDuplicates just gave them).

// Which bookmark of a group Keep One keeps: the one added first or last (a
// bookmark without ADD_DATE only when none has one; of equal dates the first
// in the group), or the first that lies in `folder`.
struct KeepRule {
    enum class Which { Oldest, Newest, InFolder };
    Which which = Which::Oldest;
    Folder* folder = nullptr; // for InFolder
};

// The index of the member the rule keeps; none when it keeps none (no member
// lies in the folder).
std::optional<std::size_t> memberToKeep(const DuplicateGroup& group, const KeepRule& rule);

// Keep One: every member of each group but the one the rule keeps is
// removed. A group of which the rule keeps none stays as it is.
TreeChange planKeepOne(std::span<const DuplicateGroup> groups, const KeepRule& rule);

// Merge: which member stays where it is, and whose title it takes.
struct MergePick {
    std::size_t keep = 0;
    std::size_t title = 0;
};

// The fields of the member that stays once its group is merged into it: the
// title picked; every different comment of the group, in its order, on a
// line of its own; the attributes of the member that stays, with the
// earliest ADD_DATE and the latest LAST_MODIFIED and LAST_VISIT of the group,
// every tag of the group once in TAGS, and each attribute that only other
// members have (an icon, a keyword) from the first that has it. The group's
// mark of no duplicates goes.
EntryTexts mergedFields(const DuplicateGroup& group, const MergePick& pick);

// Merge: each group into one bookmark, the others removed. `picks` holds one
// pick a group, or nothing for the first member and its title in each.
TreeChange planMerge(std::span<const DuplicateGroup> groups, std::span<const MergePick> picks = {});

// Not a Duplicate: each member of each group is given the group's mark, so
// that the group is not found again.
TreeChange planNotDuplicate(std::span<const DuplicateGroup> groups);
