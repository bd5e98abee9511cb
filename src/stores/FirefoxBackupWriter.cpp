/*
 * Turns a folder tree into one JSON text that Firefox can restore. lay() shares the top-level
 * children out among four fixed roots; items() then walks each root depth first, calling itself
 * for subfolders, and builds every node on item(). The ids handed out and the GUIDs taken are kept
 * across the whole walk, so its order decides the numbers and which of two equal GUIDs is kept.
 */
#include "stores/FirefoxBackupWriter.h"

#include "model/Entities.h"
#include "model/FolderContents.h"
#include "model/TagAttributes.h"
#include "stores/BrowserRoots.h"
#include "stores/FirefoxPlaces.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <set>

namespace pinbox::stores {

namespace {

using Json = nlohmann::ordered_json;

// The typeCode written beside these uses the numbers FirefoxPlaces.cpp reads from moz_bookmarks: 1
// bookmark, 2 folder, 3 separator.
constexpr const char* kContainer = "text/x-moz-place-container";
constexpr const char* kPlace = "text/x-moz-place";
constexpr const char* kSeparator = "text/x-moz-place-separator";
constexpr const char* kDescription = "bookmarkProperties/description";

// A GUID as Places keeps them: twelve characters of URL-safe base64.
bool isPlacesGuid(std::string_view guid) {
    if (guid.size() != 12) {
        return false;
    }
    for (char c : guid) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '-' || c == '_';
        if (!ok) {
            return false;
        }
    }
    return true;
}

// Good for one lay() only: a second would go on counting ids and leave out GUIDs the first wrote.
// The tree is held by reference and must outlive it.
class BackupLayout {
public:
    explicit BackupLayout(const FolderTree& tree) : m_tree(tree), m_now(secondsNow()) {}

    std::string lay(Folder* root) {
        Folder* toolbar = nullptr;
        Folder* unfiled = nullptr;
        Folder* mobile = nullptr;
        std::vector<FolderChild> menu;
        for (const FolderChild& child : childrenInFileOrder(m_tree, root)) {
            RootRole role = child.folder ? rootRoleOf(m_tree, child.folder) : RootRole::None;
            // The first folder of a role becomes that root; a second toolbar folder, say, stays an
            // ordinary folder in the menu.
            if (role == RootRole::Toolbar && toolbar == nullptr) {
                toolbar = child.folder;
            } else if (role == RootRole::Unfiled && unfiled == nullptr) {
                unfiled = child.folder;
            } else if (role == RootRole::Mobile && mobile == nullptr) {
                mobile = child.folder;
            } else {
                menu.push_back(child);
            }
        }
        // Reserved before any item is laid, so that an entry tagged with a root's GUID is written
        // without one and cannot clash with the root.
        for (const char* guid : {"root________", kFirefoxMenuGuid, kFirefoxToolbarGuid,
                                 kFirefoxUnfiledGuid, kFirefoxMobileGuid}) {
            m_usedGuids.insert(guid);
        }
        Json places = container("root________", "", 0, nullptr);
        places["root"] = "placesRoot";
        Json children = Json::array();
        struct Root {
            const char* guid;
            const char* title;
            const char* name;
            Folder* folder;
        };
        const Root roots[] = {
            {kFirefoxMenuGuid, "menu", "bookmarksMenuFolder", nullptr},
            {kFirefoxToolbarGuid, "toolbar", "toolbarFolder", toolbar},
            {kFirefoxUnfiledGuid, "unfiled", "unfiledBookmarksFolder", unfiled},
            {kFirefoxMobileGuid, "mobile", "mobileFolder", mobile},
        };
        int index = 0;
        for (const Root& spec : roots) {
            // Used for the root's dates alone, as title and GUID come from the table. The menu has
            // no folder of its own, so it is dated now.
            const Entry* record = spec.folder ? m_tree.contentsOf(spec.folder)->m_record : nullptr;
            Json node = container(spec.guid, spec.title, index++, record);
            node["root"] = spec.name;
            if (spec.folder != nullptr) {
                node["children"] = items(childrenInFileOrder(m_tree, spec.folder));
            } else if (spec.guid == kFirefoxMenuGuid) {
                node["children"] = items(menu);
            } else {
                // A root without a folder is still written, with an empty list.
                node["children"] = Json::array();
            }
            children.push_back(std::move(node));
        }
        places["children"] = std::move(children);
        return places.dump() + "\n";
    }

private:
    // The fields every item begins with, in the order Firefox writes them.
    Json item(std::string guid, std::string title, int index, const Entry* tagged) {
        // ordered_json keeps keys as inserted, so the order of these assignments is the order in
        // the text.
        Json json;
        if (!guid.empty()) {
            json["guid"] = std::move(guid);
        }
        json["title"] = std::move(title);
        json["index"] = index;
        // A date of 0 counts as missing, and either date stands in for the other: with
        // LAST_MODIFIED 1700000000 alone, both become 1700000000000000; with neither, both come
        // from m_now.
        long long added = tagged ? secondsAttribute(*tagged, "ADD_DATE") : 0;
        long long modified = tagged ? secondsAttribute(*tagged, "LAST_MODIFIED") : 0;
        if (added == 0) {
            added = modified != 0 ? modified : m_now;
        }
        json["dateAdded"] = static_cast<std::int64_t>(added) * 1000000;
        json["lastModified"] =
            static_cast<std::int64_t>(modified != 0 ? modified : added) * 1000000;
        // Parents are numbered before their children: the places root is 1, the menu 2, the menu's
        // first item 3.
        json["id"] = ++m_lastId;
        return json;
    }

