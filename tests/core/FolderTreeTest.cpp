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
    std::map<FolderContents*, std::string> names;
    std::vector<std::string> order;

    FolderTree::Release Recorder() {
        return [this](FolderContents* node) {
            order.push_back(names.at(node));
            delete node;
        };
    }
    Folder* add(FolderTree& tree, const std::string& name, Folder* parent) {
        Folder* item = insertFolder(tree, name, kFolderImage, kOpenFolderImage, parent, kColors);
        names[tree.itemData(item)] = name;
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

    tree.deleteItem(a);
    EXPECT_EQ(releases.order, (std::vector<std::string>{"A1", "A2x", "A2", "A"}));
    EXPECT_EQ(tree.childItem(root), b);
    EXPECT_EQ(tree.prevSiblingItem(b), nullptr);
    EXPECT_EQ(tree.RowOf(b), 0);

    releases.order.clear();
    tree.deleteAllItems();
    EXPECT_EQ(releases.order, (std::vector<std::string>{"B", "root"}));
    EXPECT_EQ(tree.rootItem(), nullptr);
}

TEST(FolderTree, AnItemWhoseDataWasClearedIsRemovedWithoutTouchingItsNode) {
    Releases releases;
    FolderTree tree(releases.Recorder());
    Folder* root = releases.add(tree, "root", kTopLevel);
    Folder* moved = releases.add(tree, "moved", root);
    FolderContents* kept = tree.itemData(moved);
    tree.setItemData(moved, nullptr);

    tree.deleteItem(moved);
    EXPECT_TRUE(releases.order.empty());
    delete kept;
}

TEST(FolderTree, WalksChildrenAndSiblingsInInsertionOrder) {
    FolderTree tree;
    Folder* root = insertFolder(tree, "Bookmark", kRootImage, kRootImage, kTopLevel, kColors);
    Folder* first = tree.insertItem("first", 1, 2, root);
    Folder* second = tree.insertItem("second", 1, 2, root);
    Folder* inner = tree.insertItem("inner", 1, 2, first);

    EXPECT_EQ(tree.rootItem(), root);
    EXPECT_EQ(tree.parentItem(root), kTopLevel);
    EXPECT_EQ(tree.childItem(root), first);
    EXPECT_EQ(tree.nextSiblingItem(first), second);
    EXPECT_EQ(tree.nextSiblingItem(second), nullptr);
    EXPECT_EQ(tree.prevSiblingItem(second), first);
    EXPECT_EQ(tree.parentItem(inner), first);
    EXPECT_EQ(tree.ChildCount(root), 2);
    EXPECT_EQ(tree.Child(root, 1), second);
    EXPECT_EQ(tree.Child(root, 2), nullptr);
    EXPECT_EQ(tree.itemData(first), nullptr);
    EXPECT_EQ(tree.itemImage(root), kRootImage);
    EXPECT_EQ(tree.itemSelectedImage(second), 2);
}

TEST(FolderTree, TakingTheItemsOfAnotherTreeReleasesOnlyTheOldOnes) {
    Releases releases;
    FolderTree tree(releases.Recorder());
    releases.add(tree, "old", kTopLevel);
    FolderTree fresh(releases.Recorder());
    Folder* root = releases.add(fresh, "new", kTopLevel);
    releases.add(fresh, "child", root);

    tree.takeItemsOf(fresh);
    EXPECT_EQ(releases.order, (std::vector<std::string>{"old"}));
    EXPECT_EQ(tree.rootItem(), root);
    EXPECT_EQ(tree.getItemText(tree.childItem(root)), "child");
    EXPECT_EQ(fresh.rootItem(), nullptr);

    tree.deleteItem(root);
    EXPECT_EQ(releases.order, (std::vector<std::string>{"old", "child", "new"}));
}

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
    void TextChanged(Folder*) override { events.push_back("text"); }
};

