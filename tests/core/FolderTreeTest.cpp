/*
 * Checks who frees a folder's node and in which order, and how items are linked after they are
 * deleted, detached, attached or cloned. One helper supplies the tree's release function and logs
 * the name of each node given to it; another is set as the tree's observer and logs each change as
 * a short string. Tests can then compare a whole history with one expected list. The later tests
 * turn to nodes and entries: their colours, their place in the list, and copies that share nothing
 * with the original.
 */
#include "ModelHelpers.h"

#include "model/FolderNode.h"
#include "model/TreeDump.h"

#include <gtest/gtest.h>

#include <map>
#include <tuple>
#include <vector>

namespace {

using pinbox::test::kColors;

// Names each node after its folder so a test can see what was released.
struct Releases {
    // Keyed by address because the release function is given the node and not its item. Assigning
    // in Add overwrites an old name if a new node lands on a freed address. A node that did not
    // come through Add makes at() throw.
    std::map<CFolderNode*, std::string> names;
    std::vector<std::string> order;

    // The function captures this, so the object has to outlive each tree that uses it; the tests
    // declare it before their trees, which are then destroyed first. It also has to delete the
    // node, since the tree leaves that to its release function.
    FolderTree::Release Recorder() {
        return [this](CFolderNode* node) {
            order.push_back(names.at(node));
            delete node;
        };
    }
    CTreeItem* Add(FolderTree& tree, const std::string& name, CTreeItem* parent) {
        CTreeItem* item = InsertFolder(tree, name, kFolderImage, kOpenFolderImage, parent, kColors);
        names[tree.GetItemData(item)] = name;
        return item;
    }
};

TEST(FolderTree, DeletingASubtreeReleasesEveryNodeOnceFromTheLeavesUp) {
    Releases releases;
    FolderTree tree(releases.Recorder());
    CTreeItem* root = releases.Add(tree, "root", kTopLevel);
    CTreeItem* a = releases.Add(tree, "A", root);
    releases.Add(tree, "A1", a);
    CTreeItem* a2 = releases.Add(tree, "A2", a);
    releases.Add(tree, "A2x", a2);
    CTreeItem* b = releases.Add(tree, "B", root);

    tree.DeleteItem(a);
    // Siblings go in insertion order and children before their parent, so A2x comes ahead of A2,
    // and A itself is last.
    EXPECT_EQ(releases.order, (std::vector<std::string>{"A1", "A2x", "A2", "A"}));
    // With A gone, B is the first child: no sibling before it, and its row has dropped from 1 to
    // 0.
    EXPECT_EQ(tree.GetChildItem(root), b);
    EXPECT_EQ(tree.GetPrevSiblingItem(b), nullptr);
    EXPECT_EQ(tree.RowOf(b), 0);

    // Cleared so that the next list shows only what DeleteAllItems releases.
    releases.order.clear();
    tree.DeleteAllItems();
    EXPECT_EQ(releases.order, (std::vector<std::string>{"B", "root"}));
    EXPECT_EQ(tree.GetRootItem(), nullptr);
}

TEST(FolderTree, AnItemWhoseDataWasClearedIsRemovedWithoutTouchingItsNode) {
    Releases releases;
    FolderTree tree(releases.Recorder());
    CTreeItem* root = releases.Add(tree, "root", kTopLevel);
    CTreeItem* moved = releases.Add(tree, "moved", root);
    CFolderNode* kept = tree.GetItemData(moved);
    // An item with null data owns no node, so the node can live on after its item is deleted. From
    // here on the test owns it and frees it at the end. Were the release called with null, at()
    // would throw.
    tree.SetItemData(moved, nullptr);

    tree.DeleteItem(moved);
    EXPECT_TRUE(releases.order.empty());
    delete kept;
}

TEST(FolderTree, WalksChildrenAndSiblingsInInsertionOrder) {
    FolderTree tree;
    CTreeItem* root = InsertFolder(tree, "Bookmark", kRootImage, kRootImage, kTopLevel, kColors);
    // InsertItem makes a bare item with no node, unlike InsertFolder, which is why GetItemData
    // gives null for it further down.
    CTreeItem* first = tree.InsertItem("first", 1, 2, root);
    CTreeItem* second = tree.InsertItem("second", 1, 2, root);
    CTreeItem* inner = tree.InsertItem("inner", 1, 2, first);

    EXPECT_EQ(tree.GetRootItem(), root);
    // The parent of the root reads as kTopLevel, the same value that was passed to insert it.
    EXPECT_EQ(tree.GetParentItem(root), kTopLevel);
    EXPECT_EQ(tree.GetChildItem(root), first);
    EXPECT_EQ(tree.GetNextSiblingItem(first), second);
    EXPECT_EQ(tree.GetNextSiblingItem(second), nullptr);
    EXPECT_EQ(tree.GetPrevSiblingItem(second), first);
    EXPECT_EQ(tree.GetParentItem(inner), first);
    EXPECT_EQ(tree.ChildCount(root), 2);
    EXPECT_EQ(tree.Child(root, 1), second);
    // Rows count from zero, so with two children row 2 is one past the end and gives null.
    EXPECT_EQ(tree.Child(root, 2), nullptr);
    EXPECT_EQ(tree.GetItemData(first), nullptr);
    EXPECT_EQ(tree.GetItemImage(root), kRootImage);
    EXPECT_EQ(tree.GetItemSelectedImage(second), 2);
}

TEST(FolderTree, TakingTheItemsOfAnotherTreeReleasesOnlyTheOldOnes) {
    Releases releases;
    FolderTree tree(releases.Recorder());
    releases.Add(tree, "old", kTopLevel);
    // Both trees log into the same list, so a release by either of them would show.
    FolderTree fresh(releases.Recorder());
    CTreeItem* root = releases.Add(fresh, "new", kTopLevel);
    releases.Add(fresh, "child", root);

    tree.TakeItemsOf(fresh);
    EXPECT_EQ(releases.order, (std::vector<std::string>{"old"}));
    // The items change hands as they are: the pointer taken from the other tree is now this tree's
    // root, and the other tree is left with none.
    EXPECT_EQ(tree.GetRootItem(), root);
    EXPECT_EQ(tree.GetItemText(tree.GetChildItem(root)), "child");
    EXPECT_EQ(fresh.GetRootItem(), nullptr);

    tree.DeleteItem(root);
    EXPECT_EQ(releases.order, (std::vector<std::string>{"old", "child", "new"}));
}

// Writes an insert at row 2 as "+2" and a removal from row 0 as "-0". The parent is not logged, so
// the same row under two different parents looks alike.
struct Recorder : FolderTreeObserver {
    std::vector<std::string> events;
    void BeginInsert(CTreeItem*, int row) override {
        events.push_back(std::string(1, '+').append(std::to_string(row)));
    }
    void EndInsert() override { events.push_back("+end"); }
    void BeginRemove(CTreeItem*, int row) override {
        events.push_back(std::string(1, '-').append(std::to_string(row)));
    }
    void EndRemove() override { events.push_back("-end"); }
    void BeginReset() override { events.push_back("reset"); }
    void EndReset() override { events.push_back("reset-end"); }
    void TextChanged(CTreeItem*) override { events.push_back("text"); }
};

TEST(FolderTree, ADetachedFolderKeepsItsSubtreeAndComesBackWhereItIsPut) {
    Releases releases;
    FolderTree tree(releases.Recorder());
    CTreeItem* root = releases.Add(tree, "root", kTopLevel);
    CTreeItem* a = releases.Add(tree, "A", root);
    CTreeItem* a1 = releases.Add(tree, "A1", a);
    CTreeItem* b = releases.Add(tree, "B", root);
    CTreeItem* c = releases.Add(tree, "C", root);
    // Remembered to show that the very same node comes back after detaching and attaching.
    CFolderNode* nodeA = tree.GetItemData(a);

    // The result owns the item with its subtree, so the pointers a and a1 stay valid while it is
    // held.
    DetachedFolder detached = tree.DetachItem(a);
    EXPECT_TRUE(releases.order.empty()) << "nothing is released";
    EXPECT_EQ(tree.GetChildItem(root), b);
    EXPECT_EQ(tree.RowOf(b), 0);
    EXPECT_EQ(tree.RowOf(c), 1);

    // Back between B and C; a row past the end goes last.
    EXPECT_EQ(tree.AttachItem(std::move(detached), root, 1), a);
    // The row is counted among the children as they stand without A: B is 0 and C is 1, so row 1
    // puts A between them and moves C to 2.
    EXPECT_EQ(tree.GetNextSiblingItem(b), a);
    EXPECT_EQ(tree.GetNextSiblingItem(a), c);
    EXPECT_EQ(tree.RowOf(c), 2);
    EXPECT_EQ(tree.GetParentItem(a), root);
    EXPECT_EQ(tree.GetItemData(a), nodeA);
    EXPECT_EQ(tree.GetChildItem(a), a1);
    // C has no children yet, so row 99 makes B its only child. The root is left with A and C, and
    // A moves up to row 0.
    EXPECT_EQ(tree.AttachItem(tree.DetachItem(b), c, 99), b);
    EXPECT_EQ(tree.GetParentItem(b), c);
    EXPECT_EQ(tree.RowOf(a), 0);

    // A detached folder that is dropped frees its subtree's nodes with it.
    DetachedFolder dropped = tree.DetachItem(a);
    dropped.reset();
    EXPECT_TRUE(releases.order.empty()) << "the tree's release is for its own items";
    tree.DeleteAllItems();
    // A and A1 are absent because they went with the dropped folder. B comes before C since it is
    // now C's child.
    EXPECT_EQ(releases.order, (std::vector<std::string>{"B", "C", "root"}));
}

TEST(FolderTree, TellsItsObserverOfEveryChangeBeforeAndAfter) {
    FolderTree tree;
    Recorder recorder;
    // Set before the first insert, so that the root's own insert is logged as well.
    tree.SetObserver(&recorder);
    CTreeItem* root = InsertFolder(tree, "Bookmark", kRootImage, kRootImage, kTopLevel, kColors);
    InsertFolder(tree, "a", kFolderImage, kOpenFolderImage, root, kColors);
    CTreeItem* b = InsertFolder(tree, "b", kFolderImage, kOpenFolderImage, root, kColors);
    tree.SetItemText(b, "renamed");
    DetachedFolder detached = tree.DetachItem(b);
    tree.AttachItem(std::move(detached), root, 0);
    tree.DeleteItem(b);
    tree.DeleteAllItems();
    // Three inserts at rows 0, 0 and 1, the new text, the detaching from row 1, the attaching at
    // row 0 and the deletion from row 0. DeleteAllItems then shows as a single reset pair instead
    // of one removal for each item.
    EXPECT_EQ(recorder.events,
              (std::vector<std::string>{"+0", "+end", "+0", "+end", "+1", "+end", "text", "-1",
                                        "-end", "+0", "+end", "-0", "-end", "reset", "reset-end"}));
}

TEST(FolderNode, NewFoldersAndEntriesTakeTheColoursOfTheirMoment) {
    FolderTree tree;
    const SysColors dark{0xFFFFFF, 0x202020};
    CTreeItem* folder = InsertFolder(tree, "f", kFolderImage, kOpenFolderImage, kTopLevel, dark);
    CFolderNode* node = tree.GetItemData(folder);
    ASSERT_NE(node, nullptr);
    // The first value of SysColors becomes the text colour and the second the background.
    EXPECT_EQ(node->m_pFolderItem->m_crText, 0xFFFFFFu);
    EXPECT_EQ(node->m_pFolderItem->m_crBack, 0x202020u);
    // This item describes the folder itself and is in no entry list, hence not linked.
    EXPECT_FALSE(node->m_pFolderItem->m_bLinked);

    auto* first = new CBookmarkItem(kColors);
    auto* second = new CBookmarkItem(kColors);
    node->AddTail(second);
    // An entry's m_pos is its own iterator in the list and can be passed as the place to insert
    // at. That needs the entry to be linked already, so second is added first.
    node->InsertBefore(second->m_pos, first);
    EXPECT_EQ(node->m_itemList.front(), first);
    EXPECT_TRUE(first->m_bLinked);
    EXPECT_EQ(*first->m_pos, first);

    // RemoveAt takes the entry out and hands it back without freeing it, so the caller has to
    // delete it. The stored position of second must still lead to second afterwards.
    delete node->RemoveAt(first);
    EXPECT_EQ(node->m_itemList.size(), 1u);
    EXPECT_EQ(*second->m_pos, second);
}

} // namespace

