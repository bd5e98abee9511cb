/*
 * Checks that a dump handed out through a callback equals the dump returned as one string. The
 * same generated tree is dumped both ways, with the pieces joined in the order they came.
 */
#include "model/TreeDump.h"
#include "FirefoxFileGenerator.h"
#include "ModelHelpers.h"
#include "TestFiles.h"
#include "model/BookmarkReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A large tree's dump comes in pieces of whole lines that make the dump.
TEST(TreeDump, ComesInPiecesOfWholeLines) {
    pinbox::test::TempDir dir;
    const std::string path = dir / "export.html";
    generateFirefoxFile(path, 3000);
    pinbox::test::Model model;
    ASSERT_TRUE(readBookmarkFile(path, model.tree, model.root, pinbox::test::kColors));
    std::vector<std::string> pieces;
    dumpTree(model.tree, model.root, true,
             [&](std::string_view piece) { pieces.emplace_back(piece); });
    ASSERT_GT(pieces.size(), 3U);
    std::string joined;
    for (const std::string& piece : pieces) {
        // The upper bound is 131072 bytes, exclusive.
        EXPECT_LT(piece.size(), 128U * 1024);
        EXPECT_EQ(piece.back(), '\n');
        joined += piece;
    }
    const std::string whole = dumpTree(model.tree, model.root, true);
    EXPECT_GT(whole.size(), 1000000U);
    // Compared inside EXPECT_TRUE, so a mismatch does not print two texts of over a million
    // characters.
    EXPECT_TRUE(joined == whole);
}

} // namespace
