/*
 * Pins down the exact text the bookmark writer gives for small models, and how it reads back.
 * Tests build a tree with addBookmark and addFolder, write it with writeToString and compare the
 * result with kHead plus the expected body. Expected text is spelt with LF and passed through
 * crlf, since a new model is written with CRLF line ends. Other tests cover fragments, backup
 * paths and files that are read and saved again.
 */
#include "ModelHelpers.h"
#include "TestFiles.h"

#include "model/BookmarkReader.h"
#include "model/BookmarkWriter.h"
#include "model/FolderContents.h"

#include <gtest/gtest.h>

namespace {

using pinbox::test::crlf;
using pinbox::test::kColors;
using pinbox::test::Model;
using pinbox::test::writeToString;

// Ends with the root's list still open, so each expected body has to close it.
const std::string kHead = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
                          "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; "
                          "charset=UTF-8\">\n"
                          "<TITLE>ブックマーク</TITLE>\n"
                          "<H1>ブックマーク</H1>\n"
                          "\n"
                          "<DL><p>\n";

Entry* addBookmark(Model& model, Folder* folder, const std::string& url, const std::string& title) {
    auto* item = new Entry(kColors);
    item->setUrl(url);
    item->setTitle(title);
    // The pointer stays in use after this call: a comment or colour set through it later still
    // reaches the output, so the list holds this very object.
    model.tree.contentsOf(folder)->addTail(item);
    return item;
}

Folder* addFolder(Model& model, Folder* parent, const std::string& name) {
    return insertFolder(model.tree, name, FolderKind::Ordinary, parent, kColors);
}

TEST(BookmarkWriter, AnEmptyModelGivesTheHeadAndOneEmptyList) {
    Model model;
    model.tree.contentsOf(model.root)->m_record->setComment("root comment");
    model.tree.setName(model.root, "renamed root");
    // Neither the comment nor the new name of the root appears: the title and heading are fixed
    // text.
    EXPECT_EQ(writeToString(model), crlf(kHead + "</DL><p>\n"));
}

TEST(BookmarkWriter, WritesSubfoldersBeforeEntriesWithCommentsAndColours) {
    Model model;
    addBookmark(model, model.root, "http://plain/", "plain");
    addBookmark(model, model.root, "http://c/", "commented")->setComment("note");
    Entry* red = addBookmark(model, model.root, "http://red/", "red");
    red->setTextColor(255);
    Entry* daily = addBookmark(model, model.root, "http://d/", "daily");
    daily->setTextColor(255);
    daily->setComment("daily");
    auto* separator = new Entry(kColors);
    separator->setSeparator(true);
    separator->setTitle(kSeparatorTitle);
    separator->setComment(kSeparatorComment);
    separator->setBackColor(1);
    model.tree.contentsOf(model.root)->addTail(separator);
    Folder* news = addFolder(model, model.root, "News");
    model.tree.contentsOf(news)->m_record->setComment("about news");
    addBookmark(model, news, "http://n/", "n");
    addFolder(model, news, "Empty");

    // News was added after the entries and is still written first, and so is Empty inside it. A
    // colour line is % and the text colour, # and the back colour, then the comment with nothing
    // between: 255 on the default back gives %255#16777215daily. Entries with the system's colours
    // get no such line. The separator's title, comment and colour are dropped, leaving a bare HR.
    EXPECT_EQ(writeToString(model), crlf(kHead + "<DT><H3 FOLDED>News</H3>\n"
                                                 "<DD>about news\n"
                                                 "<DL><p>\n"
                                                 "<DT><H3 FOLDED>Empty</H3>\n"
                                                 "<DL><p>\n"
                                                 "</DL><p>\n"
                                                 "<DT><A HREF=\"http://n/\">n</A>\n"
                                                 "</DL><p>\n"
                                                 "<DT><A HREF=\"http://plain/\">plain</A>\n"
                                                 "<DT><A HREF=\"http://c/\">commented</A>\n"
                                                 "<DD>note\n"
                                                 "<DT><A HREF=\"http://red/\">red</A>\n"
                                                 "<DD>%255#16777215\n"
                                                 "<DT><A HREF=\"http://d/\">daily</A>\n"
                                                 "<DD>%255#16777215daily\n"
                                                 "<HR>\n"
                                                 "</DL><p>\n"));
}

TEST(BookmarkWriter, ComparesColoursWithTheSystemColoursOfTheMomentOfWriting) {
    Model model;
    addBookmark(model, model.root, "u", "t");
    // Swaps the two system colours. The entry still holds 0 and 16777215 from kColors, which now
    // differ from the theme, so they are written although the test set no colour.
    const ThemeColors dark{16777215, 0};
    EXPECT_EQ(writeToString(model, dark), crlf(kHead + "<DT><A HREF=\"u\">t</A>\n"
                                                       "<DD>%0#16777215\n"
                                                       "</DL><p>\n"));
}

TEST(BookmarkWriter, WritesColoursAsUnsignedNumbers) {
    Model model;
    Entry* item = addBookmark(model, model.root, "u", "t");
    // Both values have the top bit set: as signed 32-bit numbers they would come out as -1 and
    // -2147483648.
    item->setTextColor(0xFFFFFFFFu);
    item->setBackColor(0x80000000u);
    EXPECT_EQ(writeToString(model), crlf(kHead + "<DT><A HREF=\"u\">t</A>\n"
                                                 "<DD>%4294967295#2147483648\n"
                                                 "</DL><p>\n"));
}

// A title or folder name runs to its closing tag and a comment to the next
// tag, so each keeps its line breaks: the stored bytes of a title, a name and
// an address in its quotes, a comment's breaks as the file's line ends.
TEST(BookmarkWriter, KeepsLineBreaksInEveryText) {
    Model model;
    Folder* folder = addFolder(model, model.root, "two\nlines");
    Entry* item = addBookmark(model, folder, "http://a/\nb", "title\r\nmore");
    item->setComment("one\ntwo\n\nfour");
    // The breaks in the name, address and title stand outside crlf because they keep their stored
    // bytes. The comment stands inside it, so its breaks are expected as CRLF, the empty line
    // included.
    EXPECT_EQ(writeToString(model), crlf(kHead + "<DT><H3 FOLDED>two") + "\nlines" +
                                        crlf("</H3>\n"
                                             "<DL><p>\n"
                                             "<DT><A HREF=\"http://a/") +
                                        "\nb\">title\r\nmore" +
                                        crlf("</A>\n"
                                             "<DD>one\ntwo\n\nfour\n"
                                             "</DL><p>\n"
                                             "</DL><p>\n"));
}

TEST(BookmarkWriter, WritesTextsWholeAndUnchanged) {
    Model model;
    // Markup and entities in a title are neither escaped nor decoded, and the long runs would show
    // a text cut off at some length.
    const std::string title = "長い題名 <b>&amp;" + std::string(100000, 'x');
    const std::string url = "http://e/?q=" + std::string(50000, 'u');
    addBookmark(model, model.root, url, title);
    EXPECT_EQ(writeToString(model),
              crlf(kHead + "<DT><A HREF=\"" + url + "\">" + title + "</A>\n</DL><p>\n"));
}

TEST(BookmarkWriter, AFragmentHoldsOneFolderBlockOrTheChosenEntriesAsTheFileHasThem) {
    Model model;
    Folder* news = addFolder(model, model.root, "News");
    addFolder(model, model.root, "Sibling, left out");
    model.tree.contentsOf(news)->m_record->setComment("about news");
    addBookmark(model, news, "http://n/", "n")->setTextColor(255);
    addBookmark(model, addFolder(model, news, "Deep"), "http://d/", "d");
    Entry* first = addBookmark(model, model.root, "http://a/", "a");
    addBookmark(model, model.root, "http://b/", "b");
    auto* separator = new Entry(kColors);
    separator->setSeparator(true);
    model.tree.contentsOf(model.root)->addTail(separator);

    // The folder comes with its own heading inside an outer list, without the file head. Deep
    // stands before n by the same folders-first rule.
    EXPECT_EQ(bookmarkFragment(model.tree, news, {}, kColors),
              crlf("<DL><p>\n"
                   "<DT><H3 FOLDED>News</H3>\n<DD>about news\n<DL><p>\n"
                   "<DT><H3 FOLDED>Deep</H3>\n<DL><p>\n<DT><A HREF=\"http://d/\">d</A>\n</DL><p>\n"
                   "<DT><A HREF=\"http://n/\">n</A>\n<DD>%255#16777215\n"
                   "</DL><p>\n"
                   "</DL><p>\n"));
    // With no folder, the entries follow the order of the list passed in and not that of their
    // folder: the separator leads although a was added before it.
    EXPECT_EQ(bookmarkFragment(model.tree, nullptr, {separator, first}, kColors),
              crlf("<DL><p>\n<HR>\n<DT><A HREF=\"http://a/\">a</A>\n</DL><p>\n"));
}

// An address must come back whatever quotes it holds.
TEST(BookmarkWriter, QuotesAnAddressSoThatItReadsBack) {
    // Double quotes in an address switch the attribute to single quotes. With both kinds present
    // it stays in double quotes and the inner double quote becomes %22, so that case reads back as
    // %22 and not as the character given.
    struct {
        std::string url, line, readBack;
    } const cases[] = {
        {"http://e/?q=\"x\"", "<DT><A HREF='http://e/?q=\"x\"'>t</A>", "http://e/?q=\"x\""},
        {"http://e/?q='x'", "<DT><A HREF=\"http://e/?q='x'\">t</A>", "http://e/?q='x'"},
        {"http://e/?q='\"", "<DT><A HREF=\"http://e/?q='%22\">t</A>", "http://e/?q='%22"},
    };
    for (const auto& c : cases) {
        Model model;
        addBookmark(model, model.root, c.url, "t");
        const std::string written = writeToString(model);
        EXPECT_EQ(written, crlf(kHead + c.line + "\n</DL><p>\n")) << c.url;
        Model back;
        ASSERT_TRUE(readBookmarkText(written, back.tree, back.root, kColors).ok);
        const EntryList& entries = back.tree.contentsOf(back.root)->m_itemList;
        // Ends the test on a wrong count, as front() below needs an entry to be there.
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries.front()->url(), c.readBack);
    }
}

