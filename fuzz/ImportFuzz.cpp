// Reads any bytes as JSON, CSV and Markdown, and checks what the readers make
// of them: what one reads is exported and read back, and the JSON export of
// it comes back the same.

#include "FuzzModel.h"

#include "formats/ExportFormat.h"
#include "formats/ImportFormat.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

using fuzz::check;
using fuzz::kColors;
using fuzz::Model;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    static_cast<void>(importFormatOfText(input, "input"));
    const std::pair<ImportFormat, ExportFormat> formats[] = {
        {ImportFormat::Json, ExportFormat::Json},
        {ImportFormat::Csv, ExportFormat::Csv},
        {ImportFormat::Markdown, ExportFormat::Markdown}};
    for (auto [importFormat, exportFormat] : formats) {
        Model model;
        if (!readImportText(importFormat, input, model.tree, model.root, kColors)) {
            continue;
        }
        std::optional<std::string> text = exportText(exportFormat, model.tree, model.root, kColors);
        check(text.has_value());
        Model back;
        check(
            static_cast<bool>(readImportText(importFormat, *text, back.tree, back.root, kColors)));
        if (importFormat == ImportFormat::Json) {
            check(exportText(exportFormat, back.tree, back.root, kColors) == text);
        }
    }
    return 0;
}
