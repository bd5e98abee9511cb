/*
 * Builds small folder trees by hand and checks how they are linked, changed, copied and released.
 * A release callback that records names shows which nodes a tree frees and in what order, and an
 * observer that records strings shows which changes it announces. Folders leave a tree either by
 * removal, which frees them, or by detaching, which passes their ownership to the caller until
 * they are attached again or dropped. Cloning gives such a detached folder too, and the last test
 * takes copying, writing, reading and release to a depth of 100,000.
 */
#include "ModelHelpers.h"
#include "TestFiles.h"

#include "model/BookmarkReader.h"
#include "model/BookmarkWriter.h"
#include "model/FolderContents.h"
#include "model/FolderWalk.h"
#include "model/TreeDump.h"

#include <gtest/gtest.h>

#include <map>
#include <tuple>
#include <vector>

namespace {

using pinbox::test::kColors;

// Names each node after its folder so a test can see what was released.
struct Releases {
    // Keyed by node address. The callback looks names up with at(), which throws for an unknown
    // key, so each folder of a recorded tree that still has contents when released must have been
    // made through add().
    std::map<FolderContents*, std::string> names;
    std::vector<std::string> order;

    // The callback holds `this`, so the Releases object has to outlive the tree using it. The
    // tests declare it before the tree, which makes it the later one to be destroyed. The callback
    // also takes over the duty to delete the node.
    FolderTree::Release Recorder() {
        return [this](FolderContents* node) {
            order.push_back(names.at(node));
            delete node;
        };
    }
    // insertFolder creates the contents along with the folder, so the node can be registered at
    // once.
    Folder* add(FolderTree& tree, const std::string& name, Folder* parent) {
        Folder* item = insertFolder(tree, name, FolderKind::Ordinary, parent, kColors);
        names[tree.contentsOf(item)] = name;
        return item;
    }
};

TEST(FolderTree, DeletingASubtreeReleasesEveryNodeOnceFromTheLeavesUp) {
    Releases releases;
    FolderTree tree(releases.Recorder());
    Folder* root = releases.add(tree, "root", kTopLevel);
    Folder* a = releases.add(tree, "A", root);
    releases.add(tree, "A1", a);
    Folder* a2 = releases.add(tree, "A2", a);
    releases.add(tree, "A2x", a2);
    Folder* b = releases.add(tree, "B", root);

    // Children go before their parent and siblings from first to last: A1, then A2x before A2,
    // then A itself. B, until now at row 1, moves up to row 0.
    tree.removeFolder(a);
    EXPECT_EQ(releases.order, (std::vector<std::string>{"A1", "A2x", "A2", "A"}));
    EXPECT_EQ(tree.firstChild(root), b);
    EXPECT_EQ(tree.previousSibling(b), nullptr);
    EXPECT_EQ(tree.rowOf(b), 0);

    // Emptied so that the next comparison shows only what clear() releases. A name from the
    // removed branch turning up again would mean a second release.
    releases.order.clear();
    tree.clear();
    EXPECT_EQ(releases.order, (std::vector<std::string>{"B", "root"}));
    EXPECT_EQ(tree.firstTopLevel(), nullptr);
}

TEST(FolderTree, AnItemWhoseDataWasClearedIsRemovedWithoutTouchingItsNode) {
    Releases releases;
    FolderTree tree(releases.Recorder());
    Folder* root = releases.add(tree, "root", kTopLevel);
    Folder* moved = releases.add(tree, "moved", root);
    // Has to be fetched before the contents are cleared: afterwards the tree no longer knows the
    // node, and the test must delete it itself.
    FolderContents* kept = tree.contentsOf(moved);
    tree.setContents(moved, nullptr);

    // The release must not be called with null either, as the recorder would throw on looking it
    // up.
    tree.removeFolder(moved);
    EXPECT_TRUE(releases.order.empty());
    delete kept;
}

TEST(FolderTree, WalksChildrenAndSiblingsInInsertionOrder) {
    FolderTree tree;
    Folder* root = insertFolder(tree, "Bookmark", FolderKind::Root, kTopLevel, kColors);
    // appendFolder makes a folder without contents, as the null check on `first` below shows;
    // insertFolder would have supplied them.
    Folder* first = tree.appendFolder("first", FolderKind::Ordinary, root);
    Folder* second = tree.appendFolder("second", FolderKind::Ordinary, root);
    Folder* inner = tree.appendFolder("inner", FolderKind::Ordinary, first);

    EXPECT_EQ(tree.firstTopLevel(), root);
    EXPECT_EQ(tree.parentOf(root), kTopLevel);
    EXPECT_EQ(tree.firstChild(root), first);
    EXPECT_EQ(tree.nextSibling(first), second);
    EXPECT_EQ(tree.nextSibling(second), nullptr);
    EXPECT_EQ(tree.previousSibling(second), first);
    EXPECT_EQ(tree.parentOf(inner), first);
    EXPECT_EQ(tree.childCount(root), 2);
    EXPECT_EQ(tree.child(root, 1), second);
    // A row past the last child gives null, so rows 0 and 1 are the valid ones here.
    EXPECT_EQ(tree.child(root, 2), nullptr);
    EXPECT_EQ(tree.contentsOf(first), nullptr);
    EXPECT_EQ(FolderTree::kindOf(root), FolderKind::Root);
    EXPECT_EQ(FolderTree::kindOf(second), FolderKind::Ordinary);
}

TEST(FolderTree, TakingTheItemsOfAnotherTreeReleasesOnlyTheOldOnes) {
    Releases releases;
    FolderTree tree(releases.Recorder());
    releases.add(tree, "old", kTopLevel);
    // Both trees report to the same recorder, so a release by either of them would show in the one
    // list.
    FolderTree fresh(releases.Recorder());
    Folder* root = releases.add(fresh, "new", kTopLevel);
    releases.add(fresh, "child", root);

    // Frees what `tree` held before and moves the folders over as they are: the pointer `root`
    // stays usable and `fresh` is left empty.
    tree.takeFoldersOf(fresh);
    EXPECT_EQ(releases.order, (std::vector<std::string>{"old"}));
    EXPECT_EQ(tree.firstTopLevel(), root);
    EXPECT_EQ(tree.nameOf(tree.firstChild(root)), "child");
    EXPECT_EQ(fresh.firstTopLevel(), nullptr);

    // The folders taken over are still released in the usual order, the child before its parent,
    // and only now, which shows that the move itself did not free them.
    tree.removeFolder(root);
    EXPECT_EQ(releases.order, (std::vector<std::string>{"old", "child", "new"}));
}

// Writes each notification as a short string: "+1" is the start of an insertion at row 1, "-0" the
// start of a removal at row 0, and the "end" forms close the pair. One list for all kinds keeps
// their relative order visible.
struct Recorder : FolderTreeObserver {
    std::vector<std::string> events;
    void beginInsert(Folder*, int row) override {
        events.push_back(std::string(1, '+').append(std::to_string(row)));
    }
    void endInsert() override { events.push_back("+end"); }
    void beginRemove(Folder*, int row) override {
        events.push_back(std::string(1, '-').append(std::to_string(row)));
    }
    void endRemove() override { events.push_back("-end"); }
    void beginReset() override { events.push_back("reset"); }
    void endReset() override { events.push_back("reset-end"); }
    void nameChanged(Folder*) override { events.push_back("text"); }
};

TEST(FolderTree, ADetachedFolderKeepsItsSubtreeAndComesBackWhereItIsPut) {
    Releases releases;
    FolderTree tree(releases.Recorder());
    Folder* root = releases.add(tree, "root", kTopLevel);
    Folder* a = releases.add(tree, "A", root);
    Folder* a1 = releases.add(tree, "A1", a);
    Folder* b = releases.add(tree, "B", root);
    Folder* c = releases.add(tree, "C", root);
    FolderContents* nodeA = tree.contentsOf(a);

    // A leaves together with A1, and the folders behind it close the gap: B goes from row 1 to 0
    // and C from 2 to 1.
    DetachedFolder detached = tree.detachFolder(a);
    EXPECT_TRUE(releases.order.empty()) << "nothing is released";
    EXPECT_EQ(tree.firstChild(root), b);
    EXPECT_EQ(tree.rowOf(b), 0);
    EXPECT_EQ(tree.rowOf(c), 1);

    // Back between B and C; a row past the end goes last.
    EXPECT_EQ(tree.attachFolder(std::move(detached), root, 1), a);
    // The row counts among the siblings present at the time of attaching: with B and C there, row
    // 1 gives B, A, C. The same pointers for A, its contents and A1 remain valid throughout.
    EXPECT_EQ(tree.nextSibling(b), a);
    EXPECT_EQ(tree.nextSibling(a), c);
    EXPECT_EQ(tree.rowOf(c), 2);
    EXPECT_EQ(tree.parentOf(a), root);
    EXPECT_EQ(tree.contentsOf(a), nodeA);
    EXPECT_EQ(tree.firstChild(a), a1);
    // C has no children yet, so row 99 simply makes B its first. With B gone from the root, A is
    // back at row 0.
    EXPECT_EQ(tree.attachFolder(tree.detachFolder(b), c, 99), b);
    EXPECT_EQ(tree.parentOf(b), c);
    EXPECT_EQ(tree.rowOf(a), 0);

    // A detached folder that is dropped frees its subtree's nodes with it.
    DetachedFolder dropped = tree.detachFolder(a);
    // Frees A and A1 without going through the tree's callback, so a release function that does
    // more than delete is not run for a dropped folder.
    dropped.reset();
    EXPECT_TRUE(releases.order.empty()) << "the tree's release is for its own items";
    tree.clear();
    // B was moved into C above, which is why it now comes before C.
    EXPECT_EQ(releases.order, (std::vector<std::string>{"B", "C", "root"}));
}

TEST(FolderTree, TellsItsObserverOfEveryChangeBeforeAndAfter) {
    FolderTree tree;
    Recorder recorder;
    // Set while the tree is still empty, so that the root's own insertion is recorded too.
    tree.setObserver(&recorder);
    // Rows are relative to the parent, so the root and "a" both give "+0" and "b" gives "+1".
    // Detaching "b" gives "-1", putting it back in front "+0", and removing it there "-0".
    // Detaching and removing look alike to an observer, while clear() is announced as one reset
    // and not folder by folder.
    Folder* root = insertFolder(tree, "Bookmark", FolderKind::Root, kTopLevel, kColors);
    insertFolder(tree, "a", FolderKind::Ordinary, root, kColors);
    Folder* b = insertFolder(tree, "b", FolderKind::Ordinary, root, kColors);
    tree.setName(b, "renamed");
    DetachedFolder detached = tree.detachFolder(b);
    tree.attachFolder(std::move(detached), root, 0);
    tree.removeFolder(b);
    tree.clear();
    EXPECT_EQ(recorder.events,
              (std::vector<std::string>{"+0", "+end", "+0", "+end", "+1", "+end", "text", "-1",
                                        "-end", "+0", "+end", "-0", "-end", "reset", "reset-end"}));
}

TEST(FolderNode, NewFoldersAndEntriesTakeTheColoursOfTheirMoment) {
    FolderTree tree;
    // Text colour first, then background, as the two checks on the record show.
    const ThemeColors dark{0xFFFFFF, 0x202020};
    Folder* folder = insertFolder(tree, "f", FolderKind::Ordinary, kTopLevel, dark);
    FolderContents* node = tree.contentsOf(folder);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->m_record->textColor(), 0xFFFFFFu);
    EXPECT_EQ(node->m_record->backColor(), 0x202020u);
    // The record holds the folder's own fields and stands outside the list of entries, hence not
    // linked.
    EXPECT_FALSE(node->m_record->isLinked());

