#include "duplicates/DuplicateGroups.h"

#include "duplicates/KeyTable.h"
#include "model/FolderContents.h"
#include "model/FolderWalk.h"
#include "model/TagAttributes.h"
#include "platform/OnThreads.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <thread>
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

// The key of one entry, worked out by one of the workers.
struct Keyed {
    std::uint64_t hash = 0;
    std::size_t start = 0; // in its part's text
    std::size_t length = 0;
    std::optional<std::int64_t> addDate;
    bool compared = false; // false for separators and addresses without a key
};

// The keys of a run of entries, with their bytes one after the other.
struct Part {
    std::size_t first = 0;
    std::size_t count = 0;
    std::string text;
};

void keyPart(const std::vector<Seen>& entries, const AddressNormaliser& normaliser, Part& part,
             std::vector<Keyed>& keyed) {
    // The entries and their bytes lie all over the memory of the file read:
    // each is asked for some entries ahead, the entry first and its address
    // once the entry has come.
    constexpr std::size_t kEntryAhead = 16;
    constexpr std::size_t kTextAhead = 8;
    const std::size_t end = part.first + part.count;
    for (std::size_t i = part.first; i < std::min(end, part.first + kEntryAhead); ++i) {
        __builtin_prefetch(entries[i].entry);
    }
    std::string key;
    for (std::size_t i = part.first; i < end; ++i) {
        if (i + kEntryAhead < end) {
            __builtin_prefetch(entries[i + kEntryAhead].entry);
        }
        if (i + kTextAhead < end) {
            __builtin_prefetch(entries[i + kTextAhead].entry->url().data());
        }
        const Entry& entry = *entries[i].entry;
        if (entry.isSeparator()) {
            continue;
        }
        normaliser.keyOf(entry.url(), key);
        if (key.empty()) {
            continue;
        }
        Keyed& k = keyed[i];
        k.hash = std::hash<std::string_view>()(key);
        k.start = part.text.size();
        k.length = key.size();
        // Read now, while the entry's bytes are at hand.
        k.addDate = dateAttribute(entry, "ADD_DATE");
        k.compared = true;
        part.text.append(key);
    }
}

// Each worker takes at least this many entries, so that a small file is
// done by the calling thread alone.
constexpr std::size_t kEntriesPerWorker = 16384;
constexpr unsigned kMostWorkers = 4;

// The keys of all entries, worked out by a few threads in parts of the walk.
std::vector<Part> keyAll(const std::vector<Seen>& entries, const AddressNormaliser& normaliser,
                         std::vector<Keyed>& keyed) {
    unsigned workers = std::max(1u, std::min(kMostWorkers, std::thread::hardware_concurrency()));
    workers = static_cast<unsigned>(std::min<std::size_t>(
        workers, std::max<std::size_t>(1, entries.size() / kEntriesPerWorker)));
    std::vector<Part> parts(workers);
    for (unsigned w = 0; w < workers; ++w) {
        parts[w].first = entries.size() * w / workers;
        parts[w].count = entries.size() * (w + 1) / workers - parts[w].first;
        // A key is rarely longer than its address, some fifty bytes.
        parts[w].text.reserve(parts[w].count * 64);
    }
    // What a worker throws (out of memory) is thrown here once all are done.
    pinbox::runOnThreads(workers,
                         [&](std::size_t w) { keyPart(entries, normaliser, parts[w], keyed); });
    return parts;
}

} // namespace

std::string folderPathOf(const FolderTree& tree, Folder* folder) {
    std::vector<Folder*> chain;
    for (Folder* at = folder; at != nullptr; at = tree.parentOf(at)) {
        chain.push_back(at);
    }
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (it != chain.rbegin()) {
            path += '/';
        }
        path += tree.nameOf(*it);
    }
    return path;
}

std::optional<std::int64_t> dateAttribute(const Entry& entry, std::string_view name) {
    std::optional<std::string_view> value = findAttribute(entry.attributes(), name);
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
            findAttribute(member.entry->attributes(), kNotDuplicateAttribute);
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
    std::vector<Seen> seen;
    forEachFolderBelow(tree, root, [&](Folder* folder) {
        for (Entry* entry : tree.contentsOf(folder)->m_itemList) {
            seen.push_back({folder, entry, 0, std::nullopt});
        }
    });
    std::vector<Keyed> keyed(seen.size());
    const std::vector<Part> parts = keyAll(seen, normaliser, keyed);

    // Numbered in the order of the walk, whichever thread made them.
    KeyTable keys;
    std::size_t keyBytes = 0;
    for (const Part& part : parts) {
        keyBytes += part.text.size();
    }
    keys.reserve(seen.size(), keyBytes);
    std::vector<std::uint32_t> counts;
    std::size_t kept = 0;
    for (const Part& part : parts) {
        for (std::size_t i = part.first; i < part.first + part.count; ++i) {
            const Keyed& k = keyed[i];
            if (!k.compared) {
                continue;
            }
            std::uint32_t slot =
                keys.indexOf(std::string_view(part.text).substr(k.start, k.length), k.hash);
            if (slot == counts.size()) {
                counts.push_back(0);
            }
            ++counts[slot];
            seen[kept++] = {seen[i].folder, seen[i].entry, slot, k.addDate};
        }
    }
    seen.resize(kept);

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
            {s.folder, tree.contentsOf(s.folder), s.entry, path->second, s.addDate});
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
