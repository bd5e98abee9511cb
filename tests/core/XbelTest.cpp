/*
 * Checks reading and writing of XBEL by taking fixtures through the model and back. Exports are
 * held against the DTD with xmllint, and Netscape files are compared as a browser would see them,
 * before and after the trip. A BookmarkFileFormat filled by the reader and given to the writer
 * makes a save that keeps the file's own details; without it the writer makes a plain export. The
 * last test runs both kinds of file through the functions that open and save documents.
 */
#include "BrowserView.h"
#include "ModelHelpers.h"
#include "TestFiles.h"
#include "XmlShape.h"

#include "formats/DocumentFile.h"
#include "formats/XbelReader.h"
#include "formats/XbelWriter.h"
#include "model/BookmarkReader.h"
#include "model/Entities.h"
#include "model/FolderContents.h"
#include "model/TagAttributes.h"
#include "model/TreeDump.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

using pinbox::test::kColors;
using pinbox::test::Model;
using pinbox::test::readFile;
using pinbox::test::TempDir;
using pinbox::test::writeFile;
using pinbox::test::xmlShape;

// Set by the build as a macro; the fixture names below are relative to it.
const std::string kData = PINBOX_TEST_DATA_DIR;

std::string Fixture(const std::string& name) {
    return readFile(kData + "/" + name);
}

// Whether xmllint finds the document valid against the XBEL 1.0 DTD kept
// with the fixtures; its complaints go into `why`.
bool validXbel(const TempDir& dir, const std::string& xbel, std::string& why) {
    writeFile(dir / "valid.xbel", xbel);
    // An exit status of 0 is the only thing taken as valid. With --nonet xmllint fetches nothing
    // from the network, so the DTD has to be the local copy.
    pinbox::test::ProgramRun run =
        pinbox::test::runProgram(dir, std::string(PINBOX_XMLLINT) + " --nonet --noout --dtdvalid " +
                                          kData + "/xbel/xbel-1.0.dtd " + dir / "valid.xbel");
    why = run.err;
    return run.status == 0;
}

// Writes without a format, as an export does. The check is EXPECT and not ASSERT because ASSERT
// can only be used in a function returning void; a missing text is reported and the caller goes on
// with an empty one.
std::string exportAs(const Model& model) {
    std::optional<std::string> xbel = xbelText(model.tree, model.root, kColors);
    EXPECT_TRUE(xbel.has_value());
    return xbel.value_or("");
}

// A browser's view of a file, texts as it shows them, with only what XBEL
// 1.0 carries of a tag: the address and the dates, but a folder's date of
// change, which XBEL has no attribute for.
std::vector<std::string> datedView(std::string_view file) {
    // A value runs to the next ", NAME=" or to the closing brace at the end of the line, so commas
    // inside a value do not end it. The comma before the attribute goes with it: "{HREF=a, ICON=x,
    // ADD_DATE=1}" becomes "{HREF=a, ADD_DATE=1}".
    static const std::regex kOther(
        R"((, )?(ICON|ICON_URI|LAST_CHARSET|SHORTCUTURL|TAGS|PERSONAL_TOOLBAR_FOLDER|)"
        R"(UNFILED_BOOKMARKS_FOLDER)=.*?(?=, [A-Z_]+=|\}$))");
    // Anchored to lines that start with "folder ", so a bookmark keeps its date of change.
    static const std::regex kFolderChange(R"(^(folder .*?)(, )?LAST_MODIFIED=[0-9]*)");
    std::vector<std::string> view = pinbox::test::browserView(file);
    for (std::string& line : view) {
        line = std::regex_replace(line, kOther, "");
        line = std::regex_replace(line, kFolderChange, "$1");
        // An attribute cut from the front leaves its follower's comma behind: "{ICON=x,
        // ADD_DATE=1}" is "{, ADD_DATE=1}" by now and must become "{ADD_DATE=1}" to compare equal.
        line = std::regex_replace(line, std::regex(R"(\{, )"), "{");
        // Decoded last, so the patterns above have run before an entity can turn into a comma or a
        // brace.
        line = decodeEntities(line);
    }
    return view;
}

