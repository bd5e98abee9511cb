/*
 * Checks the three ways of settling groups of duplicates: keeping one member, merging them into
 * one, and marking them as not duplicates. Each planner takes groups found in a model and returns
 * a TreeChange, which alters the tree when applied through a TreeEditor and puts it back when
 * reverted. Groups and changes refer to entries of the model, so the model has to stay alive while
 * they are used. Results are checked in the tree and, in several tests, again after writing the
 * model out and reading it back, since both must agree.
 */
#include "duplicates/DuplicatePlans.h"

#include "ModelHelpers.h"
#include "model/BookmarkReader.h"
#include "model/FolderContents.h"
#include "model/FolderWalk.h"
#include "model/TagAttributes.h"
#include "model/TreeDump.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using pinbox::test::kColors;
using pinbox::test::Model;
using pinbox::test::writeToString;

// With all five options on, the fixture gives three groups of three, two and two members. The
// counts expected below rest on those seven.
const AddressOptions kAll{true, true, true, true, true};

// A freshly loaded model with two snapshots taken before any change: the dump of the tree and the
// text the writer makes of it. Reverts are measured against both.
struct Fixture {
    Fixture() {
        // EXPECT is used because the ASSERT macros contain a return that a constructor cannot
        // hold. A failed read is reported and the test continues.
        EXPECT_TRUE(readBookmarkFile(PINBOX_TEST_DATA_DIR "/duplicates.htm", model.tree, model.root,
                                     kColors)
                        .ok);
        original = dumpTree(model.tree, model.root);
        written = writeToString(model);
    }
    std::vector<DuplicateGroup> groups(const AddressOptions& options = kAll) const {
        // Searches anew on each call, so the result reflects the tree as it is at that moment,
        // including changes applied since.
        return findDuplicates(model.tree, model.root, AddressNormaliser(options));
    }
    Model model;
    std::string original;
    std::string written;
};

// The titles of the entries below `root`, in the order of the folders' walk.
std::vector<std::string> titles(const FolderTree& tree, Folder* root) {
    std::vector<std::string> all;
    forEachFolderBelow(tree, root, [&](Folder* folder) {
        for (Entry* entry : tree.contentsOf(folder)->m_itemList) {
            // Separators sit in the same list as bookmarks and are left out here.
            if (!entry->isSeparator()) {
                all.push_back(entry->title());
            }
        }
    });
    return all;
}

// The first entry of the title below the root; fails the test when there is none.
const Entry* entryTitled(const Model& model, std::string_view title) {
    const Entry* found = nullptr;
    forEachFolderBelow(model.tree, model.root, [&](Folder* folder) {
        for (Entry* entry : model.tree.contentsOf(folder)->m_itemList) {
            // The walk goes on after a hit, so the null check is what keeps the first of several
            // entries with the same title.
            if (found == nullptr && entry->title() == title) {
                found = entry;
            }
        }
    });
    EXPECT_NE(found, nullptr) << "no entry " << title;
    // Still null when nothing matched; the caller must check it or pass it to attribute(), which
    // accepts null.
    return found;
}

std::string attribute(const Entry* entry, std::string_view name) {
    if (entry == nullptr) {
        // The bracketed texts match no expected value, so a missing entry or attribute shows up as
        // a readable mismatch. They also keep an absent attribute apart from one that is present
        // but empty.
        return "(no entry)";
    }
    std::optional<std::string_view> value = findAttribute(entry->attributes(), name);
    return value ? std::string(*value) : "(none)";
}

// What the writer makes of the model, read back into `back`.
void writeAndReadBack(const Model& model, Model& back) {
    // The ASSERT leaves this function only; the caller then goes on with whatever was read.
    ASSERT_TRUE(readBookmarkText(writeToString(model), back.tree, back.root, kColors).ok);
}

// Applies, reverts and applies again, checking that each revert gives back
// the tree and file as they were and each apply the same result.
void applyRevertReapply(Fixture& f, TreeChange& change) {
    TreeEditor editor(f.model.tree);
    change.apply(editor);
    const std::string done = dumpTree(f.model.tree, f.model.root);
    const std::string doneWritten = writeToString(f.model);
    // Without this, a change that did nothing would pass all the comparisons that follow.
    EXPECT_NE(done, f.original);
    change.revert(editor);
    EXPECT_EQ(dumpTree(f.model.tree, f.model.root), f.original);
    EXPECT_EQ(writeToString(f.model), f.written);
    // The change is left applied, so callers look at the finished result after this returns and
    // can revert it themselves.
    change.apply(editor);
    EXPECT_EQ(dumpTree(f.model.tree, f.model.root), done);
    EXPECT_EQ(writeToString(f.model), doneWritten);
}

