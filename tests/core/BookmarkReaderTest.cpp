#include "ModelHelpers.h"
#include "TestFiles.h"

#include "model/BookmarkReader.h"
#include "model/FolderNode.h"
#include "model/TreeDump.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using pinbox::test::kColors;
using pinbox::test::ReadAndDump;

struct Case {
    const char* name;
    std::string input;
    std::string dump; // without the root's own line
};

void ExpectCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadAndDump(c.input), "+ \"Bookmark\"\n" + c.dump);
    }
}

const char* const kPlain = " text=0 back=16777215";

TEST(BookmarkReader, ReadsFoldersBookmarksSeparatorsAndComments) {
    const std::string p = kPlain;
    ExpectCases({
        {"nested folders and entries in file order",
         "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<TITLE>Bookmarks</TITLE>\n<DL><p>\n"
         "<DT><H3 ADD_DATE=\"1\">News</H3>\n<DL><p>\n"
         "<DT><A HREF=\"http://a/\" ADD_DATE=\"2\" LAST_VISIT=\"3\">A &amp; B</A>\n"
         "<HR>\n"
         "</DL><p>\n"
         "<DT><A HREF=\"http://top/\">Top</A>\n"
         "</DL><p>\n",
         "  + \"News\" @ADD_DATE=\"1\"\n"
         "    - \"A &amp; B\" <\"http://a/\">" +
             p +
             " @ADD_DATE=\"2\" @LAST_VISIT=\"3\"\n"
             "    = separator" +
             p +
             " // \"Separator\"\n"
             "  - \"Top\" <\"http://top/\">" +
             p + "\n"},
        {"a comment and colours for the entry made last",
         "<DL><p>\n<DT><A HREF=\"u\">t</A>\n<DD>%255#16777215daily\n</DL><p>\n",
         "  - \"t\" <\"u\"> text=255 back=16777215 // \"daily\"\n"},
        {"a folder's comment reaches its record",
         "<DL><p>\n<DT><H3 FOLDED>F</H3>\n<DL><p>\n<DD>about F\n</DL><p>\n</DL><p>\n",
         "  + \"F\" // \"about F\"\n"},
        {"a title runs to its closing tag, whatever it holds",
         "<DL><p>\n<DT><A HREF=\"u\">a>b<i>c</i></A>\n</DL>\n",
         "  - \"a>b<i>c</i>\" <\"u\">" + p + "\n"},
        {"the address is the HREF wherever it stands",
         "<DL><p>\n<DT><A ID=\"7\" HREF=\"u\">t</A>\n</DL>\n",
         "  - \"t\" <\"u\">" + p + " @ID=\"7\"\n"},
        {"a bare address", "<DL><p>\n<DT><A HREF=u>t</A>\n</DL>\n", "  - \"t\" <\"u\">" + p + "\n"},
        {"a folder tag without attributes",
         "<DL><p>\n<DT><H3>Name</H3>\n<DT><H3>My Name</H3>\n</DL>\n",
         "  + \"Name\"\n  + \"My Name\"\n"},
        {"another tag after <DT> makes nothing", "<DL><p>\n<DT><P class=x>text\n</DL>\n", ""},
        {"a line of several entries gives all of them",
         "<DL><p>\n<DT><A HREF=\"u\">t</A><DD>a comment<HR>\n</DL>\n",
         "  - \"t\" <\"u\">" + p + " // \"a comment\"\n  = separator" + p + " // \"Separator\"\n"},
        {"a description ends at a separator or a list",
         "<DL><p>\n<DT><A HREF=\"u\">t</A>\n<DD>c<HR><DL>\n<DT><A HREF=\"v\">w</A>\n",
         "  - \"t\" <\"u\">" + p +
             " // \"c\"\n"
             "  = separator" +
             p +
             " // \"Separator\"\n"
             "  - \"w\" <\"v\">" +
             p + "\n"},
        {"two closings on one line close two lists",
         "<DL><p>\n<DT><H3>A</H3>\n<DL><p>\n<DT><H3>B</H3>\n<DL><p>\n</DL></DL>\n"
         "<DT><A HREF=\"u\">in the root</A>\n",
         "  + \"A\"\n"
         "    + \"B\"\n"
         "  - \"in the root\" <\"u\">" +
             p + "\n"},
        {"a comment after a closing describes the last entry made anywhere",
         "<DL><p>\n<DT><H3>A</H3>\n<DL><p>\n<DT><A HREF=\"u\">t</A>\n</DL><p>\n<DD>late\n",
         "  + \"A\"\n"
         "    - \"t\" <\"u\">" +
             p + " // \"late\"\n"},
        {"a comment before any entry is ignored with the lines after it",
         "<DD>nobody\nplain\n<DL><p>\n<DT><A HREF=\"u\">t</A>\n", "  - \"t\" <\"u\">" + p + "\n"},
        {"a later comment line replaces the comment",
         "<DL><p>\n<DT><A HREF=\"u\">t</A>\n<DD>one\n<DD>two\n",
         "  - \"t\" <\"u\">" + p + " // \"two\"\n"},
        {"tag and attribute names in any case",
         "<dl><p>\n<dt><a hReF=\"u\" add_date=\"1\">t</a>\n<hr>\n<Dt><h3>F</H3>\n",
         "  - \"t\" <\"u\">" + p + " @add_date=\"1\"\n  = separator" + p +
             " // \"Separator\"\n  + \"F\"\n"},
        {"CR LF line ends are not part of the text",
         "<DL><p>\r\n<DT><A HREF=\"u\">a b</A>\r\n<DD>c\r\n",
         "  - \"a b\" <\"u\">" + p + " // \"c\"\n"},
        {"NUL and other bytes are kept",
         std::string("<DL><p>\n<DT><A HREF=\"u\">a\0b\xff</A>\n", 33),
         "  - \"a\\x00b\xff\" <\"u\">" + p + "\n"},
    });
}

