/*
 * Reads a parsed Firefox bookmarks backup into a folder tree through a StoreBuilder. BackupLayout
 * walks the JSON by child and next links: lay sorts the top-level roots, and fill goes down
 * through each of them recursively, turning every item into a folder, bookmark or separator with
 * its attributes. A false result from lay or fill means only that the progress ticker asked to
 * stop; it passes up through every level and ends as a cancelled result. What was added to the
 * tree until then is not taken back here.
 */
#include "stores/FirefoxBackupReader.h"

#include "stores/FirefoxPlaces.h"
#include "stores/StoreBuilder.h"
#include "stores/StoreErrors.h"

#include <charconv>

namespace pinbox::stores {

namespace {

using Kind = JsonDocument::Kind;
using Index = JsonDocument::Index;

// The name of the annotation in which a backup keeps an item's description.
constexpr std::string_view kDescription = "bookmarkProperties/description";

class BackupLayout {
public:
    BackupLayout(const JsonDocument& json, StoreBuilder& builder, ProgressTicker& ticker)
        : m_json(json), m_builder(builder), m_ticker(ticker) {}

    bool lay(Folder* root) {
        // Ties the backup's name for a root to the title and attributes its folder gets. The
        // marker is null where there is no such attribute, as for the mobile folder.
        struct Special {
            std::string_view name;
            const char* title;
            const char* marker;
            const char* guid;
        };
        const Special specials[] = {
            {"toolbarFolder", "Bookmarks Toolbar", "PERSONAL_TOOLBAR_FOLDER", kFirefoxToolbarGuid},
            {"unfiledBookmarksFolder", "Other Bookmarks", "UNFILED_BOOKMARKS_FOLDER",
             kFirefoxUnfiledGuid},
            {"mobileFolder", "Mobile Bookmarks", nullptr, kFirefoxMobileGuid},
        };
        Index children = m_json.member(m_json.Root(), "children");
        // A backup without a list of children is an empty one, not an error.
        if (!m_json.is(children, Kind::Array)) {
            return true;
        }
        // The menu's own entries come first, the special folders after.
        for (Index child = m_json.at(children).child; child != JsonDocument::kNone;
             child = m_json.at(child).next) {
            // The menu gets no folder of its own: its entries go straight into the root. Top-level
            // children whose root name is neither this nor one of the specials are passed over.
            if (m_json.string(child, "root") == "bookmarksMenuFolder" && !fill(child, root)) {
                return false;
            }
        }
        // The outer loop runs over the table, so the folders come out in its order whatever their
        // order in the backup. Empty ones are not created.
        for (const Special& special : specials) {
            for (Index child = m_json.at(children).child; child != JsonDocument::kNone;
                 child = m_json.at(child).next) {
                if (m_json.string(child, "root") != special.name || !hasChildren(child)) {
                    continue;
                }
                AttributeText attributes = dates(child);
                if (special.marker != nullptr) {
                    attributes.add(special.marker, "true");
                }
                // The fixed GUID from the table is used, not the one in the backup, and the title
                // likewise.
                attributes.add("GUID", special.guid);
                Folder* folder = m_builder.addFolder(root, special.title, attributes.text());
                if (!fill(child, folder)) {
                    return false;
                }
            }
        }
        return true;
    }

private:
    bool hasChildren(Index node) const {
        Index children = m_json.member(node, "children");
        return m_json.is(children, Kind::Array) && m_json.at(children).child != JsonDocument::kNone;
    }

    // Gives 0 for a missing key, a value that is not a number, or one that does not fit in 64
    // bits, since from_chars then leaves the result as it was. A fraction is cut off at the point.
    std::int64_t number(Index node, std::string_view key) const {
        Index value = m_json.member(node, key);
        if (!m_json.is(value, Kind::Number)) {
            return 0;
        }
        std::string_view digits = m_json.at(value).text;
        std::int64_t result = 0;
        std::from_chars(digits.data(), digits.data() + digits.size(), result);
        return result;
    }