TEST(XbelExport, IsValidXbelForEveryFixture) {
    TempDir dir;
    for (const char* name : {"firefox-style.html", "chromium-style.html", "netscape-style.htm",
                             "ie-style.htm", "delicious-style.htm", "pinbox-colours.htm",
                             "multi-line-comment.htm", "unbalanced-nesting.htm", "empty.htm"}) {
        SCOPED_TRACE(name);
        Model model;
        ASSERT_TRUE(readBookmarkText(Fixture(name), model.tree, model.root, kColors));
        std::string why;
        EXPECT_TRUE(validXbel(dir, exportAs(model), why)) << why;
    }
}

// XML 1.0 allows no control characters such as 0x01, 0x07 and 0x1B, not even as character
// references, so the writer has to replace them. The input puts one each in the address, the title
// and the comment, and two bytes that are not UTF-8 in the title.
TEST(XbelExport, ControlCharactersAndBrokenBytesStayWellFormed) {
    Model model;
    ASSERT_TRUE(readBookmarkText("<DL><p><DT><A HREF=\"http://a/\x01\">bell\x07 and \xFF\xFE "
                                 "&amp; &lt;x&gt;</A>\n<DD>nul\x1b comment\n</DL>",
                                 model.tree, model.root, kColors));
    TempDir dir;
    std::string xbel = exportAs(model);
    std::string why;
    EXPECT_TRUE(validXbel(dir, xbel, why)) << why;
    // EF BF BD is U+FFFD in UTF-8. The bell becomes one of them and the two broken bytes one each,
    // while the entities already in the title are not escaped a second time.
    EXPECT_NE(xbel.find("<title>bell\xEF\xBF\xBD and \xEF\xBF\xBD\xEF\xBF\xBD &amp; &lt;x&gt;"
                        "</title>"),
              std::string::npos)
        << xbel;
}

TEST(XbelExport, ANetscapeFileComesBackAsABrowserSawIt) {
    for (const char* name : {"firefox-style.html", "chromium-style.html", "netscape-style.htm",
                             "multi-line-comment.htm", "lossless/chromium.htm"}) {
        SCOPED_TRACE(name);
        std::string original = Fixture(name);
        Model model;
        ASSERT_TRUE(readBookmarkText(original, model.tree, model.root, kColors));
        Model back;
        ASSERT_TRUE(readXbelText(exportAs(model), back.tree, back.root, kColors));
        // Both sides go through datedView, so only the attributes it cuts may be lost on the way.
        EXPECT_EQ(datedView(pinbox::test::writeToString(back)), datedView(original));
    }
}

// The reader takes as deep a tree as a browser's file can give the model.
TEST(XbelExport, TheDeepestTreeOfABrowsersFileReadsBack) {
    // The 300 folders are left open, so the text ends inside the innermost one and the reader must
    // still accept it.
    std::string html = "<DL><p>\n";
    for (int i = 0; i < 300; ++i) {
        html += "<DT><H3>level " + std::to_string(i) + "</H3>\n<DL><p>\n";
    }
    html += "<DT><A HREF=\"http://deep/\">deep</A>\n";
    Model model;
    ASSERT_TRUE(readBookmarkText(html, model.tree, model.root, kColors));
    Model back;
    pinbox::IoResult read = readXbelText(exportAs(model), back.tree, back.root, kColors);
    ASSERT_TRUE(read) << read.reason;
    // The same folders and entries; the top one keeps the version of the file.
    auto below = [](const Model& m) {
        // Cuts the dump's first line, the top folder's. The search finds a line break even in an
        // empty tree, whose dump is a single line with its end.
        std::string dump = dumpTree(m.tree, m.root);
        return dump.substr(dump.find('\n'));
    };
    EXPECT_EQ(below(back), below(model));
}

TEST(XbelRead, KeepsEverythingWhenWrittenBack) {
    std::string original = Fixture("xbel/kde-style.xbel");
    Model model;
    BookmarkFileFormat format;
    // The reader fills the format here, and the writer below needs the same one to put back what
    // the model itself does not hold.
    ASSERT_TRUE(readXbelText(original, model.tree, model.root, kColors, &format));
    EXPECT_EQ(format.kind, BookmarkFileKind::Xbel);
    std::optional<std::string> written = xbelText(model.tree, model.root, kColors, &format);
    ASSERT_TRUE(written);
    // Without this, two texts that both gave an empty shape would compare equal and prove nothing.
    ASSERT_FALSE(xmlShape(original).empty());
    EXPECT_EQ(xmlShape(*written), xmlShape(original)) << *written;
    EXPECT_NE(written->find("<!DOCTYPE xbel>"), std::string::npos);

    // Written back once more, nothing changes.
    Model again;
    BookmarkFileFormat againFormat;
    ASSERT_TRUE(readXbelText(*written, again.tree, again.root, kColors, &againFormat));
    // The first trip is compared by shape only; from the second on the text must match byte for
    // byte.
    EXPECT_EQ(xbelText(again.tree, again.root, kColors, &againFormat), written);
}

