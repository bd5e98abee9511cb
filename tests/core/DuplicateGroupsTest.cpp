/*
 * Checks how bookmarks with the same address are gathered into groups. A model is filled from a
 * fixture, inline HTML or a generated file, findDuplicates gives its entries keys through an
 * AddressNormaliser, and the resulting groups are compared by key, member order and size. Members
 * point at the entries inside the model's tree, so the model must outlive the groups, and a change
 * made through a member is seen by the next search. That is how the tests for marked groups work:
 * they edit attributes and search again.
 */
#include "duplicates/DuplicateGroups.h"

#include "FirefoxFileGenerator.h"
#include "ModelHelpers.h"
#include "TestFiles.h"
#include "model/BookmarkReader.h"
#include "model/FolderContents.h"
#include "model/FolderWalk.h"
#include "model/TagAttributes.h"

#include <gtest/gtest.h>

#include <string>
#include <unordered_map>
#include <vector>

namespace {

using pinbox::test::kColors;
using pinbox::test::Model;

// ASSERT_TRUE returns from this helper alone, so after a failed read the calling test is marked as
// failed but still goes on.
void readFixture(Model& model) {
    ASSERT_TRUE(
        readBookmarkFile(PINBOX_TEST_DATA_DIR "/duplicates.htm", model.tree, model.root, kColors)
            .ok);
}

// Each group as its key and its members' titles, in order.
std::vector<std::string> describe(const std::vector<DuplicateGroup>& groups) {
    std::vector<std::string> lines;
    for (const DuplicateGroup& group : groups) {
        std::string line = group.key + ":";
        for (const DuplicateMember& member : group.members) {
            // Titles come out as stored, with their entities, so an ampersand shows as &amp; in
            // the expected lines.
            line += " [" + member.entry->title().str() + "]";
        }
        lines.push_back(line);
    }
    return lines;
}

TEST(DuplicateGroups, GroupsSpanNestedFoldersLargestFirst) {
    Model model;
    readFixture(model);
    const std::vector<DuplicateGroup> groups =
        findDuplicates(model.tree, model.root, AddressNormaliser());
    EXPECT_EQ(describe(groups), (std::vector<std::string>{
                                    "https://example.com/news: [Example News] [News &amp; more]",
                                    "javascript:void(0): [Bookmarklet] [Bookmarklet copy]",
                                }));
    // Stops the test here if the count is off, since the lines below index both groups.
    ASSERT_EQ(groups.size(), 2u);
    const DuplicateMember& first = groups[0].members[0];
    const DuplicateMember& deep = groups[0].members[1];
    EXPECT_EQ(first.folderPath, "Bookmark");
    EXPECT_EQ(deep.folderPath, "Bookmark/Work/Deep");
    // A member names its place twice, by folder and by the folder's contents; the two must agree.
    EXPECT_EQ(model.tree.contentsOf(deep.folder), deep.node);
    EXPECT_EQ(first.addDate, 300);
    EXPECT_EQ(deep.addDate, 100);
    // A bookmark without a date has no value here, which keeps it apart from one dated 0.
    EXPECT_EQ(groups[1].members[0].addDate, std::nullopt);
}

TEST(DuplicateGroups, EachOptionJoinsItsGroups) {
    struct Case {
        // Five positional flags. The third joins nothing by itself in these cases; the first two
        // must both be set before "News over http" joins the news group, and the fourth alone
        // brings in the guide group.
        AddressOptions options;
        std::vector<std::string> groups;
    };
    const std::string news2 = "https://example.com/news: [Example News] [News &amp; more]";
    const std::string news3 =
        "https://example.com/news: [Example News] [News &amp; more] [News over http]";
    const std::string script = "javascript:void(0): [Bookmarklet] [Bookmarklet copy]";
    const std::string guide = "https://docs.example.org/guide: [Guide again] [Guide]";
    const Case cases[] = {
        {{true, false, false, false, false}, {news2, script}}, // the host still differs
        {{false, true, false, false, false}, {news2, script}}, // and the scheme
        {{true, true, false, false, false}, {news3, script}},
        {{false, false, false, true, false}, {guide, news2, script}},
        {{true, true, true, true, true}, {news3, guide, script}},
    };
    Model model;
    readFixture(model);
    for (const Case& c : cases) {
        EXPECT_EQ(describe(findDuplicates(model.tree, model.root, AddressNormaliser(c.options))),
                  c.groups);
    }
}

TEST(DuplicateGroups, SeparatorsAndEmptyAddressesAreNeverDuplicates) {
    Model model;
    // Three pairs that would match each other if blank addresses counted: two with an empty or
    // all-space HREF, two separators, and two links with no HREF.
    ASSERT_TRUE(readBookmarkText("<DL><p><DT><A HREF=\"\">a</A><DT><A HREF=\"  \">b</A><HR><HR>"
                                 "<DT><A>c</A><DT><A>d</A></DL>",
                                 model.tree, model.root, kColors)
                    .ok);
    EXPECT_TRUE(findDuplicates(model.tree, model.root, AddressNormaliser()).empty());
}

TEST(DuplicateGroups, AMarkedGroupStaysHiddenUntilItGrows) {
    Model model;
    readFixture(model);
    const AddressNormaliser normaliser;
    std::vector<DuplicateGroup> groups = findDuplicates(model.tree, model.root, normaliser);
    ASSERT_EQ(groups.size(), 2u);
    // A copy of the group, so it stays usable when groups is assigned anew below. Its members
    // still point at the live entries.
    DuplicateGroup script = groups[1];
    // The mark begins with the group's size, so one made for two members does not fit the group
    // once it has three.
    const std::string mark = notDuplicateMark(script.key, script.members.size());
    EXPECT_EQ(mark.substr(0, 2), "2:");

    // Only one member marked: still a group.
    std::string attributes = script.members[0].entry->attributes();
    // This edits a local copy; the entry changes when setAttributes stores it. The copy is used
    // again further down to give the second member the very same mark.
    setAttribute(attributes, kNotDuplicateAttribute, mark);
    script.members[0].entry->setAttributes(attributes);
    EXPECT_EQ(findDuplicates(model.tree, model.root, normaliser).size(), 2u);
    // A different mark on the other: still.
    std::string other = script.members[1].entry->attributes();
    setAttribute(other, kNotDuplicateAttribute, notDuplicateMark("elsewhere", 2));
    script.members[1].entry->setAttributes(other);
    EXPECT_EQ(findDuplicates(model.tree, model.root, normaliser).size(), 2u);
    // Both: hidden.
    script.members[1].entry->setAttributes(attributes);
    groups = findDuplicates(model.tree, model.root, normaliser);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].key, "https://example.com/news");

    // A copy of a marked bookmark carries the mark, but the group has grown.
    std::unique_ptr<Entry> copy = cloneEntry(*script.members[0].entry);
    // release() gives up the clone without deleting it, because the folder's list holds the entry
    // from here on.
    model.tree.contentsOf(model.root)->addTail(copy.release());
    groups = findDuplicates(model.tree, model.root, normaliser);
    ASSERT_EQ(groups.size(), 2u);
    // With three members the group now outranks the news group's two, so it moves from second
    // place to first.
    EXPECT_EQ(groups[0].key, "javascript:void(0)");
    EXPECT_EQ(groups[0].members.size(), 3u);
}

