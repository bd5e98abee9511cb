#pragma once

#include "qtmodel/ListRowModel.h"

#include <QString>

#include <functional>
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
// or comment hold every word of the query, ignoring case and the width of
// characters, in file order. Each entry's folded text is kept until the entry
// changes or goes, and a query that narrows the last one filters its hits.
class QuickSearch {
public:
    // Turns a stored text into the one shown, before it is folded.
    using Decode = std::function<std::string(std::string_view)>;

    explicit QuickSearch(Decode decode = {});

    // The text compatibility-normalised (NFKC) and case-folded, as UTF-8.
    static std::string Fold(const QString& text);
    // The folded words of a query, split at blanks; none for a blank query.
    static std::vector<std::string> Words(const QString& query);

    // Every hit of the query below `root` (the root included), in the order
    // the file holds them.
    const std::vector<SearchHit>& Run(const FolderTree& tree, CTreeItem* root,
                                      const QString& query);
    const std::vector<SearchHit>& Hits() const { return m_hits; }
    // The folder of a node the last full search went through, or null.
    CTreeItem* FolderOf(const CFolderNode* node) const;

    // The entry's text changed, or it went: its folded text is stale.
    void Forget(const CBookmarkItem* entry);
    // The tree changed: the next query searches it all again.
    void Invalidate() { m_hitsValid = false; }
    // Forgets everything, as when the tree is replaced.
    void Clear();

private:
    const std::string& FoldedOf(const CBookmarkItem* entry);
    bool Matches(const CBookmarkItem* entry, const std::vector<std::string>& words);
    // True when every hit of `words` is among those of the last query.
    bool Narrows(const std::vector<std::string>& words) const;

    Decode m_decode;
    std::unordered_map<const CBookmarkItem*, std::string> m_folded;
    std::vector<std::string> m_words;
    std::vector<SearchHit> m_hits;
    std::unordered_map<const CFolderNode*, CTreeItem*> m_folders;
    bool m_hitsValid = false;
};
