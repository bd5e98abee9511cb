/*
 * Checks that a bookmark file read into a Model and written out again keeps what it held. The
 * tests compare saved bytes, a tree dump, or browserView of the text, whichever is strict enough
 * for the case without tying down layout that a save may change. The BookmarkFileFormat filled by
 * the read carries the header, the byte order mark and the line ends, and it has to be handed on
 * to the write; without it the writer uses its own header and CR LF. The TagAttributes tests cover
 * the attribute text an entry carries between the two.
 */
#include "BrowserView.h"
#include "ModelHelpers.h"
#include "TestFiles.h"

#include "model/BookmarkReader.h"
#include "model/BookmarkWriter.h"
#include "model/FolderContents.h"
#include "model/TagAttributes.h"
#include "model/TreeDump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

using pinbox::test::browserView;
using pinbox::test::kColors;
using pinbox::test::Model;
using pinbox::test::readFile;

// Gives the full paths of what the fixture directory holds, so a new fixture joins the round trip
// test without a change to the code.
std::vector<std::string> fixtures() {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(PINBOX_LOSSLESS_DIR)) {
        files.push_back(entry.path().string());
    }
    // directory_iterator promises no order; sorting makes runs and their failure output the same
    // everywhere.
    std::sort(files.begin(), files.end());
    return files;
}

// Opens `path` and saves it unchanged; gives the bytes saved.
std::string openAndSave(const std::string& path, const pinbox::test::TempDir& dir) {
    Model model;
    // The read fills this in and the write below takes it, which is how header and line ends get
    // from the old file to the new one.
    BookmarkFileFormat format;
    pinbox::IoResult read = readBookmarkFile(path, model.tree, model.root, kColors, &format);
    EXPECT_TRUE(read.ok) << read.reason;
    // The name is the same on each call, so a later call with the same directory writes over the
    // earlier result. The bytes are returned for that reason, and an input in that directory needs
    // another name.
    const std::string saved = dir / "saved.htm";
    EXPECT_TRUE(writeBookmarkFile(saved, model.tree, model.root, kColors, {}, format).ok);
    return readFile(saved);
}

// What the file holds before its first list: the lines a save must keep.
std::string headOf(const std::string& bytes) {
    // Only the search uses the upper-case copy, so that "<dl" is found as well as "<DL". The bytes
    // returned are cut from the original, with their case untouched.
    std::string upper = bytes;
    std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
    // toupper swaps one byte for one byte, so the offset found in the copy fits the original. With
    // no list at all, find gives npos and the whole text counts as head.
    return bytes.substr(0, upper.find("<DL"));
}

TEST(Lossless, EveryFixtureShowsABrowserTheSameAfterOpenAndSave) {
    const std::vector<std::string> files = fixtures();
    // Without this a wrong or empty directory would let the loop below run zero times and pass.
    ASSERT_GE(files.size(), 6u);
    pinbox::test::TempDir dir;
    for (const std::string& path : files) {
        SCOPED_TRACE(path);
        const std::string original = readFile(path);
        const std::string saved = openAndSave(path, dir);
        // The views are compared, not the bytes, because a save may change the layout, such as the
        // case of tags. The head gets no such allowance and must match byte for byte.
        EXPECT_EQ(browserView(saved), browserView(original));
        EXPECT_EQ(headOf(saved), headOf(original));
        // A second round changes nothing more.
        pinbox::test::writeFile(dir / "again.htm", saved);
        // The input is again.htm since openAndSave writes saved.htm in the same directory. Here
        // bytes are compared: whatever the first save settled on, the second must repeat exactly.
        EXPECT_EQ(openAndSave(dir / "again.htm", dir), saved);
    }
}

TEST(Lossless, AFilePinboxWroteComesBackByteForByte) {
    pinbox::test::TempDir dir;
    const std::string path = std::string(PINBOX_LOSSLESS_DIR) + "/pinbox-written.htm";
    // Stricter than the fixture loop: for a file already in the writer's own layout, even spacing
    // and attribute order must come back.
    EXPECT_EQ(openAndSave(path, dir), readFile(path));
}