TEST(FolderTree, ADetachedFolderKeepsItsSubtreeAndComesBackWhereItIsPut) {
    Releases releases;
    FolderTree tree(releases.Recorder());
    Folder* root = releases.add(tree, "root", kTopLevel);
    Folder* a = releases.add(tree, "A", root);
    Folder* a1 = releases.add(tree, "A1", a);
    Folder* b = releases.add(tree, "B", root);
    Folder* c = releases.add(tree, "C", root);
    FolderContents* nodeA = tree.itemData(a);

    DetachedFolder detached = tree.detachItem(a);
    EXPECT_TRUE(releases.order.empty()) << "nothing is released";
    EXPECT_EQ(tree.childItem(root), b);
    EXPECT_EQ(tree.RowOf(b), 0);
    EXPECT_EQ(tree.RowOf(c), 1);

    // Back between B and C; a row past the end goes last.
    EXPECT_EQ(tree.attachItem(std::move(detached), root, 1), a);
    EXPECT_EQ(tree.nextSiblingItem(b), a);
    EXPECT_EQ(tree.nextSiblingItem(a), c);
    EXPECT_EQ(tree.RowOf(c), 2);
    EXPECT_EQ(tree.parentItem(a), root);
    EXPECT_EQ(tree.itemData(a), nodeA);
    EXPECT_EQ(tree.childItem(a), a1);
    EXPECT_EQ(tree.attachItem(tree.detachItem(b), c, 99), b);
    EXPECT_EQ(tree.parentItem(b), c);
    EXPECT_EQ(tree.RowOf(a), 0);

    // A detached folder that is dropped frees its subtree's nodes with it.
    DetachedFolder dropped = tree.detachItem(a);
    dropped.reset();
    EXPECT_TRUE(releases.order.empty()) << "the tree's release is for its own items";
    tree.deleteAllItems();
    EXPECT_EQ(releases.order, (std::vector<std::string>{"B", "C", "root"}));
}

TEST(FolderTree, TellsItsObserverOfEveryChangeBeforeAndAfter) {
    FolderTree tree;
    Recorder recorder;
    tree.setObserver(&recorder);
    Folder* root = insertFolder(tree, "Bookmark", kRootImage, kRootImage, kTopLevel, kColors);
    insertFolder(tree, "a", kFolderImage, kOpenFolderImage, root, kColors);
    Folder* b = insertFolder(tree, "b", kFolderImage, kOpenFolderImage, root, kColors);
    tree.setItemText(b, "renamed");
    DetachedFolder detached = tree.detachItem(b);
    tree.attachItem(std::move(detached), root, 0);
    tree.deleteItem(b);
    tree.deleteAllItems();
    EXPECT_EQ(recorder.events,
              (std::vector<std::string>{"+0", "+end", "+0", "+end", "+1", "+end", "text", "-1",
                                        "-end", "+0", "+end", "-0", "-end", "reset", "reset-end"}));
}

TEST(FolderNode, NewFoldersAndEntriesTakeTheColoursOfTheirMoment) {
    FolderTree tree;
    const ThemeColors dark{0xFFFFFF, 0x202020};
    Folder* folder = insertFolder(tree, "f", kFolderImage, kOpenFolderImage, kTopLevel, dark);
    FolderContents* node = tree.itemData(folder);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->m_record->textColor(), 0xFFFFFFu);
    EXPECT_EQ(node->m_record->backColor(), 0x202020u);
    EXPECT_FALSE(node->m_record->isLinked());

    auto* first = new Entry(kColors);
    auto* second = new Entry(kColors);
    node->addTail(second);
    node->insertBefore(second->pos(), first);
    EXPECT_EQ(node->m_itemList.front(), first);
    EXPECT_TRUE(first->isLinked());
    EXPECT_EQ(*first->pos(), first);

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
        insertFolder(tree, "A", kFolderImage, kOpenFolderImage, model.root, pinbox::test::kColors);
    FolderContents* node = tree.itemData(folder);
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
    Folder* deep =
        insertFolder(tree, "Deep", kFolderImage, kOpenFolderImage, folder, pinbox::test::kColors);
    insertFolder(tree, "Deeper", kFolderImage, kOpenFolderImage, deep, pinbox::test::kColors);
    tree.itemData(deep)->m_entriesBefore = 1; // after the first entry

    const std::string original = dumpTree(tree, folder);
    DetachedFolder copy = cloneFolder(folder);
    ASSERT_NE(copy, nullptr);
    Folder* attached = tree.attachItem(std::move(copy), model.root, 0);
    EXPECT_EQ(dumpTree(tree, attached), original);
    EXPECT_EQ(tree.parentItem(tree.childItem(tree.childItem(attached))), tree.childItem(attached));

    // Nothing is shared: the copy's entries are its own and linked in its own list.
    FolderContents* copied = tree.itemData(attached);
    EXPECT_NE(copied, node);
    EXPECT_NE(copied->m_record, node->m_record);
    for (auto it = copied->m_itemList.begin(); it != copied->m_itemList.end(); ++it) {
        EXPECT_EQ((*it)->pos(), it);
        EXPECT_TRUE((*it)->isLinked());
    }
    EXPECT_NE(copied->m_itemList.front(), entry);
    copied->m_itemList.front()->setTitle("changed");
    tree.deleteItem(attached);
    EXPECT_EQ(dumpTree(tree, folder), original);
}