TEST(XbelRead, GivesTheModelWhatTheWindowShows) {
    Model model;
    ASSERT_TRUE(readXbelText(Fixture("xbel/kde-style.xbel"), model.tree, model.root, kColors));
    FolderContents* top = model.tree.contentsOf(model.root);
    ASSERT_EQ(top->m_itemList.size(), 3u);
    const Entry& kde = *top->m_itemList.front();
    // The model keeps titles and addresses in escaped form, as a Netscape file has them, so text
    // from XBEL is escaped again after parsing.
    EXPECT_EQ(kde.title(), "KDE &amp; friends");
    EXPECT_EQ(kde.url(), "https://kde.example.org/");
    EXPECT_EQ(kde.comment(), "Line one\nline two");
    // Dates become seconds since 1970 in UTC: 2024-03-01T10:00:00+01:00 is 09:00 UTC, which is
    // 1709283600.
    EXPECT_EQ(findAttribute(kde.attributes(), "ADD_DATE"), "1709283600");
    EXPECT_TRUE((*std::next(top->m_itemList.begin()))->isSeparator());
    const Entry& tricky = *top->m_itemList.back();
    // The last part stands for the literal text "&amp;", so its ampersand must be escaped once
    // more and not taken for an entity.
    EXPECT_EQ(tricky.title(), "&lt;Tricky&gt; &quot;quotes&quot; 'apostrophes' &amp;amp;");
    EXPECT_EQ(tricky.url(), "https://example.org/?a=1&amp;b=&lt;2&gt;");
    EXPECT_EQ(findAttribute(tricky.attributes(), "LAST_MODIFIED"), "1709337600");
    EXPECT_EQ(findAttribute(tricky.attributes(), "LAST_VISIT"), "1709424000");

    Folder* work = model.tree.firstChild(model.root);
    ASSERT_NE(work, nullptr);
    EXPECT_EQ(model.tree.nameOf(work), "Work");
    // Folders are not in the entry list, so their place is kept as a count: Work comes after two
    // of the top's three entries.
    EXPECT_EQ(model.tree.contentsOf(work)->m_entriesBefore, 2u);
    EXPECT_EQ(model.tree.contentsOf(work)->m_record->comment(), "Things for work");
    Folder* empty = model.tree.firstChild(work);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(model.tree.nameOf(empty), "Empty");
    EXPECT_EQ(model.tree.contentsOf(empty)->m_entriesBefore, 1u);
}