// The browser's view of the fixtures holds what a re-import needs: the
// toolbar, keywords, tags, dates, icons and separators, in their places.
TEST(Lossless, AFirefoxExportKeepsToolbarKeywordsTagsDatesIconsAndSeparators) {
    pinbox::test::TempDir dir;
    const std::vector<std::string> view =
        browserView(openAndSave(std::string(PINBOX_LOSSLESS_DIR) + "/firefox.htm", dir));
    // One string stands for one item in file order, with its attributes sorted by name, so their
    // order in the file doesn't matter here. Each folder line is closed by an "end": Nested ends
    // before "After nested", which still belongs to Reading, and the next "end" closes Reading
    // itself.
    const std::vector<std::string> expected = {
        "bookmark About Mozilla {ADD_DATE=1700000000, HREF=https://www.mozilla.org/about/, "
        "ICON=data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAABAAAAAQCAYAAAAf8/9hAAAA, "
        "ICON_URI=https://www.mozilla.org/favicon.ico, LAST_MODIFIED=1700000100}",
        "separator",
        "folder Reading {ADD_DATE=1700000200, LAST_MODIFIED=1700000300}",
        "description Things to read later",
        "bookmark A &amp; B {ADD_DATE=1700000400, HREF=https://example.org/a, TAGS=news,tech}",
        "description First article",
        "separator",
        "bookmark Search %s {ADD_DATE=1700000500, HREF=https://example.org/b, LAST_CHARSET=UTF-8, "
        "SHORTCUTURL=ex}",
        "folder Nested {ADD_DATE=1700000600, LAST_MODIFIED=1700000700}",
        "bookmark C {ADD_DATE=1700000800, HREF=https://example.org/c}",
        "end",
        "bookmark After nested {ADD_DATE=1700000900, HREF=https://example.org/d, "
        "LAST_VISIT=1700001000}",
        "end",
        "bookmark Between folders {ADD_DATE=1700001100, HREF=https://example.org/e}",
        "folder Bookmarks Toolbar {ADD_DATE=1700001200, LAST_MODIFIED=1700001300, "
        "PERSONAL_TOOLBAR_FOLDER=true}",
        "description Add bookmarks to this folder to see them displayed on the Bookmarks Toolbar",
        "bookmark Toolbar link {ADD_DATE=1700001400, HREF=https://example.org/f, PRIVATE=1}",
        "description A description that runs\nover two lines",
        "end",
        "folder Other Bookmarks {ADD_DATE=1700001500, LAST_MODIFIED=1700001600, "
        "UNFILED_BOOKMARKS_FOLDER=true}",
        "bookmark Title with a raw < in it {ADD_DATE=1700001700, HREF=https://example.org/g}",
        "end",
    };
    EXPECT_EQ(view, expected);
}

