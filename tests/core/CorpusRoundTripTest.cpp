/*
 * Reads each HTML bookmark file of a corpus directory into a model, writes it and reads the result
 * back, comparing tree dumps, browser views and bytes. corpusFiles supplies the paths; dumpOfFile
 * fills the caller's model and format, which the writer then takes, so reading has to come first.
 * A separate test walks the tree of one large export and counts what is in it.
 */
#include "BrowserView.h"
#include "ModelHelpers.h"
#include "TestFiles.h"

#include "model/BookmarkReader.h"
#include "model/BookmarkWriter.h"
#include "model/FolderContents.h"
#include "model/TreeDump.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using pinbox::test::kColors;
using pinbox::test::Model;

// Sorted because directory iteration has no fixed order. With the error_code, a directory that
// cannot be opened gives an empty list instead of an exception.
std::vector<std::string> corpusFiles() {
    std::vector<std::string> files;
    std::error_code error;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(PINBOX_CORPUS_DIR, error)) {
        std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && (name.ends_with(".htm") || name.ends_with(".html"))) {
            files.push_back(entry.path().string());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string dumpOfFile(const std::string& path, Model& model,
                       BookmarkFileFormat* format = nullptr) {
    pinbox::IoResult read = readBookmarkFile(path, model.tree, model.root, kColors, format);
    // An ASSERT cannot be used in a function that returns a value, so after a failed read the dump
    // is still made.
    EXPECT_TRUE(read.ok) << path << ": " << read.reason;
    return dumpTree(model.tree, model.root);
}

// Read, write, read again: the same folders, entries, attributes, colours
// and comments; a browser sees the written file as it saw the real one; a
// second write gives the same bytes.
TEST(CorpusRoundTrip, EveryRealFileReadsBackTheSameAfterWriting) {
    const std::vector<std::string> files = corpusFiles();
    // Without this check an empty list would skip the loop and the test would pass having compared
    // nothing.
    ASSERT_GE(files.size(), 20u) << "the corpus is missing at " << PINBOX_CORPUS_DIR;
    pinbox::test::TempDir dir;
    for (const std::string& path : files) {
        SCOPED_TRACE(path);
        Model first;
        BookmarkFileFormat format;
        const std::string dump = dumpOfFile(path, first, &format);
        ASSERT_TRUE(
            writeBookmarkFile(dir / "once.htm", first.tree, first.root, kColors, {}, format).ok);
        EXPECT_EQ(pinbox::test::browserView(pinbox::test::readFile(dir / "once.htm")),
                  pinbox::test::browserView(pinbox::test::readFile(path)));

        // A fresh model, so that the second dump holds only what came from the written file.
        Model second;
        BookmarkFileFormat again;
        EXPECT_EQ(dumpOfFile(dir / "once.htm", second, &again), dump);
        // The header travels in the format, which dumpTree is not given, so it needs its own
        // comparison.
        EXPECT_EQ(again.header, format.header);
        ASSERT_TRUE(
            writeBookmarkFile(dir / "twice.htm", second.tree, second.root, kColors, {}, again).ok);
        EXPECT_EQ(pinbox::test::readFile(dir / "twice.htm"),
                  pinbox::test::readFile(dir / "once.htm"));
    }
}

struct Counts {
    int folders = 0;
    int bookmarks = 0;
    int separators = 0;
    int untitled = 0;
};

// Depth first; the folder passed in is not counted itself, only what lies below it.
void count(const FolderTree& tree, Folder* folder, Counts& counts) {
    for (Folder* child = tree.firstChild(folder); child != nullptr;
         child = tree.nextSibling(child)) {
        ++counts.folders;
        count(tree, child, counts);
    }
    for (const Entry* item : tree.contentsOf(folder)->m_itemList) {
        ++(item->isSeparator() ? counts.separators : counts.bookmarks);
        // Separators are looked at too, so an expected zero covers all 326 entries.
        counts.untitled += item->title().empty() ? 1 : 0;
    }
}

// A real export whose lines run to 72 KB of inline icon data: every bookmark
// keeps its title.
TEST(CorpusRoundTrip, AFirefoxExportWithLongLinesKeepsEveryTitle) {
    Model model;
    const std::string path = std::string(PINBOX_CORPUS_DIR) + "/firefox-export-large.html";
    dumpOfFile(path, model);
    Counts counts;
    count(model.tree, model.root, counts);
    EXPECT_EQ(counts.folders, 25);
    EXPECT_EQ(counts.bookmarks, 323);
    EXPECT_EQ(counts.separators, 3); // two of them share a line with the next entry
    EXPECT_EQ(counts.untitled, 0);
}

} // namespace