    auto* first = new Entry(kColors);
    auto* second = new Entry(kColors);
    // The second entry goes in first because insertBefore needs the position of an entry already
    // in the list.
    node->addTail(second);
    node->insertBefore(second->pos(), first);
    EXPECT_EQ(node->m_itemList.front(), first);
    EXPECT_TRUE(first->isLinked());
    EXPECT_EQ(*first->pos(), first);

    // removeAt unlinks the entry and hands it back, so the caller deletes it. The position kept by
    // the other entry stays valid.
    delete node->removeAt(first);
    EXPECT_EQ(node->m_itemList.size(), 1u);
    EXPECT_EQ(*second->pos(), second);
}

} // namespace

namespace {

TEST(cloneFolder, CopiesTheWholeBranchWithEveryFieldAndSharesNothing) {
    pinbox::test::Model model;
    FolderTree& tree = model.tree;
    Folder* folder =
        insertFolder(tree, "A", FolderKind::Ordinary, model.root, pinbox::test::kColors);
    FolderContents* node = tree.contentsOf(folder);
    // Comment, attributes, colours and a two-line text are filled in so that a field left out of
    // the copy has something to lose.
    node->m_record->setComment("about A");
    node->m_record->setAttributes(" ADD_DATE=\"2\"");
    auto* entry = new Entry(ThemeColors{7, 8});
    entry->setUrl("http://a/");
    entry->setTitle("a");
    entry->setComment("two\nlines");
    node->addTail(entry);
    auto* separator = new Entry(pinbox::test::kColors);
    separator->setSeparator(true);
    separator->setTitle(kSeparatorTitle);
    node->addTail(separator);
    Folder* deep = insertFolder(tree, "Deep", FolderKind::Ordinary, folder, pinbox::test::kColors);
    insertFolder(tree, "Deeper", FolderKind::Ordinary, deep, pinbox::test::kColors);
    // Entries and subfolders are held apart, so a folder's place among the entries is kept as a
    // number: 1 puts Deep between the bookmark and the separator.
    tree.contentsOf(deep)->m_entriesBefore = 1; // after the first entry

    // Serves twice: the copy must dump the same, and the source must still do so after the copy
    // has been changed and removed.
    const std::string original = dumpTree(tree, folder);
    DetachedFolder copy = cloneFolder(folder);
    ASSERT_NE(copy, nullptr);
    Folder* attached = tree.attachFolder(std::move(copy), model.root, 0);
    EXPECT_EQ(dumpTree(tree, attached), original);
    // Goes two levels down, to the copy of Deeper, and one back up, to check that the copied
    // folders point to their new parents.
    EXPECT_EQ(tree.parentOf(tree.firstChild(tree.firstChild(attached))), tree.firstChild(attached));

    // Nothing is shared: the copy's entries are its own and linked in its own list.
    FolderContents* copied = tree.contentsOf(attached);
    EXPECT_NE(copied, node);
    EXPECT_NE(copied->m_record, node->m_record);
    for (auto it = copied->m_itemList.begin(); it != copied->m_itemList.end(); ++it) {
        // Each entry remembers its own place as a list iterator. Had that been copied along with
        // the other fields, it would still point into the source's list.
        EXPECT_EQ((*it)->pos(), it);
        EXPECT_TRUE((*it)->isLinked());
    }
    EXPECT_NE(copied->m_itemList.front(), entry);
    // Changes an entry of the copy and then frees the whole copy; anything shared would show in
    // the source's dump below.
    copied->m_itemList.front()->setTitle("changed");
    tree.removeFolder(attached);
    EXPECT_EQ(dumpTree(tree, folder), original);
}

TEST(cloneFolder, ACopyOfTheRootIsAnOrdinaryFolder) {
    pinbox::test::Model model;
    DetachedFolder copy = cloneFolder(model.root);
    // Only the kind is changed by copying; the name stays. kindOf is static and works on a folder
    // that is in no tree.
    EXPECT_EQ(FolderTree::kindOf(copy.get()), FolderKind::Ordinary);
    Folder* attached = model.tree.attachFolder(std::move(copy), model.root, 0);
    EXPECT_EQ(FolderTree::kindOf(attached), FolderKind::Ordinary);
    EXPECT_EQ(model.tree.nameOf(attached), "Bookmark");
}

TEST(cloneEntry, KeepsEveryFieldButThePlace) {
    FolderContents node(pinbox::test::kColors);
    // Unequal colours, so that a copy swapping text and background would be noticed.
    auto* entry = new Entry(ThemeColors{1, 2});
    entry->setUrl("u");
    entry->setTitle("t");
    entry->setComment("c");
    entry->setAttributes(" ADD_DATE=\"1\"");
    entry->setSeparator(true);
    // Linked on purpose: the copy must come out unlinked although its source is in a list.
    node.addTail(entry);
    std::unique_ptr<Entry> copy = cloneEntry(*entry);
    EXPECT_FALSE(copy->isLinked());
    EXPECT_EQ(std::make_tuple(copy->url(), copy->title(), copy->comment(), copy->attributes(),
                              copy->textColor(), copy->backColor(), copy->isSeparator()),
              std::make_tuple(entry->url(), entry->title(), entry->comment(), entry->attributes(),
                              entry->textColor(), entry->backColor(), entry->isSeparator()));
}

} // namespace

