/*
 * Steps from one folder to the next for searches in either direction, keeping no state but the
 * folder passed in.
 */
#include "model/FolderWalk.h"

CTreeItem* GetNextFolder(const FolderTree& tree, CTreeItem* item) {
    if (CTreeItem* child = tree.GetChildItem(item)) {
        return child;
    }
    // Climbs until a level has a later sibling; the parent of a top-level item is null, which ends
    // the walk.
    for (CTreeItem* at = item; at != nullptr; at = tree.GetParentItem(at)) {
        if (CTreeItem* next = tree.GetNextSiblingItem(at)) {
            return next;
        }
    }
    return nullptr;
}

CTreeItem* GetPrevFolder(const FolderTree& tree, CTreeItem* item) {
    if (int children = tree.ChildCount(item); children > 0) {
        return tree.Child(item, children - 1);
    }
    // With A holding A1 and followed by B, B leads to A, then A1.
    for (CTreeItem* at = item; at != nullptr; at = tree.GetParentItem(at)) {
        if (CTreeItem* previous = tree.GetPrevSiblingItem(at)) {
            return previous;
        }
    }
    return nullptr;
}
