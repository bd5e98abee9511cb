// Reads any bytes as XBEL and as a browser's bookmark file, and checks what
// the formats make of the model: an XBEL file read is saved back to a file
// that reads to the same model and saves to the same bytes; every export is
// made, and the XBEL export of any model is read back.

#include "FuzzModel.h"

#include "formats/ExportFormat.h"
#include "formats/XbelReader.h"
#include "formats/XbelWriter.h"
#include "model/BookmarkReader.h"
#include "model/TreeDump.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

using fuzz::check;
using fuzz::kColors;
using fuzz::Model;

void exportAll(const Model& model) {
    for (const ExportFormatInfo& info : exportFormats()) {
        check(exportText(info.format, model.tree, model.root, kColors).has_value());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);

    Model xbel;
    BookmarkFileFormat format;
    if (readXbelText(input, xbel.tree, xbel.root, kColors, &format)) {
        exportAll(xbel);
        std::optional<std::string> saved = xbelText(xbel.tree, xbel.root, kColors, &format);
        check(saved.has_value());
        Model again;
        BookmarkFileFormat againFormat;
        check(
            static_cast<bool>(readXbelText(*saved, again.tree, again.root, kColors, &againFormat)));
        check(dumpTree(again.tree, again.root) == dumpTree(xbel.tree, xbel.root));
        check(xbelText(again.tree, again.root, kColors, &againFormat) == saved);
    }

    Model html;
    static_cast<void>(readBookmarkText(input, html.tree, html.root, kColors));
    exportAll(html);
    std::optional<std::string> exported = xbelText(html.tree, html.root, kColors);
    check(exported.has_value());
    Model back;
    check(static_cast<bool>(readXbelText(*exported, back.tree, back.root, kColors)));
    return 0;
}
