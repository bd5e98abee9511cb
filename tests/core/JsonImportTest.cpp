/*
 * JSON text is read into a model, and the resulting tree is checked through its dump, or the
 * refusal through its reason. The accepted inputs are a full export, a sparse file written by hand
 * and a very deep nesting of folders. The first is also exported and read again, which ties the
 * importer to the exporter: what one writes the other must take without loss. The refused inputs
 * pin down the wording that tells a user which item is wrong.
 */
#include "ImportRefusal.h"
#include "ModelHelpers.h"

#include "formats/JsonExport.h"
#include "formats/JsonImport.h"
#include "model/TreeDump.h"

#include <gtest/gtest.h>

namespace {

using pinbox::test::kColors;
using pinbox::test::Model;

// Every member the export writes, a separator with attributes of its own, a
// folder between two bookmarks, and texts that need references.
const char* const kEveryAttribute = R"({
  "format": "pinbox-bookmarks",
  "version": 1,
  "root": {
    "type": "folder", "title": "Top", "comment": "", "attributes": {"ID": "r"},
    "children": [
      {"type": "bookmark", "title": "A & \"B\" <c>", "address": "http://a/?x=1&y=2",
       "comment": "line one\nline two", "tags": ["t1", "t2"],
       "dateAdded": "2023-11-14T22:13:20Z", "textColour": "#ff0000",
       "backgroundColour": "#00ff00",
       "attributes": {"ADD_DATE": "1700000000", "ICON": "data:x", "TAGS": "t1,t2",
                      "lower_case": "v&w"}},
      {"type": "folder", "title": "Sub", "comment": "about it",
       "attributes": {"ADD_DATE": "1", "PERSONAL_TOOLBAR_FOLDER": "true"},
       "children": [{"type": "separator", "attributes": {"NAME": "sep"}}]},
      {"type": "bookmark", "title": "After", "address": "http://after/", "attributes": {}}
    ]
  }
})";

// The dump shows texts as they are held in the tree, with references, so the plain & of the JSON
// title appears as &amp;amp; there. Colours appear as numbers with red in the lowest byte: #ff0000
// is 255 and #00ff00 is 65280. The separator and the last bookmark give no colours and get 0 and
// 16777215, black on white.
TEST(JsonImport, ReadsEveryMemberAndAttribute) {
    Model model;
    pinbox::IoResult read = readJsonText(kEveryAttribute, model.tree, model.root, kColors);
    ASSERT_TRUE(read) << read.reason;
    EXPECT_EQ(dumpTree(model.tree, model.root),
              "+ \"Top\" @ID=\"r\"\n"
              "  - \"A &amp; &quot;B&quot; &lt;c&gt;\" <\"http://a/?x=1&amp;y=2\"> text=255 "
              "back=65280 @ADD_DATE=\"1700000000\" @ICON=\"data:x\" @TAGS=\"t1,t2\" "
              "@lower_case=\"v&amp;w\" // \"line one\\nline two\"\n"
              "  + \"Sub\" @ADD_DATE=\"1\" @PERSONAL_TOOLBAR_FOLDER=\"true\" // \"about it\"\n"
              "    = separator text=0 back=16777215 @NAME=\"sep\" // \"Separator\"\n"
              "  - \"After\" <\"http://after/\"> text=0 back=16777215\n");
    // And the export of what was read is what was read.
    Model again;
    // Comparing two exports, and not the export with the input above, leaves layout and member
    // order out of the test. The input is free to be spaced for reading.
    std::string json = jsonText(model.tree, model.root);
    ASSERT_TRUE(readJsonText(json, again.tree, again.root, kColors));
    EXPECT_EQ(jsonText(again.tree, again.root), json);
}

// Without an "attributes" member the dates and tags are turned into the attributes that would have
// held them. The offset counts: 22:13:20+01:00 is 21:13:20 UTC, so ADD_DATE is 1700000000 - 3600 =
// 1699996400. A date made of digits is taken as seconds already, and the tags are joined with a
// comma. The missing version is accepted, and the root without a title is still called "Bookmark".
TEST(JsonImport, AHandMadeFileGetsItsDatesAndTagsWithoutAttributes) {
    Model model;
    ASSERT_TRUE(readJsonText(
        R"({"format": "pinbox-bookmarks", "root": {"type": "folder", "children": [
             {"type": "bookmark", "title": "t", "address": "http://t/", "tags": ["a", "b"],
              "dateAdded": "2023-11-14T22:13:20+01:00", "dateVisited": "1700000000"}]}})",
        model.tree, model.root, kColors));
    EXPECT_EQ(
        dumpTree(model.tree, model.root),
        "+ \"Bookmark\"\n  - \"t\" <\"http://t/\"> text=0 back=16777215 @ADD_DATE=\"1699996400\" "
        "@LAST_VISIT=\"1700000000\" @TAGS=\"a,b\"\n");
}

