/*
 * Runs the command-line tool as a process of its own and checks its exit status, its two output
 * streams and the files it leaves behind. A test writes or picks an input, joins the arguments
 * into one string and hands it to the shell, mostly by way of runTool. Each such run overwrites
 * stderr.txt in the test's directory, so the text of an earlier run lives on only in its ToolRun.
 * One malformed bookmark file serves several tests, which look at it as rewritten, as dumped or
 * merely as some input that can be read.
 */
#include "TestFiles.h"
#include "duplicates/DuplicateGroups.h"

#include "formats/ExportFormat.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using pinbox::test::readFile;
using pinbox::test::TempDir;
using pinbox::test::writeFile;

using ToolRun = pinbox::test::ProgramRun;

// The arguments reach the shell as they are, so a path with characters special to the shell needs
// its own quotes. Tests that need something before the tool's name, such as cd or ulimit, call
// runProgram themselves.
ToolRun runTool(const TempDir& dir, const std::string& arguments) {
    return pinbox::test::runProgram(dir, std::string(PINBOX_TOOL_PATH) + " " + arguments);
}

// Hostile input: a byte-order mark, an entry before any list, a folder at
// level 0, colours past 32 bits, a multi-line comment, more closings than
// openings, a separator's comment, and a folder tag without attributes.
const char* const kHostile = "\xEF\xBB\xBF<DT><A HREF=\"before\">no list yet</A>\n"
                             "<DT><H3 FOLDED>Top</H3>\n"
                             "<DL><p>\n"
                             "<DT><A HREF=\"http://a/\" ICON=\"data:QQQQ\">A</A>\n"
                             "<DD>%4294967551#7first\n"
                             "second\n"
                             "</DL><p></DL><p></DL><p>\n"
                             "<HR>\n"
                             "<DD>x\n"
                             "<DT><H3>skipped</H3>\n";

// The expected text shows what the reader made of the input: the bookmark met before any list
// comes first in the root, the surplus closings are gone, and the last folder, which had no list,
// gets an empty one. The separator's comment "x" is absent here, although the dump of the same
// input shows it.
TEST(PinboxTool, RewriteWritesTheModelAsTheReaderSawIt) {
    TempDir dir;
    writeFile(dir / "in.htm", kHostile);
    // The / of TempDir binds tighter than +, so each path is complete before it is joined to the
    // words around it.
    ToolRun run = runTool(dir, "rewrite " + dir / "in.htm" + " " + dir / "out.htm");
    ASSERT_EQ(run.status, 0) << run.err;
    // The BOM and the LF line ends stay, there is no header to keep, the
    // colours that do not fit 32 bits are comment text, and each folder keeps
    // its place.
    EXPECT_EQ(readFile(dir / "out.htm"),
              std::string("\xEF\xBB\xBF<DL><p>\n"
                          "<DT><A HREF=\"before\">no list yet</A>\n"
                          "<DT><H3 FOLDED>Top</H3>\n"
                          "<DL><p>\n"
                          "<DT><A HREF=\"http://a/\" ICON=\"data:QQQQ\">A</A>\n"
                          "<DD>%4294967551#7first\nsecond\n"
                          "</DL><p>\n"
                          "<HR>\n"
                          "<DT><H3 FOLDED>skipped</H3>\n"
                          "<DL><p>\n"
                          "</DL><p>\n"
                          "</DL><p>\n"));
    // The oddities of the input are no cause for a warning: a rewrite that succeeds prints
    // nothing.
    EXPECT_TRUE(run.err.empty());
}

TEST(PinboxTool, DumpShowsTheTreeIndentedByDepth) {
    TempDir dir;
    writeFile(dir / "in.htm", kHostile);
    ToolRun run = runTool(dir, "dump " + dir / "in.htm");
    ASSERT_EQ(run.status, 0) << run.err;
    // Each level adds two spaces; "+" is a folder, "-" a bookmark and "=" a separator. The number
    // 4294967551 is 2^32 + 255, so keeping just its low 32 bits would give text=255. The expected
    // text=0, with the whole string left in the comment, shows that it was not cut down. The line
    // break inside that comment is printed as a backslash and an n, which keeps each entry on one
    // line.
    EXPECT_EQ(run.out, "+ \"Bookmark\"\n"
                       "  - \"no list yet\" <\"before\"> text=0 back=16777215\n"
                       "  + \"Top\"\n"
                       "    - \"A\" <\"http://a/\"> text=0 back=16777215 @ICON=\"data:QQQQ\" // "
                       "\"%4294967551#7first\\nsecond\"\n"
                       "  = separator text=0 back=16777215 // \"x\"\n"
                       "  + \"skipped\"\n");
}