namespace {

TEST(CloneFolder, CopiesTheWholeBranchWithEveryFieldAndSharesNothing) {
    pinbox::test::Model model;
    FolderTree& tree = model.tree;
    CTreeItem* folder =
        InsertFolder(tree, "A", kFolderImage, kOpenFolderImage, model.root, pinbox::test::kColors);
    CFolderNode* node = tree.GetItemData(folder);
    // Fields are filled in because one left empty could get lost in the copy without a trace.
    node->m_pFolderItem->m_strComment = "about A";
    node->m_pFolderItem->m_strAttributes = " ADD_DATE=\"2\"";
    auto* entry = new CBookmarkItem(SysColors{7, 8});
    entry->m_strURL = "http://a/";
    entry->m_szTitle = "a";
    entry->m_strComment = "two\nlines";
    node->AddTail(entry);
    auto* separator = new CBookmarkItem(pinbox::test::kColors);
    separator->m_bSeparator = true;
    separator->m_szTitle = kSeparatorTitle;
    node->AddTail(separator);
    CTreeItem* deep =
        InsertFolder(tree, "Deep", kFolderImage, kOpenFolderImage, folder, pinbox::test::kColors);
    InsertFolder(tree, "Deeper", kFolderImage, kOpenFolderImage, deep, pinbox::test::kColors);
    tree.GetItemData(deep)->m_nEntriesBefore = 1; // after the first entry

    // Used twice: the copy must match it now, and the original must still match it after the copy
    // has been changed and deleted.
    const std::string original = DumpTree(tree, folder);
    DetachedFolder copy = CloneFolder(folder);
    ASSERT_NE(copy, nullptr);
    CTreeItem* attached = tree.AttachItem(std::move(copy), model.root, 0);
    EXPECT_EQ(DumpTree(tree, attached), original);
    // Goes down two levels in the copy and back up one, to show that the copy's parent links stay
    // within the copy.
    EXPECT_EQ(tree.GetParentItem(tree.GetChildItem(tree.GetChildItem(attached))),
              tree.GetChildItem(attached));

    // Nothing is shared: the copy's entries are its own and linked in its own list.
    CFolderNode* copied = tree.GetItemData(attached);
    EXPECT_NE(copied, node);
    EXPECT_NE(copied->m_pFolderItem, node->m_pFolderItem);
    // A position taken over from the original would point into the original's list, so each one is
    // compared with the copy's own iterator.
    for (auto it = copied->m_itemList.begin(); it != copied->m_itemList.end(); ++it) {
        EXPECT_EQ((*it)->m_pos, it);
        EXPECT_TRUE((*it)->m_bLinked);
    }
    EXPECT_NE(copied->m_itemList.front(), entry);
    copied->m_itemList.front()->m_szTitle = "changed";
    tree.DeleteItem(attached);
    EXPECT_EQ(DumpTree(tree, folder), original);
}

TEST(CloneFolder, ACopyOfTheRootIsAnOrdinaryFolder) {
    pinbox::test::Model model;
    DetachedFolder copy = CloneFolder(model.root);
    // Checked before attaching, so the ordinary folder image must come from the cloning itself.
    // The call is static and works on an item that is in no tree yet. The root's name is kept.
    EXPECT_EQ(FolderTree::GetItemImage(copy.get()), kFolderImage);
    CTreeItem* attached = model.tree.AttachItem(std::move(copy), model.root, 0);
    EXPECT_EQ(model.tree.GetItemSelectedImage(attached), kOpenFolderImage);
    EXPECT_EQ(model.tree.GetItemText(attached), "Bookmark");
}

TEST(CloneEntry, KeepsEveryFieldButThePlace) {
    CFolderNode node(pinbox::test::kColors);
    auto* entry = new CBookmarkItem(SysColors{1, 2});
    entry->m_strURL = "u";
    entry->m_szTitle = "t";
    entry->m_strComment = "c";
    entry->m_strAttributes = " ADD_DATE=\"1\"";
    entry->m_bSeparator = true;
    node.AddTail(entry);
    std::unique_ptr<CBookmarkItem> copy = CloneEntry(*entry);
    // The copy is in no list and belongs to the caller's pointer, though its source is linked.
    EXPECT_FALSE(copy->m_bLinked);
    // Compares the fields as one tuple. A field added to CBookmarkItem has to be added to both
    // sides to be covered.
    EXPECT_EQ(std::tie(copy->m_strURL, copy->m_szTitle, copy->m_strComment, copy->m_strAttributes,
                       copy->m_crText, copy->m_crBack, copy->m_bSeparator),
              std::tie(entry->m_strURL, entry->m_szTitle, entry->m_strComment,
                       entry->m_strAttributes, entry->m_crText, entry->m_crBack,
                       entry->m_bSeparator));
}

} // namespace
