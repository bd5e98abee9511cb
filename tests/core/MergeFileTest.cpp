/*
 * Plans the merge of one bookmark tree into another and checks the plan's counts, the tree after
 * it is applied, and the tree after it is reverted. planMergeFile only works out a change; the
 * document is altered when that change is applied through a TreeEditor. The first test runs a pair
 * of documents through three sets of options, and the second covers folders left with nothing to
 * bring in.
 */
#include "duplicates/MergeFile.h"

#include "ModelHelpers.h"
#include "model/BookmarkReader.h"
#include "model/TreeDump.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using pinbox::test::kColors;
using pinbox::test::Model;
using pinbox::test::writeToString;

// The document: a toolbar, a folder with a subfolder, a bookmark at the top.
const char* const kDocument =
    "<DL><p>\n"
    "<DT><H3 PERSONAL_TOOLBAR_FOLDER=\"true\">Bookmarks Toolbar</H3>\n"
    "<DL><p>\n"
    "<DT><A HREF=\"https://news.example.com/\" ADD_DATE=\"200\" TAGS=\"news\">News</A>\n"
    "</DL><p>\n"
    "<DT><H3>Work &amp; Play</H3>\n"
    "<DL><p>\n"
    "<DT><A HREF=\"https://docs.example.org/\" ADD_DATE=\"100\">Docs</A>\n"
    "<DT><H3>Deep</H3>\n"
    "<DL><p>\n"
    "<DT><A HREF=\"https://deep.example.org/\">Deep one</A>\n"
    "</DL><p>\n"
    "</DL><p>\n"
    "<DT><A HREF=\"https://top.example.net/\">Top</A>\n"
    "</DL><p>\n";

// Another browser's file: its toolbar under another name, the same folders
// and more, some addresses the document has.
const char* const kOther =
    "<DL><p>\n"
    "<DT><H3 PERSONAL_TOOLBAR_FOLDER=\"true\">Bookmarks bar</H3>\n"
    "<DL><p>\n"
    "<DT><A HREF=\"http://news.example.com\" ADD_DATE=\"50\" TAGS=\"world\">News elsewhere</A>\n"
    "<DD>Read daily\n"
    "<DT><A HREF=\"https://weather.example.com/\">Weather</A>\n"
    "</DL><p>\n"
    "<DT><H3>Work & Play</H3>\n"
    "<DL><p>\n"
    "<DT><A HREF=\"https://docs.example.org/#intro\">Docs again</A>\n"
    "<HR>\n"
    "<DT><H3>Deep</H3>\n"
    "<DL><p>\n"
    "<DT><A HREF=\"https://deeper.example.org/\">Deeper</A>\n"
    "</DL><p>\n"
    "<DT><H3>Fresh</H3>\n"
    "<DL><p>\n"
    "<DT><A HREF=\"https://fresh.example.org/\">Fresh one</A>\n"
    "<DT><A HREF=\"https://top.example.net/\">Top copy</A>\n"
    "</DL><p>\n"
    "</DL><p>\n"
    "<DT><A HREF=\"\">No address</A>\n"
    "</DL><p>\n";

// The options for one merge with the counts and the whole document dump it must lead to.
struct Case {
    const char* name;
    MergeFileOptions options;
    MergeFileSummary summary;
    std::string dump;
};

// Turns the counts into one labelled line, so a failed comparison shows all of them at once.
std::string summaryText(const MergeFileSummary& s) {
    return "added " + std::to_string(s.added) + ", left out " + std::to_string(s.leftOut) +
           ", merged " + std::to_string(s.merged) + ", folders added " +
           std::to_string(s.foldersAdded) + ", matched " + std::to_string(s.foldersMatched);
}

