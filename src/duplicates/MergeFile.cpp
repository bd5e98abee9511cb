/*
 * Plans how the bookmarks of a source tree come into a document tree, as one change and a summary.
 * The constructor indexes the document's bookmarks by address key; run then copies the whole
 * source into one new folder, or merges folder by folder where they match. New folders are built
 * in a scratch tree and detached into the change. Bookmarks the document already has are left out
 * or gathered, and the gathered ones go through mergedFields at the end.
 */
#include "duplicates/MergeFile.h"

#include "duplicates/DuplicatePlans.h"
#include "model/Entities.h"
#include "model/FolderContents.h"
#include "model/FolderWalk.h"
#include "model/TagAttributes.h"

#include <unordered_map>
#include <vector>

namespace {

constexpr std::string_view kToolbarAttribute = "PERSONAL_TOOLBAR_FOLDER";

bool isToolbar(const FolderTree& tree, Folder* folder) {
    std::optional<std::string_view> value =
        findAttribute(tree.contentsOf(folder)->m_record->attributes(), kToolbarAttribute);
    return value && equalsNoCase(*value, "true");
}

class Merger {
public:
    Merger(const FolderTree& tree, Folder* root, const FolderTree& source,
           const AddressNormaliser& normaliser, const MergeFileOptions& options,
           const ThemeColors& colors)
        : m_tree(tree), m_source(source), m_normaliser(normaliser), m_options(options),
          m_colors(colors) {
        std::string key;
        forEachFolderBelow(tree, root, [&](Folder* folder) {
            for (Entry* entry : tree.contentsOf(folder)->m_itemList) {
                if (!entry->isSeparator()) {
                    m_normaliser.keyOf(entry->url(), key);
                    if (!key.empty()) {
                        // The first bookmark of a key in the walk wins, and matches in the source
                        // refer to that one. Nothing is added later, so two source bookmarks with
                        // the same new address both come in.
                        m_known.try_emplace(key, entry);
                    }
                }
            }
        });
    }

    MergeFilePlan run(Folder* root, Folder* sourceRoot) {
        if (m_options.place == MergeFileOptions::Place::NewFolder) {
            Folder* top = insertFolder(m_scratch, m_options.folderName, FolderKind::Ordinary,
                                       kTopLevel, m_colors);
            ++m_plan.summary.foldersAdded;
            if (copyInto(sourceRoot, top)) {
                addFolder(top, root);
            } else {
                dropFolder(top);
            }
        } else {
            ++m_plan.summary.foldersMatched;
            mergeInto(sourceRoot, root);
        }
        // Left until the source has been walked, since several source bookmarks can match one of
        // the document and its fields are to be set once. m_mergeOrder keeps the order in which
        // they were first met; m_merges, hashed by pointer, has no dependable order.
        for (Entry* entry : m_mergeOrder) {
            mergeFields(entry, m_merges[entry]);
        }
        return std::move(m_plan);
    }

private:
    // True when the document has a bookmark of the entry's address; the
    // entry then counts as left out or merged into it.
    bool isKnown(Entry* entry) {
        if (entry->isSeparator()) {
            return false;
        }
        m_normaliser.keyOf(entry->url(), m_key);
        // An empty key is never in m_known, so an address without a key counts as new.
        auto known = m_known.find(m_key);
        if (known == m_known.end()) {
            return false;
        }
        if (m_options.known == MergeFileOptions::Known::Merge) {
            auto [at, added] = m_merges.try_emplace(known->second);
            if (added) {
                m_mergeOrder.push_back(known->second);
            }
            at->second.push_back(entry);
            ++m_plan.summary.merged;
        } else {
            ++m_plan.summary.leftOut;
        }
        return true;
    }

    // Copies of the entries of the source folder that are brought in.
    std::vector<std::unique_ptr<Entry>> entriesOf(Folder* sourceFolder, bool separators,
                                                  std::vector<std::size_t>* keptBefore) {
        std::vector<std::unique_ptr<Entry>> copies;
        for (Entry* entry : m_source.contentsOf(sourceFolder)->m_itemList) {
            // keptBefore maps a position among the source entries to one among the copies, with
            // one more value for the end. For A, B, C with B known it becomes 0, 1, 1, 2.
            if (keptBefore != nullptr) {
                keptBefore->push_back(copies.size());
            }
            // isKnown also counts and gathers what it finds, so it must run just once per entry.
            if (isKnown(entry) || (entry->isSeparator() && !separators)) {
                continue;
            }
            if (!entry->isSeparator()) {
                ++m_plan.summary.added;
            }
            copies.push_back(cloneEntry(*entry));
        }
        if (keptBefore != nullptr) {
            keptBefore->push_back(copies.size());
        }
        return copies;
    }

