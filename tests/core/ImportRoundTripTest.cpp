/*
 * Takes bookmark files through the export formats and back and checks that what was exported
 * survives. A fixture is read into one model, exported, and imported into a second, empty model,
 * and the two are compared by exporting again or by what a browser would show. Further tests cover
 * how a format is recognised from the start of a text and its path, and what a document reader
 * reports about the file it opened.
 */
#include "BrowserView.h"
#include "ModelHelpers.h"
#include "TestFiles.h"

#include "formats/DocumentFile.h"
#include "formats/ExportFormat.h"
#include "formats/ImportFormat.h"
#include "model/BookmarkReader.h"
#include "model/Entities.h"

#include <gtest/gtest.h>

namespace {

using pinbox::test::kColors;
using pinbox::test::Model;

const std::string kData = PINBOX_TEST_DATA_DIR;
// Paths relative to the data directory; one of them lies in a subdirectory.
const char* const kFixtures[] = {"firefox-style.html",     "chromium-style.html",
                                 "netscape-style.htm",     "pinbox-colours.htm",
                                 "multi-line-comment.htm", "lossless/chromium.htm"};

// A failed export is reported but does not end the test: the caller goes on with an empty text in
// place of an absent value.
std::string exported(ExportFormat format, const Model& model) {
    std::optional<std::string> text = exportText(format, model.tree, model.root, kColors);
    EXPECT_TRUE(text.has_value());
    return text.value_or("");
}

// What a browser sees, texts as it shows them.
std::vector<std::string> shownView(std::string_view file) {
    // Decoding the entities lets two files agree that spell the same character differently.
    std::vector<std::string> view = pinbox::test::browserView(file);
    for (std::string& line : view) {
        line = decodeEntities(line);
    }
    return view;
}

TEST(ImportRoundTrip, EachExportReadsBackToTheSameExport) {
    const std::pair<ExportFormat, ImportFormat> formats[] = {
        {ExportFormat::Json, ImportFormat::Json},
        {ExportFormat::Csv, ImportFormat::Csv},
        {ExportFormat::Markdown, ImportFormat::Markdown}};
    for (const char* name : kFixtures) {
        Model model;
        ASSERT_TRUE(readBookmarkText(pinbox::test::readFile(kData + "/" + name), model.tree,
                                     model.root, kColors));
        for (auto [exportFormat, importFormat] : formats) {
            SCOPED_TRACE(std::string(name) + " as " + infoOf(exportFormat).name);
            // The text of the first export is the yardstick, not the model. What a format cannot
            // hold is lost before the comparison, and only a loss on the way back in makes the two
            // texts differ.
            std::string text = exported(exportFormat, model);
            // The path has no extension, so the format must be recognised from the text alone.
            EXPECT_EQ(importFormatOfText(text, "bookmarks"), importFormat);
            Model back;
            pinbox::IoResult read =
                readImportText(importFormat, text, back.tree, back.root, kColors);
            ASSERT_TRUE(read) << read.reason;
            EXPECT_EQ(exported(exportFormat, back), text);
        }
    }
}

TEST(ImportRoundTrip, ABookmarkFileThroughJsonShowsABrowserTheSame) {
    for (const char* name : kFixtures) {
        SCOPED_TRACE(name);
        const std::string original = pinbox::test::readFile(kData + "/" + name);
        Model model;
        ASSERT_TRUE(readBookmarkText(original, model.tree, model.root, kColors));
        Model back;
        ASSERT_TRUE(readImportText(ImportFormat::Json, exported(ExportFormat::Json, model),
                                   back.tree, back.root, kColors));
        // Compares what is shown, not bytes, so the written file may be laid out differently from
        // the fixture.
        EXPECT_EQ(shownView(pinbox::test::writeToString(back)), shownView(original));
    }
}

TEST(ImportFormat, IsToldByContentBeforeTheName) {
    // Each case is the start of a text, a path and the format expected, with nullopt where the
    // text is not to be imported. Inputs containing zero bytes carry an explicit length, as a
    // plain literal would end at the first one.
    const std::tuple<std::string, const char*, std::optional<ImportFormat>> cases[] = {
        {"{\n  \"format\": \"pinbox-bookmarks\",", "a.txt", ImportFormat::Json},
        {"\xEF\xBB\xBFtitle,address\r\n", "a.txt", ImportFormat::Csv},
        {"Name,URL,Tags\n", "a.md", ImportFormat::Csv},
        {"- [a](http://a/)\n", "a.csv", ImportFormat::Markdown},
        {"# Links\n", "a", ImportFormat::Markdown},
        {"", "x.CSV", ImportFormat::Csv},
        {"  \n", "x.markdown", ImportFormat::Markdown},
        {"prose\n", "x.md", ImportFormat::Markdown},
        {"prose\n", "x.csv", ImportFormat::Csv},
        {"<!DOCTYPE NETSCAPE-Bookmark-file-1>\n- [a](b)", "a.md", std::nullopt},
        {"<?xml version=\"1.0\"?><xbel>", "a.md", std::nullopt},
        {"Bookmarks\n<DL><p>\n<DT><A HREF=\"x\">- [a](b)</A>", "a", std::nullopt},
        {"{\"roots\": {}}", "Bookmarks.json", std::nullopt},
        {std::string("\xFF\xFE<\0D\0L\0", 8), "a", std::nullopt},
        {std::string("- \0[\0a\0]\0", 8), "a.md", std::nullopt},
        {"", "bookmarks.html", std::nullopt},
        {std::string("- [a\0](b)\n", 11), "a", ImportFormat::Markdown},
        {"prose\n", "a.txt", std::nullopt},
    };
    for (const auto& [start, path, format] : cases) {
        SCOPED_TRACE(start + " " + path);
        // Content wins where it is telling: a Markdown link in "a.csv" is Markdown, and a bookmark
        // file's heading in "a.md" gives none. The extension, in either case of letters, decides
        // where the text says nothing: "prose" is CSV in "x.csv" and nothing in "a.txt".
        EXPECT_EQ(importFormatOfText(start, path), format);
    }
}

TEST(ImportFormat, ADocumentFileOfEachFormatSaysItWasImported) {
    pinbox::test::TempDir dir;
    Model model;
    ASSERT_TRUE(readBookmarkText(pinbox::test::readFile(kData + "/firefox-style.html"), model.tree,
                                 model.root, kColors));
    for (const ExportFormatInfo& info : exportFormats()) {
        SCOPED_TRACE(info.name);
        const std::string path = dir / (std::string("export") + info.extension);
        ASSERT_TRUE(exportBookmarkFile(path, info.format, model.tree, model.root, kColors));
        Model back;
        BookmarkFileFormat format;
        // Set beforehand to a kind other than the Netscape one expected for most formats, so that
        // value can only have come from the reader.
        format.kind = BookmarkFileKind::Xbel;
        std::optional<ImportFormat> imported;
        ASSERT_TRUE(readDocumentFile(path, back.tree, back.root, kColors, &format, &imported));
        // XBEL is opened as a document of its own kind. The other formats count as imported, and
        // the document is then given the Netscape kind.
        EXPECT_EQ(imported.has_value(), info.format != ExportFormat::Xbel);
        EXPECT_EQ(format.kind, info.format == ExportFormat::Xbel ? BookmarkFileKind::Xbel
                                                                 : BookmarkFileKind::Netscape);
        EXPECT_NE(back.tree.firstChild(back.root), nullptr);
    }
    // A refused file says why and names no format.
    pinbox::test::writeFile(dir / "broken.csv", "title,address\n\"open\n");
    // The header row is good, but the quote opened in the second row is never closed, so the
    // reading itself has to fail.
    Model broken;
    std::optional<ImportFormat> imported;
    // Null is passed for the file format, which this case does not ask about.
    pinbox::IoResult read =
        readDocumentFile(dir / "broken.csv", broken.tree, broken.root, kColors, nullptr, &imported);
    EXPECT_FALSE(read);
    EXPECT_NE(read.reason.find("no closing quote"), std::string::npos) << read.reason;
    EXPECT_FALSE(imported.has_value());
}

} // namespace