// A reader that called itself once per level could run out of stack here, so parsing and building
// the tree must both cope with 20000 nested folders. The check walks down in a loop for the same
// reason.
TEST(JsonImport, TakesAnyDepthOfFolders) {
    std::string json = R"({"format": "pinbox-bookmarks", "root": )";
    const int depth = 20000;
    for (int i = 0; i < depth; ++i) {
        json += R"({"type": "folder", "title": "f", "children": [)";
    }
    json += R"({"type": "bookmark", "title": "deep", "address": "http://deep/"})";
    for (int i = 0; i < depth; ++i) {
        json += "]}";
    }
    json += "}";
    Model model;
    pinbox::IoResult read = readJsonText(json, model.tree, model.root, kColors);
    ASSERT_TRUE(read) << read.reason;
    Folder* folder = model.root;
    int levels = 0;
    while (Folder* child = model.tree.firstChild(folder)) {
        folder = child;
        ++levels;
    }
    // The outermost folder of the text becomes the root itself, so 20000 folders leave 19999 steps
    // below it.
    EXPECT_EQ(levels, depth - 1);
}

TEST(JsonImport, RefusesWhatIsNotTheExportAndAddsNothing) {
    // The outer object is left open here, which is why the cases built on it end with one more
    // closing brace than their root needs.
    const std::string head = R"({"format": "pinbox-bookmarks", "root": )";
    // Each pair holds a text and the reason expected for it. The first text is 11 characters long,
    // so its parse error is at column 12, just past the end. Items are counted from 1: the bad
    // bookmark after a good folder is item 2. The order of the checks shows too: a bookmark as
    // root is refused for its "children" if it has them, and otherwise for not being a folder. The
    // 100000 brackets are well-formed JSON and must be refused for their kind, not crash the
    // parser by their depth.
    const std::pair<std::string, const char*> cases[] = {
        {"{\"format\": ", "parse error at line 1, column 12"},
        {"\"format\"", "it holds no object"},
        {"{\"format\": 1e99999}", "number overflow"},
        {head + R"({"type": "bookmark", "children": []}})",
         "the root has \"children\" but is not a folder"},
        {head + R"({"type": "folder", "children": [{"type": "folder", "tags": "x"}]}})",
         "item 1 \"tags\" is not an array"},
        {head + R"({"type": "folder", "children": [{"type": "bookmark", "tags": [1]}]}})",
         "item 1 \"tags\" holds something that is not a text"},
        {head +
             R"({"type": "folder", "children": [{"type": "bookmark", "attributes": {"A": 1}}]}})",
         "item 1 \"attributes\": \"A\" is not a text"},
        {head + R"({"type": "folder", "children": [1]}})", "item 1 is not an object"},
        {std::string(100000, '[') + std::string(100000, ']'), "it holds no object"},
        {"{\"format\": \"pinbox-bookmarks\", \"x\": \"\xFF\"}", "invalid string"},
        {R"({"format": "other", "root": {}})", "its \"format\" is not \"pinbox-bookmarks\""},
        {R"({"format": "pinbox-bookmarks", "version": 2, "root": {}})", "later version"},
        {R"({"format": "pinbox-bookmarks"})", "it has no \"root\""},
        {head + R"({"type": "bookmark"}})", "the root is not a folder"},
        {head + R"({"type": "folder", "children": {}}})", "the root \"children\" is not an array"},
        {head + R"({"type": "folder", "children": [{"type": "link"}]}})",
         "item 1 \"type\" is not folder, bookmark or separator"},
        {head + R"({"type": "folder", "children": [{"type": "bookmark", "title": 3}]}})",
         "item 1 \"title\" is not a text"},
        {head + R"({"type": "folder", "children": [{"type": "folder"},
            {"type": "bookmark", "attributes": {"a b": "x"}}]}})",
         "item 2 \"attributes\": \"a b\" cannot be the name of an attribute"},
        {head + R"({"type": "folder", "children": [{"type": "bookmark",
            "textColour": "red"}]}})",
         "item 1 \"textColour\" is not a colour"},
    };
    for (const auto& [text, why] : cases) {
        // The cut keeps the 200000 brackets of one case out of the failure message.
        SCOPED_TRACE(text.substr(0, 120));
        pinbox::test::expectRefusal(readJsonText, "JSON", text, why);
    }
}

} // namespace