// Each way the line scanner lost data, read as a browser reads it.
TEST(Lossless, ReadsWhatTheLineScannerLost) {
    struct Case {
        const char* name;
        std::string input;
        std::string dump; // below the root
    };
    // The colours dumped for an entry whose tag names none: text 0 and background 16777215, which
    // is 0xFFFFFF. Attributes and the description follow this part of the line.
    const std::string p = " text=0 back=16777215";
    // In the dumps "+" is a folder, "-" a bookmark, "=" a separator, "@" an attribute and "//" the
    // description, with two spaces for each level. In the case of the quote nothing closes, the
    // TAGS value stops at its line end as x,y; the scan is still inside the tag, so "<DD" becomes
    // a bare attribute, the next ">" ends the tag and "d" becomes the title. A quote that does
    // close keeps the line break in its value.
    const Case cases[] = {
        {"a separator on the line of the next entry",
         "<DL><p>\n    <HR>    <DT><A HREF=\"u\">t</A>\n</DL>\n",
         "  = separator" + p + " // \"Separator\"\n  - \"t\" <\"u\">" + p + "\n"},
        {"lower-case tags", "<dl><p>\n<dt><a href=\"u\">t</a>\n<dd>d\n</dl>\n",
         "  - \"t\" <\"u\">" + p + " // \"d\"\n"},
        {"a folder tag without attributes keeps its bookmarks",
         "<DL><p>\n<DT><H3>Folder3</H3>\n<DL><p>\n<DT><A HREF=\"in\">in</A>\n</DL><p>\n"
         "<DT><A HREF=\"out\">out</A>\n</DL>\n",
         "  + \"Folder3\"\n    - \"in\" <\"in\">" + p + "\n  - \"out\" <\"out\">" + p + "\n"},
        {"a title holding a raw <", "<DL><p>\n<DT><A HREF=\"u\">a < b</A>\n</DL>\n",
         "  - \"a < b\" <\"u\">" + p + "\n"},
        {"an attribute before HREF", "<DL><p>\n<DT><A ADD_DATE=\"5\" HREF=\"u\">t</A>\n</DL>\n",
         "  - \"t\" <\"u\">" + p + " @ADD_DATE=\"5\"\n"},
        {"single-quoted and bare addresses",
         "<DL><p>\n<DT><A HREF='a \"b\"'>t</A>\n<DT><A HREF=c/d ADD_DATE=1>u</A>\n</DL>\n",
         "  - \"t\" <\"a \\\"b\\\"\">" + p + "\n  - \"u\" <\"c/d\">" + p + " @ADD_DATE=\"1\"\n"},
        {"text before </DL> on the last line of a description",
         "<DL><p>\n<DT><A HREF=\"u\">t</A>\n<DD>one\ntwo</DL><p>\n",
         "  - \"t\" <\"u\">" + p + " // \"one\\ntwo\"\n"},
        {"CR-only line ends",
         "<DL><p>\r<DT><A HREF=\"1\">a</A>\r<DD>x\ry\r<DT><A HREF=\"2\">b</A>\r",
         "  - \"a\" <\"1\">" + p + " // \"x\\ny\"\n  - \"b\" <\"2\">" + p + "\n"},
        {"a description that begins with a percentage",
         "<DL><p>\n<DT><A HREF=\"u\">t</A>\n<DD>%50 off sale\n</DL>\n",
         "  - \"t\" <\"u\">" + p + " // \"%50 off sale\"\n"},
        {"a quoted value over several lines, and a quote nothing closes",
         "<DL><p>\n<DT><A HREF=\"u\" DESCRIPTION=\"one\ntwo\">t</A>\n"
         "<DT><A HREF=\"v\" TAGS=\"x,y\n<DD>d\n</DL>\n",
         "  - \"t\" <\"u\">" + p + " @DESCRIPTION=\"one\\ntwo\"\n  - \"d\" <\"v\">" + p +
             " @TAGS=\"x,y\" @<DD\n"},
        {"subfolders among the bookmarks",
         "<DL><p>\n<DT><A HREF=\"1\">a</A>\n<DT><H3>F</H3>\n<DL><p>\n</DL><p>\n"
         "<DT><A HREF=\"2\">b</A>\n</DL>\n",
         "  - \"a\" <\"1\">" + p + "\n  + \"F\"\n  - \"b\" <\"2\">" + p + "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The root's own line is the same for each case, so it is put in front here and the table
        // lists only what lies below it.
        EXPECT_EQ(pinbox::test::readAndDump(c.input), "+ \"Bookmark\"\n" + c.dump);
    }
}

// A file with no list and no entry is refused unless it is blank; the model
// is then left as the reader found it.
TEST(Lossless, RefusesWhatIsNoBookmarkFile) {
    // The flag says whether the bytes are accepted. Inputs with NUL bytes are built with an
    // explicit length, as a plain literal would end at the first NUL; the length must be changed
    // along with the text. NULs after a complete list do no harm, while the same kind of tag
    // behind a binary header is refused. A lone <HR> is enough to be accepted, but a doctype and
    // title without list or entry are not.
    const std::pair<std::string, bool> cases[] = {
        {"", true},
        {" \r\n\t\n", true},
        {"\xEF\xBB\xBF", true},
        {"<DL></DL>", true},
        {"<HR>", true},
        {std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), false},
        // A program whose bytes hold a tag; a file whose end a crash zeroed.
        {std::string("\x7f"
                     "ELF\x02\x01\x01\0\0\0\0<DT><A HREF=\"x\">y</A>",
                     32),
         false},
        {std::string("<DL><p>\n<DT><A HREF=\"x\">y</A>\n</DL><p>\n\0\0\0\0", 43), true},
        {"just some text\n", false},
        {"<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<TITLE>Bookmarks</TITLE>\n", false},
        // UTF-16 is read as text: a list in it is a bookmark file.
        {std::string("\xFF\xFE<\0D\0L\0>\0", 10), true},
        {std::string("\xFF\xFEj\0u\0n\0k\0", 10), false},
    };
    pinbox::test::TempDir dir;
    for (const auto& [bytes, accepted] : cases) {
        // The inputs hold NULs and control bytes, which PrintToString turns into readable escapes.
        SCOPED_TRACE(testing::PrintToString(bytes));
        pinbox::test::writeFile(dir / "in.htm", bytes);
        Model model;
        pinbox::IoResult read = readBookmarkFile(dir / "in.htm", model.tree, model.root, kColors);
        EXPECT_EQ(read.ok, accepted);
        // The kind is checked both ways, so a refusal for another reason, such as a file that
        // could not be opened, does not pass for the expected one.
        EXPECT_EQ(read.kind == pinbox::IoResult::Kind::NotBookmarkFile, !accepted);
        if (!accepted) {
            EXPECT_FALSE(read.reason.empty());
            // Only the root line may be there: a refused file must leave no half-read entries
            // behind.
            EXPECT_EQ(dumpTree(model.tree, model.root), "+ \"Bookmark\"\n");
        }
    }
}

