// Reads any bytes, writes the model, reads the output again and checks what a
// bookmark file keeps through such a round trip.

#include "model/BookmarkReader.h"
#include "model/BookmarkWriter.h"
#include "model/FolderNode.h"
#include "platform/TextFile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

constexpr SysColors kColors{0, 16777215};

void Check(bool holds) {
    if (!holds) {
        __builtin_trap();
    }
}

// True when `line` holds `start` and, after it, `end`: the reader's test for
// a marker.
bool HasMarker(std::string_view line, std::string_view start, std::string_view end) {
    std::size_t from = line.find(start);
    return from != std::string_view::npos &&
           line.find(end, from + start.size()) != std::string_view::npos;
}

// A comment's first line goes out on the same line as "<DD>", so list markers
// in it move the nesting of everything after it on the next read. Its other
// lines held no marker when they were read, or they would not be in it.
bool MovesNesting(const std::string& comment) {
    std::string_view first = std::string_view(comment).substr(0, comment.find('\n'));
    return HasMarker(first, "<DL", ">") || HasMarker(first, "</DL", ">");
}

struct Summary {
    std::vector<std::string> created;                         // folder names, as read
    std::vector<std::string> folders;                         // names, in writing order
    std::vector<std::pair<std::string, std::string>> entries; // (address, title), the same
    bool nestingMayMove = false;
};

// Folder names in the order the reader makes the folders, which is the order
// of their lines, however a comment moved the nesting.
class CreationOrder final : public FolderTreeObserver {
public:
    CreationOrder(const FolderTree& tree, std::vector<std::string>& names)
        : m_tree(tree), m_names(names) {}

    void BeginInsert(CTreeItem* parent, int row) override {
        m_parent = parent;
        m_row = row;
    }
    void EndInsert() override {
        m_names.push_back(m_tree.GetItemText(m_tree.Child(m_parent, m_row)));
    }
    void BeginRemove(CTreeItem*, int) override {}
    void EndRemove() override {}
    void BeginReset() override {}
    void EndReset() override {}
    void TextChanged(CTreeItem*) override {}

private:
    const FolderTree& m_tree;
    std::vector<std::string>& m_names;
    CTreeItem* m_parent = nullptr;
    int m_row = 0;
};

// Visits folders and entries in the order the writer puts them in the file.
void Walk(const FolderTree& tree, CTreeItem* folder, Summary& summary) {
    for (CTreeItem* child = tree.GetChildItem(folder); child != nullptr;
         child = tree.GetNextSiblingItem(child)) {
        const std::string& name = tree.GetItemText(child);
        Check(name.find_first_of("<\n") == std::string::npos);
        summary.folders.push_back(name);
        if (MovesNesting(tree.GetItemData(child)->m_pFolderItem->m_strComment)) {
            summary.nestingMayMove = true;
        }
        Walk(tree, child, summary);
    }
    for (const CBookmarkItem* item : tree.GetItemData(folder)->m_itemList) {
        Check(item->m_bLinked && *item->m_pos == item);
        if (item->m_bSeparator) {
            Check(item->m_strURL.empty() && item->m_szTitle == kSeparatorTitle);
            continue;
        }
        Check(item->m_szTitle.find_first_of("<\n") == std::string::npos);
        Check(item->m_strURL.find_first_of("\"\n") == std::string::npos);
        summary.entries.emplace_back(item->m_strURL, item->m_szTitle);
        if (MovesNesting(item->m_strComment)) {
            summary.nestingMayMove = true;
        }
    }
}

// A fresh model of `text`; `write` says whether to give the file the writer
// makes of it as well.
std::pair<Summary, std::string> ReadAndWrite(std::string_view text, bool write) {
    FolderTree tree;
    CTreeItem* root = InsertFolder(tree, "Bookmark", kRootImage, kRootImage, kTopLevel, kColors);
    Summary summary;
    CreationOrder creation(tree, summary.created);
    tree.SetObserver(&creation);
    ReadBookmarkText(text, tree, root, kColors);
    tree.SetObserver(nullptr);
    Check(tree.GetRootItem() == root && tree.GetNextSiblingItem(root) == nullptr);
    Walk(tree, root, summary);
    if (!write) {
        return {std::move(summary), {}};
    }

    // One memory file per process, emptied for every input.
    static const int fd = memfd_create("reader_fuzz", MFD_CLOEXEC);
    Check(fd >= 0);
    Check(ftruncate(fd, 0) == 0 && lseek(fd, 0, SEEK_SET) == 0);
    pinbox::TextFileWriter writer(fd);
    WriteBookmarkDocument(writer, tree, root, kColors);
    Check(writer.Flush());

    struct stat info {};
    Check(fstat(fd, &info) == 0);
    std::string output(static_cast<std::size_t>(info.st_size), '\0');
    Check(pread(fd, output.data(), output.size(), 0) == static_cast<ssize_t>(output.size()));
    return {std::move(summary), std::move(output)};
}

template <typename T> std::vector<T> Sorted(std::vector<T> values) {
    std::sort(values.begin(), values.end());
    return values;
}

// What reading the file written from `before` must give. Every folder and
// bookmark is a line of its own, so none is lost or made. Separators are not
// compared: a comment holding "<HR>" adds one.
void CheckKept(const Summary& before, const Summary& after) {
    Check(after.created == before.folders);
    Check(after.folders.size() == before.folders.size());
    Check(after.entries.size() == before.entries.size());
    if (before.nestingMayMove) {
        // Folders and entries may land in other folders, which changes the
        // walk's order.
        Check(Sorted(after.folders) == Sorted(before.folders));
        Check(Sorted(after.entries) == Sorted(before.entries));
    } else {
        Check(after.folders == before.folders);
        Check(after.entries == before.entries);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    auto [first, firstOutput] = ReadAndWrite(input, true);
    auto [second, secondOutput] = ReadAndWrite(firstOutput, true);
    CheckKept(first, second);
    auto [third, unused] = ReadAndWrite(secondOutput, false);
    CheckKept(second, third);
    return 0;
}
