/*
 * Checks that subfolders keep their place among a folder's entries while entries are inserted,
 * removed and moved. A subfolder's place is the number of entries before it, so a change to the
 * entries calls for new counts. SubfolderAnchors is made before the change and applied after it to
 * work them out. Each case starts from a fresh reading of kFile, makes its change, saves and
 * rereads the file, then undoes the change and expects the first order again. The orders are
 * compared as short strings made by fileOrder.
 */
#include "ModelHelpers.h"
#include "TestFiles.h"

#include "model/BookmarkReader.h"
#include "model/BookmarkWriter.h"
#include "model/FolderContents.h"
#include "model/SubfolderPlaces.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using pinbox::test::kColors;
using pinbox::test::Model;

// A folder holding subfolders between its entries, and a separator.
constexpr const char* kFile = "<DL><p>\n"
                              "<DT><A HREF=\"a\">A</A>\n"
                              "<DT><A HREF=\"b\">B</A>\n"
                              "<DT><H3>Sub</H3>\n"
                              "<DL><p>\n<DT><A HREF=\"s\">S</A>\n</DL><p>\n"
                              "<DT><A HREF=\"c\">C</A>\n"
                              "<HR>\n"
                              "<DT><H3>Sub2</H3>\n"
                              "<DL><p>\n</DL><p>\n"
                              "<DT><A HREF=\"d\">D</A>\n"
                              "</DL><p>\n";
// Brackets mark a subfolder and "-" the separator. Sub has two entries before it (A, B) and Sub2
// four (A, B, C and the separator), so their places are 2 and 4.
constexpr const char* kAsRead = "A B [Sub] C - [Sub2] D";

// The root's subfolders and entries in the order of the file.
std::string fileOrder(const FolderTree& tree, Folder* folder) {
    std::string out;
    visitInFileOrder(
        tree, folder,
        [&](Folder* child) { out += (out.empty() ? "[" : " [") + tree.nameOf(child) + "]"; },
        [&](const Entry* entry) {
            out += (out.empty() ? "" : " ") + (entry->isSeparator() ? "-" : entry->title().str());
        });
    return out;
}

// Finds the first match, so titles in a case must be unique. Null means that the entry is not in
// the folder now, which the undo below relies on.
Entry* visitEntry(const FolderTree& tree, Folder* folder, const std::string& title) {
    for (Entry* entry : tree.contentsOf(folder)->m_itemList) {
        if ((entry->isSeparator() ? "-" : entry->title().str()) == title) {
            return entry;
        }
    }
    return nullptr;
}

enum class Change { Insert, Remove, Move };

// A removal does not use `before`, so those cases leave it null.
struct Case {
    const char* what;
    Change change;
    std::vector<std::string> entries; // inserted (new titles), removed or moved
    const char* before;               // where they go: an entry's title, or null for the end
    const char* expected;
};

