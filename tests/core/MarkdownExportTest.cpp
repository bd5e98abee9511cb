/*
 * Reads a small tree from bookmark text and compares its Markdown list with the exact text
 * expected.
 */
#include "ModelHelpers.h"

#include "formats/MarkdownExport.h"
#include "model/BookmarkReader.h"

#include <gtest/gtest.h>

namespace {

using pinbox::test::kColors;
using pinbox::test::Model;

TEST(MarkdownExport, NestsFoldersAndEscapesWhatMarkdownReads) {
    Model model;
    ASSERT_TRUE(readBookmarkText(
        "<DL><p>\n"
        "<DT><A HREF=\"https://a.example/\">Plain</A>\n"
        "<HR>\n"
        "<DT><H3># 1. Not a heading</H3>\n<DL><p>\n"
        "<DT><A HREF=\"https://b.example/x y(1)<2>\\\">[*bold*] _under_ `code` &lt;b&gt; &amp;amp;"
        "</A>\n"
        "<DD>two\nlines\n"
        "<DT><H3>  </H3>\n<DL><p>\n"
        "<DT><A HREF=\"https://c.example/\"></A>\n"
        "</DL><p>\n"
        "</DL><p>\n"
        "</DL><p>\n",
        model.tree, model.root, kColors));
    // Titles are decoded once and then escaped, so &amp;amp; becomes \&amp;. Addresses in angle
    // brackets only need <, > and backslash escaped. The separator is dropped, a blank folder name
    // becomes \- and an empty title shows the address.
    EXPECT_EQ(markdownText(model.tree, model.root),
              "- [Plain](<https://a.example/>)\n"
              "- \\# 1\\. Not a heading\n"
              "  - [\\[\\*bold\\*\\] \\_under\\_ \\`code\\` \\<b\\> \\&amp;]"
              "(<https://b.example/x y(1)\\<2\\>\\\\>) - two lines\n"
              "  - \\-\n"
              "    - [https://c\\.example/](<https://c.example/>)\n");
}

} // namespace