TEST(cloneFolder, ACopyOfTheRootIsAnOrdinaryFolder) {
    pinbox::test::Model model;
    DetachedFolder copy = cloneFolder(model.root);
    EXPECT_EQ(FolderTree::itemImage(copy.get()), kFolderImage);
    Folder* attached = model.tree.attachItem(std::move(copy), model.root, 0);
    EXPECT_EQ(model.tree.itemSelectedImage(attached), kOpenFolderImage);
    EXPECT_EQ(model.tree.getItemText(attached), "Bookmark");
}

TEST(cloneEntry, KeepsEveryFieldButThePlace) {
    FolderContents node(pinbox::test::kColors);
    auto* entry = new Entry(ThemeColors{1, 2});
    entry->setUrl("u");
    entry->setTitle("t");
    entry->setComment("c");
    entry->setAttributes(" ADD_DATE=\"1\"");
    entry->setSeparator(true);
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
    for (int i = 0; i < kDepth; ++i) {
        chain.push_back(insertFolder(tree, "f" + std::to_string(i), kFolderImage, kOpenFolderImage,
                                     model.root, pinbox::test::kColors));
    }
    auto* entry = new Entry(pinbox::test::kColors);
    entry->setTitle("deepest");
    tree.itemData(chain.back())->addTail(entry);
    // Each folder, last under the root, goes into the one before it.
    for (int i = kDepth - 1; i > 0; --i) {
        tree.attachItem(tree.detachItem(chain[static_cast<std::size_t>(i)]),
                        chain[static_cast<std::size_t>(i - 1)], 0);
    }
    ASSERT_EQ(tree.parentItem(chain.back()), chain[kDepth - 2]);
    ASSERT_EQ(tree.ChildCount(model.root), 1);

    DetachedFolder copy = cloneFolder(chain.front());
    int copied = 0;
    for (Folder* at = copy.get(); at != nullptr; at = tree.childItem(at)) {
        ++copied;
        if (tree.childItem(at) == nullptr) {
            EXPECT_EQ(tree.getItemText(at), "f" + std::to_string(kDepth - 1));
            EXPECT_EQ(tree.itemData(at)->m_itemList.front()->title(), "deepest");
        }
    }
    EXPECT_EQ(copied, kDepth);

    pinbox::test::TempDir dir;
    const std::string path = dir / "deep.htm";
    ASSERT_TRUE(writeBookmarkFile(path, tree, model.root, pinbox::test::kColors).ok);
    const std::string bytes = pinbox::test::ReadFile(path);
    std::size_t opened = 0;
    std::size_t closed = 0;
    for (std::size_t at = 0; (at = bytes.find("<DL><p>", at)) != std::string::npos; ++at) {
        ++opened;
    }
    for (std::size_t at = 0; (at = bytes.find("</DL><p>", at)) != std::string::npos; ++at) {
        ++closed;
    }
    EXPECT_EQ(opened, static_cast<std::size_t>(kDepth) + 1);
    EXPECT_EQ(closed, opened);
    EXPECT_NE(bytes.find(">f99999</H3>\r\n<DL><p>\r\n<DT><A HREF=\"\">deepest</A>"),
              std::string::npos);

    // The reader bounds its nesting but keeps every folder.
    pinbox::test::Model reread;
    ASSERT_TRUE(readBookmarkFile(path, reread.tree, reread.root, pinbox::test::kColors).ok);
    int folders = 0;
    for (Folder* at = reread.root; at != nullptr; at = nextFolder(reread.tree, at)) {
        ++folders;
    }
    EXPECT_EQ(folders, kDepth + 1);

    tree.attachItem(std::move(copy), model.root, 1);
    tree.deleteItem(chain.front());
    EXPECT_EQ(tree.ChildCount(model.root), 1);
    // The copy goes with the tree.
}

} // namespace