TEST(DuplicatePlans, KeepOneKeepsWhatTheRuleSays) {
    struct Case {
        const char* name;
        KeepRule::Which which;
        const char* folder; // for InFolder: a folder path
        std::vector<std::string> titles;
    };
    // A folder rule counts direct members only: with Work, the news group stays whole although
    // "News &amp; more" lies in Work/Deep, and just "Guide again" goes. A group with no dates,
    // such as the bookmarklets, keeps its first member under either date rule.
    const Case cases[] = {
        {"oldest",
         KeepRule::Which::Oldest,
         nullptr,
         {"Bookmarklet", "Nothing", "Nothing either", "Solo", "Guide", "News over http"}},
        {"newest",
         KeepRule::Which::Newest,
         nullptr,
         {"Example News", "Guide again", "Bookmarklet", "Nothing", "Nothing either", "Solo"}},
        {"in Work",
         KeepRule::Which::InFolder,
         "Work",
         {"Example News", "Bookmarklet", "Bookmarklet copy", "Nothing", "Nothing either", "Solo",
          "Guide", "News &amp; more", "News over http"}},
        {"in Deep",
         KeepRule::Which::InFolder,
         "Deep",
         {"Guide again", "Bookmarklet", "Bookmarklet copy", "Nothing", "Nothing either", "Solo",
          "Guide", "News &amp; more"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        KeepRule rule{c.which, nullptr};
        if (c.folder != nullptr) {
            // Work is the root's first subfolder and Deep is the first inside Work, so these
            // lookups depend on the folder order in the fixture. Any folder text other than "Work"
            // selects Deep.
            Folder* work = f.model.tree.firstChild(f.model.root);
            rule.folder = std::string(c.folder) == "Work" ? work : f.model.tree.firstChild(work);
        }
        std::vector<DuplicateGroup> groups = f.groups();
        // Planned while the tree is untouched; the check below makes sure that planning alone
        // leaves it so.
        TreeChange change = planKeepOne(groups, rule);
        EXPECT_EQ(dumpTree(f.model.tree, f.model.root), f.original) << "planning changes nothing";
        applyRevertReapply(f, change);
        EXPECT_EQ(titles(f.model.tree, f.model.root), c.titles);
        Model back;
        writeAndReadBack(f.model, back);
        EXPECT_EQ(titles(back.tree, back.root), c.titles);
    }
}

TEST(DuplicatePlans, NewestAndOldestPreferBookmarksWithADate) {
    Model model;
    ASSERT_TRUE(readBookmarkText("<DL><p><DT><A HREF=\"http://a/\">none</A>"
                                 "<DT><A HREF=\"http://a/\" ADD_DATE=\"5\">five</A>"
                                 "<DT><A HREF=\"http://a/\" ADD_DATE=\"9\">nine</A>"
                                 "<DT><A HREF=\"http://a/\" ADD_DATE=\"5\">five again</A></DL>",
                                 model.tree, model.root, kColors)
                    .ok);
    std::vector<DuplicateGroup> groups =
        findDuplicates(model.tree, model.root, AddressNormaliser());
    ASSERT_EQ(groups.size(), 1u);
    // Member 0 has no date and is passed over. Members 1 and 3 share the lowest date, 5, and the
    // earlier one wins the tie.
    EXPECT_EQ(memberToKeep(groups[0], {KeepRule::Which::Oldest, nullptr}), 1u);
    EXPECT_EQ(memberToKeep(groups[0], {KeepRule::Which::Newest, nullptr}), 2u);
    // All four lie directly in the root, so the first is taken. With no folder given, as below, no
    // member matches and there is nothing to keep.
    EXPECT_EQ(memberToKeep(groups[0], {KeepRule::Which::InFolder, model.root}), 0u);
    EXPECT_EQ(memberToKeep(groups[0], {KeepRule::Which::InFolder, nullptr}), std::nullopt);
}

TEST(DuplicatePlans, KeepOneInAFolderLeavesGroupsWithoutAMemberThere) {
    Fixture f;
    Folder* deep = f.model.tree.firstChild(f.model.tree.firstChild(f.model.root));
    std::vector<DuplicateGroup> groups = f.groups();
    TreeChange change = planKeepOne(groups, {KeepRule::Which::InFolder, deep});
    // Three news members less the one in Deep makes two removals; the other two groups add none.
    EXPECT_EQ(change.removedCount(), 2u) << "only the news group has a member in Deep";
}

TEST(DuplicatePlans, MergeKeepsEverythingTheGroupCarried) {
    Fixture f;
    std::vector<DuplicateGroup> groups = f.groups();
    // The plan below covers just the first group, so the test relies on the news group being
    // first, as the largest.
    ASSERT_EQ(groups[0].key, "https://example.com/news");
    TreeChange change = planMerge(std::span(groups).first(1));
    applyRevertReapply(f, change);
    EXPECT_EQ(change.removedCount(), 2u);

    Model back;
    writeAndReadBack(f.model, back);
    // The same checks run on the changed tree and on the model read back from its written text, so
    // a merged value that the writer lost would fail the second round.
    for (const Model* model : {&f.model, &back}) {
        SCOPED_TRACE(model == &back ? "read back" : "in the tree");
        const Entry* kept = entryTitled(*model, "Example News");
        ASSERT_NE(kept, nullptr);
        EXPECT_EQ(kept->url(), "https://example.com/news/") << "the first member stays";
        // The first two members were added at 300 and 100, so 50 comes from the third: the
        // earliest date of the group survives, whichever member is kept.
        EXPECT_EQ(attribute(kept, "ADD_DATE"), "50");
        EXPECT_EQ(attribute(kept, "LAST_MODIFIED"), "500");
        EXPECT_EQ(attribute(kept, "LAST_VISIT"), "700");
        EXPECT_EQ(attribute(kept, "TAGS"), "news,daily,world");
        EXPECT_EQ(attribute(kept, "ICON"), "data:image/png;base64,AAAA");
        EXPECT_EQ(kept->comment(), "From Firefox\nFrom Chromium") << "each comment once";
        EXPECT_EQ(titles(model->tree, model->root),
                  (std::vector<std::string>{"Example News", "Guide again", "Bookmarklet",
                                            "Bookmarklet copy", "Nothing", "Nothing either", "Solo",
                                            "Guide"}));
    }
}

TEST(DuplicatePlans, MergeTakesThePickedTitleAndMember) {
    Fixture f;
    std::vector<DuplicateGroup> groups = f.groups();
    // The first number is the member that stays, the second the one whose title it takes. Here
    // member 2, "News over http", keeps its address and receives the title of member 1, "News
    // &amp; more".
    const MergePick picks[] = {{2, 1}};
    TreeChange change = planMerge(std::span(groups).first(1), picks);
    applyRevertReapply(f, change);
    const Entry* kept = entryTitled(f.model, "News &amp; more");
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->url(), "http://www.example.com/news");
    EXPECT_EQ(attribute(kept, "ADD_DATE"), "50");
    // The same tags, in the same order, as when the first member is kept: the joining follows the
    // order of the group, not the pick.
    EXPECT_EQ(attribute(kept, "TAGS"), "news,daily,world");
    EXPECT_EQ(kept->comment(), "From Firefox\nFrom Chromium");
}

TEST(DuplicatePlans, MergingEveryGroupLeavesOneBookmarkPerAddress) {
    Fixture f;
    std::vector<DuplicateGroup> groups = f.groups();
    ASSERT_EQ(groups.size(), 3u);
    TreeChange change = planMerge(groups);
    applyRevertReapply(f, change);
    EXPECT_TRUE(f.groups().empty());
    // Seven members in three groups: one of each stays and is changed, which makes three, and the
    // other four are removed.
    EXPECT_EQ(change.removedCount(), 4u);
    EXPECT_EQ(change.changedCount(), 3u);
    // Comments that do not differ are not repeated; a group without dates gets none.
    EXPECT_EQ(entryTitled(f.model, "Guide again")->comment(), "");
    EXPECT_EQ(attribute(entryTitled(f.model, "Guide again"), "LAST_VISIT"), "900");
    EXPECT_EQ(attribute(entryTitled(f.model, "Bookmarklet"), "ADD_DATE"), "(none)");
    TreeEditor editor(f.model.tree);
    // This is a different TreeEditor from the one that applied the change, whose scope has ended.
    // What is needed to undo the change travels with the TreeChange, not with the editor.
    change.revert(editor);
    EXPECT_EQ(f.groups().size(), 3u);
}

TEST(DuplicatePlans, MergedTagsStayOneAttributeInTheFile) {
    Model model;
    // The first TAGS value is in single quotes and holds double quotes, which would end a
    // double-quoted value early if they were written back raw.
    ASSERT_TRUE(readBookmarkText("<DL><p><DT><A HREF=\"http://a/\" TAGS='say \"hi\", x'>a</A>"
                                 "<DT><A HREF=\"http://a/\" TAGS=\"x,y\" E=>b</A></DL>",
                                 model.tree, model.root, kColors)
                    .ok);
    std::vector<DuplicateGroup> groups =
        findDuplicates(model.tree, model.root, AddressNormaliser());
    TreeChange change = planMerge(groups);
    TreeEditor editor(model.tree);
    change.apply(editor);
    Model back;
    writeAndReadBack(model, back);
    const Entry* kept = entryTitled(back, "a");
    // The lists are split at commas, trimmed and joined with each tag once: say "hi" and x from
    // the first, then y from the second, whose x is already there. The quotes come back as
    // entities.
    EXPECT_EQ(attribute(kept, "TAGS"), "say &quot;hi&quot;,x,y");
    // E is found on the second bookmark alone and has an empty value. It must reach the kept one
    // as present but empty, not be dropped.
    EXPECT_EQ(attribute(kept, "E"), "");
}

TEST(DuplicatePlans, ASubfolderKeepsItsPlaceAmongTheEntriesThatStay) {
    Model model;
    ASSERT_TRUE(readBookmarkText("<DL><p><DT><A HREF=\"http://a/\" ADD_DATE=\"9\">a</A>"
                                 "<DT><A HREF=\"http://b/\" ADD_DATE=\"9\">b</A>"
                                 "<DT><H3>F</H3><DL><p></DL><p>"
                                 "<DT><A HREF=\"http://a/\" ADD_DATE=\"1\">a2</A>"
                                 "<DT><A HREF=\"http://b/\" ADD_DATE=\"1\">b2</A></DL>",
                                 model.tree, model.root, kColors)
                    .ok);
    const std::string before = dumpTree(model.tree, model.root);
    std::vector<DuplicateGroup> groups =
        findDuplicates(model.tree, model.root, AddressNormaliser());
    // Oldest keeps a2 and b2, dated 1, and removes a and b, dated 9, which are the two entries
    // that stand before the subfolder.
    TreeChange change = planKeepOne(groups, {KeepRule::Which::Oldest, nullptr});
    TreeEditor editor(model.tree);
    change.apply(editor);
    // F stood after two entries, and both are gone, so it now comes first. If its place were still
    // counted as two entries in, it would end up behind a2 and b2.
    EXPECT_EQ(dumpTree(model.tree, model.root),
              "+ \"Bookmark\"\n"
              "  + \"F\"\n"
              "  - \"a2\" <\"http://a/\"> text=0 back=16777215 @ADD_DATE=\"1\"\n"
              "  - \"b2\" <\"http://b/\"> text=0 back=16777215 @ADD_DATE=\"1\"\n");
    change.revert(editor);
    // The revert has to restore the subfolder's place as well as the removed entries; the dump
    // shows both.
    EXPECT_EQ(dumpTree(model.tree, model.root), before);
}

TEST(DuplicatePlans, NotADuplicateHidesTheGroupInTheFileToo) {
    Fixture f;
    std::vector<DuplicateGroup> groups = f.groups();
    // The news group is first by size; the other two have two members each and are ordered by key,
    // which puts this one last. subspan(2) below therefore picks it alone.
    ASSERT_EQ(groups[2].key, "javascript:void(0)");
    TreeChange change = planNotDuplicate(std::span(groups).subspan(2));
    applyRevertReapply(f, change);
    EXPECT_EQ(f.groups().size(), 2u);
    Model back;
    writeAndReadBack(f.model, back);
    // The mark is an attribute of the bookmarks themselves, so it is written with them and hides
    // the group again after a reload.
    EXPECT_EQ(findDuplicates(back.tree, back.root, AddressNormaliser(kAll)).size(), 2u);
    const std::string mark = notDuplicateMark("javascript:void(0)", 2);
    EXPECT_EQ(attribute(entryTitled(back, "Bookmarklet"), kNotDuplicateAttribute), mark);
    EXPECT_EQ(attribute(entryTitled(back, "Bookmarklet copy"), kNotDuplicateAttribute), mark);
    // The rest of the file is as it was.
    EXPECT_EQ(attribute(entryTitled(back, "Example News"), kNotDuplicateAttribute), "(none)");

    TreeEditor editor(f.model.tree);
    change.revert(editor);
    EXPECT_EQ(f.groups().size(), 3u);
}

TEST(DuplicatePlans, MergingAMarkedGroupDropsItsMark) {
    Fixture f;
    std::vector<DuplicateGroup> groups = f.groups();
    TreeEditor editor(f.model.tree);
    TreeChange mark = planNotDuplicate(groups);
    mark.apply(editor);
    ASSERT_TRUE(f.groups().empty());
    // Built from the groups found before marking: the search would no longer return them, but
    // their members still point at the entries, which now carry marks.
    TreeChange merge = planMerge(groups);
    merge.apply(editor);
    EXPECT_EQ(attribute(entryTitled(f.model, "Example News"), kNotDuplicateAttribute), "(none)");
    EXPECT_EQ(attribute(entryTitled(f.model, "Bookmarklet"), kNotDuplicateAttribute), "(none)");
    // The merge was applied on top of the marks, so it is undone first. The other order would
    // restore attributes on a tree that is not in the state the mark left it in.
    merge.revert(editor);
    mark.revert(editor);
    EXPECT_EQ(dumpTree(f.model.tree, f.model.root), f.original);
}

} // namespace