// Each change the way the document makes it: the anchors taken before and
// applied after, the places put back by the undo of a removal or move.
TEST(SubfolderPlaces, FollowTheirNeighboursThroughEveryChangeSaveAndReread) {
    // Inserting N1 and N2 before C, where Sub also stands, leaves Sub at place 2 and shifts Sub2
    // from 4 to 6. Inserting NEW before B instead puts it ahead of Sub, whose place grows from 2
    // to 3.
    const std::vector<Case> cases = {
        {"insert at the start", Change::Insert, {"NEW"}, "A", "NEW A B [Sub] C - [Sub2] D"},
        {"insert in the middle", Change::Insert, {"NEW"}, "B", "A NEW B [Sub] C - [Sub2] D"},
        {"insert where a subfolder stands",
         Change::Insert,
         {"N1", "N2"},
         "C",
         "A B [Sub] N1 N2 C - [Sub2] D"},
        {"insert before the separator", Change::Insert, {"NEW"}, "-", "A B [Sub] C NEW - [Sub2] D"},
        {"insert at the end", Change::Insert, {"NEW"}, nullptr, "A B [Sub] C - [Sub2] D NEW"},
        {"remove the first", Change::Remove, {"A"}, nullptr, "B [Sub] C - [Sub2] D"},
        {"remove before a subfolder", Change::Remove, {"B"}, nullptr, "A [Sub] C - [Sub2] D"},
        {"remove after a subfolder", Change::Remove, {"C"}, nullptr, "A B [Sub] - [Sub2] D"},
        {"remove the last", Change::Remove, {"D"}, nullptr, "A B [Sub] C - [Sub2]"},
        {"remove both sides", Change::Remove, {"B", "C", "-"}, nullptr, "A [Sub] [Sub2] D"},
        {"remove all", Change::Remove, {"A", "B", "C", "-", "D"}, nullptr, "[Sub] [Sub2]"},
        {"move the first to the end", Change::Move, {"A"}, nullptr, "B [Sub] C - [Sub2] D A"},
        {"move the last to the start", Change::Move, {"D"}, "A", "D A B [Sub] C - [Sub2]"},
        {"move across a subfolder", Change::Move, {"C"}, "A", "C A B [Sub] - [Sub2] D"},
        {"move to where a subfolder stands", Change::Move, {"A"}, "C", "B [Sub] A C - [Sub2] D"},
    };
    pinbox::test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Model model;
        FolderTree& tree = model.tree;
        ASSERT_TRUE(readBookmarkText(kFile, tree, model.root, kColors).ok);
        ASSERT_EQ(fileOrder(tree, model.root), kAsRead);
        FolderContents& node = *tree.contentsOf(model.root);
        Entry* before = c.before != nullptr ? visitEntry(tree, model.root, c.before) : nullptr;
        // Found before anything changes. Each entry is then inserted before this same position,
        // which keeps the order of the list: N1, then N2, then C.
        EntryIterator at = before != nullptr ? before->pos() : node.m_itemList.end();
        std::vector<Entry*> touched;
        // These are plain counts, which fit only the original entries, so they are kept for the
        // undo and not used for the change itself.
        const std::vector<std::size_t> placesBefore = subfolderPlaces(tree, model.root);
        if (c.change == Change::Insert) {
            // Must be made before the first insertion, while the subfolders' neighbours are still
            // the old ones.
            const SubfolderAnchors anchors(tree, model.root);
            for (const std::string& title : c.entries) {
                auto* entry = new Entry(kColors);
                entry->setTitle(title);
                node.insertBefore(at, entry);
                touched.push_back(entry);
            }
            anchors.apply();
        } else {
            for (const std::string& title : c.entries) {
                touched.push_back(visitEntry(tree, model.root, title));
            }
            // The entries about to leave are named, because a subfolder cannot be placed by one of
            // them: once B is removed, Sub has to follow A.
            const SubfolderAnchors anchors(tree, model.root, touched);
            for (Entry* entry : touched) {
                // Until the erase, the entry stands in the list twice, so its old position is
                // taken before the insertion and exactly that one is erased.
                EntryIterator old = entry->pos();
                if (c.change == Change::Move) {
                    node.insertBefore(at, entry);
                    node.m_itemList.erase(old);
                } else {
                    // Takes the entry out of the list without destroying it; `touched` keeps the
                    // pointer for the undo.
                    node.removeAt(entry);
                }
            }
            anchors.apply();
        }
        EXPECT_EQ(fileOrder(tree, model.root), c.expected);

        // The same order must survive the file, which shows that the writer uses the new places
        // and the reader finds them again. The next case overwrites the file.
        const std::string path = dir / "places.htm";
        ASSERT_TRUE(writeBookmarkFile(path, tree, model.root, kColors).ok);
        Model reread;
        ASSERT_TRUE(readBookmarkFile(path, reread.tree, reread.root, kColors).ok);
        EXPECT_EQ(fileOrder(reread.tree, reread.root), c.expected);

        // And back, as an undo does it.
        if (c.change == Change::Insert) {
            // The inserted entries are the ones leaving now, so the anchors pass over them, and
            // the saved counts are not needed. The removed entries are deleted here, as nothing
            // will put them back.
            const SubfolderAnchors anchors(tree, model.root, touched);
            for (Entry* entry : touched) {
                delete node.removeAt(entry);
            }
            anchors.apply();
        } else {
            // Goes backwards so that each entry finds its follower already in place. After
            // removing B, C and "-", the separator goes back before D, then C before it, then B
            // before C. Going forwards, B would not find C and would land at the end.
            for (auto it = touched.rbegin(); it != touched.rend(); ++it) {
                Entry* entry = *it;
                // Every entry but the last of a removed run went back before
                // the one after it.
                const std::string title = entry->isSeparator() ? "-" : entry->title().str();
                const std::string after[] = {"A", "B", "C", "-", "D"};
                Entry* next = nullptr;
                // Stops one short of the end: D has no follower, so `next` stays null and D goes
                // to the end of the list.
                for (std::size_t i = 0; i + 1 < std::size(after); ++i) {
                    if (after[i] == title) {
                        next = visitEntry(tree, model.root, after[i + 1]);
                    }
                }
                if (c.change == Change::Move) {
                    EntryIterator old = entry->pos();
                    node.insertBefore(next != nullptr ? next->pos() : node.m_itemList.end(), entry);
                    node.m_itemList.erase(old);
                } else {
                    node.insertBefore(next != nullptr ? next->pos() : node.m_itemList.end(), entry);
                }
            }
            // Comes after all entries are back, since the counts 2 and 4 mean the right places
            // only among the original five.
            setSubfolderPlaces(tree, model.root, placesBefore);
        }
        EXPECT_EQ(fileOrder(tree, model.root), kAsRead);
    }
}

TEST(SubfolderPlaces, APlacePastTheEndOrBehindTheFolderAheadIsReadAsTheFileHasIt) {
    Model model;
    FolderTree& tree = model.tree;
    ASSERT_TRUE(readBookmarkText(kFile, tree, model.root, kColors).ok);
    // The places as read, before they are spoiled below.
    EXPECT_EQ(subfolderPlaces(tree, model.root), (std::vector<std::size_t>{2, 4}));
    Folder* sub = tree.firstChild(model.root);
    Folder* sub2 = tree.nextSibling(sub);
    // A count beyond the folder's five entries is read as 5. Sub2's 0 would put it ahead of Sub,
    // which comes first among the subfolders, so it is raised to Sub's 5.
    tree.contentsOf(sub)->m_entriesBefore = SIZE_MAX;
    tree.contentsOf(sub2)->m_entriesBefore = 0;
    EXPECT_EQ(subfolderPlaces(tree, model.root), (std::vector<std::size_t>{5, 5}));
    EXPECT_EQ(fileOrder(tree, model.root), "A B C - D [Sub] [Sub2]");
    // An entry added then goes after them, where the user put it.
    const SubfolderAnchors anchors(tree, model.root);
    auto* entry = new Entry(kColors);
    entry->setTitle("NEW");
    // The list now has six entries. Both subfolders must stay at 5, behind D, although the
    // SIZE_MAX stored in Sub would by itself now be read as 6 and put them after NEW.
    tree.contentsOf(model.root)->addTail(entry);
    anchors.apply();
    EXPECT_EQ(fileOrder(tree, model.root), "A B C - D [Sub] [Sub2] NEW");
}

} // namespace