TEST(PinboxTool, DumpShowsTheEncodingAndTextsAsStoredAndAsShown) {
    TempDir dir;
    const std::string fixture = std::string(PINBOX_TEST_DATA_DIR) + "/encodings/shift_jis.htm";
    ToolRun run = runTool(dir, "dump " + fixture);
    ASSERT_EQ(run.status, 0) << run.err;
    // The "shown" part stands where decoding the entities changes a text: "&amp;" in the first
    // bookmark's title and address. "Example" has nothing to decode and is printed once.
    EXPECT_EQ(run.out, "[Shift_JIS]\n"
                       "+ \"Bookmark\"\n"
                       "  + \"日本語のフォルダ\" // \"フォルダの説明\"\n"
                       "    - \"ﾆｭｰｽ &amp; 天気～①\" (shown \"ﾆｭｰｽ & 天気～①\") "
                       "<\"https://example.jp/?q=検索&amp;page=2\" "
                       "(shown \"https://example.jp/?q=検索&page=2\")> text=255 back=16777215 "
                       "// \"毎日読む\"\n"
                       "  - \"Example\" <\"https://example.org/\"> text=0 back=16777215\n");

    run = runTool(dir, "rewrite " + fixture + " " + dir / "out.htm");
    ASSERT_EQ(run.status, 0) << run.err;
    // Equal bytes mean that the texts went back into the file's own encoding and that "&amp;" was
    // written as it was stored, not decoded and encoded anew.
    EXPECT_EQ(readFile(dir / "out.htm"), readFile(fixture));
}