TEST(backupPathFor, ReplacesTheExtensionOrAddsOne) {
    // The part from the last dot of the file name is replaced, so x.tar.gz gives x.tar.bak and the
    // dot in d.dir is left alone. A name whose one dot comes first counts as all extension, giving
    // plain .bak. An empty result means no backup path: the target has no file name, or already
    // ends in .bak and would be its own backup.
    const std::pair<const char*, const char*> cases[] = {
        {"/d/x.htm", "/d/x.bak"},
        {"/d/x.tar.gz", "/d/x.tar.bak"},
        {"/d.dir/x", "/d.dir/x.bak"},
        {"/d/無題", "/d/無題.bak"},
        {"/d/", ""},
        {"/d/x.bak", ""},
        {"rel.html", "rel.bak"},
        {"/d/.hidden", "/d/.bak"},
        {"/d/x.", "/d/x.bak"},
        {"notes", "notes.bak"},
    };
    for (const auto& [target, backup] : cases) {
        EXPECT_EQ(backupPathFor(target), backup) << target;
    }
}

} // namespace

namespace {

// Opened and saved, a file gives back a title or folder name over several
// lines as it was, and a second description joined to the first.
TEST(BookmarkWriter, TextsOverSeveralLinesAreSavedAsRead) {
    // An empty second text means the file must come back byte for byte, its LF or CRLF line ends
    // included.
    const std::pair<std::string, std::string> cases[] = {
        {"<DL><p>\n<DT><H3 FOLDED>Folder\nname</H3>\n<DL><p>\n"
         "<DT><A HREF=\"https://example.com/\">Line one\nLine two</A>\n</DL><p>\n</DL><p>\n",
         ""},
        {"<DL><p>\r\n<DT><A HREF=\"u\">one\r\ntwo &amp;\r\nthree</A>\r\n</DL><p>\r\n", ""},
        {"<DL><p>\n<DT><A HREF=\"u\">t</A>\n<DD>first\n<DD>second\nand more\n</DL><p>\n",
         "<DL><p>\n<DT><A HREF=\"u\">t</A>\n<DD>first\nsecond\nand more\n</DL><p>\n"},
    };
    pinbox::test::TempDir dir;
    for (const auto& [file, saved] : cases) {
        SCOPED_TRACE(file);
        pinbox::test::writeFile(dir / "in.htm", file);
        Model model;
        BookmarkFileFormat format;
        // The format filled in here is handed to the writer: these inputs have no head, and none
        // is expected in the output, unlike the text of a new model.
        ASSERT_TRUE(readBookmarkFile(dir / "in.htm", model.tree, model.root, kColors, &format).ok);
        ASSERT_TRUE(
            writeBookmarkFile(dir / "out.htm", model.tree, model.root, kColors, {}, format).ok);
        EXPECT_EQ(pinbox::test::readFile(dir / "out.htm"), saved.empty() ? file : saved);
    }
}

} // namespace
