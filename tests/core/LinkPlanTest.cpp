/*
 * Small bookmark files are read into a model, and the plan made from it is compared by title, list
 * by list. A plan sorts the bookmarks of a folder into those to fetch, those without a web address
 * and those checked too recently. One test goes the whole way round: plan, store a result on the
 * bookmark, write the file, read it and plan again. The last test compares the quick question
 * whether anything was ever checked with the answer a full plan gives.
 */
#include "links/LinkPlan.h"
#include "ModelHelpers.h"
#include "links/LinkRecord.h"
#include "model/BookmarkReader.h"
#include "model/FolderContents.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using pinbox::test::kColors;
using pinbox::test::Model;

// A fixed present makes the ages in the file exact. 1799996400 is 3600 seconds earlier, within a
// day, and 1799820000 is 180000 seconds earlier, more than two days.
constexpr std::int64_t kNow = 1'800'000'000;

// Bookmarks of every kind of address, one checked an hour ago and one two
// days ago, in a folder within a folder.
const char* const kFile =
    "<DL><p>\n"
    "<DT><A HREF=\"http://a/?x=1&amp;y=2\">a</A>\n"
    "<HR>\n"
    "<DT><A HREF=\"ftp://files/\">ftp</A>\n"
    "<DT><A HREF=\"javascript:void(0)\">script</A>\n"
    "<DT><A HREF=\"\">empty</A>\n"
    "<DT><H3>Sub</H3>\n"
    "<DL><p>\n"
    "<DT><A HREF=\" HTTPS://b/ \" LINK_CHECKED=\"1799996400\" LINK_STATUS=\"200\">b</A>\n"
    "<DT><H3>Deeper</H3>\n"
    "<DL><p>\n"
    "<DT><A HREF=\"http://c/\" LINK_CHECKED=\"1799820000\" LINK_STATUS=\"404\">c</A>\n"
    "</DL><p>\n"
    "</DL><p>\n"
    "<DT><A HREF=\"http://d/\">d</A>\n"
    "</DL><p>\n";

// The plan's links point to items in the model's tree, so the model has to outlive the plan.
std::vector<std::string> titles(const std::vector<PlannedLink>& links) {
    std::vector<std::string> result;
    for (const PlannedLink& link : links) {
        result.push_back(link.item->title().str());
    }
    return result;
}

using Titles = std::vector<std::string>;

// The two flags after the folder ask for its subfolders and for the recently checked bookmarks as
// well. A folder's own bookmarks come before those of its subfolders, so d precedes c although the
// file has it later. The separator is in none of the lists.
TEST(LinkPlan, FetchesOnlyWebAddressesNotCheckedToday) {
    Model model;
    ASSERT_TRUE(readBookmarkText(kFile, model.tree, model.root, kColors));
    LinkPlan plan = planLinkCheck(model.tree, {model.root, true, false}, kNow);
    EXPECT_EQ(titles(plan.toCheck), (Titles{"a", "d", "c"}));
    EXPECT_EQ(titles(plan.notWeb), (Titles{"ftp", "script", "empty"}));
    EXPECT_EQ(titles(plan.recent), (Titles{"b"}));
    // Fetched as it would be opened.
    EXPECT_EQ(plan.toCheck[0].address, "http://a/?x=1&y=2");
    // The link carries the folder that directly holds the bookmark, here Deeper, not the folder
    // the plan began with.
    EXPECT_EQ(plan.toCheck[2].folder, model.tree.firstChild(model.tree.firstChild(model.root)));

    LinkPlan all = planLinkCheck(model.tree, {model.root, true, true}, kNow);
    EXPECT_EQ(titles(all.toCheck), (Titles{"a", "d", "b", "c"}));
    // Spaces around the address are taken off, while the case of the scheme stays as written.
    EXPECT_EQ(all.toCheck[2].address, "HTTPS://b/");
    EXPECT_TRUE(all.recent.empty());
}

// Starting at Sub, the bookmarks outside it are left out. No folder at all is allowed and gives an
// empty plan.
TEST(LinkPlan, TakesOneFolderWithOrWithoutItsSubfolders) {
    Model model;
    ASSERT_TRUE(readBookmarkText(kFile, model.tree, model.root, kColors));
    Folder* sub = model.tree.firstChild(model.root);
    EXPECT_EQ(titles(planLinkCheck(model.tree, {sub, false, true}, kNow).toCheck), (Titles{"b"}));
    EXPECT_EQ(titles(planLinkCheck(model.tree, {sub, true, true}, kNow).toCheck),
              (Titles{"b", "c"}));
    EXPECT_TRUE(planLinkCheck(model.tree, {nullptr, true, true}, kNow).toCheck.empty());
    EXPECT_EQ(folderPath(model.tree, model.tree.firstChild(sub)), "Bookmark/Sub/Deeper");
}

