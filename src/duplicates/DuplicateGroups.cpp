#include "duplicates/DuplicateGroups.h"

#include "duplicates/KeyTable.h"
#include "model/FolderContents.h"
#include "model/FolderWalk.h"
#include "model/TagAttributes.h"

#include <algorithm>
#include <charconv>
#include <unordered_map>

namespace {

// FNV-1a: the same token for the same key on every machine.
std::uint64_t hashOf(std::string_view text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

struct Seen {
    Folder* folder;
    Entry* entry;
    std::uint32_t slot; // index of its key
    std::optional<std::int64_t> addDate;
};

} // namespace

std::string folderPathOf(const FolderTree& tree, Folder* folder) {
    std::vector<Folder*> chain;
    for (Folder* at = folder; at != nullptr; at = tree.parentItem(at)) {
        chain.push_back(at);
    }
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (it != chain.rbegin()) {
            path += '/';
        }
        path += tree.getItemText(*it);
    }
    return path;
}

std::optional<std::int64_t> dateAttribute(const Entry& entry, std::string_view name) {
    std::optional<std::string_view> value = findAttribute(entry.m_attributes, name);
    if (!value) {
        return std::nullopt;
    }
    std::int64_t seconds = 0;
    auto [end, error] = std::from_chars(value->data(), value->data() + value->size(), seconds);
    if (error != std::errc() || end == value->data()) {
        return std::nullopt;
    }
    return seconds;
}

std::string notDuplicateMark(std::string_view key, std::size_t count) {
    char token[17];
    std::uint64_t hash = hashOf(key);
    for (int i = 15; i >= 0; --i, hash >>= 4) {
        token[i] = "0123456789abcdef"[hash & 15];
    }
    token[16] = '\0';
    return std::to_string(count) + ":" + token;
}

bool isMarkedNotDuplicate(const DuplicateGroup& group) {
    std::optional<std::string_view> first;
    for (const DuplicateMember& member : group.members) {
        std::optional<std::string_view> mark =
            findAttribute(member.entry->m_attributes, kNotDuplicateAttribute);
        if (!mark || (first && *mark != *first)) {
            return false;
        }
        first = mark;
    }
    if (!first) {
        return false;
    }
    std::size_t count = 0;
    auto [end, error] = std::from_chars(first->data(), first->data() + first->size(), count);
    return error == std::errc() && end != first->data() && *end == ':' &&
           group.members.size() <= count;
}

std::vector<DuplicateGroup> findDuplicates(const FolderTree& tree, Folder* root,
                                           const AddressNormaliser& normaliser) {
    KeyTable keys;
    std::vector<std::uint32_t> counts;
    std::vector<Seen> seen;
    std::string key;

    std::size_t entryCount = 0;
    forEachFolderBelow(tree, root, [&](Folder* folder) {
        entryCount += tree.itemData(folder)->m_itemList.size();
    });
    seen.reserve(entryCount);
    // Addresses are some fifty bytes as a rule.
    keys.reserve(entryCount, entryCount * 64);

    forEachFolderBelow(tree, root, [&](Folder* folder) {
        const EntryList& entries = tree.itemData(folder)->m_itemList;
        // The entries and their bytes lie all over the memory of the file
        // read: each is asked for some entries ahead, the entry first and
        // its address once the entry has come.
        constexpr int kEntryAhead = 16;
        constexpr int kTextAhead = 8;
        auto entryAhead = entries.begin();
        auto textAhead = entries.begin();
        for (int i = 0; i < kEntryAhead && entryAhead != entries.end(); ++i, ++entryAhead) {
            __builtin_prefetch(*entryAhead);
        }
        for (int i = 0; i < kTextAhead && textAhead != entries.end(); ++i, ++textAhead) {
            __builtin_prefetch((*textAhead)->m_url.data());
        }
        for (Entry* entry : entries) {
            if (entryAhead != entries.end()) {
                __builtin_prefetch(*entryAhead++);
            }
            if (textAhead != entries.end()) {
                __builtin_prefetch((*textAhead++)->m_url.data());
            }
            if (entry->m_separator) {
                continue;
            }
            normaliser.keyOf(entry->m_url, key);
            if (key.empty()) {
                continue;
            }
            std::uint32_t slot = keys.indexOf(key);
            if (slot == counts.size()) {
                counts.push_back(0);
            }
            ++counts[slot];
            // Read now, while the entry's bytes are at hand.
            seen.push_back({folder, entry, slot, dateAttribute(*entry, "ADD_DATE")});
        }
    });

    // Slots of two or more become groups, filled in the order of the walk.
    constexpr std::uint32_t kNone = UINT32_MAX;
    std::vector<std::uint32_t> groupOf(counts.size(), kNone);
    std::vector<DuplicateGroup> groups;
    for (std::uint32_t slot = 0; slot < counts.size(); ++slot) {
        if (counts[slot] > 1) {
            groupOf[slot] = static_cast<std::uint32_t>(groups.size());
            groups.push_back({std::string(keys.key(slot)), {}});
            groups.back().members.reserve(counts[slot]);
        }
    }
    std::unordered_map<Folder*, std::string> paths;
    for (const Seen& s : seen) {
        std::uint32_t group = groupOf[s.slot];
        if (group == kNone) {
            continue;
        }
        auto [path, added] = paths.try_emplace(s.folder);
        if (added) {
            path->second = folderPathOf(tree, s.folder);
        }
        groups[group].members.push_back(
            {s.folder, tree.itemData(s.folder), s.entry, path->second, s.addDate});
    }
    groups.erase(std::remove_if(groups.begin(), groups.end(), isMarkedNotDuplicate), groups.end());
    std::sort(groups.begin(), groups.end(), [](const DuplicateGroup& a, const DuplicateGroup& b) {
        if (a.members.size() != b.members.size()) {
            return a.members.size() > b.members.size();
        }
        return a.key < b.key;
    });
    return groups;
}