// The document once merged into its matching folders, `news` being what
// becomes of its toolbar's bookmark.
std::string mergedIntoMatching(const std::string& news) {
    // The toolbar matches by its attribute although the names differ, and "Work & Play" matches
    // "Work &amp; Play"; in both cases the document's name stays. The separator of the other file
    // is not brought into a matched folder. `news` must come without a line end, as the text after
    // it starts with one.
    return R"(+ "Bookmark"
  + "Bookmarks Toolbar" @PERSONAL_TOOLBAR_FOLDER="true"
)" + news + R"(
    - "Weather" <"https://weather.example.com/"> text=0 back=16777215
  + "Work &amp; Play"
    - "Docs" <"https://docs.example.org/"> text=0 back=16777215 @ADD_DATE="100"
    + "Deep"
      - "Deep one" <"https://deep.example.org/"> text=0 back=16777215
      - "Deeper" <"https://deeper.example.org/"> text=0 back=16777215
    + "Fresh"
      - "Fresh one" <"https://fresh.example.org/"> text=0 back=16777215
  - "Top" <"https://top.example.net/"> text=0 back=16777215
  - "No address" <""> text=0 back=16777215
)";
}

// The toolbar's bookmark as the document has it, for the cases in which a known address is left
// out.
const char* const kNews =
    R"(    - "News" <"https://news.example.com/"> text=0 back=16777215 @ADD_DATE="200" @TAGS="news")";

TEST(MergeFile, BringsInWhatTheDocumentLacksAndRevertsWhole) {
    using Place = MergeFileOptions::Place;
    using Known = MergeFileOptions::Known;
    // The counts are added, left out, merged, folders added and folders matched. Added are
    // Weather, Deeper, Fresh one and No address; known are News, Docs and Top. Four folders match
    // because the root counts along with the toolbar, Work and Deep, which leaves Fresh as the one
    // added. In a new folder nothing matches and all five are made, other.html included. Merging
    // keeps the document's title and address, takes the earlier date, 50 over 200, joins the tags
    // and fills in the description.
    const Case cases[] = {
        {"matching folders, leaving out",
         {Place::MatchingFolders, Known::LeaveOut, ""},
         {4, 3, 0, 1, 4},
         mergedIntoMatching(kNews)},
        {"matching folders, merging",
         {Place::MatchingFolders, Known::Merge, ""},
         {4, 0, 3, 1, 4},
         mergedIntoMatching(R"(    - "News" <"https://news.example.com/"> text=0 back=16777215 )"
                            R"(@ADD_DATE="50" @TAGS="news,world" // "Read daily")")},
        {"a new folder",
         {Place::NewFolder, Known::LeaveOut, "other.html"},
         {4, 3, 0, 5, 0},
         R"(+ "Bookmark"
  + "Bookmarks Toolbar" @PERSONAL_TOOLBAR_FOLDER="true"
)" + std::string(kNews) +
             R"(
  + "Work &amp; Play"
    - "Docs" <"https://docs.example.org/"> text=0 back=16777215 @ADD_DATE="100"
    + "Deep"
      - "Deep one" <"https://deep.example.org/"> text=0 back=16777215
  - "Top" <"https://top.example.net/"> text=0 back=16777215
  + "other.html"
    + "Bookmarks bar" @PERSONAL_TOOLBAR_FOLDER="true"
      - "Weather" <"https://weather.example.com/"> text=0 back=16777215
    + "Work & Play"
      = separator text=0 back=16777215 // "Separator"
      + "Deep"
        - "Deeper" <"https://deeper.example.org/"> text=0 back=16777215
      + "Fresh"
        - "Fresh one" <"https://fresh.example.org/"> text=0 back=16777215
    - "No address" <""> text=0 back=16777215
)"},
    };
    AddressOptions options;
    // The other file has News under http and the document under https; with this set they count as
    // one address.
    options.sameScheme = true;
    const AddressNormaliser normaliser(options);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Model document;
        ASSERT_TRUE(readBookmarkText(kDocument, document.tree, document.root, kColors).ok);
        const std::string original = dumpTree(document.tree, document.root);
        // Both forms are kept, since the revert has to restore the written text as well as the
        // dumped tree.
        const std::string written = writeToString(document);
        // Declared outside the block so that it outlives the other model, which is destroyed at
        // the block's end. Everything the change brings in must therefore belong to the plan or be
        // copied.
        MergeFilePlan plan;
        {
            // The source may go once the merge is worked out.
            auto other = std::make_unique<Model>();
            ASSERT_TRUE(readBookmarkText(kOther, other->tree, other->root, kColors).ok);
            plan = planMergeFile(document.tree, document.root, other->tree, other->root, normaliser,
                                 c.options, kColors);
        }
        EXPECT_EQ(summaryText(plan.summary), summaryText(c.summary));
        // Planning alone must leave the document untouched.
        EXPECT_EQ(dumpTree(document.tree, document.root), original);

        TreeEditor editor(document.tree);
        plan.change.apply(editor);
        EXPECT_EQ(dumpTree(document.tree, document.root), c.dump);
        const std::string done = writeToString(document);
        plan.change.revert(editor);
        EXPECT_EQ(dumpTree(document.tree, document.root), original);
        EXPECT_EQ(writeToString(document), written);
        // Applying again after a revert must give the same bytes as the first time, as undo
        // followed by redo would.
        plan.change.apply(editor);
        EXPECT_EQ(writeToString(document), done);

        // The merged document is also written and read back, so the tree must survive a save and
        // not merely look right in memory.
        Model back;
        ASSERT_TRUE(readBookmarkText(done, back.tree, back.root, kColors).ok);
        EXPECT_EQ(dumpTree(back.tree, back.root), c.dump);
    }
}