// The generated file the benchmarks merge, large enough for the keys to be
// worked out by several threads: every repeat found, in the group of the
// address it repeats, whatever the options, each group in the order of the
// walk.
TEST(DuplicateGroups, AGeneratedFileHasExactlyTheRepeatsItWasMadeWith) {
    pinbox::test::TempDir dir;
    const std::string path = dir / "repeats.html";
    // The 2000 here is the number of repeats that the count at the end of the loop must reach.
    generateFirefoxFileWithDuplicates(path, 40000, 2000, 3, 300);
    Model model;
    ASSERT_TRUE(readBookmarkFile(path, model.tree, model.root, kColors).ok);
    std::unordered_map<const Entry*, std::size_t> walked;
    forEachFolderBelow(model.tree, model.root, [&](Folder* folder) {
        for (Entry* entry : model.tree.contentsOf(folder)->m_itemList) {
            // The size is read before the insertion, so the entries are numbered 0, 1, 2 and so on
            // in walking order.
            walked.emplace(entry, walked.size());
        }
    });
    // Run with the default options and with all five on: the generated repeats must be found
    // either way, and the looser options must not join addresses that were meant to differ.
    for (const AddressOptions& options :
         {AddressOptions{}, AddressOptions{true, true, true, true, true}}) {
        std::size_t repeats = 0;
        const AddressNormaliser normaliser(options);
        for (const DuplicateGroup& group : findDuplicates(model.tree, model.root, normaliser)) {
            // One member of a group is the original, so a group of three adds two repeats.
            repeats += group.members.size() - 1;
            for (std::size_t i = 0; i < group.members.size(); ++i) {
                // Works the key out again on this thread and compares it with the one the search
                // stored, which would expose a key assigned to the wrong entry.
                EXPECT_EQ(normaliser.keyOf(group.members[i].entry->url()), group.key);
                if (i > 0) {
                    EXPECT_LT(walked[group.members[i - 1].entry], walked[group.members[i].entry]);
                }
            }
        }
        EXPECT_EQ(repeats, 2000u);
    }
}

TEST(DuplicateGroups, DatesAreTheDigitsOfTheirAttribute) {
    struct Case {
        std::string attributes;
        std::optional<std::int64_t> date;
    };
    // The attribute's name matches in either case, and reading stops at the first character that
    // is not a digit, so "12abc" gives 12. Without a leading digit there is no date, rather than a
    // date of 0.
    const Case cases[] = {
        {" ADD_DATE=\"1700000000\"", 1700000000}, {" add_date=\"12abc\"", 12},
        {" ADD_DATE=\"\"", std::nullopt},         {" ADD_DATE=\"soon\"", std::nullopt},
        {" LAST_MODIFIED=\"5\"", std::nullopt},   {"", std::nullopt},
    };
    for (const Case& c : cases) {
        Entry entry(kColors);
        entry.setAttributes(c.attributes);
        EXPECT_EQ(dateAttribute(entry, "ADD_DATE"), c.date) << c.attributes;
    }
}

} // namespace