// Changes the title, date and colour of a bookmark after reading, then saves with the format from
// the file. What was edited must come from the model, and what was not must stay as the file wrote
// it.
TEST(XbelRead, EditsWinOverWhatWasKept) {
    Model model;
    BookmarkFileFormat format;
    ASSERT_TRUE(
        readXbelText(Fixture("xbel/kde-style.xbel"), model.tree, model.root, kColors, &format));
    Entry& kde = *model.tree.contentsOf(model.root)->m_itemList.front();
    kde.setTitle("KDE &lt;3");
    // 1800000000 seconds is 2027-01-15T08:00:00Z, the text looked for below.
    touchLastModified(kde, 1800000000);
    // Red is in the low byte, so 0x0000FF is written as "#ff0000".
    kde.setTextColor(0x0000FF);
    // A copy of the bookmark with an id: only the first keeps it.
    Folder* work = model.tree.firstChild(model.root);
    FolderContents* workNode = model.tree.contentsOf(work);
    // After release() the list has the only pointer to the clone.
    workNode->addTail(cloneEntry(*workNode->m_itemList.front()).release());

    std::optional<std::string> written = xbelText(model.tree, model.root, kColors, &format);
    ASSERT_TRUE(written);
    EXPECT_NE(written->find("<title>KDE &lt;3</title>"), std::string::npos) << *written;
    EXPECT_NE(written->find("modified=\"2027-01-15T08:00:00Z\""), std::string::npos);
    // The date not changed keeps its offset as the file wrote it.
    EXPECT_NE(written->find("added=\"2024-03-01T10:00:00+01:00\""), std::string::npos);
    EXPECT_NE(written->find("pinbox:text=\"#ff0000\""), std::string::npos);
    std::size_t first = written->find("id=\"b1\"");
    ASSERT_NE(first, std::string::npos);
    // The search starts one past the first match, so finding nothing means the id occurs exactly
    // once.
    EXPECT_EQ(written->find("id=\"b1\"", first + 1), std::string::npos);

    // The colours come back; an export carries none, so it stays valid.
    Model back;
    ASSERT_TRUE(readXbelText(*written, back.tree, back.root, kColors));
    EXPECT_EQ(back.tree.contentsOf(back.root)->m_itemList.front()->textColor(), 0x0000FFu);
    // The same coloured model, but exportAs passes no format, which is what sets an export apart
    // from the save above.
    EXPECT_EQ(exportAs(model).find("pinbox:"), std::string::npos);
}

std::string deep(int depth) {
    std::string text = "<xbel>";
    for (int i = 0; i < depth; ++i) {
        text += "<folder>";
    }
    return text + "</xbel>";
}

TEST(XbelRead, RefusesWhatIsNoXbelAndAddsNothing) {
    const struct {
        const char* name;
        std::string text;
        const char* reason;
    } cases[] = {
        {"not well-formed", "<?xml version=\"1.0\"?>\n<xbel><folder></xbel>", "line 2"},
        {"another element", "<?xml version=\"1.0\"?><html/>", "top element"},
        {"entities", "<!DOCTYPE xbel [<!ENTITY a \"aaaa\">]><xbel><title>&a;</title></xbel>",
         "entities"},
        {"empty", "", "not an XBEL"},
        {"too deep", deep(20000), "line 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Model model;
        pinbox::IoResult read = readXbelText(c.text, model.tree, model.root, kColors);
        EXPECT_FALSE(read);
        EXPECT_EQ(read.kind, pinbox::IoResult::Kind::NotBookmarkFile);
        EXPECT_NE(read.reason.find(c.reason), std::string::npos) << read.reason;
        // This is the dump of a model nothing was added to: the top folder alone. It also shows
        // that what was parsed before the error did not reach the tree.
        EXPECT_EQ(dumpTree(model.tree, model.root), "+ \"Bookmark\"\n");
    }
}

TEST(DocumentFile, OpensEitherKindAndSavesItBackInIt) {
    TempDir dir;
    writeFile(dir / "bookmarks.xml", Fixture("xbel/kde-style.xbel"));
    writeFile(dir / "bookmarks.html", Fixture("firefox-style.html"));
    // One format for both, as a window keeps it from one document to the next.
    BookmarkFileFormat format;
    for (const char* name : {"bookmarks.xml", "bookmarks.html"}) {
        SCOPED_TRACE(name);
        Model model;
        ASSERT_TRUE(readDocumentFile(dir / name, model.tree, model.root, kColors, &format));
        bool xbel = std::string_view(name).ends_with(".xml");
        // On the second pass the format still says Xbel from the first, so the reader has to set
        // the kind anew.
        EXPECT_EQ(format.kind, xbel ? BookmarkFileKind::Xbel : BookmarkFileKind::Netscape);
        // The target has no extension, so the kind of file written can only come from the format.
        // The second pass saves over the first one's file.
        ASSERT_TRUE(writeDocumentFile(dir / "saved", model.tree, model.root, kColors,
                                      dir / "saved.bak", format));
        std::string saved = readFile(dir / "saved");
        if (xbel) {
            // Each kind has its own comparison: XBEL by the shape of its XML, Netscape by what a
            // browser would see.
            EXPECT_EQ(xmlShape(saved), xmlShape(Fixture("xbel/kde-style.xbel")));
        } else {
            EXPECT_EQ(pinbox::test::browserView(saved),
                      pinbox::test::browserView(Fixture("firefox-style.html")));
        }
    }
}

} // namespace