TEST(PinboxTool, NamesTheFileItCannotReadOrWrite) {
    TempDir dir;
    writeFile(dir / "in.htm", kHostile);
    const std::string missing = dir / "missing.htm";
    const std::string unwritable = dir / "no/such/dir/out.htm";
    const std::string pipe = dir / "pipe.htm";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    // Each case pairs the arguments with the path that the message must hold, which is the input
    // in some and the output in others.
    const std::pair<std::string, std::string> cases[] = {
        {"rewrite " + missing + " " + dir / "out.htm", missing},
        {"rewrite " + dir / "in.htm" + " " + unwritable, unwritable},
        {"dump " + missing, missing},
        {"dump " + pipe, pipe}, // would wait for a writer for ever
        {"duplicates " + missing, missing},
        {"duplicates " + pipe, pipe},
        {"rewrite " + dir / "in.htm" + " " + pipe, pipe},
    };
    for (const auto& [arguments, named] : cases) {
        ToolRun run = runTool(dir, arguments);
        EXPECT_NE(run.status, 0) << arguments;
        EXPECT_NE(run.err.find(named), std::string::npos) << run.err;
        // The first line break has to be the last character, which allows one line and no more.
        // For an empty text both sides would be npos, so it is the check before this one that
        // demands a message.
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
    }
    // The first case named out.htm as its output, but its input was missing: the output must not
    // be created before the input has been read.
    EXPECT_FALSE(pinbox::test::fileExists(dir / "out.htm"));
    struct stat info {};
    // lstat looks at the name itself, and the type shows that the rewrite aimed at the pipe did
    // not put a regular file in its place.
    ASSERT_EQ(::lstat(pipe.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_EQ(runTool(dir, "frobnicate").status, 2);
}

// Each format, named either way, writes what its exporter makes of the file.
TEST(PinboxTool, ExportWritesEachFormat) {
    TempDir dir;
    // The title holds a comma and an ampersand, so the formats differ in how they guard it: CSV
    // puts the field in quotes, Markdown sets a backslash before the "&", and JSON leaves both
    // alone. The date 0 is the start of Unix time and must come out as 1970-01-01T00:00:00Z, not
    // be taken for a missing date.
    writeFile(dir / "in.htm", "<DL><p><DT><A HREF=\"http://a/\" ADD_DATE=\"0\">A, &amp; B</A>\n"
                              "</DL><p>\n");
    const struct {
        const char* arguments;
        const char* has;
    } cases[] = {
        {"--format xbel", "<bookmark href=\"http://a/\" added=\"1970-01-01T00:00:00Z\">"},
        {"--format=csv", "\"A, & B\",http://a/,,,1970-01-01T00:00:00Z,,\r\n"},
        {"--format markdown", "- [A, \\& B](<http://a/>)\n"},
        {"--format=json", "\"title\": \"A, & B\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        ToolRun run = runTool(dir, std::string("export ") + c.arguments + " " + dir / "in.htm" +
                                       " " + dir / "out");
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(run.err.empty()) << run.err;
        // Every round writes to the same file. The expected strings differ from format to format,
        // so what an earlier round left there would not pass for the present one.
        EXPECT_NE(readFile(dir / "out").find(c.has), std::string::npos) << readFile(dir / "out");
    }
    ToolRun missing = runTool(dir, "export --format json " + dir / "none" + " " + dir / "new");
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find(dir / "none"), std::string::npos);
    EXPECT_FALSE(pinbox::test::fileExists(dir / "new"));
}

// Each format the tool writes has its paragraph in the manual page.
TEST(PinboxTool, TheManualPageDescribesEveryExportFormat) {
    const std::string page = readFile(PINBOX_TOOL_MAN_PAGE);
    // The name must stand as the tag of its own paragraph (.TP, then .B); a mention in running
    // text does not count. A format added to exportFormats() therefore fails here until the page
    // has an entry for it.
    for (const ExportFormatInfo& info : exportFormats()) {
        EXPECT_NE(page.find(std::string(".TP\n.B ") + info.name + "\n"), std::string::npos)
            << info.name;
    }
}

// An XBEL file is dumped and rewritten as XBEL.
TEST(PinboxTool, ReadsXbelAndRewritesItAsXbel) {
    TempDir dir;
    // The attribute x and the metadata element are there to see whether a rewrite carries along
    // parts of the file that the dump check below does not look at.
    writeFile(dir / "in.xbel", "<?xml version=\"1.0\"?>\n<xbel version=\"1.0\" x=\"1\">"
                               "<folder><title>F</title><bookmark href=\"http://a/?b&amp;c\">"
                               "<title>T</title><info><metadata owner=\"o\"/></info></bookmark>"
                               "</folder><separator/></xbel>\n");
    ToolRun run = runTool(dir, "dump " + dir / "in.xbel");
    ASSERT_EQ(run.status, 0) << run.err;
    // The leading line break and the exact spaces pin the depth: the folder is one level below the
    // root and the bookmark two.
    EXPECT_NE(run.out.find("\n  + \"F\"\n"
                           "    - \"T\" <\"http://a/?b&amp;c\" (shown \"http://a/?b&c\")>"),
              std::string::npos)
        << run.out;
    run = runTool(dir, "rewrite " + dir / "in.xbel" + " " + dir / "out.xbel");
    ASSERT_EQ(run.status, 0) << run.err;
    std::string out = readFile(dir / "out.xbel");
    // The input names no encoding, while the output states UTF-8; the attribute x is still on the
    // root element.
    EXPECT_TRUE(out.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xbel version=\"1.0\" "
                                "x=\"1\">"))
        << out;
    EXPECT_NE(out.find("<metadata owner=\"o\"/>"), std::string::npos) << out;
}