// The lines before the first list, the BOM and the line ends come back as
// read; a new file gets the lines Pinbox has always written, with its charset
// declared, and CR LF.
TEST(Lossless, KeepsTheHeaderTheByteOrderMarkAndTheLineEnds) {
    // An empty list as the writer lays it out, here with LF; the last check turns it into CR LF.
    const std::string body = "<DL><p>\n</DL><p>\n";
    // Pairs of input and the text a save must give. The head is kept as read, while the list is
    // written anew: "<dl>" comes out as "<DL><p>". The line end found first is used throughout, so
    // a file that starts with LF loses its later CR LF even inside a description. An entry outside
    // any list is wrapped in one, and text without a line end is written with CR LF.
    const std::pair<std::string, std::string> cases[] = {
        {"<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<META HTTP-EQUIV=\"Content-Type\" "
         "CONTENT=\"text/html; charset=utf-8\">\n<!-- comment -->\n<TITLE>T</TITLE>\n"
         "<H1 LAST_MODIFIED=\"1\">H</H1>\n\n<DL><p>\n</DL><p>\n",
         "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<META HTTP-EQUIV=\"Content-Type\" "
         "CONTENT=\"text/html; charset=utf-8\">\n<!-- comment -->\n<TITLE>T</TITLE>\n"
         "<H1 LAST_MODIFIED=\"1\">H</H1>\n\n" +
             body},
        {"\xEF\xBB\xBF<TITLE>B</TITLE><dl>\n</dl>", "\xEF\xBB\xBF<TITLE>B</TITLE>" + body},
        {"<DL><p>\n</DL><p>\n", body},
        {"<DL><p>\r\n</DL><p>\r\n", "<DL><p>\r\n</DL><p>\r\n"},
        {"<DL><p>\r</DL><p>\r", "<DL><p>\r</DL><p>\r"},
        // The first line end counts.
        {"<DL><p>\n<DT><A HREF=\"u\">a</A>\r\n<DD>two\r\nlines\r\n</DL><p>\r\n",
         "<DL><p>\n<DT><A HREF=\"u\">a</A>\n<DD>two\nlines\n</DL><p>\n"},
        {"<DT><A HREF=\"u\">before any list</A>\n",
         "<DL><p>\n<DT><A HREF=\"u\">before any list</A>\n</DL><p>\n"},
        {"<DT><A HREF=\"u\">no line end</A>",
         "<DL><p>\r\n<DT><A HREF=\"u\">no line end</A>\r\n</DL><p>\r\n"},
    };
    for (const auto& [input, output] : cases) {
        SCOPED_TRACE(input);
        Model model;
        BookmarkFileFormat format;
        ASSERT_TRUE(readBookmarkText(input, model.tree, model.root, kColors, &format).ok);
        EXPECT_EQ(pinbox::test::writeToString(model, kColors, format), output);
    }
    // Nothing was read here and no format is passed, so this shows the writer's defaults.
    Model fresh;
    EXPECT_EQ(pinbox::test::writeToString(fresh),
              pinbox::test::crlf("<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
                                 "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; "
                                 "charset=UTF-8\">\n"
                                 "<TITLE>ブックマーク</TITLE>\n"
                                 "<H1>ブックマーク</H1>\n\n" +
                                 body));
}

} // namespace

