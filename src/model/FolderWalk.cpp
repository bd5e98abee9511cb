/*
 * Steps from one folder to its neighbour in depth-first order using only the tree's own links, so
 * a walk keeps no state and can start at any folder.
 */
#include "model/FolderWalk.h"

Folder* nextFolder(const FolderTree& tree, Folder* item) {
    if (Folder* child = tree.firstChild(item)) {
        return child;
    }
    // Climbs until a folder has a next sibling: if A holds B and C, and D follows A, then C leads
    // up to A and on to D.
    for (Folder* at = item; at != nullptr; at = tree.parentOf(at)) {
        if (Folder* next = tree.nextSibling(at)) {
            return next;
        }
    }
    return nullptr;
}

Folder* prevFolder(const FolderTree& tree, Folder* item) {
    Folder* previous = tree.previousSibling(item);
    if (previous == nullptr) {
        return tree.parentOf(item);
    }
    // The last folder of the sibling's branch: the downward walk's one
    // before `item`.
    for (int children; (children = tree.childCount(previous)) > 0;) {
        previous = tree.child(previous, children - 1);
    }
    return previous;
}

Folder* nextFolderInBranch(const FolderTree& tree, Folder* item, Folder* branch) {
    if (Folder* child = tree.firstChild(item)) {
        return child;
    }
    // Stops at `branch` before asking for its sibling, which lies outside the branch.
    for (Folder* at = item; at != branch && at != nullptr; at = tree.parentOf(at)) {
        if (Folder* next = tree.nextSibling(at)) {
            return next;
        }
    }
    return nullptr;
}
