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
    Folder* previous = tree.prevSiblingItem(item);
    if (previous == nullptr) {
        return tree.parentItem(item);
    }
    // The last folder of the sibling's branch: the downward walk's one
    // before `item`.
    for (int children; (children = tree.ChildCount(previous)) > 0;) {
        previous = tree.Child(previous, children - 1);
    }
    return previous;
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
