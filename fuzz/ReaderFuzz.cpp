// Reads any bytes, writes the model, reads the output again and checks that
// a bookmark file keeps everything through such a round trip: the same
// folders, entries, attributes, comments and colours in the same order, the
// same header, and a second write gives the same bytes. Reading the bytes as
// they come, told of more of them a piece at a time, gives what reading them
// whole gives.

#include "model/BookmarkReader.h"
#include "model/BookmarkWriter.h"
#include "model/FolderContents.h"
#include "model/TagAttributes.h"
#include "platform/TextFile.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

constexpr ThemeColors kColors{0, 16777215};

void check(bool holds) {
    if (!holds) {
        __builtin_trap();
    }
}

// The attributes as name, value pairs: what a browser sees of them.
std::string attributes(std::string_view text) {
    std::string out;
    TagAttributeScanner scanner(text, 0);
    TagAttribute attribute;
    while (scanner.next(attribute)) {
        out += ' ';
        out += attribute.name;
        if (attribute.hasValue) {
            out += "=[";
            out += attribute.value;
            out += ']';
        }
    }
    return out;
}

// An address holding both kinds of quote is written with %22 for each ".
std::string address(std::string url) {
    if (url.find('\'') != std::string::npos) {
        for (std::size_t at = 0; (at = url.find('"', at)) != std::string::npos; at += 3) {
            url.replace(at, 1, "%22");
        }
    }
    return url;
}

// One line per folder, entry and end of folder, in file order.
void walk(const FolderTree& tree, Folder* folder, std::vector<std::string>& out) {
    visitInFileOrder(
        tree, folder,
        [&](Folder* child) {
            const Entry& record = *tree.contentsOf(child)->m_record;
            out.push_back("F " + tree.nameOf(child) + " |" + attributes(record.attributes()) +
                          " // " + record.comment());
            walk(tree, child, out);
            out.push_back("/F");
        },
        [&](const Entry* item) {
            check(item->isLinked() && *item->pos() == item);
            if (item->isSeparator()) {
                // A separator's title, colours and comment are not written.
                check(item->url().empty() && item->title() == kSeparatorTitle);
                out.push_back("S");
                return;
            }
            out.push_back("A " + address(item->url()) + " " + item->title() + " |" +
                          attributes(item->attributes()) + " " + std::to_string(item->textColor()) +
                          "#" + std::to_string(item->backColor()) + " // " + item->comment());
        });
}

struct Result {
    std::vector<std::string> walk;
    BookmarkFileFormat format;
    std::string output;
};

Result readAndWrite(std::string_view text) {
    FolderTree tree;
    Folder* root = insertFolder(tree, "Bookmark", FolderKind::Root, kTopLevel, kColors);
    Result result;
    // Refused input is checked as the empty model it leaves.
    static_cast<void>(readBookmarkText(text, tree, root, kColors, &result.format));
    check(tree.firstTopLevel() == root && tree.nextSibling(root) == nullptr);
    walk(tree, root, result.walk);

    // One memory file per process, emptied for every input.
    static const int fd = memfd_create("reader_fuzz", MFD_CLOEXEC);
    check(fd >= 0);
    check(ftruncate(fd, 0) == 0 && lseek(fd, 0, SEEK_SET) == 0);
    pinbox::TextFileWriter writer(fd);
    writeBookmarkDocument(writer, tree, root, kColors, result.format);
    check(writer.flush());

    struct stat info {};
    check(fstat(fd, &info) == 0);
    result.output.assign(static_cast<std::size_t>(info.st_size), '\0');
    check(pread(fd, result.output.data(), result.output.size(), 0) ==
          static_cast<ssize_t>(result.output.size()));
    return result;
}

// The walk and format of `text` read as it comes: the reader told of the
// first `step`, 2 * `step`, ... bytes before it gets them all.
Result readInPieces(std::string_view text, std::size_t step) {
    FolderTree tree;
    Folder* root = insertFolder(tree, "Bookmark", FolderKind::Root, kTopLevel, kColors);
    TextBlock* block = TextBlock::create(text.size());
    std::memcpy(block->data(), text.data(), text.size());
    const std::string_view whole(block->data(), text.size());
    SharedText holder(block, whole);
    BookmarkReader reader(tree, root, kColors);
    for (std::size_t cut = step; cut < whole.size(); cut += step) {
        reader.readStart(block, whole.substr(0, cut));
    }
    Result result;
    static_cast<void>(reader.read(block, whole, result.format));
    walk(tree, root, result.walk);
    return result;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    Result first = readAndWrite(input);
    for (std::size_t step : {std::size_t{1}, input.size() / 3 + 1}) {
        Result pieces = readInPieces(input, step);
        check(pieces.walk == first.walk);
        check(pieces.format.header == first.format.header && pieces.format.bom == first.format.bom);
    }
    Result second = readAndWrite(first.output);
    check(second.walk == first.walk);
    check(second.format.header == first.format.header && second.format.bom == first.format.bom);
    Result third = readAndWrite(second.output);
    check(third.walk == second.walk);
    check(third.output == second.output);
    return 0;
}
