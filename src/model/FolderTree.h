#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

class FolderContents;
class FolderTree;

// How a folder is drawn: the document's root apart from every other folder.
enum class FolderKind { Root, Ordinary };

// One folder of the tree: its name, kind, contents and ordered subfolders. A
// folder owns its contents and its subfolders, so a folder taken out of its tree
// takes everything below it along.
class Folder {
public:
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    ~Folder();

private:
    friend class FolderTree;
    Folder() = default;

    std::string m_name;
    FolderKind m_kind = FolderKind::Ordinary;
    FolderContents* m_contents = nullptr;
    Folder* m_parent = nullptr;
    int m_row = 0; // index in m_parent->m_children
    std::vector<std::unique_ptr<Folder>> m_children;
};

// The invisible parent of the top-level folders.
inline constexpr Folder* kTopLevel = nullptr;

// A folder out of any tree, with its subtree and their contents.
using DetachedFolder = std::unique_ptr<Folder>;

// Told of every change of the tree's shape and names, before and after it, so
// that a view model can follow. Rows are indices among a parent's children.
class FolderTreeObserver {
public:
    virtual void beginInsert(Folder* parent, int row) = 0;
    virtual void endInsert() = 0;
    virtual void beginRemove(Folder* parent, int row) = 0;
    virtual void endRemove() = 0;
    virtual void beginReset() = 0;
    virtual void endReset() = 0;
    virtual void nameChanged(Folder* folder) = 0;
    // Around a new order of the children of `parent`.
    virtual void beginReorder(Folder* /*parent*/) {}
    virtual void endReorder() {}

protected:
    ~FolderTreeObserver() = default;
};

// The folder hierarchy: folders with a name, a kind and their contents.
// Removing a folder or a subtree runs the release once for every removed
// folder whose contents are set, from the leaves up; the default release
// destroys the contents.
class FolderTree {
public:
    using Release = std::function<void(FolderContents*)>;

    FolderTree();
    explicit FolderTree(Release release);
    FolderTree(const FolderTree&) = delete;
    FolderTree& operator=(const FolderTree&) = delete;
    ~FolderTree();

    void setObserver(FolderTreeObserver* observer) { m_observer = observer; }

    // Appends a new folder after the last child of `parent` (kTopLevel for the
    // top level), with no contents.
    Folder* appendFolder(const std::string& name, FolderKind kind, Folder* parent);
    // Removes the folder with its whole subtree.
    void removeFolder(Folder* folder);
    // Takes the folder with its subtree and contents out of the tree,
    // releasing nothing: the caller owns them until it attaches them again.
    DetachedFolder detachFolder(Folder* folder);
    // Puts a detached folder back as child `row` of `parent` (clamped to the
    // children there); the same folder, so pointers to it stay good.
    Folder* attachFolder(DetachedFolder folder, Folder* parent, int row);
    // A copy of the folder and its subtree out of any tree: names and kinds
    // as they are, each copy's contents made by `copyContents` from the
    // original's. Works as well on a folder out of any tree.
    static DetachedFolder
    copyFolder(const Folder* folder,
               const std::function<FolderContents*(const FolderContents*)>& copyContents);
    void clear();
    // Puts the children of `parent` in the order given, which must hold each
    // of them once; the same items, so pointers to them stay good.
    void reorderChildren(Folder* parent, const std::vector<Folder*>& order);
    // Replaces every folder by the folders of `other`, which is left empty.
    // The contents move with their folders; this tree's release applies to
    // them from then on.
    void takeFoldersOf(FolderTree& other);

    Folder* firstTopLevel() const; // null in an empty tree
    Folder* firstChild(Folder* folder) const;
    Folder* nextSibling(Folder* folder) const;
    Folder* previousSibling(Folder* folder) const;
    Folder* parentOf(Folder* folder) const; // null for top-level folders

    const std::string& nameOf(Folder* folder) const { return folder->m_name; }
    void setName(Folder* folder, const std::string& name);
    FolderContents* contentsOf(Folder* folder) const { return folder->m_contents; }
    void setContents(Folder* folder, FolderContents* contents) { folder->m_contents = contents; }
    static FolderKind kindOf(const Folder* folder) { return folder->m_kind; }
    // For a folder out of any tree: the tree's views learn of no change.
    static void setKind(Folder* folder, FolderKind kind) { folder->m_kind = kind; }

    // Positional access for view models.
    int childCount(Folder* parent) const;
    Folder* child(Folder* parent, int row) const;
    int rowOf(Folder* folder) const { return folder->m_row; }

private:
    const Folder& containerOf(Folder* parent) const;
    void releaseSubtree(Folder& folder);
    static void renumber(Folder& parent, std::size_t from);

    Release m_release;
    std::unique_ptr<Folder> m_top; // kTopLevel
    FolderTreeObserver* m_observer = nullptr;
};