TEST(MergeFile, NoFolderIsMadeForBookmarksTheDocumentHas) {
    Model document;
    ASSERT_TRUE(readBookmarkText(kDocument, document.tree, document.root, kColors).ok);
    Model other;
    // Old holds only a bookmark the document has, so nothing is left to put in it and it isn't
    // made. Empty had nothing to lose and is brought over as it is.
    ASSERT_TRUE(readBookmarkText("<DL><p><DT><H3>Old</H3><DL><p>"
                                 "<DT><A HREF=\"https://docs.example.org/\">Docs</A></DL><p>"
                                 "<DT><H3>Empty</H3><DL><p></DL><p>"
                                 "<DT><A HREF=\"https://top.example.net/\">Top</A></DL><p>",
                                 other.tree, other.root, kColors)
                    .ok);
    const std::string original = dumpTree(document.tree, document.root);
    for (auto place :
         {MergeFileOptions::Place::NewFolder, MergeFileOptions::Place::MatchingFolders}) {
        MergeFileOptions options{place, MergeFileOptions::Known::LeaveOut, "other.html"};
        MergeFilePlan plan = planMergeFile(document.tree, document.root, other.tree, other.root,
                                           AddressNormaliser(), options, kColors);
        // Docs and Top are left out either way. A new folder means two folders made, other.html
        // and Empty; with matching folders only Empty is made, and the one match is the root.
        EXPECT_EQ(summaryText(plan.summary),
                  summaryText({0, 2, 0, place == MergeFileOptions::Place::NewFolder ? 2u : 1u,
                               place == MergeFileOptions::Place::NewFolder ? 0u : 1u}));
        TreeEditor editor(document.tree);
        plan.change.apply(editor);
        const std::string empty = "  + \"Empty\"\n";
        // New folders come last under the root, so the expected dump is the old one with lines
        // added at its end.
        const std::string expected = place == MergeFileOptions::Place::NewFolder
                                         ? original + "  + \"other.html\"\n    + \"Empty\"\n"
                                         : original + empty;
        EXPECT_EQ(dumpTree(document.tree, document.root), expected);
        // The document is shared by both rounds, so the second starts from the right tree only if
        // this restores it in full.
        plan.change.revert(editor);
        EXPECT_EQ(dumpTree(document.tree, document.root), original);
    }
}

} // namespace
