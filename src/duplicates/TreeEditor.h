#pragma once

#include "model/FolderTree.h"

#include <memory>
#include <vector>

class Entry;
class FolderContents;

// The changes a TreeChange is made of. The default changes the tree and
// tells nobody; the document does the same through its own calls, which
// tell the panes.
class TreeEditor {
public:
    explicit TreeEditor(FolderTree& tree) : m_tree(tree) {}
    virtual ~TreeEditor() = default;
    TreeEditor(const TreeEditor&) = delete;
    TreeEditor& operator=(const TreeEditor&) = delete;

    FolderTree& tree() const { return m_tree; }

    // Unlinks linked entries of the folder and hands them over in the same
    // order.
    virtual std::vector<std::unique_ptr<Entry>> unlinkEntries(FolderContents& node,
                                                              const std::vector<Entry*>& entries);
    // Links the entries, in their order, before `before` (null: at the end).
    virtual void linkEntries(FolderContents& node, std::vector<std::unique_ptr<Entry>> entries,
                             Entry* before);
    // After the fields of the entry changed.
    virtual void entryChanged(Entry* entry);
    virtual DetachedFolder detachFolder(Folder* folder);
    virtual Folder* attachFolder(DetachedFolder folder, Folder* parent, int row);

private:
    FolderTree& m_tree;
};
