#include "ModelHelpers.h"

#include "model/BookmarkReader.h"
#include "model/BookmarkWriter.h"
#include "model/FolderNode.h"
#include "model/TreeDump.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

namespace pinbox::test {

Model::Model() : root(InsertFolder(tree, "Bookmark", kRootImage, kRootImage, kTopLevel, kColors)) {}

std::string ReadAndDump(std::string_view text) {
    Model model;
    // Refused input shows as the empty root it leaves.
    static_cast<void>(ReadBookmarkText(text, model.tree, model.root, kColors));
    return DumpTree(model.tree, model.root);
}

std::string WriteToString(const Model& model, const SysColors& colors,
                          const BookmarkFileFormat& format) {
    int fd = ::memfd_create("pinbox-test", MFD_CLOEXEC);
    EXPECT_GE(fd, 0);
    TextFileWriter file(fd);
    WriteBookmarkDocument(file, model.tree, model.root, colors, format);
    EXPECT_TRUE(file.Flush());
    std::string out(static_cast<std::size_t>(::lseek(fd, 0, SEEK_END)), '\0');
    EXPECT_EQ(::pread(fd, out.data(), out.size(), 0), static_cast<ssize_t>(out.size()));
    ::close(fd);
    return out;
}

} // namespace pinbox::test
