#pragma once

#include "qtmodel/ListRowModel.h"

#include <QString>

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class CBookmarkItem;
class CFolderNode;
class CTreeItem;
class FolderTree;

// One bookmark the search found, with the folder it lies in.
using SearchHit = ListRow;

// Search as you type over the whole file: the bookmarks whose title, address
// or comment (as shown, references decoded) hold every word of the query,
// ignoring case and the width of characters, in file order. Each entry's folded text is kept until
// the entry changes or goes; while the tree does not change, the texts lie in file order in one
// buffer, and a query that narrows the last one filters its hits.
class QuickSearch {
public:
    // The text compatibility-normalised (NFKC) and case-folded, as UTF-8.
    static std::string Fold(const QString& text);
    // The folded words of a query, split at blanks; none for a blank query.
    static std::vector<std::string> Words(const QString& query);

    // Every hit of the query below `root` (the root included), in the order
    // the file holds them.
    const std::vector<SearchHit>& Run(const FolderTree& tree, CTreeItem* root,
                                      const QString& query);
    // The folder of a node the last full search went through, or null.
    CTreeItem* FolderOf(const CFolderNode* node) const;

    // The entry's text changed, or it went: its folded text is stale.
    void Forget(const CBookmarkItem* entry);
    // The tree changed: the next query searches it all again.
    void Invalidate() { m_indexValid = false; }
    // Forgets everything, as when the tree is replaced.
    void Clear();

private:
    // An entry of the file and where its folded text lies in the buffer.
    struct Indexed {
        CBookmarkItem* entry;
        CFolderNode* folder;
        std::size_t offset;
        std::size_t length;
    };

    const std::string& FoldedOf(const CBookmarkItem* entry);
    // Lays every bookmark's folded text out in file order.
    void BuildIndex(const FolderTree& tree, CTreeItem* root);
    void Index(const FolderTree& tree, CTreeItem* folder);
    bool Matches(const Indexed& indexed, const std::vector<std::string>& words) const;
    // True when every hit of `words` is among those of the last query.
    bool Narrows(const std::vector<std::string>& words) const;

    std::unordered_map<const CBookmarkItem*, std::string> m_folded;
    std::unordered_map<const CFolderNode*, CTreeItem*> m_folders;
    std::string m_text;
    std::vector<Indexed> m_index;
    bool m_indexValid = false;
    std::vector<std::string> m_words;
    std::vector<std::size_t> m_hitIndex; // the last hits, as places in m_index
    std::vector<SearchHit> m_hits;
};