// Only the form the writer puts there, "%" digits "#" digits, is colours;
// any other comment is kept whole.
TEST(BookmarkReader, TakesColoursOnlyInTheWritersForm) {
    const std::string head = "<DL><p>\n<DT><A HREF=\"u\">t</A>\n<DD>";
    const std::string p = kPlain;
    ExpectCases({
        {"both colours", head + "%255#65280x\n",
         "  - \"t\" <\"u\"> text=255 back=65280 // \"x\"\n"},
        {"colours and no comment", head + "%0#0\n", "  - \"t\" <\"u\"> text=0 back=0\n"},
        {"a lone percent", head + "%\n", "  - \"t\" <\"u\">" + p + " // \"%\"\n"},
        {"a percentage", head + "%50 off sale\n",
         "  - \"t\" <\"u\">" + p + " // \"%50 off sale\"\n"},
        {"no background", head + "%12abc\n", "  - \"t\" <\"u\">" + p + " // \"%12abc\"\n"},
        {"an empty background number", head + "%1#\n", "  - \"t\" <\"u\">" + p + " // \"%1#\"\n"},
        {"digits of a comment that starts with them join the number", head + "%1#2345 km\n",
         "  - \"t\" <\"u\"> text=1 back=2345 // \" km\"\n"},
        {"the largest 32-bit values", head + "%4294967295#4294967295\n",
         "  - \"t\" <\"u\"> text=4294967295 back=4294967295\n"},
        {"numbers past 32 bits", head + "%4294967297#1\n",
         "  - \"t\" <\"u\">" + p + " // \"%4294967297#1\"\n"},
        {"thirty digits", head + "%123456789012345678901234567890#1\n",
         "  - \"t\" <\"u\">" + p + " // \"%123456789012345678901234567890#1\"\n"},
        {"no percent leaves the colours", head + "#5 plain\n",
         "  - \"t\" <\"u\">" + p + " // \"#5 plain\"\n"},
        {"a folder's comment is all text",
         "<DL><p>\n<DT><H3>F</H3>\n<DL><p>\n<DD>%1#2 about\n</DL><p>\n",
         "  + \"F\" // \"%1#2 about\"\n"},
    });
}