TEST(LinkPlan, AResultStoredOnABookmarkIsWrittenAndReadBack) {
    Model model;
    ASSERT_TRUE(readBookmarkText(kFile, model.tree, model.root, kColors));
    LinkPlan plan = planLinkCheck(model.tree, {model.root, true, false}, kNow);
    // Storing through the plan's item changes the bookmark in the model itself, which is why
    // writing the model shows the result.
    storeLinkResult(*plan.toCheck[0].item, {LinkState::Moved, "301", "https://a/new"}, kNow);
    std::string written = pinbox::test::writeToString(model);
    EXPECT_NE(written.find("<A HREF=\"http://a/?x=1&amp;y=2\" LINK_CHECKED=\"1800000000\" "
                           "LINK_STATUS=\"301\" LINK_MOVED=\"https://a/new\">a</A>"),
              std::string::npos)
        << written;

    Model again;
    ASSERT_TRUE(readBookmarkText(written, again.tree, again.root, kColors));
    // A minute later the stored time puts a among the recent ones, next to b. Had the attributes
    // been lost on the way, a would be fetched again.
    LinkPlan next = planLinkCheck(again.tree, {again.root, true, false}, kNow + 60);
    EXPECT_EQ(titles(next.recent), (Titles{"a", "b"}));
    LinkRecord record = readLinkRecord(next.recent[0].item->attributes().view());
    EXPECT_EQ(record.result(), (LinkResult{LinkState::Moved, "301", "https://a/new"}));
}

// What a plan of every bookmark would tell, the long way.
bool anyCheckedInPlan(const Model& model) {
    LinkPlan plan = planLinkCheck(model.tree, {model.root, true, true}, kNow);
    return std::any_of(plan.toCheck.begin(), plan.toCheck.end(), [](const PlannedLink& link) {
        return readLinkRecord(link.item->attributes().view()).checked != 0;
    });
}

// Many folders, so that they are looked at on several threads; the one
// bookmark of the last folder carries `last`.
std::string manyFolders(const std::string& last) {
    std::string file = "<DL><p>\n";
    for (int i = 0; i < 3000; ++i) {
        file += "<DT><H3>F</H3>\n<DL><p>\n<DT><A HREF=\"http://x/" + std::to_string(i) + "\"" +
                (i == 2999 ? last : "") + ">x</A>\n</DL><p>\n";
    }
    return file + "</DL><p>\n";
}

// A check counts if its time is a number above zero and the address is one for the web. "0" and
// "soon" both read as no time, and the attribute is found in lower case as well. Both functions
// must agree on every case, so a change to what a plan fetches has to reach anyLinkChecked too.
TEST(LinkPlan, TellsWhetherAnyBookmarkAWholeCheckFetchesRemembersACheck) {
    const struct {
        std::string file;
        bool checked;
    } cases[] = {
        {kFile, true},
        {"<DL><p>\n<DT><A HREF=\"http://a/\">a</A>\n<HR>\n</DL><p>\n", false},
        // Only addresses a check never fetches, or no time.
        {"<DL><p>\n<DT><A HREF=\"ftp://a/\" LINK_CHECKED=\"1799996400\">a</A>\n"
         "<DT><A HREF=\"javascript:x\" LINK_CHECKED=\"1799996400\">b</A>\n</DL><p>\n",
         false},
        {"<DL><p>\n<DT><A HREF=\"http://a/\" LINK_CHECKED=\"0\" LINK_STATUS=\"200\">a</A>\n"
         "<DT><A HREF=\"http://b/\" LINK_CHECKED=\"soon\">b</A>\n</DL><p>\n",
         false},
        {"<DL><p>\n<DT><A HREF=\"http://a/\" link_checked=\"1799996400\">a</A>\n</DL><p>\n", true},
        {manyFolders(" LINK_CHECKED=\"1799996400\""), true},
        {manyFolders(""), false},
    };
    for (const auto& one : cases) {
        SCOPED_TRACE(one.file.substr(0, 200));
        Model model;
        ASSERT_TRUE(readBookmarkText(one.file, model.tree, model.root, kColors));
        EXPECT_EQ(anyLinkChecked(model.tree, model.root), one.checked);
        EXPECT_EQ(anyCheckedInPlan(model), one.checked);
    }
    Model empty;
    EXPECT_FALSE(anyLinkChecked(empty.tree, nullptr));
}

} // namespace