namespace {

// The place of a subfolder among its parent's entries survives entries
// being taken out and put back, and falls back to the end when it can.
TEST(Lossless, SubfoldersKeepTheirPlaceWhileEntriesComeAndGo) {
    // Read as a, F, b, G. Entries are in m_itemList, and a subfolder's place is the number of
    // entries before it: 1 for F and 2 for G. The steps below change the list only and watch how
    // those numbers are applied.
    Model model;
    ASSERT_TRUE(readBookmarkText("<DL><p>\n<DT><A HREF=\"1\">a</A>\n<DT><H3>F</H3>\n<DL><p>\n"
                                 "</DL><p>\n<DT><A HREF=\"2\">b</A>\n<DT><H3>G</H3>\n<DL><p>\n"
                                 "</DL><p>\n</DL><p>\n",
                                 model.tree, model.root, kColors)
                    .ok);
    FolderContents& root = *model.tree.contentsOf(model.root);
    // Joins folder names and entry titles in the order visitInFileOrder gives them, so a whole
    // arrangement can be compared as one short string.
    auto order = [&] {
        std::string out;
        visitInFileOrder(
            model.tree, model.root, [&](Folder* folder) { out += model.tree.nameOf(folder); },
            [&](const Entry* item) { out += item->title(); });
        return out;
    };
    EXPECT_EQ(order(), "aFbG");

    // Taken out, "a" leaves F ahead of "b", and G, whose count is past the
    // end, after it; put back where it was, all is as read.
    Entry* a = root.removeAt(root.m_itemList.front());
    // The numbers stay as they were when an entry goes. Only b is left, so F, placed after one
    // entry, now follows b, and G, placed after two, falls to the end. Counting F down to 0 here
    // would give "FbG", and putting a back could not restore the order without counting up again.
    EXPECT_EQ(order(), "bFG");
    // removeAt handed the entry out; it goes back to the front, where it was, since the numbers
    // only fit again if the list does.
    root.insertBefore(root.m_itemList.begin(), a);
    EXPECT_EQ(order(), "aFbG");

    // With every entry gone the folders keep their own order.
    Entry* b = root.removeAt(root.m_itemList.back());
    a = root.removeAt(root.m_itemList.front());
    // Both numbers now lie past the end of an empty list, so only the folders' order among
    // themselves decides.
    EXPECT_EQ(order(), "FG");
    // Added back in their first order, a and b make 1 and 2 mean the same places again.
    root.addTail(a);
    root.addTail(b);
    EXPECT_EQ(order(), "aFbG");

    // A new subfolder goes after the last one, as it always did in the tree.
    insertFolder(model.tree, "H", FolderKind::Ordinary, model.root, kColors);
    EXPECT_EQ(order(), "aFbGH");
    // The text must agree with the visit: G's list is closed before H begins, so H is a sibling
    // and not a child. Both get FOLDED, though G was read without it.
    EXPECT_NE(pinbox::test::writeToString(model).find(
                  "<DT><A HREF=\"2\">b</A>\r\n<DT><H3 FOLDED>G</H3>\r\n<DL><p>\r\n</DL><p>\r\n"
                  "<DT><H3 FOLDED>H</H3>"),
              std::string::npos);
}

TEST(TagAttributes, SetAttributeReplacesInPlaceOrAppends) {
    // Each row gives the attribute text before, the name and value to set, and the text after. A
    // name matches in any case and is rewritten in upper case with double quotes, while the
    // spacing around it stays: add_date='1' turns into ADD_DATE="7". A new attribute goes before
    // trailing blanks. If the last value is missing or its quote is open, it is closed first;
    // otherwise " E=" would take the new attribute as its value.
    const struct {
        std::string before, name, value, after;
    } cases[] = {
        {"", "ADD_DATE", "5", " ADD_DATE=\"5\""},
        {" ADD_DATE=\"1\" ICON=\"x\"", "LAST_MODIFIED", "9",
         " ADD_DATE=\"1\" ICON=\"x\" LAST_MODIFIED=\"9\""},
        {" add_date='1'  ICON=\"x\"", "ADD_DATE", "7", " ADD_DATE=\"7\"  ICON=\"x\""},
        {"\tlast_modified=3 ", "LAST_MODIFIED", "4", "\tLAST_MODIFIED=\"4\" "},
        {" PRIVATE ", "ADD_DATE", "2", " PRIVATE ADD_DATE=\"2\" "},
        // The last attribute does not take in the new one.
        {" E=", "ADD_DATE", "2", " E=\"\" ADD_DATE=\"2\""},
        {" E= /", "ADD_DATE", "2", " E= / ADD_DATE=\"2\""},
        {" E=\"abc", "ADD_DATE", "2", " E=\"abc\" ADD_DATE=\"2\""},
        {" E='a\"b  ", "ADD_DATE", "2", " E='a\"b  ' ADD_DATE=\"2\""},
    };
    for (const auto& c : cases) {
        // setAttribute edits the string in place, so each row works on a copy and keeps its text
        // for the messages and the last check.
        std::string attributes = c.before;
        setAttribute(attributes, c.name, c.value);
        EXPECT_EQ(attributes, c.after) << c.before;
        EXPECT_EQ(findAttribute(attributes, c.name), c.value);
        // E must read the same before and after. In rows without an E this compares two failed
        // lookups.
        EXPECT_EQ(findAttribute(attributes, "E"), findAttribute(c.before, "E")) << c.before;
    }
}

TEST(TagAttributes, DatesGoIntoTheEntrysAttributes) {
    Entry item(kColors);
    stampAddDate(item, 1700000000);
    EXPECT_EQ(item.attributes(), " ADD_DATE=\"1700000000\"");
    touchLastModified(item, 1700000001);
    // The second call must replace the first value; a second LAST_MODIFIED would show up in the
    // text below.
    touchLastModified(item, 1700000002);
    EXPECT_EQ(item.attributes(), " ADD_DATE=\"1700000000\" LAST_MODIFIED=\"1700000002\"");
    const std::int64_t now = secondsNow();
    // The clock can't be fixed in advance, so only a lower bound is checked.
    EXPECT_GT(now, 1700000000);
}

// Attributes go after the address or FOLDED, each once.
TEST(Lossless, WritesAttributesAfterTheAddressAndFoldedOnce) {
    // A tag as read and as written. The address moves to the front and the first HREF wins, so
    // "second" is dropped. FOLDED is likewise moved ahead of the other attributes, which keep
    // their order.
    const std::pair<std::string, std::string> cases[] = {
        {"<DT><A ICON=\"i\" href=\"u\" ADD_DATE=\"1\" HREF=\"second\">t</A>",
         "<DT><A HREF=\"u\" ICON=\"i\" ADD_DATE=\"1\">t</A>\r\n"},
        {"<DT><H3 folded ADD_DATE=\"2\" PERSONAL_TOOLBAR_FOLDER=\"true\">Bar</H3><DL><p></DL>",
         "<DT><H3 FOLDED ADD_DATE=\"2\" PERSONAL_TOOLBAR_FOLDER=\"true\">Bar</H3>\r\n"
         "<DL><p>\r\n</DL><p>\r\n"},
        {"<DT><H3 ADD_DATE=\"3\" FOLDED>F</H3><DL><p></DL>",
         "<DT><H3 FOLDED ADD_DATE=\"3\">F</H3>\r\n<DL><p>\r\n</DL><p>\r\n"},
    };
    for (const auto& [line, written] : cases) {
        Model model;
        BookmarkFileFormat format;
        format.header.clear();
        // The list around the line uses CR LF, which the format picks up and the expected text
        // relies on.
        ASSERT_TRUE(readBookmarkText("<DL><p>\r\n" + line + "\r\n</DL><p>\r\n", model.tree,
                                     model.root, kColors, &format)
                        .ok);
        EXPECT_EQ(pinbox::test::writeToString(model, kColors, format),
                  "<DL><p>\r\n" + written + "</DL><p>\r\n");
    }
}

// Nesting of any depth and lists that never close read in one pass; what
// the reader builds the writer and the tree's teardown take in their stride.
TEST(Lossless, ReadsDeepAndUnclosedNestingWhole) {
    // No folder is closed, so each lies inside the one before and the bookmark ends up 200000
    // levels down.
    std::string deep;
    const int kFolders = 200000;
    for (int i = 0; i < kFolders; ++i) {
        deep += "<DT><H3>f</H3><DL><p>";
    }
    deep += "<DT><A HREF=\"u\">bottom</A>";
    Model model;
    ASSERT_TRUE(readBookmarkText(deep, model.tree, model.root, kColors).ok);
    int folders = 0;
    int bookmarks = 0;
    // The walk keeps its own stack of folders, as a recursive one this deep could overflow the
    // call stack. The root is put in by hand and not counted.
    std::vector<Folder*> open = {model.root};
    while (!open.empty()) {
        Folder* folder = open.back();
        open.pop_back();
        bookmarks += static_cast<int>(model.tree.contentsOf(folder)->m_itemList.size());
        for (Folder* child = model.tree.firstChild(folder); child != nullptr;
             child = model.tree.nextSibling(child)) {
            ++folders;
            open.push_back(child);
        }
    }
    EXPECT_EQ(folders, kFolders);
    EXPECT_EQ(bookmarks, 1);
    const std::string written = pinbox::test::writeToString(model);
    // Each folder gives two lines, its own and an "end", and the bookmark one: 2 * 200000 + 1 =
    // 400001. This also shows that the writer closed every list the input left open.
    EXPECT_EQ(browserView(written).size(), 2u * kFolders + 1);
}

} // namespace
