// The browsers' stores as outside input: any bytes as a Chromium Bookmarks
// file and as a write-ahead log over a database image.
//
// The JSON parser must take whatever a strict JSON parser takes, up to its
// depth (it also takes half of a surrogate pair, as U+FFFD, which the other
// refuses; and nlohmann's parser takes a NUL byte for the end of the
// text, so text with one is not compared); the log must never write past the image's room nor give
// a size beyond it.

#include "model/FolderContents.h"
#include "stores/ChromiumBookmarks.h"
#include "stores/DatabaseImage.h"
#include "stores/JsonDocument.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

void check(bool holds) {
    if (!holds) {
        __builtin_trap();
    }
}

void Json(std::string_view text) {
    pinbox::stores::JsonDocument json;
    if (!json.parse(text) && json.error().find("nesting too deep") == std::string::npos &&
        text.find('\0') == std::string_view::npos) {
        check(!nlohmann::json::accept(text));
    }
    FolderTree tree;
    constexpr ThemeColors kColors{0, 0xFFFFFF};
    Folder* root = insertFolder(tree, "Bookmark", FolderKind::Root, kTopLevel, kColors);
    pinbox::stores::StoreResult read = pinbox::stores::readChromiumText(text, tree, root, kColors);
    check(read.status.ok || read.status.cause != nullptr);
}

void log(std::string_view log) {
    constexpr std::size_t kImage = 4096;
    std::vector<char> image(kImage + log.size() + 1, '\x5A');
    std::size_t size = pinbox::stores::applyWriteAheadLog(image.data(), kImage, image.size(),
                                                          log.data(), log.size());
    check(size <= image.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    Json(text);
    log(text);
    return 0;
}