// Each export, under a name that does not say its format, is told by its
// content and read back to the same tree; a rewrite makes a bookmark file.
TEST(PinboxTool, ReadsTheExportsBackByTheirContent) {
    TempDir dir;
    const std::string fixture = std::string(PINBOX_TEST_DATA_DIR) + "/firefox-style.html";
    ToolRun original = runTool(dir, "dump " + fixture);
    ASSERT_EQ(original.status, 0) << original.err;
    for (const char* format : {"json", "csv", "markdown"}) {
        SCOPED_TRACE(format);
        // The name becomes "export-json", for example, with no extension that could give the
        // format away.
        const std::string exported = dir / (std::string("export-") + format);
        ASSERT_EQ(
            runTool(dir, std::string("export --format ") + format + " " + fixture + " " + exported)
                .status,
            0);
        ToolRun dump = runTool(dir, "dump " + exported);
        ASSERT_EQ(dump.status, 0) << dump.err;
        EXPECT_NE(dump.out.find("\"Get Firefox\" <\"https://www.mozilla.org/en-US/firefox/\">"),
                  std::string::npos)
            << dump.out;
        // JSON alone is held to the complete dump of the original. For CSV and Markdown the test
        // asks for one known bookmark, and below for a dump that a further rewrite leaves
        // unchanged.
        if (std::string_view(format) == "json") {
            EXPECT_EQ(dump.out, original.out);
        }
        ToolRun rewrite = runTool(dir, "rewrite " + exported + " " + dir / "out.html");
        ASSERT_EQ(rewrite.status, 0) << rewrite.err;
        EXPECT_TRUE(readFile(dir / "out.html").starts_with("<!DOCTYPE NETSCAPE-Bookmark-file-1>"));
        // The comparison is with the dump of the export, not of the fixture, so it checks the
        // rewrite alone: whatever the import kept must survive it.
        EXPECT_EQ(runTool(dir, "dump " + dir / "out.html").out, dump.out);
    }
    writeFile(dir / "broken.csv", "title,address\n\"open\n");
    ToolRun broken = runTool(dir, "dump " + dir / "broken.csv");
    EXPECT_EQ(broken.status, 1);
    EXPECT_NE(broken.err.find("line 2: a quoted field has no closing quote"), std::string::npos)
        << broken.err;
}

// Help and the version go to standard output with status 0; a command line
// that cannot be understood gets the usage on standard error and status 2,
// and nothing is read or written.
TEST(PinboxTool, AnswersHelpAndVersionAndRefusesBadArguments) {
    TempDir dir;
    writeFile(dir / "in.htm", kHostile);
    const std::string in = dir / "in.htm";
    const std::string out = dir / "out.htm";
    // Where an option stands matters: --backup is known right after "rewrite" but refused between
    // the file names, and --help is refused when a command follows. In "export --format IN OUT"
    // the input stands where the format's name belongs, which leaves one file name too few and so
    // gets the usage.
    const struct {
        std::string arguments;
        int status;
        std::string outStart; // what standard output begins with
        std::string errHas;   // what standard error holds
    } cases[] = {
        {"--help", 0, "usage: pinbox-tool rewrite [--backup] IN OUT", ""},
        {"-h", 0, "usage: pinbox-tool rewrite [--backup] IN OUT", ""},
        {"--version", 0, "pinbox-tool " PINBOX_VERSION "\n", ""},
        {"", 2, "", "usage: pinbox-tool"},
        {"dump", 2, "", "usage: pinbox-tool"},
        {"dump " + in + " " + in, 2, "", "usage: pinbox-tool"},
        {"rewrite " + in, 2, "", "usage: pinbox-tool"},
        {"rewrite " + in + " " + out + " extra", 2, "", "usage: pinbox-tool"},
        {"--bogus", 2, "", "pinbox-tool: unknown option '--bogus'\nusage: pinbox-tool"},
        {"rewrite --force " + in + " " + out, 2, "", "unknown option '--force'"},
        {"--help dump " + in, 2, "", "unknown option '--help'"},
        {"dump --backup " + in, 2, "", "unknown option '--backup'"},
        {"rewrite " + in + " --backup " + out, 2, "", "unknown option '--backup'"},
        {"frobnicate", 2, "", "usage: pinbox-tool"},
        {"export " + in + " " + out, 2, "", "usage: pinbox-tool"},
        {"export --format " + in + " " + out, 2, "", "usage: pinbox-tool"},
        {"export --format xbel " + in, 2, "", "usage: pinbox-tool"},
        {"export --format xbel --force " + in + " " + out, 2, "", "usage: pinbox-tool"},
        {"export --format html " + in + " " + out, 2, "", "unknown format 'html'"},
        {"duplicates", 2, "", "usage: pinbox-tool"},
        {"duplicates " + in + " " + in, 2, "", "usage: pinbox-tool"},
        {"duplicates --same-scheme", 2, "", "usage: pinbox-tool"},
        {"duplicates --bogus " + in, 2, "", "unknown option '--bogus'\nusage: pinbox-tool"},
    };
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.arguments);
        ToolRun run = runTool(dir, expected.arguments);
        EXPECT_EQ(run.status, expected.status);
        // An empty `outStart` matches any output, so the cases with status 2 need the separate
        // check that nothing was printed.
        EXPECT_TRUE(run.out.starts_with(expected.outStart)) << run.out;
        if (expected.status == 2) {
            EXPECT_TRUE(run.out.empty()) << run.out;
        }
        EXPECT_NE(run.err.find(expected.errHas), std::string::npos) << run.err;
        // An empty `errHas` is found in any text, so this check is what makes a message fail the
        // help and version cases.
        if (expected.errHas.empty()) {
            EXPECT_TRUE(run.err.empty()) << run.err;
        }
    }
    EXPECT_FALSE(pinbox::test::fileExists(out));
}