    // The format is tested before the insert, so a malformed GUID never enters the set; of
    // duplicates, the first one walked keeps it.
    std::string guidOf(const Entry& tagged) {
        std::string guid = attributeOf(tagged, "GUID");
        if (!isPlacesGuid(guid) || !m_usedGuids.insert(guid).second) {
            return {}; // Firefox gives it a new one
        }
        return guid;
    }

    Json container(const char* guid, const char* title, int index, const Entry* record) {
        Json json = item(guid, title, index, record);
        json["typeCode"] = 2;
        json["type"] = kContainer;
        return json;
    }

    // Without a comment the annos key is left out altogether.
    static void describe(Json& json, const Entry& entry) {
        std::string comment = decodeEntities(entry.comment());
        if (comment.empty()) {
            return;
        }
        Json anno;
        anno["name"] = kDescription;
        anno["flags"] = 0;
        anno["expires"] = 4;
        anno["value"] = std::move(comment);
        json["annos"] = Json::array({std::move(anno)});
    }

    // Recursion goes as deep as the folders nest. The index counts all kinds together within one
    // folder: a bookmark, a separator and a subfolder in a row get 0, 1 and 2.
    Json items(const std::vector<FolderChild>& list) {
        Json array = Json::array();
        int index = 0;
        for (const FolderChild& child : list) {
            if (child.folder != nullptr) {
                // Every subfolder must have a record, the source of its GUID, dates and
                // description.
                const Entry& record = *m_tree.contentsOf(child.folder)->m_record;
                Json json = item(guidOf(record), decodeEntities(m_tree.nameOf(child.folder)),
                                 index++, &record);
                json["typeCode"] = 2;
                json["type"] = kContainer;
                describe(json, record);
                json["children"] = items(childrenInFileOrder(m_tree, child.folder));
                array.push_back(std::move(json));
                continue;
            }
            const Entry& entry = *child.entry;
            if (entry.isSeparator()) {
                Json json = item(guidOf(entry), "", index++, &entry);
                json["typeCode"] = 3;
                json["type"] = kSeparator;
                array.push_back(std::move(json));
                continue;
            }
            Json json = item(guidOf(entry), decodeEntities(entry.title()), index++, &entry);
            json["typeCode"] = 1;
            json["type"] = kPlace;
            json["uri"] = decodeEntities(entry.url());
            // An attribute with an empty value gives no key.
            for (auto [attribute, key] :
                 {std::pair{"ICON_URI", "iconUri"}, std::pair{"SHORTCUTURL", "keyword"},
                  std::pair{"POST_DATA", "postData"}, std::pair{"TAGS", "tags"}}) {
                std::string value = attributeOf(entry, attribute);
                if (!value.empty()) {
                    json[key] = std::move(value);
                }
            }
            describe(json, entry);
            array.push_back(std::move(json));
        }
        return array;
    }

    const FolderTree& m_tree;
    long long m_now;
    int m_lastId = 0;
    std::set<std::string> m_usedGuids;
};

} // namespace

// A fresh layout for each call starts the ids at 1 again.
std::string firefoxBackupText(const FolderTree& tree, Folder* root) {
    return BackupLayout(tree).lay(root);
}

} // namespace pinbox::stores
