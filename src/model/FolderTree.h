#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

class FolderContents;
class FolderTree;

// One folder of the tree: its name, images, node and ordered subfolders. A
// folder owns its node and its subfolders, so a folder taken out of its tree
// takes everything below it along.
class Folder {
public:
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    ~Folder();

private:
    friend class FolderTree;
    Folder() = default;

    std::string m_text;
    int m_image = 0;
    int m_selectedImage = 0;
    FolderContents* m_data = nullptr;
    Folder* m_parent = nullptr;
    int m_row = 0; // index in m_parent->m_children
    std::vector<std::unique_ptr<Folder>> m_children;
};

// The invisible parent of the top-level items.
inline constexpr Folder* kTopLevel = nullptr;

// A folder out of any tree, with its subtree and their nodes.
using DetachedFolder = std::unique_ptr<Folder>;

// Told of every change of the tree's shape and texts, before and after it, so
// that a view model can follow. Rows are indices among a parent's children.
class FolderTreeObserver {
public:
    virtual void beginInsert(Folder* parent, int row) = 0;
    virtual void endInsert() = 0;
    virtual void beginRemove(Folder* parent, int row) = 0;
    virtual void endRemove() = 0;
    virtual void beginReset() = 0;
    virtual void endReset() = 0;
    virtual void TextChanged(Folder* item) = 0;
    // Around a new order of the children of `parent`.
    virtual void beginReorder(Folder* /*parent*/) {}
    virtual void endReorder() {}

protected:
    ~FolderTreeObserver() = default;
};

// The folder hierarchy: items with a name, two image indices and a
// FolderContents pointer. Removing an item or a subtree runs the release once for
// every removed item whose data is set, from the leaves up; the default
// release destroys the node.
class FolderTree {
public:
    using Release = std::function<void(FolderContents*)>;

    FolderTree();
    explicit FolderTree(Release release);
    FolderTree(const FolderTree&) = delete;
    FolderTree& operator=(const FolderTree&) = delete;
    ~FolderTree();

    void setObserver(FolderTreeObserver* observer) { m_observer = observer; }

    // Appends a new item after the last child of `parent` (kTopLevel for the
    // top level), with no data.
    Folder* insertItem(const std::string& text, int image, int selectedImage, Folder* parent);
    // Removes the item with its whole subtree.
    void deleteItem(Folder* item);
    // Takes the item with its subtree and nodes out of the tree, releasing
    // nothing: the caller owns them until it attaches them again.
    DetachedFolder detachItem(Folder* item);
    // Puts a detached folder back as child `row` of `parent` (clamped to the
    // children there); the same item, so pointers to it stay good.
    Folder* attachItem(DetachedFolder item, Folder* parent, int row);
    // A copy of the item and its subtree out of any tree: names and images
    // as they are, each copy's data made by `copyData` from the original's.
    // Works as well on a folder out of any tree.
    static DetachedFolder
    copyItem(const Folder* item,
             const std::function<FolderContents*(const FolderContents*)>& copyData);
    void deleteAllItems();
    // Puts the children of `parent` in the order given, which must hold each
    // of them once; the same items, so pointers to them stay good.
    void reorderChildren(Folder* parent, const std::vector<Folder*>& order);
    // Replaces every item by the items of `other`, which is left empty. The
    // nodes move with their items; this tree's release applies to them from
    // then on.
    void takeItemsOf(FolderTree& other);

    Folder* rootItem() const; // first top-level item, or null
    Folder* childItem(Folder* item) const;
    Folder* nextSiblingItem(Folder* item) const;
    Folder* prevSiblingItem(Folder* item) const;
    Folder* parentItem(Folder* item) const; // null for top-level items

    const std::string& getItemText(Folder* item) const { return item->m_text; }
    void setItemText(Folder* item, const std::string& text);
    FolderContents* itemData(Folder* item) const { return item->m_data; }
    void setItemData(Folder* item, FolderContents* data) { item->m_data = data; }
    static int itemImage(const Folder* item) { return item->m_image; }
    int itemSelectedImage(Folder* item) const { return item->m_selectedImage; }
    // For a folder out of any tree: the tree's views learn of no change.
    static void setItemImage(Folder* item, int image, int selectedImage) {
        item->m_image = image;
        item->m_selectedImage = selectedImage;
    }

    // Positional access for view models.
    int ChildCount(Folder* parent) const;
    Folder* Child(Folder* parent, int row) const;
    int RowOf(Folder* item) const { return item->m_row; }

private:
    Folder& Parent(Folder* item) const;
    const Folder& Container(Folder* parent) const;
    void releaseSubtree(Folder& item);
    static void renumber(Folder& parent, std::size_t from);

    Release m_release;
    std::unique_ptr<Folder> m_top; // kTopLevel
    FolderTreeObserver* m_observer = nullptr;
};
