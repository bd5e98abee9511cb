/*
 * Checks how bookmark text becomes the tree of folders and entries. Most tests give the reader a
 * short text and compare a printed dump of the tree with the one expected, which shows nesting,
 * attributes, colours and comments at once. Others read from disk, where files that cannot be
 * opened or are not regular files must be refused with a reason. The last two compare the reader
 * with itself: text told to it in pieces, and a large file read on different numbers of cores,
 * must give what the whole text gives in memory.
 */
#include "ModelHelpers.h"
#include "TestFiles.h"

#include "FirefoxFileGenerator.h"
#include "model/BookmarkReader.h"
#include "model/FolderContents.h"
#include "model/TreeDump.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <sched.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using pinbox::test::kColors;
using pinbox::test::readAndDump;

struct Case {
    const char* name;
    std::string input;
    std::string dump; // without the root's own line
};

// Puts the root's line before each expected dump, so the cases list only what lies below it,
// indented from two spaces on. A failure names its case and the rest still run.
void expectCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readAndDump(c.input), "+ \"Bookmark\"\n" + c.dump);
    }
}

// What the dump shows for an entry whose description sets no colours. Folders are dumped without
// colours, so their lines do not carry it.
const char* const kPlain = " text=0 back=16777215";

TEST(BookmarkReader, ReadsFoldersBookmarksSeparatorsAndComments) {
    // A std::string, because two string literals, or a literal and a char pointer, cannot be
    // joined with "+".
    const std::string p = kPlain;
    // Some cases turn on small differences. With "%255#0x" and then "%1#2y" as descriptions, the
    // first sets text 255 and background 0 and leaves "x", while the second joins it whole, as "x"
    // and "%1#2y" on two lines. An unclosed title keeps only its first line, "only", and the plain
    // line after it is lost. The NUL case gives its length, 33, because a string made from the
    // bare literal would end at the NUL.
    expectCases({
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
        {"a second description joins the first on a line of its own",
         "<DL><p>\n<DT><A HREF=\"u\">t</A>\n<DD>one\n<DD>two\n",
         "  - \"t\" <\"u\">" + p + " // \"one\\ntwo\"\n"},
        {"only the first description carries colours",
         "<DL><p>\n<DT><A HREF=\"u\">t</A>\n<DD>%255#0x\n<DD>%1#2y\n<DD>\n",
         "  - \"t\" <\"u\"> text=255 back=0 // \"x\\n%1#2y\"\n"},
        {"an empty first description leaves the second alone",
         "<DL><p>\n<DT><A HREF=\"u\">t</A>\n<DD>\n<DD>two\n",
         "  - \"t\" <\"u\">" + p + " // \"two\"\n"},
        {"a folder's description before its list, as browsers write it",
         "<DL><p>\n<DT><H3>F</H3>\n<DD>about F\n<DL><p>\n<DT><A HREF=\"u\">t</A>\n</DL>\n",
         "  + \"F\" // \"about F\"\n    - \"t\" <\"u\">" + p + "\n"},
        {"a title over two lines runs to its closing tag",
         "<DL><p>\n<DT><A HREF=\"u\">Line one\nLine two</A>\n<DT><A HREF=\"v\">w</A>\n",
         "  - \"Line one\\nLine two\" <\"u\">" + p + "\n  - \"w\" <\"v\">" + p + "\n"},
        {"its line end kept as the file has it",
         "<DL><p>\r\n<DT><A HREF=\"u\">one\r\n<b>two</b>\r\nthree</A>\r\n",
         "  - \"one\\r\\n<b>two</b>\\r\\nthree\" <\"u\">" + p + "\n"},
        {"a folder name over two lines",
         "<DL><p>\n<DT><H3 ADD_DATE=\"1\">Two\nlines</H3>\n<DL><p>\n</DL>\n",
         "  + \"Two\\nlines\" @ADD_DATE=\"1\"\n"},
        {"an unclosed title ends with its line when the next entry comes first",
         "<DL><p>\n<DT><A HREF=\"u\">only\nthis line\n<DT><A HREF=\"v\">next</A>\n"
         "<DT><H3>open\n<DL><p>\n</DL>\n<DT><A HREF=\"x\">last\n",
         "  - \"only\" <\"u\">" + p + "\n  - \"next\" <\"v\">" + p +
             "\n  + \"open\"\n  - \"last\" <\"x\">" + p + "\n"},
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
    // Ends inside an open description, so each case adds only the description's text and its line
    // end.
    const std::string head = "<DL><p>\n<DT><A HREF=\"u\">t</A>\n<DD>";
    const std::string p = kPlain;
    // The number must fit 32 bits: 4294967295 is taken, while 4294967297 leaves the whole text as
    // a comment. Digits are taken as far as they go, so "%1#2345 km" gives background 2345 and the
    // comment " km". Both numbers need at least one digit, which is why "%1#" stays text.
    expectCases({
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

// Blank lines and leading spaces inside a comment are kept, but the line end just before the tag
// that ends it is not. In the last case the blank line at the end of the file therefore leaves one
// LF after "c".
TEST(BookmarkReader, ACommentGoesOnOverThePlainLinesAfterIt) {
    const std::string p = kPlain;
    expectCases({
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
        // Every break of a comment is kept as LF, written as the file's line end.
        {"with CR LF line ends and a lone CR",
         "<DL><p>\r\n<DT><A HREF=\"u\">t</A>\r\n<DD>a\r\nb\rc\r\n\r\n",
         "  - \"t\" <\"u\">" + p + " // \"a\\nb\\nc\\n\"\n"},
    });
}

TEST(BookmarkReader, PutsEveryEntryOfUnbalancedNestingSomewhere) {
    const std::string p = kPlain;
    std::string deep;
    // Each folder opens its list inside the one before, 300 levels down, and none is closed.
    for (int i = 0; i < 300; ++i) {
        deep += "<DT><H3>d" + std::to_string(i) + "</H3>\n<DL><p>\n";
    }
    deep += "<DT><A HREF=\"u\">bottom</A>\n";
    std::string deepDump;
    // Below the slots, folders stand side by side in the deepest one that
    // holds a list, which also takes the entries below them.
    for (int i = 0; i < 300; ++i) {
        // d0 to d253 each nest one level deeper. From d254 on the depth stays at 254, so d254 to
        // d299 are 46 folders side by side in d253.
        int depth = i < 254 ? i : 254;
        deepDump += std::string(static_cast<std::size_t>(depth + 1) * 2, ' ') + "+ \"d" +
                    std::to_string(i) + "\"\n";
    }
    // The indent of 510 spaces is that of d254 to d299, so the bookmark stands beside them in d253
    // and not inside d299.
    deepDump += std::string(255 * 2, ' ') + "- \"bottom\" <\"u\">" + p + "\n";

    expectCases({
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
    // The title, the address and the comment are long as well as the icon, so a limit on any one
    // of these parts would show. The icon and the comment also run past 65535, the most a 16-bit
    // length could hold.
    const std::string title(5000, 'T');
    const std::string address = "https://example.org/" + std::string(3000, 'p');
    const std::string text = "<DL><p>\n<DT><A HREF=\"" + address +
                             "\" ADD_DATE=\"1\" ICON=\"data:image/png;base64," + icon + "\">" +
                             title + "</A>\n<DD>" + std::string(70000, 'c') + "\n";
    EXPECT_EQ(readAndDump(text), "+ \"Bookmark\"\n  - \"" + title + "\" <\"" + address + "\">" +
                                     kPlain + " @ADD_DATE=\"1\" @ICON=\"data:image/png;base64," +
                                     icon + "\" // \"" + std::string(70000, 'c') + "\"\n");
}

TEST(BookmarkReader, ReadsAFileOnDiskAndReportsOneThatCannotBeOpened) {
    pinbox::test::TempDir dir;
    // The last line has no line end, and its "d" must still reach the comment. The break before it
    // is CR LF in the file and LF in the tree.
    pinbox::test::writeFile(dir / "b.htm",
                            pinbox::test::crlf("<DL><p>\n<DT><A HREF=\"u\">t</A>\n<DD>c\nd"));
    pinbox::test::Model model;
    pinbox::IoResult read = readBookmarkFile(dir / "b.htm", model.tree, model.root, kColors);
    EXPECT_TRUE(read.ok) << read.reason;
    EXPECT_EQ(dumpTree(model.tree, model.root),
              "+ \"Bookmark\"\n  - \"t\" <\"u\">" + std::string(kPlain) + " // \"c\\nd\"\n");

    // A path with nothing there and a folder must both fail, and with a reason to show to the
    // user.
    for (const std::string& bad : {dir / "missing.htm", dir.path()}) {
        pinbox::test::Model empty;
        pinbox::IoResult result = readBookmarkFile(bad, empty.tree, empty.root, kColors);
        EXPECT_FALSE(result.ok) << bad;
        EXPECT_FALSE(result.reason.empty());
    }
}

// Reading needs no write access: a read-only file is shown, not an empty root.
TEST(BookmarkReader, ReadsAFileItMayNotWrite) {
    pinbox::test::TempDir dir;
    const std::string path = dir / "locked.htm";
    pinbox::test::writeFile(path, "<DL><p>\n<DT><A HREF=\"u\">kept</A>\n");
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    // The child below may run as another user, who needs the right to enter the folder before the
    // file's own mode matters.
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);

    // Root may open anything for writing, so read as an ordinary user then.
    pid_t child = ::fork();
    // Giving up root cannot be taken back, so it happens in a child process and the tests that
    // follow keep their rights.
    if (child == 0) {
        // Status 3 sets a failed change of user apart from a failed read, which gives 1.
        if (::geteuid() == 0 && ::setuid(65534) != 0) {
            ::_exit(3);
        }
        pinbox::test::Model model;
        // A failed expectation in the child would not reach the parent's test result, so the child
        // gathers what it saw and tells it by its exit status alone. It leaves by _exit, which
        // runs none of the exit handlers it got from the parent.
        bool ok = readBookmarkFile(path, model.tree, model.root, kColors).ok;
        bool shown = dumpTree(model.tree, model.root).find("kept") != std::string::npos;
        ::_exit(ok && shown ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // The exit status means something only if the child ended by itself; one killed by a signal
    // fails here.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// A pipe would block the open until a writer comes and a device such as
// /dev/zero never ends: only regular files are read.
TEST(BookmarkReader, RefusesWhatIsNotARegularFileWithoutWaiting) {
    pinbox::test::TempDir dir;
    // Nothing ever opens this pipe for writing, so a reader that opened it in the plain blocking
    // way would hang the test rather than fail it.
    ASSERT_EQ(::mkfifo((dir / "pipe.htm").c_str(), 0644), 0);
    std::vector<std::pair<std::string, std::string>> cases = {
        {dir / "pipe.htm", "named pipe"},
        {dir.path(), "folder"},
    };
    // Making a device node takes root, so for an ordinary user the device case is left out.
    if (::geteuid() == 0) {
        ASSERT_EQ(::mknod((dir / "zero.htm").c_str(), S_IFCHR | 0444, ::makedev(1, 5)), 0);
        cases.emplace_back(dir / "zero.htm", "device");
    }
    for (const auto& [path, what] : cases) {
        pinbox::test::Model model;
        pinbox::IoResult read = readBookmarkFile(path, model.tree, model.root, kColors);
        EXPECT_FALSE(read.ok) << path;
        EXPECT_EQ(read.kind, pinbox::IoResult::Kind::NotAFile) << path;
        // The reason must name the kind of thing found, such as "named pipe", and not just say
        // that the read failed.
        EXPECT_NE(read.reason.find(what), std::string::npos) << read.reason;
    }
}

// What a read gives: the tree, what else the file holds, and its verdict.
struct Outcome {
    std::string dump;
    std::string header;
    bool bom = false;
    bool ok = false;
    // Compares all four members, so a difference in the header, the mark or the verdict counts
    // even when the trees agree.
    bool operator==(const Outcome&) const = default;
};

// GoogleTest prints an Outcome through this when a comparison fails; it stands in the same
// namespace as the type so that the lookup finds it.
std::ostream& operator<<(std::ostream& out, const Outcome& o) {
    return out << (o.ok ? "taken" : "refused") << (o.bom ? ", BOM" : "") << ", header \""
               << o.header << "\"\n"
               << o.dump;
}

// Reads `text` told first of the starts of it that `cuts` give, in order, as
// a file is read while it still comes.
Outcome readInPieces(std::string_view text, const std::vector<std::size_t>& cuts) {
    pinbox::test::Model model;
    // All the starts are views into this one block, so a longer start begins at the same address
    // as a shorter one and the bytes already told do not move.
    TextBlock* block = TextBlock::create(text.size());
    std::memcpy(block->data(), text.data(), text.size());
    const std::string_view whole(block->data(), text.size());
    SharedText holder(block, whole);
    BookmarkReader reader(model.tree, model.root, kColors);
    for (std::size_t cut : cuts) {
        reader.readStart(block, whole.substr(0, cut));
    }
    BookmarkFileFormat format;
    Outcome outcome;
    // The final read gets the whole text whatever was told before, so a different outcome can come
    // only from the starts. With no cuts this is the plain read the others are measured by.
    outcome.ok = reader.read(block, whole, format);
    // The dump is a string of its own, so the outcome can outlive the model, which goes when this
    // function returns.
    outcome.dump = dumpTree(model.tree, model.root);
    outcome.header = format.header;
    outcome.bom = format.bom;
    return outcome;
}

// Texts whose steps reach far ahead or end right at a cut: quotes over line
// ends, quotes nothing closes, tags and descriptions at the very end.
const std::vector<std::pair<const char*, std::string>> kReachingTexts = {
    {"a quoted value over lines",
     "<DL><p>\n<DT><A HREF=\"u\" ICON=\"a\nb\nc\">t</A>\n<DT><A HREF=\"v\">w</A>\n</DL>\n"},
    {"a double quote nothing closes",
     "<DL><p>\n<DT><A HREF=\"u>t</A>\n<DT><A HREF=v>w</A>\n<DT><H3 X=\"y>F</H3>\n<DL>"},
    {"a single quote nothing closes", "<DL><DT><A HREF='u>t</A>\n<DT><A HREF='v'>w</A>\n<HR a='>"},
    {"a closing tag at the end", "<DL><DT><A HREF=u>t</A"},
    {"a longer name that is no closing tag", "<DL><DT><A HREF=u>t</AB>x</A >y\n"},
    {"a tag open at the end", "<DL><p>\n<DT><A HREF=\"u\" ADD_DATE=\"1\""},
    {"descriptions to the end and to a list's end",
     "<DL><DT><H3 A=1>F</H3>\n<DD>about F\n<DL><DT><A HREF=u>t</A>\n<DD>line one\nline "
     "two</DL>\n<DT><A HREF=v>w</A>\n<DD>%ff#000000 last"},
    {"titles over lines, closed and not",
     "<DL><p>\n<DT><A HREF=u>one\r\ntwo</A>\n<DT><A HREF=v>open\nstill <b>x</b>\n<DT><H3>F\n"
     "<DL><DT><A HREF=w>end\nof it"},
    {"a byte-order mark and a header",
     "\xEF\xBB\xBF<!DOCTYPE x>\n<TITLE>T</TITLE>\n<H1 A=\"b\">H</H1>\n<DL><p><DT><H3>F</H3>"
     "<DL><DT><A HREF=x>y</A></DL></DL>"},
    {"CR line ends, lower case, a separator before an entry",
     "<dl>\r<dt><h3>f</h3>\r<dl>\r<hr>    <dt><a href=\"u\">t</a>\r</dl>\r<hr>\r"},
    {"binary data before the first tag", std::string("ab\0c<DL><DT><A HREF=u>t</A>", 27)},
    {"no tags at all", "just some words\n"},
};

// A file that comes in pieces reads as it does whole, wherever the pieces end.
TEST(BookmarkReader, ReadsTheSameWhereverTheTextReadSoFarEnds) {
    std::vector<std::pair<std::string, std::string>> texts(kReachingTexts.begin(),
                                                           kReachingTexts.end());
    for (const char* dir : {PINBOX_TEST_DATA_DIR, PINBOX_LOSSLESS_DIR}) {
        // Takes the files directly in each folder and does not go into subfolders.
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            if (entry.is_regular_file()) {
                texts.emplace_back(entry.path().string(), pinbox::test::readFile(entry.path()));
            }
        }
    }
    // Each cut reads the whole text again, so the work grows with the square of a text's length. A
    // large file put into either data folder would slow this test badly.
    for (const auto& [what, text] : texts) {
        SCOPED_TRACE(what);
        const Outcome whole = readInPieces(text, {});
        std::vector<std::size_t> growing;
        // Both ends count: a text of 10 bytes gives 11 cuts, from nothing told to everything told
        // before the final read.
        for (std::size_t cut = 0; cut <= text.size(); ++cut) {
            growing.push_back(cut);
            const Outcome once = readInPieces(text, {cut});
            // Stops at the first cut that differs, since one fault would often show again at many
            // of the cuts after it.
            ASSERT_EQ(once, whole) << "told of the first " << cut << " bytes";
        }
        // Here one reader is told all the starts in turn, which tests what it carries from one to
        // the next; the loop above gave each reader just one.
        EXPECT_EQ(readInPieces(text, growing), whole) << "told of each byte as it came";
    }
}

// Restricts this thread, and the threads it starts, to its first `cores`
// cores, and lets it run on all it had again when it goes.
class CoresLimit {
public:
    // Process id 0 means the calling thread. The set it may run on now is kept first, for the
    // destructor to put back.
    explicit CoresLimit(int cores) {
        ::sched_getaffinity(0, sizeof(m_all), &m_all);
        cpu_set_t some;
        CPU_ZERO(&some);
        // Counts only cores the thread was allowed: with 0, 2 and 3 allowed and a limit of 2, it
        // keeps 0 and 2. A limit above the number allowed keeps them all.
        for (int cpu = 0, kept = 0; cpu < CPU_SETSIZE && kept < cores; ++cpu) {
            if (CPU_ISSET(cpu, &m_all)) {
                CPU_SET(cpu, &some);
                ++kept;
            }
        }
        ::sched_setaffinity(0, sizeof(some), &some);
    }
    // A copy would put the full set back when it went, while the first object was still meant to
    // limit the thread.
    CoresLimit(const CoresLimit&) = delete;
    CoresLimit& operator=(const CoresLimit&) = delete;
    ~CoresLimit() { ::sched_setaffinity(0, sizeof(m_all), &m_all); }

private:
    cpu_set_t m_all{};
};

// A file large enough to be read into the model while it still comes gives
// the model its bytes give in memory, on any number of cores, whether its
// start names UTF-8 or not.
TEST(BookmarkReader, ReadsALargeFileAsItsBytesReadInMemory) {
    pinbox::test::TempDir dir;
    const std::string generated = dir / "generated.html";
    generateFirefoxFile(generated, 6000, 5);
    const std::string declared = pinbox::test::readFile(generated);
    // Should the generator come to make a smaller file, the test fails here, at 4 MiB, and does
    // not go on to pass without testing what it is for.
    ASSERT_GT(declared.size(), 4u << 20);
    std::string undeclared = declared;
    const std::size_t meta = undeclared.find("<META HTTP-EQUIV");
    ASSERT_NE(meta, std::string::npos);
    // Removes the whole line with its line end: with the tag at 100 and the line end at 170, 71
    // bytes go.
    undeclared.erase(meta, undeclared.find('\n', meta) + 1 - meta);

    // The pairs refer to the two strings and do not copy their megabytes; the type is written out
    // because a pair deduced from the values would hold copies.
    for (const auto& [what, bytes] :
         {std::pair<const char*, const std::string&>{"declared", declared},
          std::pair<const char*, const std::string&>{"undeclared", undeclared}}) {
        const std::string path = dir / (std::string(what) + ".htm");
        pinbox::test::writeFile(path, bytes);
        pinbox::test::Model inMemory;
        BookmarkFileFormat memoryFormat;
        // Reading the same bytes from memory, before any limit on cores, gives the tree and header
        // that the reads from disk must match.
        ASSERT_TRUE(readBookmarkText(bytes, inMemory.tree, inMemory.root, kColors, &memoryFormat));
        const std::string expected = dumpTree(inMemory.tree, inMemory.root);
        for (int cores : {1, 2, 64}) {
            SCOPED_TRACE(std::string(what) + " on " + std::to_string(cores) + " cores");
            // Set before the read, because threads take over the cores of the thread that starts
            // them. It ends with each round, so the next one counts from the full set again.
            CoresLimit limit(cores);
            pinbox::test::Model model;
            BookmarkFileFormat format;
            pinbox::IoResult read =
                readBookmarkFile(path, model.tree, model.root, kColors, &format);
            ASSERT_TRUE(read.ok) << read.reason;
            // Compared inside EXPECT_TRUE so that a failure does not print two dumps of several
            // megabytes.
            EXPECT_TRUE(dumpTree(model.tree, model.root) == expected);
            EXPECT_EQ(format.header, memoryFormat.header);
            // Holds for both files, so the one without the META line must still be found to be
            // UTF-8.
            EXPECT_EQ(format.encoding, "UTF-8");
        }
    }
}

} // namespace