    // ADD_DATE and LAST_MODIFIED in seconds, as the export writes them.
    AttributeText dates(Index node) const {
        AttributeText attributes;
        // The backup counts microseconds: 1700000000123456 is written as 1700000000. A date of 0
        // stands for none, so the attribute is left out.
        if (std::int64_t added = number(node, "dateAdded")) {
            attributes.addNumber("ADD_DATE", added / 1000000);
        }
        if (std::int64_t modified = number(node, "lastModified")) {
            attributes.addNumber("LAST_MODIFIED", modified / 1000000);
        }
        return attributes;
    }

    void describe(Index node, Entry& entry) {
        Index annos = m_json.member(node, "annos");
        if (!m_json.is(annos, Kind::Array)) {
            return;
        }
        for (Index anno = m_json.at(annos).child; anno != JsonDocument::kNone;
             anno = m_json.at(anno).next) {
            // Other annotations are ignored. The text goes to the entry as its comment, for
            // folders through their record.
            if (m_json.string(anno, "name") == kDescription) {
                m_builder.setComment(entry, m_json.string(anno, "value"));
            }
        }
    }

    bool fill(Index node, Folder* folder) {
        Index children = m_json.member(node, "children");
        if (!m_json.is(children, Kind::Array)) {
            return true;
        }
        for (Index child = m_json.at(children).child; child != JsonDocument::kNone;
             child = m_json.at(child).next) {
            // Counts one step for each item at every depth, and is the place where a long read can
            // be stopped.
            if (!m_ticker.Step()) {
                return false;
            }
            std::int64_t type = number(child, "typeCode");
            std::string_view guid = m_json.string(child, "guid");
            // The type codes are 2 for a folder, 3 for a separator and 1 for a bookmark. An item
            // with another code, or none, is skipped together with anything below it.
            if (type == 2) {
                AttributeText attributes = dates(child);
                attributes.addEncoded("GUID", guid);
                Folder* inner =
                    m_builder.addFolder(folder, m_json.string(child, "title"), attributes.text());
                describe(child, m_builder.folderRecord(inner));
                // An inner folder without children stays in the tree as an empty folder, unlike
                // the special ones in lay.
                if (!fill(child, inner)) {
                    return false;
                }
            } else if (type == 3) {
                m_builder.addSeparator(folder);
            } else if (type == 1) {
                AttributeText attributes = dates(child);
                // Pairs each key of the backup with the attribute it becomes. Empty values add no
                // attribute. They come from the backup, so they go through addEncoded, while the
                // fixed texts in lay use add.
                for (auto [key, attribute] :
                     {std::pair{"iconUri", "ICON_URI"}, std::pair{"keyword", "SHORTCUTURL"},
                      std::pair{"postData", "POST_DATA"}, std::pair{"tags", "TAGS"}}) {
                    std::string_view value = m_json.string(child, key);
                    if (!value.empty()) {
                        attributes.addEncoded(attribute, value);
                    }
                }
                attributes.addEncoded("GUID", guid);
                Entry* entry =
                    m_builder.addBookmark(folder, m_json.string(child, "uri"),
                                          m_json.string(child, "title"), attributes.text());
                describe(child, *entry);
            }
        }
        return true;
    }

    const JsonDocument& m_json;
    StoreBuilder& m_builder;
    ProgressTicker& m_ticker;
};

} // namespace

// Looks only at the name of the outermost object, so it can run before anything is built.
bool isFirefoxBackup(const JsonDocument& json) {
    return json.is(json.Root(), Kind::Object) && json.string(json.Root(), "root") == "placesRoot";
}

StoreResult readFirefoxBackup(const JsonDocument& json, std::size_t size, FolderTree& tree,
                              Folder* root, const ThemeColors& colors,
                              const StoreProgress& progress) {
    StoreResult result;
    // The number of items is not known beforehand and is estimated at one per 200 bytes: a file of
    // 20000 bytes gives 101. The added 1 keeps the total above zero for tiny files.
    ProgressTicker ticker(progress, size / 200 + 1);
    StoreBuilder builder(tree, colors);
    BackupLayout layout(json, builder, ticker);
    bool laid = layout.lay(root);
    // The ticker is finished only after a complete layout, and it can still cancel at that point.
    if (!laid || !ticker.finish()) {
        result.cancel();
    }
    return result;
}

} // namespace pinbox::stores