TEST(BookmarkReader, ACommentGoesOnOverThePlainLinesAfterIt) {
    const std::string p = kPlain;
    ExpectCases({
        {"until an entry line",
         "<DL><p>\n<DT><A HREF=\"u\">t</A>\n<DD>List:\n- one\n\n  - two\n<DT><A HREF=\"v\">w</A>\n",
         "  - \"t\" <\"u\">" + p +
             " // \"List:\\n- one\\n\\n  - two\"\n"
             "  - \"w\" <\"v\">" +
             p + "\n"},
        {"until a closing list", "<DL><p>\n<DT><H3>F</H3>\n<DL><p>\n<DD>a\nb\n</DL><p>\nafter\n",
         "  + \"F\" // \"a\\nb\"\n"},
        {"up to a separator, with the text before it on its line",
         "<DL><p>\n<DT><A HREF=\"u\">t</A>\n<DD>a\nb<HR>\nc\n",
         "  - \"t\" <\"u\">" + p +
             " // \"a\\nb\"\n"
             "  = separator" +
             p + " // \"Separator\"\n"},
        {"with CR LF line ends and a lone CR",
         "<DL><p>\r\n<DT><A HREF=\"u\">t</A>\r\n<DD>a\r\nb\rc\r\n\r\n",
         "  - \"t\" <\"u\">" + p + " // \"a\\nb\\rc\\n\"\n"},
    });
}

TEST(BookmarkReader, PutsEveryEntryOfUnbalancedNestingSomewhere) {
    const std::string p = kPlain;
    std::string deep;
    for (int i = 0; i < 300; ++i) {
        deep += "<DT><H3>d" + std::to_string(i) + "</H3>\n<DL><p>\n";
    }
    deep += "<DT><A HREF=\"u\">bottom</A>\n";
    std::string deepDump;
    // Below the slots, folders stand side by side in the deepest one that
    // holds a list, which also takes the entries below them.
    for (int i = 0; i < 300; ++i) {
        int depth = i < 254 ? i : 254;
        deepDump += std::string(static_cast<std::size_t>(depth + 1) * 2, ' ') + "+ \"d" +
                    std::to_string(i) + "\"\n";
    }
    deepDump += std::string(255 * 2, ' ') + "- \"bottom\" <\"u\">" + p + "\n";

    ExpectCases({
        {"entries before any list go to the root", "<DT><A HREF=\"u\">t</A>\n<HR>\n",
         "  - \"t\" <\"u\">" + p + "\n  = separator" + p + " // \"Separator\"\n"},
        {"more closings than openings: back to the root",
         "<DL><p>\n</DL><p>\n</DL><p>\n</DL><p>\n<DT><A HREF=\"u\">t</A>\n<DL><p>\n"
         "<DT><A HREF=\"v\">w</A>\n",
         "  - \"t\" <\"u\">" + p + "\n  - \"w\" <\"v\">" + p + "\n"},
        {"a folder before any list takes the list after it",
         "<DT><H3 FOLDED>Favoris</H3>\n<DL><p>\n<DT><A HREF=\"u\">t</A>\n</DL><p>\n"
         "<DT><H3 FOLDED>Menu</H3>\n<DL><p>\n<DT><A HREF=\"v\">w</A>\n</DL><p>\n",
         "  + \"Favoris\"\n    - \"t\" <\"u\">" + p + "\n  + \"Menu\"\n    - \"w\" <\"v\">" + p +
             "\n"},
        {"a list opened without a folder uses the nearest folder below",
         "<DL><p>\n<DT><H3>A</H3>\n<DL><p>\n<DL><p>\n<DL><p>\n<DT><A HREF=\"u\">t</A>\n",
         "  + \"A\"\n    - \"t\" <\"u\">" + p + "\n"},
        {"folders deeper than the slots still hold their entries", deep, deepDump},
    });
}

