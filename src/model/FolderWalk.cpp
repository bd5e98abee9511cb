#include "model/FolderWalk.h"

Folder* nextFolder(const FolderTree& tree, Folder* item) {
    if (Folder* child = tree.childItem(item)) {
        return child;
    }
    for (Folder* at = item; at != nullptr; at = tree.parentItem(at)) {
        if (Folder* next = tree.nextSiblingItem(at)) {
            return next;
        }
    }
    return nullptr;
}

Folder* prevFolder(const FolderTree& tree, Folder* item) {
    if (int children = tree.ChildCount(item); children > 0) {
        return tree.Child(item, children - 1);
    }
    for (Folder* at = item; at != nullptr; at = tree.parentItem(at)) {
        if (Folder* previous = tree.prevSiblingItem(at)) {
            return previous;
        }
    }
    return nullptr;
}

Folder* nextFolderInBranch(const FolderTree& tree, Folder* item, Folder* branch) {
    if (Folder* child = tree.childItem(item)) {
        return child;
    }
    for (Folder* at = item; at != branch && at != nullptr; at = tree.parentItem(at)) {
        if (Folder* next = tree.nextSiblingItem(at)) {
            return next;
        }
    }
    return nullptr;
}
