/*
 * Reads Markdown into an empty Model and compares the dumped tree, so nesting, titles, addresses
 * and comments are checked together. Further tests cover text that must be refused, long lines of
 * brackets, and how Markdown is told from plain text.
 */
#include "ImportRefusal.h"
#include "ModelHelpers.h"

#include "formats/MarkdownImport.h"
#include "model/TreeDump.h"

#include <gtest/gtest.h>

namespace {

using pinbox::test::kColors;
using pinbox::test::Model;

// The last argument of dumpTree adds the shown form where it differs from the stored one: a title
// stored as "Tools &amp; [more]" is shown with a plain &.
std::string read(std::string_view markdown) {
    Model model;
    pinbox::IoResult result = readMarkdownText(markdown, model.tree, model.root, kColors);
    EXPECT_TRUE(result) << result.reason;
    return dumpTree(model.tree, model.root, true);
}

TEST(MarkdownImport, UndoesTheExportsEscapes) {
    // Escaped brackets, markup and an angle bracket in the address; a folder
    // without a name; the comment after the link.
    EXPECT_EQ(read("- Tools \\& \\[more\\]\n"
                   "  - [a \\[b\\] \\*c\\* \\\\ \\#1](<http://x/?q=\\<y\\>&z=1>) - note \\- "
                   "\\_here\\_\n"
                   "  - \\-\n"
                   "    - [Inner](<http://inner/>)\n"
                   "- [Top](<http://top/>)\n"),
              "+ \"Bookmark\"\n"
              "  + \"Tools &amp; [more]\" (shown \"Tools & [more]\")\n"
              "    - \"a [b] *c* \\\\ #1\" <\"http://x/?q=&lt;y&gt;&amp;z=1\" "
              "(shown \"http://x/?q=<y>&z=1\")> text=0 back=16777215 // \"note - _here_\"\n"
              "    + \"\"\n"
              "      - \"Inner\" <\"http://inner/\"> text=0 back=16777215\n"
              "  - \"Top\" <\"http://top/\"> text=0 back=16777215\n");
}

TEST(MarkdownImport, ReadsLinksInHeadingsAndNestedListsOfAnyMarkdown) {
    // Headings nest by level, so News lies in Reading and "# Other" closes both. One is a link and
    // can't hold Two, which becomes its sibling; Tools has no link and becomes a folder. Text
    // after a link is its comment, while the fenced block and the image without a link give
    // nothing.
    EXPECT_EQ(read("# Reading\n"
                   "Some text with [a link](http://p/ \"its title\").\n"
                   "## News\n"
                   "* [One](http://one/): the first\n"
                   "    1. [Two](http://two/(x)) and <https://three/>\n"
                   "```\n"
                   "- [not](http://code/)\n"
                   "```\n"
                   "- ![badge](http://img/) [![logo](http://img2/) Project](http://project/)\n"
                   "- Tools\n"
                   "\t- [Tab](http://tab/)\n"
                   "# Other\n"
                   "+ [Last](http://last/)\n"),
              "+ \"Bookmark\"\n"
              "  + \"Reading\"\n"
              "    - \"a link\" <\"http://p/\"> text=0 back=16777215 // \".\"\n"
              "    + \"News\"\n"
              "      - \"One\" <\"http://one/\"> text=0 back=16777215 // \"the first\"\n"
              "      - \"Two\" <\"http://two/(x)\"> text=0 back=16777215\n"
              "      - \"https://three/\" <\"https://three/\"> text=0 back=16777215\n"
              "      - \"logo Project\" <\"http://project/\"> text=0 back=16777215\n"
              "      + \"Tools\"\n"
              "        - \"Tab\" <\"http://tab/\"> text=0 back=16777215\n"
              "  + \"Other\"\n"
              "    - \"Last\" <\"http://last/\"> text=0 back=16777215\n");
}

TEST(MarkdownImport, RefusesProseWithoutLinksAndAddsNothing) {
    // Each text comes with the reason expected. \xC3 opens a two-byte UTF-8 sequence that the
    // bracket after it doesn't continue. Headings and items alone don't count as content without a
    // link.
    const std::pair<const char*, const char*> cases[] = {
        {"Just a paragraph.\nAnd another.\n", "it holds no link"},
        {"- [t\xC3](http://x/)\n", "it is not UTF-8 text"},
        {"# Notes\n- one\n  - two\n", "it holds no link"},
    };
    for (auto [text, why] : cases) {
        SCOPED_TRACE(text);
        pinbox::test::expectRefusal(readMarkdownText, "Markdown", text, why);
    }
    // Blank text is an empty tree; a folder without links beside others is kept.
    EXPECT_EQ(read(" \n\n"), "+ \"Bookmark\"\n");
    EXPECT_EQ(read("- Empty\n- [a](http://a/)\n"),
              "+ \"Bookmark\"\n  + \"Empty\"\n  - \"a\" <\"http://a/\"> text=0 back=16777215\n");
}

// Lines made to defeat a scanner that looks ahead from every bracket.
TEST(MarkdownImport, LinesOfBracketsTakeNoLongerThanTheirLength) {
    // Nothing is asserted; only the running time tells. A scan to the line's end from each of
    // 400000 brackets would take about 160000000000 steps.
    for (std::string unit : {"[", "[](", "[a](<b", "[a](b \"c", "]([", "[a](((((", "<ab:"}) {
        std::string line;
        while (line.size() < 400000) {
            line += unit;
        }
        Model model;
        (void)readMarkdownText("- " + line + "\n", model.tree, model.root, kColors);
    }
}

TEST(MarkdownImport, TellsMarkdownByItsLines) {
    EXPECT_TRUE(looksLikeMarkdown("- [a](http://a/)\n"));
    EXPECT_TRUE(looksLikeMarkdown("intro\n## Links\n"));
    EXPECT_TRUE(looksLikeMarkdown("see [a](http://a/)"));
    EXPECT_FALSE(looksLikeMarkdown("just text\nand more\n"));
    // A line of dashes is no list item, though it starts like one.
    EXPECT_FALSE(looksLikeMarkdown("---\n"));
}

} // namespace
