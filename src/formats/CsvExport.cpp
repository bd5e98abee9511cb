/*
 * Builds a CSV text from a folder tree. After the header row, a recursive walk visits the folders
 * and appends a row per bookmark, with texts decoded for display and then quoted where needed.
 * Every level of the walk appends to the same string, so the order of the visits is the order of
 * the rows.
 */
#include "formats/CsvExport.h"

#include "formats/ExportFields.h"
#include "model/FolderContents.h"

namespace {

// A field in quotes when it holds a comma, a quote or a line break; a quote
// inside is doubled.
void appendField(std::string& out, std::string_view field) {
    if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
        out += field;
        return;
    }
    out += '"';
    for (char c : field) {
        if (c == '"') {
            out += '"';
        }
        out += c;
    }
    out += '"';
}

std::string dateField(std::string_view attributes, std::string_view name) {
    std::optional<std::int64_t> seconds = dateAttribute(attributes, name);
    // A missing or unreadable date gives an empty field, not the epoch.
    return seconds ? isoDate(*seconds) : std::string();
}

void appendRows(std::string& out, const FolderTree& tree, Folder* root, Folder* folder) {
    // Made once per folder and shared by its direct entries. It is empty for entries directly in
    // `root`.
    const std::string path = folderPath(tree, root, folder);
    visitInFileOrder(
        tree, folder, [&](Folder* child) { appendRows(out, tree, root, child); },
        [&](const Entry* entry) {
            if (entry->isSeparator()) {
                return;
            }
            std::string tags;
            for (const std::string& tag : tagsOf(*entry)) {
                tags += (tags.empty() ? "" : ",") + tag;
            }
            // The order must match the header in csvText, since nothing else ties a value to its
            // column.
            const std::string fields[] = {shownField(entry->title()),
                                          shownField(entry->url()),
                                          path,
                                          tags,
                                          dateField(entry->attributes(), "ADD_DATE"),
                                          dateField(entry->attributes(), "LAST_MODIFIED"),
                                          shownField(entry->comment())};
            for (std::size_t i = 0; i < std::size(fields); ++i) {
                if (i > 0) {
                    out += ',';
                }
                appendField(out, fields[i]);
            }
            out += "\r\n";
        });
}

} // namespace

std::string csvText(const FolderTree& tree, Folder* root) {
    // csvRecords and kOwnHeader in the import rely on this exact line: with a name changed, the
    // file is read as another program's.
    std::string out = "title,address,folder path,tags,date added,date modified,comment\r\n";
    appendRows(out, tree, root, root);
    return out;
}