// The groups one after the other, each an address and then a line of folder
// path and title for each bookmark; the status tells whether there are any.
TEST(PinboxTool, DuplicatesListsTheGroupsAndTellsWhetherThereAreAny) {
    TempDir dir;
    const std::string fixture = std::string(PINBOX_TEST_DATA_DIR) + "/duplicates.htm";
    const std::string news = "https://example.com/news\n"
                             "Bookmark\tExample News\n"
                             "Bookmark/Work/Deep\tNews & more\n";
    const std::string overHttp = "Bookmark/Work/Deep\tNews over http\n";
    const std::string guide = "https://docs.example.org/guide\n"
                              "Bookmark\tGuide again\n"
                              "Bookmark/Work\tGuide\n";
    const std::string script = "javascript:void(0)\n"
                               "Bookmark\tBookmarklet\n"
                               "Bookmark\tBookmarklet copy\n";
    // A blank line parts the groups. Without flags there are two; ignoring tracking brings in the
    // guide group, and the full set of flags also adds the http bookmark to the news group, which
    // is why `overHttp` follows `news` with no blank line between. The order of the groups is
    // checked as well: the guide comes after the news in the second case and before it in the
    // third.
    const struct {
        std::string flags;
        int status;
        std::string out;
    } cases[] = {
        {"", 1, news + "\n" + script},
        {"--same-scheme --ignore-www --ignore-tracking --any-query-order --ignore-index-page", 1,
         news + overHttp + "\n" + guide + "\n" + script},
        {"--ignore-tracking", 1, guide + "\n" + news + "\n" + script},
    };
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.flags);
        // With no flags the string has two spaces in a row, which the shell takes as one gap, so
        // the tool is not handed an empty argument.
        ToolRun run = runTool(dir, "duplicates " + expected.flags + " " + fixture);
        // The statuses work like those of diff: 0 for nothing found, 1 for duplicates found and 2
        // for trouble, so a script can tell the last two apart.
        EXPECT_EQ(run.status, expected.status) << run.err;
        EXPECT_EQ(run.out, expected.out);
        EXPECT_TRUE(run.err.empty()) << run.err;
    }

    writeFile(dir / "breaks.htm", "<DL><p><DT><A HREF=\"http://a/\">A</A>\n"
                                  "<DT><A HREF=\"http://b/\">B\tline&#10;break</A>\n"
                                  "<DT><A HREF=\"http://b/#x\">B again</A></DL>\n");
    ToolRun run = runTool(dir, "duplicates " + dir / "breaks.htm");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "http://b/\nBookmark\tB line break\nBookmark\tB again\n");
    // Two separators are alike but have no address, and must not be reported as a group.
    writeFile(dir / "none.htm", "<DL><p><DT><A HREF=\"http://a/\">A</A>\n<HR><HR></DL>\n");
    run = runTool(dir, "duplicates " + dir / "none.htm");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    // A group marked as no duplicates is none.
    const std::string mark = notDuplicateMark("http://b/", 2);
    writeFile(dir / "marked.htm", "<DL><p><DT><A HREF=\"http://b/\" PINBOX_NOT_DUPLICATE=\"" +
                                      mark +
                                      "\">B</A>\n<DT><A HREF=\"http://b/#x\" "
                                      "PINBOX_NOT_DUPLICATE=\"" +
                                      mark + "\">B again</A></DL>\n");
    run = runTool(dir, "duplicates " + dir / "marked.htm");
    EXPECT_EQ(run.status, 0) << run.out;
    // A file it cannot read is trouble, not "none".
    run = runTool(dir, "duplicates " + dir / "missing.htm");
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.out.empty());
}