TEST(BookmarkReader, KeepsLinesOfAnyLengthWhole) {
    // A Firefox line with inline icon data runs far past any fixed buffer.
    const std::string icon(100000, 'Q');
    const std::string title(5000, 'T');
    const std::string address = "https://example.org/" + std::string(3000, 'p');
    const std::string text = "<DL><p>\n<DT><A HREF=\"" + address +
                             "\" ADD_DATE=\"1\" ICON=\"data:image/png;base64," + icon + "\">" +
                             title + "</A>\n<DD>" + std::string(70000, 'c') + "\n";
    EXPECT_EQ(ReadAndDump(text), "+ \"Bookmark\"\n  - \"" + title + "\" <\"" + address + "\">" +
                                     kPlain + " @ADD_DATE=\"1\" @ICON=\"data:image/png;base64," +
                                     icon + "\" // \"" + std::string(70000, 'c') + "\"\n");
}

TEST(BookmarkReader, ReadsAFileOnDiskAndReportsOneThatCannotBeOpened) {
    pinbox::test::TempDir dir;
    pinbox::test::WriteFile(dir / "b.htm",
                            pinbox::test::Crlf("<DL><p>\n<DT><A HREF=\"u\">t</A>\n<DD>c\nd"));
    pinbox::test::Model model;
    pinbox::IoResult read = ReadBookmarkFile(dir / "b.htm", model.tree, model.root, kColors);
    EXPECT_TRUE(read.ok) << read.reason;
    EXPECT_EQ(DumpTree(model.tree, model.root),
              "+ \"Bookmark\"\n  - \"t\" <\"u\">" + std::string(kPlain) + " // \"c\\nd\"\n");

    for (const std::string& bad : {dir / "missing.htm", dir.Path()}) {
        pinbox::test::Model empty;
        pinbox::IoResult result = ReadBookmarkFile(bad, empty.tree, empty.root, kColors);
        EXPECT_FALSE(result.ok) << bad;
        EXPECT_FALSE(result.reason.empty());
    }
}

// Reading needs no write access: a read-only file is shown, not an empty root.
TEST(BookmarkReader, ReadsAFileItMayNotWrite) {
    pinbox::test::TempDir dir;
    const std::string path = dir / "locked.htm";
    pinbox::test::WriteFile(path, "<DL><p>\n<DT><A HREF=\"u\">kept</A>\n");
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);

    // Root may open anything for writing, so read as an ordinary user then.
    pid_t child = ::fork();
    if (child == 0) {
        if (::geteuid() == 0 && ::setuid(65534) != 0) {
            ::_exit(3);
        }
        pinbox::test::Model model;
        bool ok = ReadBookmarkFile(path, model.tree, model.root, kColors).ok;
        bool shown = DumpTree(model.tree, model.root).find("kept") != std::string::npos;
        ::_exit(ok && shown ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// A pipe would block the open until a writer comes and a device such as
// /dev/zero never ends: only regular files are read.
TEST(BookmarkReader, RefusesWhatIsNotARegularFileWithoutWaiting) {
    pinbox::test::TempDir dir;
    ASSERT_EQ(::mkfifo((dir / "pipe.htm").c_str(), 0644), 0);
    std::vector<std::pair<std::string, std::string>> cases = {
        {dir / "pipe.htm", "named pipe"},
        {dir.Path(), "folder"},
    };
    if (::geteuid() == 0) {
        ASSERT_EQ(::mknod((dir / "zero.htm").c_str(), S_IFCHR | 0444, ::makedev(1, 5)), 0);
        cases.emplace_back(dir / "zero.htm", "device");
    }
    for (const auto& [path, what] : cases) {
        pinbox::test::Model model;
        pinbox::IoResult read = ReadBookmarkFile(path, model.tree, model.root, kColors);
        EXPECT_FALSE(read.ok) << path;
        EXPECT_EQ(read.kind, pinbox::IoResult::Kind::NotAFile) << path;
        EXPECT_NE(read.reason.find(what), std::string::npos) << read.reason;
    }
}

} // namespace
