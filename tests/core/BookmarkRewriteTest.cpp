/*
 * Checks that rewriteBookmarkFile does in one call what reading a file into a model and writing
 * that model out does in two. The first test takes both routes for the same input and compares the
 * bytes written and the trees dumped. The second gives input that cannot be read and checks that
 * the output file keeps its content. Each input gets a fresh Model, as nodes left by one read
 * would show in the next dump.
 */
#include "model/BookmarkRewrite.h"
#include "FirefoxFileGenerator.h"
#include "ModelHelpers.h"
#include "TestFiles.h"
#include "model/BookmarkReader.h"
#include "model/BookmarkWriter.h"
#include "model/TreeDump.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using pinbox::test::kColors;
using pinbox::test::Model;
using pinbox::test::readFile;
using pinbox::test::TempDir;

// What reading `in` and then writing its model gives.
std::string readThenWrite(const std::string& in, const std::string& out, std::string& dump) {
    Model model;
    BookmarkFileFormat format;
    // EXPECT and not ASSERT, since a gtest ASSERT returns without a value and this function has to
    // return one.
    EXPECT_TRUE(readBookmarkFile(in, model.tree, model.root, kColors, &format));
    EXPECT_TRUE(writeBookmarkFile(out, model.tree, model.root, kColors, {}, format));
    dump = dumpTree(model.tree, model.root);
    return readFile(out);
}

std::vector<std::string> inputs(const TempDir& dir) {
    std::vector<std::string> inputs;
    for (const char* folder : {"", "/encodings", "/lossless"}) {
        for (const auto& entry :
             std::filesystem::directory_iterator(std::string(PINBOX_TEST_DATA_DIR) + folder)) {
            // The iterator does not go into subfolders, so the ones wanted are listed by name
            // above, and their own directory entries are dropped here as not regular files.
            if (entry.is_regular_file() && entry.path().filename() != "empty.htm") {
                inputs.push_back(entry.path().string());
            }
        }
    }
    // Read from a mapping, and written by the thread of a large file.
    inputs.push_back(dir / "generated.html");
    generateFirefoxFile(inputs.back(), 8000);
    // A folder's list that goes on after the root's did: its last entry
    // belongs in a folder already written.
    inputs.push_back(dir / "reopened.htm");
    pinbox::test::writeFile(inputs.back(), "<DL><p>\n"
                                           "<DT><H3>A</H3>\n"
                                           "<DL><p>\n"
                                           "<DT><A HREF=\"y\">in A</A>\n"
                                           "</DL><p>\n"
                                           "<DT><A HREF=\"r\">in the root</A>\n"
                                           "</DL><p>\n"
                                           "<DL><p><DL><p><DT><A HREF=\"z\">back in A</A>\n");
    return inputs;
}

TEST(BookmarkRewrite, WritesWhatReadingThenWritingWrites) {
    TempDir dir;
    for (const std::string& in : inputs(dir)) {
        SCOPED_TRACE(in);
        std::string expectedDump;
        const std::string expected = readThenWrite(in, dir / "expected.htm", expectedDump);
        Model model;
        RewriteResult result =
            rewriteBookmarkFile(in, dir / "rewritten.htm", model.tree, model.root, kColors);
        ASSERT_TRUE(result.read) << result.read.reason;
        ASSERT_TRUE(result.written) << result.written.reason;
        // Compared inside EXPECT_TRUE so that a mismatch does not print two whole files, as
        // EXPECT_EQ would.
        EXPECT_TRUE(readFile(dir / "rewritten.htm") == expected);
        EXPECT_EQ(dumpTree(model.tree, model.root), expectedDump);
    }
}

TEST(BookmarkRewrite, AnInputThatCannotBeReadLeavesTheOutputAsItWas) {
    TempDir dir;
    pinbox::test::writeFile(dir / "out.htm", "the old content");
    // The length is given because a plain literal would end at its first NUL and leave an empty
    // string; 2 + 4 + 1 bytes make 7.
    pinbox::test::writeFile(dir / "binary.bin", std::string("\0\0<DL>\0", 7));
    for (const std::string& in : {dir / "binary.bin", dir / "missing.htm"}) {
        Model model;
        RewriteResult result =
            rewriteBookmarkFile(in, dir / "out.htm", model.tree, model.root, kColors);
        EXPECT_FALSE(result.read);
        EXPECT_FALSE(result.read.reason.empty());
        EXPECT_EQ(readFile(dir / "out.htm"), "the old content");
    }
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        names.push_back(entry.path().filename().string());
    }
    // The two are out.htm and binary.bin; missing.htm must not come into being through the attempt
    // to read it.
    EXPECT_EQ(names.size(), 2U) << "a temporary file was left behind";
}

} // namespace
