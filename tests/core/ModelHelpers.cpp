/*
 * Builds a tree with an empty root folder, and turns bookmark text into a tree dump or a tree into
 * text held in memory, so that tests can compare strings.
 */
#include "ModelHelpers.h"

#include "model/BookmarkReader.h"
#include "model/BookmarkWriter.h"
#include "model/FolderContents.h"
#include "model/TreeDump.h"
#include "platform/MemoryText.h"

#include <gtest/gtest.h>

namespace pinbox::test {

// The tree is declared before the root pointer, so it exists when the folder goes in.
Model::Model() : root(insertFolder(tree, "Bookmark", FolderKind::Root, kTopLevel, kColors)) {}

std::string readAndDump(std::string_view text) {
    Model model;
    // Refused input shows as the empty root it leaves.
    static_cast<void>(readBookmarkText(text, model.tree, model.root, kColors));
    return dumpTree(model.tree, model.root);
}

std::string writeToString(const Model& model, const ThemeColors& colors,
                          const BookmarkFileFormat& format) {
    std::string out;
    // A failed write marks the test as failed, but what reached the string is still returned.
    EXPECT_TRUE(static_cast<bool>(writeToMemory(
        [&](TextFileWriter& file) {
            writeBookmarkDocument(file, model.tree, model.root, colors, format);
        },
        out)));
    return out;
}

} // namespace pinbox::test
