/*
 * Turns bookmark HTML into CSV and checks the rows. csvOf reads the HTML into a model, has csvText
 * write it out and gives the text to parseCsv, a strict reader kept here so that the export is not
 * judged by the program's own importer. The tests then compare whole rows, including the escapes
 * in the folder path.
 */
#include "ModelHelpers.h"
#include "TestFiles.h"

#include "formats/CsvExport.h"
#include "model/BookmarkReader.h"

#include <gtest/gtest.h>

namespace {

using pinbox::test::kColors;
using pinbox::test::Model;
using Rows = std::vector<std::vector<std::string>>;

// Reads CSV as RFC 4180 has it, each record ended by CR LF; fails the test on
// anything else.
Rows parseCsv(std::string_view text) {
    Rows rows;
    std::vector<std::string> row;
    std::string field;
    std::size_t i = 0;
    while (i < text.size()) {
        // At the top of the loop i is at the start of a field. Inside quotes a doubled quote
        // stands for one and a single quote ends the part: "Say ""hi""" gives Say "hi".
        if (text[i] == '"') {
            for (++i; i < text.size(); ++i) {
                if (text[i] == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                    field += '"';
                    ++i;
                } else if (text[i] == '"') {
                    break;
                } else {
                    field += text[i];
                }
            }
            EXPECT_LT(i, text.size()) << "unclosed quote";
            ++i;
        }
        // Takes an unquoted field. After a closing quote it normally does nothing, as a comma or
        // CR comes next.
        while (i < text.size() && text[i] != ',' && text[i] != '\r') {
            EXPECT_NE(text[i], '"') << "quote inside an unquoted field";
            EXPECT_NE(text[i], '\n') << "bare line feed";
            field += text[i++];
        }
        row.push_back(std::move(field));
        field.clear();
        if (i < text.size() && text[i] == ',') {
            ++i;
            continue;
        }
        // If an unquoted last field runs to the end of the text, this view is empty and the
        // missing line break is reported.
        EXPECT_EQ(text.substr(i, 2), "\r\n");
        i += 2;
        rows.push_back(std::move(row));
        // Gives the moved-from row a known empty state before the next record.
        row.clear();
    }
    return rows;
}

Rows csvOf(std::string_view html) {
    Model model;
    EXPECT_TRUE(readBookmarkText(html, model.tree, model.root, kColors));
    return parseCsv(csvText(model.tree, model.root));
}

TEST(CsvExport, HasAHeaderAndOneRowPerBookmarkWithTextsAsShown) {
    Rows rows =
        csvOf(pinbox::test::readFile(std::string(PINBOX_TEST_DATA_DIR) + "/firefox-style.html"));
    // The header and six bookmarks.
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"title", "address", "folder path", "tags",
                                                 "date added", "date modified", "comment"}));
    EXPECT_EQ(rows[2],
              (std::vector<std::string>{"Search with a keyword", "https://search.example.com/?q=%s",
                                        "Bookmarks Toolbar", "search,tools", "2023-11-14T22:18:20Z",
                                        "", "Type s and a word in the address bar"}));
    EXPECT_EQ(rows[5][0], "ご紹介 & お知らせ");
    EXPECT_EQ(rows[5][1], "https://www.example.org/about/?lang=ja&ref=menu");
    for (const auto& row : rows) {
        EXPECT_EQ(row.size(), 7u);
    }
}

TEST(CsvExport, QuotesWhatWouldBreakARecord) {
    Rows rows = csvOf("<DL><p>\n"
                      "<DT><H3>a/b \\ c</H3>\n<DL><p>\n<DT><H3>inner</H3>\n<DL><p>\n"
                      "<DT><A HREF=\"http://x/?a,b\" ADD_DATE=\"x\" TAGS=\" one , ,two \">"
                      "Say &quot;hi&quot;, friend</A>\n"
                      "<DD>first line\nsecond, line\n"
                      "<HR>\n"
                      "</DL><p>\n</DL><p>\n</DL><p>\n");
    // The HR ends the comment before it and gives no row of its own.
    ASSERT_EQ(rows.size(), 2u);
    // In the path a "/" or "\" belonging to a folder's name is escaped with "\", so the one bare
    // "/" parts the two levels. Blanks around tags and the empty tag are dropped, and the ADD_DATE
    // "x", which is no number, gives an empty date.
    EXPECT_EQ(rows[1],
              (std::vector<std::string>{"Say \"hi\", friend", "http://x/?a,b", "a\\/b \\\\ c/inner",
                                        "one,two", "", "", "first line\nsecond, line"}));
}

} // namespace