// Output that cannot be written is an error, whether it fails in the first
// write (a large dump) or only when the buffer is flushed (a small one).
TEST(PinboxTool, AFailedWriteOfTheOutputIsAnError) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "making a device node needs root";
    }
    TempDir dir;
    const std::string full = dir / "full";
    // On Linux this character device is the one known as full: a write to it fails with ENOSPC, as
    // on a disk without space.
    ASSERT_EQ(::mknod(full.c_str(), S_IFCHR | 0666, ::makedev(1, 7)), 0);
    std::string large = "<DL><p>\n";
    // A dumped line is about 60 bytes here, so 5000 of them make some 300 KB, far more than a
    // usual output buffer holds. Writes therefore fail while the dump is still going on, whereas
    // the small file's few lines can wait in the buffer until the end.
    for (int i = 0; i < 5000; ++i) {
        large += "<DT><A HREF=\"http://example.com/" + std::to_string(i) + "\">page</A>\n";
    }
    writeFile(dir / "small.htm", kHostile);
    writeFile(dir / "large.htm", large);
    for (const char* name : {"small.htm", "large.htm"}) {
        SCOPED_TRACE(name);
        const std::string err = dir / "stderr.txt";
        // runProgram would collect standard output through its pipe, so this command is put
        // together by hand to send it to the device.
        const std::string command =
            std::string(PINBOX_TOOL_PATH) + " dump " + dir / name + " >" + full + " 2>" + err;
        int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 1);
        EXPECT_NE(readFile(err).find("cannot write the output"), std::string::npos)
            << readFile(err);
    }
}

// The backup a rewrite keeps is the one the window's save keeps: the
// previous version under the .bak name, also for a file written in place.
TEST(PinboxTool, RewriteWithBackupKeepsThePreviousVersionAsTheWindowDoes) {
    TempDir dir;
    writeFile(dir / "in.htm", kHostile);
    const std::string out = dir / "out.htm";
    writeFile(out, "the previous version");
    // The run without --backup shows that no backup is made unasked, and its result is what the
    // run with the option must produce as well.
    ToolRun run = runTool(dir, "rewrite " + dir / "in.htm" + " " + out);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(pinbox::test::fileExists(dir / "out.bak"));
    const std::string rewritten = readFile(out);

    writeFile(out, "the previous version");
    // The second name ties the tool's hands: a new file renamed over out.htm would leave
    // other-name.htm with the old text. Both names must show the new text, and the old one must
    // have gone into out.bak.
    ASSERT_EQ(::link(out.c_str(), (dir / "other-name.htm").c_str()), 0);
    run = runTool(dir, "rewrite --backup " + dir / "in.htm" + " " + out);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.err.empty()) << run.err;
    EXPECT_EQ(readFile(out), rewritten);
    EXPECT_EQ(readFile(dir / "other-name.htm"), rewritten);
    EXPECT_EQ(readFile(dir / "out.bak"), "the previous version");
    // The full listing also shows that no temporary file stays behind; stderr.txt is the one that
    // runProgram makes.
    EXPECT_EQ(
        pinbox::test::names(dir.path()),
        (std::vector<std::string>{"in.htm", "other-name.htm", "out.bak", "out.htm", "stderr.txt"}));

    // A backup that cannot be made stops the rewrite and says so.
    ASSERT_EQ(::unlink((dir / "out.bak").c_str()), 0);
    // A folder under the backup's name stops root too, which permissions would not do, and the
    // file put into it keeps it from being removed as an empty one.
    ASSERT_EQ(::mkdir((dir / "out.bak").c_str(), 0755), 0);
    writeFile(dir / "out.bak/x", "x");
    writeFile(out, "kept");
    run = runTool(dir, "rewrite --backup " + dir / "in.htm" + " " + out);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("cannot keep a backup of the file"), std::string::npos) << run.err;
    // The backup comes before the output is touched, so when it fails the output still holds its
    // old text.
    EXPECT_EQ(readFile(out), "kept");
}

