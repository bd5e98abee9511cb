/*
 * Checks the CSV import in two layers: csvRecords, which splits text into records of fields, and
 * readCsvText, which turns the records into folders and bookmarks of a model. The helper read
 * makes a new model for each text and returns its dump, so that expected trees can be written as
 * text. Refused texts and looksLikeBookmarkCsv, the test of whether a text is a bookmark list at
 * all, have cases of their own.
 */
#include "ImportRefusal.h"
#include "ModelHelpers.h"

#include "formats/CsvImport.h"
#include "model/TreeDump.h"

#include <gtest/gtest.h>

namespace {

using pinbox::test::kColors;
using pinbox::test::Model;
using Records = std::vector<std::vector<std::string>>;

struct RecordCase {
    const char* name;
    std::string text;
    Records records;
};

TEST(CsvImport, SplitsRecordsAsRfc4180Has) {
    // An empty field counts but a blank line does not: ",," gives three empty fields, while the
    // blank lines between a and b give no record. A quote is special only at the start of a field,
    // so a"b keeps it, whereas "a"b loses its quotes and becomes ab.
    const RecordCase cases[] = {
        {"plain, CR LF", "a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}},
        {"LF and no last break", "a,b\nc,d", {{"a", "b"}, {"c", "d"}}},
        {"lone CR", "a\rb", {{"a"}, {"b"}}},
        {"quoted comma", "\"a,b\",c\r\n", {{"a,b", "c"}}},
        {"doubled quotes", "\"say \"\"hi\"\"\",x\r\n", {{"say \"hi\"", "x"}}},
        {"line breaks in a field", "\"one\r\ntwo\nthree\",x\r\n", {{"one\r\ntwo\nthree", "x"}}},
        {"byte-order mark", "\xEF\xBB\xBFtitle,url\r\n", {{"title", "url"}}},
        {"empty fields", ",,\r\n\"\",x,", {{"", "", ""}, {"", "x", ""}}},
        {"blank lines skipped", "a\r\n\r\n\nb\r\n", {{"a"}, {"b"}}},
        {"text after a closing quote kept", "\"a\"b,c", {{"ab", "c"}}},
        {"a quote inside an unquoted field", "a\"b,c", {{"a\"b", "c"}}},
    };
    for (const RecordCase& test : cases) {
        SCOPED_TRACE(test.name);
        Records records;
        std::string why;
        ASSERT_TRUE(csvRecords(test.text, records, why)) << why;
        EXPECT_EQ(records, test.records);
    }
}

TEST(CsvImport, AQuoteLeftOpenNamesItsLine) {
    Records records;
    std::string why;
    EXPECT_FALSE(csvRecords("a,b\r\nc,\"d\r\ne,f\r\n", records, why));
    EXPECT_EQ(why, "line 2: a quoted field has no closing quote");
}

std::string read(std::string_view csv) {
    Model model;
    pinbox::IoResult result = readCsvText(csv, model.tree, model.root, kColors);
    EXPECT_TRUE(result) << result.reason;
    return dumpTree(model.tree, model.root);
}

TEST(CsvImport, RebuildsFoldersTagsDatesAndCommentsOfTheExport) {
    // Quoted commas, quotes and line breaks, a BOM, a "/" inside a folder's
    // name, a folder met again after another.
    std::string csv = "\xEF\xBB\xBF"
                      "title,address,folder path,tags,date added,date modified,comment\r\n"
                      "\"Tom & \"\"Jerry\"\", 1\",http://a/?x=1&y=2,Toolbar,\"news,daily\","
                      "2023-11-14T22:13:20Z,2023-11-14T22:13:21Z,\"two\r\nlines\"\r\n"
                      "Top,http://top/,,,,,\r\n"
                      "Deep,http://deep/,Toolbar/a\\/b,,,,\r\n"
                      "Again,http://again/,Toolbar,,,,\r\n";
    // Rows keep their order. The empty path puts "Top" in the root, and "Again" joins the Toolbar
    // folder made by the first row instead of making a second one. "a\/b" is one folder named a/b,
    // not two levels. 22:13:20Z becomes 1700000000, and one second later 1700000001. Texts are
    // plain in the CSV but have character references in the dump.
    EXPECT_EQ(read(csv),
              "+ \"Bookmark\"\n"
              "  + \"Toolbar\"\n"
              "    - \"Tom &amp; &quot;Jerry&quot;, 1\" <\"http://a/?x=1&amp;y=2\"> "
              "text=0 back=16777215 @ADD_DATE=\"1700000000\" "
              "@LAST_MODIFIED=\"1700000001\" @TAGS=\"news,daily\" // \"two\\r\\nlines\"\n"
              "    + \"a/b\"\n"
              "      - \"Deep\" <\"http://deep/\"> text=0 back=16777215\n"
              "    - \"Again\" <\"http://again/\"> text=0 back=16777215\n"
              "  - \"Top\" <\"http://top/\"> text=0 back=16777215\n");
}

TEST(CsvImport, MapsTheColumnsOfOtherProgramsByName) {
    // Another order, only some columns, dates as seconds or milliseconds,
    // tags by "|", a path with " > " and blanks around names.
    std::string csv = "URL,Name,Tags,Created,Folder,Excerpt,Extra\n"
                      " http://one/ ,One,a | b,1700000000,Tech > Web ,fine,x\n"
                      "http://two/,Two,,1700000000123,Tech,,\n"
                      "http://three/,Three\n";
    // "Tech > Web " becomes two levels without the blanks, and the second row reuses Tech. The
    // milliseconds 1700000000123 are cut to the seconds 1700000000. The third row has only two
    // fields, so its missing ones count as empty, and the unknown column Extra is ignored.
    EXPECT_EQ(read(csv), "+ \"Bookmark\"\n"
                         "  + \"Tech\"\n"
                         "    + \"Web\"\n"
                         "      - \"One\" <\"http://one/\"> text=0 back=16777215 "
                         "@ADD_DATE=\"1700000000\" @TAGS=\"a,b\" // \"fine\"\n"
                         "    - \"Two\" <\"http://two/\"> text=0 back=16777215 "
                         "@ADD_DATE=\"1700000000\"\n"
                         "  - \"Three\" <\"http://three/\"> text=0 back=16777215\n");
    // A list of addresses alone.
    EXPECT_EQ(read("URL\nhttp://one/\n"),
              "+ \"Bookmark\"\n  - \"\" <\"http://one/\"> text=0 back=16777215\n");
}

TEST(CsvImport, RefusesWhatIsNoBookmarkListAndAddsNothing) {
    // Each pair is a text and the reason expected for it. In the second and third the header is
    // good, so one bad later line refuses the whole text instead of just its own row.
    const std::pair<const char*, const char*> cases[] = {
        {"name,age\nBob,3\n", "its first line names no address column"},
        {"title,address\n\"open,http://x/\n", "line 2: a quoted field has no closing quote"},
        {"title,address\nt\xFF\xFE,http://x/\n", "it is not UTF-8 text"},
        {"", "it is empty"},
    };
    for (auto [text, why] : cases) {
        SCOPED_TRACE(text);
        pinbox::test::expectRefusal(readCsvText, "CSV", text, why);
    }
}

TEST(CsvImport, TellsABookmarkListByItsFirstLine) {
    EXPECT_TRUE(looksLikeBookmarkCsv("title,address,folder path\r\n..."));
    EXPECT_TRUE(looksLikeBookmarkCsv("\"Name\",\"URL\"\n"));
    // An address column alone is not enough here, although readCsvText accepts such a list when
    // asked to read it.
    EXPECT_FALSE(looksLikeBookmarkCsv("url\nhttp://x/\n"));
    EXPECT_FALSE(looksLikeBookmarkCsv("name,age\n"));
    // A Markdown link line has a comma, but its parts name no column.
    EXPECT_FALSE(looksLikeBookmarkCsv("- [a](http://a/), b\n"));
}

} // namespace
