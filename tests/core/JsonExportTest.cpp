/*
 * Bookmark HTML is read into a model, exported as JSON text and parsed again, so the checks
 * compare values and not spacing or member order. One test walks a whole sample file. The other
 * feeds in bytes and colours that could spoil the JSON.
 */
#include "ModelHelpers.h"
#include "TestFiles.h"

#include "formats/JsonExport.h"
#include "model/BookmarkReader.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;
using pinbox::test::kColors;
using pinbox::test::Model;

// EXPECT_TRUE is needed here because ASSERT_TRUE returns without a value, which a function
// returning json cannot do. An export that is not valid JSON makes json::parse throw, and that
// fails the calling test.
json jsonOf(std::string_view html) {
    Model model;
    EXPECT_TRUE(readBookmarkText(html, model.tree, model.root, kColors));
    return json::parse(jsonText(model.tree, model.root));
}

TEST(JsonExport, HoldsEveryFolderAndBookmarkWithEveryAttribute) {
    json document =
        jsonOf(pinbox::test::readFile(std::string(PINBOX_TEST_DATA_DIR) + "/firefox-style.html"));
    EXPECT_EQ(document["format"], "pinbox-bookmarks");
    EXPECT_EQ(document["version"], 1);
    const json& root = document["root"];
    EXPECT_EQ(root["type"], "folder");
    EXPECT_EQ(root["title"], "Bookmark");
    ASSERT_EQ(root["children"].size(), 4u);
    const json& toolbar = root["children"][0];
    EXPECT_EQ(toolbar["title"], "Bookmarks Toolbar");
    EXPECT_EQ(toolbar["dateAdded"], "2023-11-14T22:13:20Z");
    EXPECT_EQ(toolbar["attributes"]["PERSONAL_TOOLBAR_FOLDER"], "true");
    // Comparing the whole object also proves that a separator is written without title, address or
    // comment.
    EXPECT_EQ(root["children"][1], json({{"type", "separator"}, {"attributes", json::object()}}));
    const json& search = toolbar["children"][1];
    // ADD_DATE 1700000300 appears twice: as the raw attribute and, in UTC, as dateAdded.
    EXPECT_EQ(search, json::parse(R"({
        "type": "bookmark", "title": "Search with a keyword",
        "address": "https://search.example.com/?q=%s",
        "comment": "Type s and a word in the address bar", "tags": ["search", "tools"],
        "dateAdded": "2023-11-14T22:18:20Z",
        "textColour": "#000000", "backgroundColour": "#ffffff",
        "attributes": {"ADD_DATE": "1700000300", "SHORTCUTURL": "s", "TAGS": "search,tools"}})"));
    const json& about = root["children"][2]["children"][2];
    EXPECT_EQ(about["title"], "ご紹介 & お知らせ");
    EXPECT_EQ(about["address"], "https://www.example.org/about/?lang=ja&ref=menu");
    EXPECT_EQ(about["attributes"]["LAST_CHARSET"], "UTF-8");
}

TEST(JsonExport, KeepsColoursAndStaysJsonWhateverTheBytes) {
    json document = jsonOf("<DL><p><DT><A HREF=\"http://a/\" FLAG>\"q\" \\ \xFF\x01</A>\n"
                           "<DD>%255#65535comment\n</DL>");
    const json& entry = document["root"]["children"][0];
    // The lone byte \xFF is not UTF-8 and comes out as U+FFFD, the bytes EF BF BD; \x01 survives.
    EXPECT_EQ(entry["title"], "\"q\" \\ \xEF\xBF\xBD\x01");
    // The lowest byte is red: 255 gives #ff0000, and 65535 (0x00FFFF) gives red plus green,
    // #ffff00.
    EXPECT_EQ(entry["textColour"], "#ff0000");
    EXPECT_EQ(entry["backgroundColour"], "#ffff00");
    EXPECT_EQ(entry["comment"], "comment");
    EXPECT_EQ(entry["attributes"], json({{"FLAG", ""}}));
}

} // namespace
