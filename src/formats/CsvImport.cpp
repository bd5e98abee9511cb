/*
 * Reads bookmark lists from CSV into a folder tree. The text is first split into records, and the
 * first record is matched against known column names to give a layout. Each later record then
 * becomes an item in a flat list, where a parent is given by its index and folders are added when
 * a path first needs them. The tree is built from that list only at the end, so a refusal on the
 * way leaves it untouched. The check for a likely bookmark list uses the same splitting and
 * matching on the first record alone.
 */
#include "formats/CsvImport.h"

#include "formats/ImportItems.h"
#include "platform/Charset.h"

#include <array>
#include <map>
#include <optional>
#include <utility>

namespace {

// The values index Layout::at. kColumns is their count, so a new column goes before it.
enum Column : std::size_t {
    kTitle,
    kAddress,
    kFolder,
    kTags,
    kAdded,
    kModified,
    kVisited,
    kComment,
    kColumns
};

// A column's name without case, blanks, "_" and "-": "Date Added" and
// "date_added" are one.
std::string normalised(std::string_view name) {
    std::string out;
    for (char c : name) {
        // Only ASCII letters are folded, without regard to the locale; bytes of other UTF-8
        // characters pass unchanged.
        if (c >= 'A' && c <= 'Z') {
            out += static_cast<char>(c - 'A' + 'a');
        } else if (c != ' ' && c != '_' && c != '-' && c != '\t') {
            out += c;
        }
    }
    return out;
}

// The names programs give each column, normalised.
std::optional<Column> columnNamed(std::string_view name) {
    // The keys must be in normalised form already: a key such as "date added" could never match,
    // since the blank is gone from the name looked up.
    static const std::map<std::string, Column, std::less<>> kNames = {
        {"title", kTitle},
        {"name", kTitle},
        {"address", kAddress},
        {"url", kAddress},
        {"href", kAddress},
        {"link", kAddress},
        {"uri", kAddress},
        {"folderpath", kFolder},
        {"folder", kFolder},
        {"path", kFolder},
        {"folders", kFolder},
        {"tags", kTags},
        {"tag", kTags},
        {"labels", kTags},
        {"dateadded", kAdded},
        {"added", kAdded},
        {"adddate", kAdded},
        {"created", kAdded},
        {"createdat", kAdded},
        {"timeadded", kAdded},
        {"datecreated", kAdded},
        {"datemodified", kModified},
        {"modified", kModified},
        {"lastmodified", kModified},
        {"updated", kModified},
        {"updatedat", kModified},
        {"lastvisit", kVisited},
        {"lastvisited", kVisited},
        {"datevisited", kVisited},
        {"visited", kVisited},
        {"comment", kComment},
        {"description", kComment},
        {"note", kComment},
        {"notes", kComment},
        {"excerpt", kComment},
    };
    auto found = kNames.find(normalised(name));
    return found == kNames.end() ? std::nullopt : std::optional<Column>(found->second);
}

// Must equal the header csvText writes, in spelling and order.
constexpr std::string_view kOwnHeader[] = {"title",      "address",       "folder path", "tags",
                                           "date added", "date modified", "comment"};

// Where each column is in a record, from the header; npos for a column the
// file lacks.
struct Layout {
    std::array<std::size_t, kColumns> at;
    bool own = false; // the export's header: names are kept exactly
};

std::optional<Layout> layoutOf(const std::vector<std::string>& header) {
    Layout layout;
    // npos is past the end of any record, so the bounds check that covers short records in
    // readCsvText also covers absent columns.
    layout.at.fill(std::string::npos);
    for (std::size_t i = 0; i < header.size(); ++i) {
        std::optional<Column> column = columnNamed(header[i]);
        // The first of several columns with one meaning wins: with "url,link,title" the address is
        // column 0 and "link" is ignored.
        if (column && layout.at[*column] == std::string::npos) {
            layout.at[*column] = i;
        }
    }
    if (layout.at[kAddress] == std::string::npos) {
        return std::nullopt;
    }
    // Compared exactly, not normalised: "Title" for "title", or another order, makes it a foreign
    // file whose values get trimmed.
    layout.own = header.size() == std::size(kOwnHeader) &&
                 std::equal(header.begin(), header.end(), std::begin(kOwnHeader));
    return layout;
}

std::string_view trimmed(std::string_view text) {
    std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    // For " a b " the first kept character is at 1 and the last at 3, so the length is 3 - 1 + 1 =
    // 3.
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The folder names of a path as the export writes it: "/" between names, a
// "\" before a "/" or "\" that is part of one. Other programs' paths have
// their names trimmed, and may use " > " as well.
std::vector<std::string> folderNames(std::string_view path, bool own) {
    std::vector<std::string> names;
    // An empty path means the root itself. Without this, the push after the loop would make a
    // folder with an empty name in an own file.
    if (path.empty()) {
        return names;
    }
    std::string name;
    for (std::size_t i = 0; i < path.size(); ++i) {
        char c = path[i];
        // The escaped character is taken here so that it never reaches the separator test:
        // `a\/b/c` gives "a/b" and "c". A "\" before anything else, or last in the path, stays as
        // it is.
        if (c == '\\' && i + 1 < path.size() && (path[i + 1] == '/' || path[i + 1] == '\\')) {
            name += path[++i];
        } else if (c == '/' || (!own && c == '>')) {
            names.push_back(std::exchange(name, {}));
        } else {
            name += c;
        }
    }
    // The last name has no separator after it to push it.
    names.push_back(std::move(name));
    if (!own) {
        // Trimming after the split is what handles " > ": "News > Tech" splits into "News " and "
        // Tech". Names left empty, as from a leading or doubled "/", are dropped.
        std::vector<std::string> kept;
        for (const std::string& each : names) {
            if (std::string_view trim = trimmed(each); !trim.empty()) {
                kept.emplace_back(trim);
            }
        }
        names = std::move(kept);
    }
    return names;
}

// The tags of a field: split at commas, and for other programs also at "|"
// and ";", each trimmed, empty ones left out; joined as Firefox joins them.
std::string tagsField(std::string_view field, bool own) {
    std::string joined;
    std::string_view separators = own ? "," : ",;|";
    while (!field.empty()) {
        std::size_t end = field.find_first_of(separators);
        // Without a separator `end` is npos and the whole rest is the tag. From another program,
        // "a;b, c" becomes "a,b,c".
        std::string_view tag = trimmed(field.substr(0, end));
        if (!tag.empty()) {
            joined += (joined.empty() ? "" : ",") + std::string(tag);
        }
        field = end == std::string_view::npos ? std::string_view() : field.substr(end + 1);
    }
    return joined;
}

// The folder item of a path, made with the folders above it as first met.
class Folders {
public:
    explicit Folders(std::vector<ImportItem>& items) : m_items(items) {}

    // Walks down from the root and returns the index of the last folder, or kRoot when there are
    // no names.
    std::size_t of(const std::vector<std::string>& names) {
        std::size_t parent = ImportItem::kRoot;
        for (const std::string& name : names) {
            // The parent is part of the key, so "a/x" and "b/x" give two folders named "x", while
            // a second "a/x" finds the first one. The 0 only holds the place until the new item's
            // index is known.
            auto [found, added] = m_known.try_emplace({parent, name}, 0);
            if (added) {
                ImportItem folder;
                folder.kind = ImportItem::Kind::Folder;
                folder.parent = parent;
                folder.title = name;
                m_items.push_back(std::move(folder));
                found->second = m_items.size() - 1;
            }
            parent = found->second;
        }
        return parent;
    }

private:
    // The caller adds its bookmarks to this list too, so a folder is remembered by index: a
    // pointer would dangle once the vector grows.
    std::vector<ImportItem>& m_items;
    std::map<std::pair<std::size_t, std::string>, std::size_t> m_known;
};

} // namespace

// Each turn of the main loop reads one field up to a comma, a line end or the end of the text,
// then acts on what stopped it. On failure, `records` keeps those completed before the open quote.
bool csvRecords(std::string_view text, std::vector<std::vector<std::string>>& records,
                std::string& why) {
    // Kept for the error message, so that its line is looked up by an offset into the whole text,
    // mark included.
    const std::string_view all = text;
    text = withoutBom(text);
    const std::size_t skipped = all.size() - text.size();
    std::vector<std::string> record;
    std::string field;
    std::size_t i = 0;
    auto endRecord = [&] {
        // A moved-from string has no specified content, hence the clear after each move. A line
        // with only `""` also counts as blank below.
        record.push_back(std::move(field));
        field.clear();
        // A blank line is no record.
        if (record.size() > 1 || !record.front().empty()) {
            records.push_back(std::move(record));
        }
        record.clear();
    };
    while (i < text.size()) {
        // A quote is special only at the start of a field: `a"b` goes to the other branch and
        // keeps its quote.
        if (text[i] == '"' && field.empty()) {
            std::size_t opened = i++;
            for (;;) {
                std::size_t quote = text.find('"', i);
                if (quote == std::string_view::npos) {
                    why = "line " + std::to_string(lineAt(all, skipped + opened)) +
                          ": a quoted field has no closing quote";
                    return false;
                }
                field.append(text.substr(i, quote - i));
                i = quote + 1;
                // A doubled quote stands for one and the field goes on: `"a""b"` appends `a`, then
                // a quote, then `b`. A single one closes the field.
                if (i < text.size() && text[i] == '"') {
                    field += '"';
                    ++i;
                    continue;
                }
                break;
            }
            // Anything between the closing quote and the next comma or line
            // end is kept, as spreadsheets do.
            std::size_t end = text.find_first_of(",\r\n", i);
            end = end == std::string_view::npos ? text.size() : end;
            field.append(text.substr(i, end - i));
            i = end;
        } else {
            std::size_t end = text.find_first_of(",\r\n", i);
            end = end == std::string_view::npos ? text.size() : end;
            field.append(text.substr(i, end - i));
            i = end;
        }
        // The text ended without a line break, so the record is closed after the loop.
        if (i == text.size()) {
            break;
        }
        if (text[i] == ',') {
            record.push_back(std::move(field));
            field.clear();
            ++i;
            // A comma last on the text ends with an empty field.
            if (i == text.size()) {
                break;
            }
            continue;
        }
        // CR LF must be taken as one line end. The comparison stops at the end of the text, so a
        // CR last of all counts as 1.
        i += text.compare(i, 2, "\r\n") == 0 ? 2 : 1;
        endRecord();
    }
    // Both are empty when the text ended with a line break, and then no further record is due. For
    // `a,` the empty field after the comma is added here.
    if (!record.empty() || !field.empty()) {
        endRecord();
    }
    return true;
}

bool looksLikeBookmarkCsv(std::string_view start) {
    start = withoutBom(start);
    // The first record alone: up to the first line break outside quotes.
    bool quoted = false;
    std::size_t end = 0;
    for (; end < start.size(); ++end) {
        if (start[end] == '"') {
            // A doubled quote flips this twice and so leaves the state as it was.
            quoted = !quoted;
        } else if (!quoted && (start[end] == '\n' || start[end] == '\r')) {
            break;
        }
    }
    std::vector<std::vector<std::string>> records;
    std::string why;
    // A lone column is told by the name's extension only: "url" alone may
    // be the first line of anything.
    return csvRecords(start.substr(0, end), records, why) && records.size() == 1 &&
           records.front().size() >= 2 && layoutOf(records.front()).has_value();
}

pinbox::IoResult readCsvText(std::string_view text, FolderTree& tree, Folder* root,
                             const ThemeColors& colors) {
    // The separators looked for later are all ASCII, so cutting valid UTF-8 at them cannot split a
    // character.
    if (!pinbox::isValidUtf8(text)) {
        return importRefusal("CSV", "it is not UTF-8 text");
    }
    std::vector<std::vector<std::string>> records;
    std::string why;
    if (!csvRecords(text, records, why)) {
        return importRefusal("CSV", why);
    }
    if (records.empty()) {
        return importRefusal("CSV", "it is empty");
    }
    std::optional<Layout> layout = layoutOf(records.front());
    if (!layout) {
        return importRefusal("CSV", "its first line names no address column");
    }
    ImportedTree imported;
    Folders folders(imported.items);
    // Record 0 is the header. A file with nothing after it is still a success, with no bookmarks.
    for (std::size_t r = 1; r < records.size(); ++r) {
        const std::vector<std::string>& record = records[r];
        auto field = [&](Column column) -> std::string_view {
            std::size_t at = layout->at[column];
            // Records may be shorter than the header; their missing fields read as empty.
            return at < record.size() ? std::string_view(record[at]) : std::string_view();
        };
        ImportItem bookmark;
        // This adds any new folders to the list before the bookmark is pushed, so a parent's index
        // is lower than its child's.
        bookmark.parent = folders.of(folderNames(field(kFolder), layout->own));
        bookmark.title = field(kTitle);
        bookmark.address = layout->own ? field(kAddress) : trimmed(field(kAddress));
        bookmark.comment = field(kComment);
        static constexpr std::pair<Column, const char*> kDates[] = {
            {kAdded, "ADD_DATE"}, {kModified, "LAST_MODIFIED"}, {kVisited, "LAST_VISIT"}};
        for (auto [column, name] : kDates) {
            // A date that cannot be read is left out and the bookmark is still imported.
            if (std::optional<std::int64_t> seconds = parseImportDate(field(column))) {
                appendAttribute(bookmark.attributes, name, std::to_string(*seconds));
            }
        }
        if (std::string tags = tagsField(field(kTags), layout->own); !tags.empty()) {
            appendAttribute(bookmark.attributes, "TAGS", tags);
        }
        imported.items.push_back(std::move(bookmark));
    }
    buildImportedTree(imported, tree, root, colors);
    return pinbox::IoResult::success();
}