    // The source folder's entries and subfolders into a new folder of the
    // scratch tree; false when that is left empty only because what the
    // source folder held is in the document already.
    bool copyInto(Folder* sourceFolder, Folder* folder) {
        std::vector<std::size_t> keptBefore;
        FolderContents& node = *m_scratch.contentsOf(folder);
        for (auto& copy : entriesOf(sourceFolder, true, &keptBefore)) {
            node.addTail(copy.release());
        }
        for (Folder* child = m_source.firstChild(sourceFolder); child != nullptr;
             child = m_source.nextSibling(child)) {
            Folder* copy = newFolder(child, folder);
            // Entries left out shift the subfolder's place. With keptBefore 0, 1, 1, 2, a folder
            // after two source entries goes after one copy; a place beyond the end takes the last
            // value.
            std::size_t place = m_source.contentsOf(child)->m_entriesBefore;
            m_scratch.contentsOf(copy)->m_entriesBefore =
                keptBefore[std::min(place, keptBefore.size() - 1)];
            if (!copyInto(child, copy)) {
                dropFolder(copy);
            }
        }
        // A folder that was empty in the source is kept. Otherwise something must have come over,
        // and subfolders dropped above no longer count.
        const bool wasEmpty = m_source.contentsOf(sourceFolder)->m_itemList.empty() &&
                              m_source.firstChild(sourceFolder) == nullptr;
        return wasEmpty || !node.m_itemList.empty() || m_scratch.firstChild(folder) != nullptr;
    }

    // Also takes back the count made by newFolder or run, so that the summary tells only of
    // folders that go in.
    void dropFolder(Folder* folder) {
        m_scratch.removeFolder(folder);
        --m_plan.summary.foldersAdded;
    }

    Folder* newFolder(Folder* sourceFolder, Folder* parent) {
        Folder* copy = insertFolder(m_scratch, m_source.nameOf(sourceFolder), FolderKind::Ordinary,
                                    parent, m_colors);
        FolderContents& node = *m_scratch.contentsOf(copy);
        // insertFolder gave the folder a record of its own; it is freed and replaced by a copy of
        // the source's, so that the folder's attributes come along.
        delete node.m_record;
        node.m_record = cloneEntry(*m_source.contentsOf(sourceFolder)->m_record).release();
        ++m_plan.summary.foldersAdded;
        return copy;
    }

    // A folder of the scratch tree, last under `parent` once applied and
    // after its entries.
    void addFolder(Folder* folder, Folder* parent) {
        m_scratch.contentsOf(folder)->m_entriesBefore = SIZE_MAX;
        m_plan.change.addFolder(m_scratch.detachFolder(folder), parent);
    }

    // Looks only at direct subfolders and takes the first match. A toolbar folder is matched by
    // its attribute, whatever the names; others by decoded name, so that different spellings with
    // entities are equal.
    Folder* matchOf(Folder* sourceFolder, Folder* folder) const {
        const bool toolbar = isToolbar(m_source, sourceFolder);
        const std::string name = decodeEntities(m_source.nameOf(sourceFolder));
        for (Folder* child = m_tree.firstChild(folder); child != nullptr;
             child = m_tree.nextSibling(child)) {
            if (toolbar ? isToolbar(m_tree, child) : decodeEntities(m_tree.nameOf(child)) == name) {
                return child;
            }
        }
        return nullptr;
    }

    void mergeInto(Folder* sourceFolder, Folder* folder) {
        m_plan.change.addEntries(*m_tree.contentsOf(folder),
                                 entriesOf(sourceFolder, false, nullptr));
        for (Folder* child = m_source.firstChild(sourceFolder); child != nullptr;
             child = m_source.nextSibling(child)) {
            if (Folder* match = matchOf(child, folder)) {
                ++m_plan.summary.foldersMatched;
                mergeInto(child, match);
            } else {
                // Built at the top of the scratch tree, because its future parent lies in the
                // document; addFolder then names that parent.
                Folder* copy = newFolder(child, kTopLevel);
                if (copyInto(child, copy)) {
                    addFolder(copy, folder);
                } else {
                    dropFolder(copy);
                }
            }
        }
    }

    void mergeFields(Entry* entry, const std::vector<Entry*>& others) {
        DuplicateGroup group;
        // The document's bookmark is member 0, which the default pick keeps along with its title.
        // Folder and addDate can stay empty because mergedFields reads dates from the attributes.
        group.members.push_back({nullptr, nullptr, entry, {}, {}});
        for (Entry* other : others) {
            group.members.push_back({nullptr, nullptr, other, {}, {}});
        }
        EntryTexts fields = mergedFields(group, MergePick{});
        // A merge that alters nothing is not put into the change, though summary.merged has
        // counted it.
        if (fields.title == entry->title() && fields.comment == entry->comment() &&
            fields.attributes == entry->attributes()) {
            return;
        }
        m_plan.change.setFields(entry, std::move(fields));
    }

    const FolderTree& m_tree;
    const FolderTree& m_source;
    const AddressNormaliser& m_normaliser;
    const MergeFileOptions& m_options;
    ThemeColors m_colors;
    FolderTree m_scratch; // new folders until they go into the change
    std::unordered_map<std::string, Entry*> m_known;
    std::unordered_map<Entry*, std::vector<Entry*>> m_merges;
    std::vector<Entry*> m_mergeOrder;
    std::string m_key;
    MergeFilePlan m_plan;
};

} // namespace

MergeFilePlan planMergeFile(const FolderTree& tree, Folder* root, const FolderTree& source,
                            Folder* sourceRoot, const AddressNormaliser& normaliser,
                            const MergeFileOptions& options, const ThemeColors& colors) {
    return Merger(tree, root, source, normaliser, options, colors).run(root, sourceRoot);
}