// After "--" every argument is a file name, one starting with "-" too.
TEST(PinboxTool, ADoubleDashEndsTheOptions) {
    TempDir dir;
    writeFile(dir / "-in.htm", kHostile);
    // A path made with `dir /` would not begin with a dash, so the tool has to run inside the
    // directory and be given bare names. Its own path must then hold from there as well.
    const std::string here = "cd " + dir.path() + " && " + PINBOX_TOOL_PATH;
    pinbox::test::ProgramRun run =
        pinbox::test::runProgram(dir, here + " rewrite -- -in.htm -out.htm");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(pinbox::test::fileExists(dir / "-out.htm"));
    run = pinbox::test::runProgram(dir, here + " dump -- -in.htm");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("Top"), std::string::npos) << run.out;
    // The same name without the double dash is taken for an option, which shows that it was the
    // dashes that made the runs above work.
    run = pinbox::test::runProgram(dir, here + " dump -in.htm");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("unknown option '-in.htm'"), std::string::npos) << run.err;
}

// A file name that holds an escape sequence reaches the terminal escaped.
TEST(PinboxTool, NamesWithControlCharactersAreShownEscaped) {
    TempDir dir;
    // No such file exists, so the name comes back in the error message. Besides ESC and BEL it
    // holds the bytes C2 9B, the UTF-8 form of a control character that some terminals treat like
    // ESC followed by "[".
    const std::string name = dir / "red\x1b[31m\x07\xC2\x9B.htm";
    // The single quotes keep the shell from reading "[" as part of a file name pattern.
    ToolRun run = runTool(dir, "dump '" + name + "'");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.find('\x1b'), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find('\x07'), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("\xC2\x9B"), std::string::npos) << run.err;
    // Each control byte turns into a backslash, an x and two capital hex digits, and C2 9B into
    // two such groups. The "[31m" stays, being plain text once the ESC before it is gone.
    EXPECT_NE(run.err.find("red\\x1B[31m\\x07\\xC2\\x9B.htm"), std::string::npos) << run.err;
}

#if !defined(__SANITIZE_ADDRESS__)
// A file larger than the memory the tool may use is refused with a word,
// not a crash.
TEST(PinboxTool, AFileLargerThanTheMemoryThereIsIsReported) {
    TempDir dir;
    const std::string big = dir / "big.htm";
    writeFile(big, "<DL><p>\n");
    ASSERT_EQ(::truncate(big.c_str(), 1L << 30), 0); // sparse: takes no disk
    // ulimit -v counts in KiB, so 300000 is about 293 MiB, too little for a file of 1 GiB. The
    // limit is set in the shell that runs the command and passes on to the tool; the test process
    // keeps its own. The address sanitizer reserves far more address space than that, hence the
    // condition around this test.
    pinbox::test::ProgramRun run = pinbox::test::runProgram(
        dir, "ulimit -v 300000 && " + std::string(PINBOX_TOOL_PATH) + " dump " + big);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find("not enough memory to read the file"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(big), std::string::npos) << run.err;

    // A tree takes far more memory than its JSON: the reader says so of the file.
    const std::string json = dir / "big.json";
    std::string text = R"({"format": "pinbox-bookmarks", "root": {"type": "folder", "children": [)";
    text.reserve(40'000'000);
    // One separator takes 21 bytes with its comma, so 40 million bytes hold about 1.9 million of
    // them. The text itself fits under the limit, and memory runs out while the tree is built from
    // it.
    while (text.size() < 40'000'000) {
        text += R"({"type":"separator"},)";
    }
    // The loop leaves a comma at the end, so one more separator without a comma closes the list.
    // The JSON is then well formed, and lack of memory is the only complaint left to make.
    writeFile(json, text + R"({"type":"separator"}]}})");
    run = pinbox::test::runProgram(dir, "ulimit -v 300000 && " + std::string(PINBOX_TOOL_PATH) +
                                            " dump " + json);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find(json + ": not enough memory to read the file"), std::string::npos)
        << run.err;
}
#endif

} // namespace
