#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CFolderNode;
class FolderTree;

// One folder of the tree: its name, images, node and ordered subfolders. A
// folder owns its node and its subfolders, so a folder taken out of its tree
// takes everything below it along.
class CTreeItem {
public:
    CTreeItem(const CTreeItem&) = delete;
    CTreeItem& operator=(const CTreeItem&) = delete;
    ~CTreeItem();

private:
    friend class FolderTree;
    CTreeItem() = default;

    std::string m_text;
    int m_image = 0;
    int m_selectedImage = 0;
    CFolderNode* m_data = nullptr;
    CTreeItem* m_parent = nullptr;
    int m_row = 0; // index in m_parent->m_children
    std::vector<std::unique_ptr<CTreeItem>> m_children;
};

// The invisible parent of the top-level items.
inline constexpr CTreeItem* kTopLevel = nullptr;

// A folder out of any tree, with its subtree and their nodes.
using DetachedFolder = std::unique_ptr<CTreeItem>;

// Told of every change of the tree's shape and texts, before and after it, so
// that a view model can follow. Rows are indices among a parent's children.
class FolderTreeObserver {
public:
    virtual void BeginInsert(CTreeItem* parent, int row) = 0;
    virtual void EndInsert() = 0;
    virtual void BeginRemove(CTreeItem* parent, int row) = 0;
    virtual void EndRemove() = 0;
    virtual void BeginReset() = 0;
    virtual void EndReset() = 0;
    virtual void TextChanged(CTreeItem* item) = 0;

protected:
    ~FolderTreeObserver() = default;
};

// The folder hierarchy: items with a name, two image indices and a
// CFolderNode pointer. Removing an item or a subtree runs the release once for
// every removed item whose data is set, from the leaves up; the default
// release destroys the node.
class FolderTree {
public:
    using Release = std::function<void(CFolderNode*)>;

    FolderTree();
    explicit FolderTree(Release release);
    FolderTree(const FolderTree&) = delete;
    FolderTree& operator=(const FolderTree&) = delete;
    ~FolderTree();

    void SetObserver(FolderTreeObserver* observer) { m_observer = observer; }

    // Appends a new item after the last child of `parent` (kTopLevel for the
    // top level), with no data.
    CTreeItem* InsertItem(const std::string& text, int image, int selectedImage, CTreeItem* parent);
    // Removes the item with its whole subtree.
    void DeleteItem(CTreeItem* item);
    // Takes the item with its subtree and nodes out of the tree, releasing
    // nothing: the caller owns them until it attaches them again.
    DetachedFolder DetachItem(CTreeItem* item);
    // Puts a detached folder back as child `row` of `parent` (clamped to the
    // children there); the same item, so pointers to it stay good.
    CTreeItem* AttachItem(DetachedFolder item, CTreeItem* parent, int row);
    // A copy of the item and its subtree out of any tree: names and images
    // as they are, each copy's data made by `copyData` from the original's.
    // Works as well on a folder out of any tree.
    static DetachedFolder CopyItem(const CTreeItem* item,
                                   const std::function<CFolderNode*(const CFolderNode*)>& copyData);
    void DeleteAllItems();
    // Replaces every item by the items of `other`, which is left empty. The
    // nodes move with their items; this tree's release applies to them from
    // then on.
    void TakeItemsOf(FolderTree& other);

    CTreeItem* GetRootItem() const; // first top-level item, or null
    CTreeItem* GetChildItem(CTreeItem* item) const;
    CTreeItem* GetNextSiblingItem(CTreeItem* item) const;
    CTreeItem* GetPrevSiblingItem(CTreeItem* item) const;
    CTreeItem* GetParentItem(CTreeItem* item) const; // null for top-level items

    const std::string& GetItemText(CTreeItem* item) const { return item->m_text; }
    void SetItemText(CTreeItem* item, const std::string& text);
    CFolderNode* GetItemData(CTreeItem* item) const { return item->m_data; }
    void SetItemData(CTreeItem* item, CFolderNode* data) { item->m_data = data; }
    static int GetItemImage(const CTreeItem* item) { return item->m_image; }
    int GetItemSelectedImage(CTreeItem* item) const { return item->m_selectedImage; }
    // For a folder out of any tree: the tree's views learn of no change.
    static void SetItemImage(CTreeItem* item, int image, int selectedImage) {
        item->m_image = image;
        item->m_selectedImage = selectedImage;
    }

    // Positional access for view models.
    int ChildCount(CTreeItem* parent) const;
    CTreeItem* Child(CTreeItem* parent, int row) const;
    int RowOf(CTreeItem* item) const { return item->m_row; }

private:
    CTreeItem& Parent(CTreeItem* item) const;
    const CTreeItem& Container(CTreeItem* parent) const;
    void ReleaseSubtree(CTreeItem& item);
    static void Renumber(CTreeItem& parent, std::size_t from);

    Release m_release;
    std::unique_ptr<CTreeItem> m_top; // kTopLevel
    FolderTreeObserver* m_observer = nullptr;
};