namespace {

// Moves can nest folders deeper than any file read: a chain of 100,000 is
// copied, written, read and released without recursion (the sanitizer
// build, with its larger frames, would overflow the stack otherwise).
TEST(FolderTree, AChainOfAHundredThousandFoldersBuiltByMovesIsCopiedWrittenAndReleased) {
    constexpr int kDepth = 100000;
    pinbox::test::Model model;
    FolderTree& tree = model.tree;
    std::vector<Folder*> chain;
    chain.reserve(kDepth);
    // First all folders are made side by side under the root; the nesting comes from the moves
    // that follow.
    for (int i = 0; i < kDepth; ++i) {
        chain.push_back(insertFolder(tree, "f" + std::to_string(i), FolderKind::Ordinary,
                                     model.root, pinbox::test::kColors));
    }
    auto* entry = new Entry(pinbox::test::kColors);
    entry->setTitle("deepest");
    tree.contentsOf(chain.back())->addTail(entry);
    // Each folder, last under the root, goes into the one before it.
    for (int i = kDepth - 1; i > 0; --i) {
        // Going from the back, the target is still directly under the root and the folder moved
        // already holds everything deeper. With three folders, f2 goes into f1, then f1 with f2
        // inside goes into f0.
        tree.attachFolder(tree.detachFolder(chain[static_cast<std::size_t>(i)]),
                          chain[static_cast<std::size_t>(i - 1)], 0);
    }
    ASSERT_EQ(tree.parentOf(chain.back()), chain[kDepth - 2]);
    ASSERT_EQ(tree.childCount(model.root), 1);

    DetachedFolder copy = cloneFolder(chain.front());
    int copied = 0;
    // There is one folder per level, so following first children visits the whole copy without
    // recursion. The copy is in no tree yet, but its links can be read all the same.
    for (Folder* at = copy.get(); at != nullptr; at = tree.firstChild(at)) {
        ++copied;
        if (tree.firstChild(at) == nullptr) {
            EXPECT_EQ(tree.nameOf(at), "f" + std::to_string(kDepth - 1));
            EXPECT_EQ(tree.contentsOf(at)->m_itemList.front()->title(), "deepest");
        }
    }
    // The checks inside the loop look only at the last folder reached; this one proves that no
    // level is missing above it.
    EXPECT_EQ(copied, kDepth);

    pinbox::test::TempDir dir;
    const std::string path = dir / "deep.htm";
    ASSERT_TRUE(writeBookmarkFile(path, tree, model.root, pinbox::test::kColors).ok);
    const std::string bytes = pinbox::test::readFile(path);
    std::size_t opened = 0;
    std::size_t closed = 0;
    // An opening tag is not found inside a closing one, because "</DL><p>" has a slash after the
    // bracket, so the two searches count separately.
    for (std::size_t at = 0; (at = bytes.find("<DL><p>", at)) != std::string::npos; ++at) {
        ++opened;
    }
    for (std::size_t at = 0; (at = bytes.find("</DL><p>", at)) != std::string::npos; ++at) {
        ++closed;
    }
    // One list for each folder and one for the root.
    EXPECT_EQ(opened, static_cast<std::size_t>(kDepth) + 1);
    EXPECT_EQ(closed, opened);
    EXPECT_NE(bytes.find(">f99999</H3>\r\n<DL><p>\r\n<DT><A HREF=\"\">deepest</A>"),
              std::string::npos);

    // The reader bounds its nesting but keeps every folder.
    pinbox::test::Model reread;
    ASSERT_TRUE(readBookmarkFile(path, reread.tree, reread.root, pinbox::test::kColors).ok);
    int folders = 0;
    // Starts at the root, which is why the total expected is kDepth + 1. Only the number of
    // folders is compared, not how they are nested.
    for (Folder* at = reread.root; at != nullptr; at = nextFolder(reread.tree, at)) {
        ++folders;
    }
    EXPECT_EQ(folders, kDepth + 1);

    tree.attachFolder(std::move(copy), model.root, 1);
    // Releases the source chain in its full depth, leaving the copy as the root's only child.
    tree.removeFolder(chain.front());
    EXPECT_EQ(tree.childCount(model.root), 1);
    // The copy goes with the tree.
}

} // namespace
