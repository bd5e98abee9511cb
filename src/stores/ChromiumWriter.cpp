/*
 * Turns a folder tree into the JSON text of a Chromium Bookmarks file, merged with what the
 * previous file held. PreviousFile indexes the old nodes by GUID and the three roots by key;
 * ChromiumLayout starts each new node from its old counterpart and writes the tree's name, address
 * and dates over it. The order inside lay matters: root ids are reserved first, then the three
 * subtrees are built and claim the GUIDs and ids of their tags. After that the remaining ids are
 * filled in, and the checksum comes last because it covers the final ids.
 */
#include "stores/ChromiumWriter.h"

#include "model/Entities.h"
#include "model/FolderContents.h"
#include "model/TagAttributes.h"
#include "stores/BrowserRoots.h"
#include "stores/ChromiumChecksum.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cstdint>
#include <map>
#include <random>
#include <set>

namespace pinbox::stores {

namespace {

using Json = nlohmann::json;

// Microseconds from 1601 to 1970.
constexpr std::int64_t kEpochOffset = 11644473600000000;

// The key names the root inside the "roots" object. The other three are defaults, used when the
// previous file has no string for that field.
struct RootSpec {
    const char* key;
    const char* name;
    const char* guid;
    const char* id;
};
// The order is fixed: lay takes the bar, the other bookmarks and the mobile root by index 0, 1 and
// 2.
constexpr RootSpec kRoots[] = {
    {"bookmark_bar", "Bookmarks bar", "0bc5d13f-2cba-5d74-951f-3f233fe6c908", "1"},
    {"other", "Other bookmarks", "82b081ec-3dd3-529c-8475-ab6c344590dd", "2"},
    {"synced", "Mobile bookmarks", "4cf2e351-0e85-532b-bb37-df045d8f8d0f", "3"},
};

// Accepts only text that is a number from end to end. "42" gives 42, while "", "42a" and a value
// too large for 64 bits give -1, so callers can test for a positive result.
std::int64_t toInt(std::string_view text) {
    std::int64_t value = 0;
    auto parsed = std::from_chars(text.data(), text.data() + text.size(), value);
    return parsed.ec == std::errc() && parsed.ptr == text.data() + text.size() ? value : -1;
}

// What the profile's file held: each node by its GUID, and the roots.
class PreviousFile {
public:
    // Empty, malformed or oddly shaped text leaves both maps empty. Lookups then give null and the
    // layout falls back to defaults, as for a new profile.
    explicit PreviousFile(std::string_view text) {
        if (text.empty()) {
            return;
        }
        // The last argument turns parse exceptions off: bad text gives a discarded value, which
        // fails the is_object test below.
        Json json = Json::parse(text.begin(), text.end(), nullptr, false);
        if (!json.is_object() || !json.contains("roots") || !json["roots"].is_object()) {
            return;
        }
        for (const RootSpec& spec : kRoots) {
            if (json["roots"].contains(spec.key) && json["roots"][spec.key].is_object()) {
                m_roots[spec.key] = json["roots"][spec.key];
                collect(m_roots[spec.key]);
            }
        }
    }
    // Null when the GUID is unknown. The maps are not changed after construction, so the pointer
    // holds as long as this object does.
    const Json* node(const std::string& guid) const {
        auto found = m_nodes.find(guid);
        return found == m_nodes.end() ? nullptr : &found->second;
    }
    const Json* root(const char* key) const {
        auto found = m_roots.find(key);
        return found == m_roots.end() ? nullptr : &found->second;
    }

private:
    // Walks the subtree and stores each node without its children, so a node later started from
    // the stored copy does not bring its old subtree along. A node without a GUID is not stored,
    // but its children still are. If a GUID occurs twice, the later node replaces the earlier.
    void collect(const Json& node) {
        if (node.contains("guid") && node["guid"].is_string()) {
            Json fields = node;
            fields.erase("children");
            m_nodes[node["guid"].get<std::string>()] = std::move(fields);
        }
        if (node.contains("children") && node["children"].is_array()) {
            for (const Json& child : node["children"]) {
                collect(child);
            }
        }
    }

    std::map<std::string, Json> m_nodes;
    std::map<std::string, Json> m_roots;
};

// A date as Chromium keeps it, from seconds since 1970; a known node's own
// value when it is the same second.
std::string chromiumTime(long long seconds, const Json* known, const char* key) {
    // Tags hold whole seconds, so converting them back would lose the microseconds. With a kept
    // value of 13344473600123456, the difference from the epoch offset is 1700000000123456, which
    // is second 1700000000; a tag with that second keeps the old text instead of getting
    // 13344473600000000.
    if (known != nullptr && known->contains(key) && (*known)[key].is_string()) {
        std::int64_t kept = toInt((*known)[key].get<std::string>());
        if (kept == 0 && seconds == 0) {
            return "0";
        }
        // The first test also turns away the -1 that toInt gives for unreadable text.
        if (kept > kEpochOffset && (kept - kEpochOffset) / 1000000 == seconds) {
            return (*known)[key].get<std::string>();
        }
    }
    // A missing or negative date becomes "0", not the offset for 1970.
    if (seconds <= 0) {
        return "0";
    }
    return std::to_string(static_cast<std::int64_t>(seconds) * 1000000 + kEpochOffset);
}

// Serves for one layout only: the sets of used ids and GUIDs and the result fill up as it runs,
// and lay moves the result out. The tree is held by reference and must outlive it.
class ChromiumLayout {
public:
    ChromiumLayout(const FolderTree& tree, std::string_view previous)
        : m_tree(tree), m_previous(previous) {}

    ChromiumBookmarksText lay(Folder* root) {
        // Ids that the document's tags carry are kept where they are unique
        // and leave the roots' alone; the rest are given after.
        for (const RootSpec& spec : kRoots) {
            m_usedIds.insert(rootField(spec, "id", spec.id));
        }
        std::vector<Folder*> toolbar;
        std::vector<Folder*> mobile;
        std::vector<FolderChild> other;
        // Only the first toolbar folder and the first mobile folder become roots; a second one
        // stays an ordinary folder among the other bookmarks. An account folder is left out with
        // all it contains, and only the flag tells the caller.
        for (const FolderChild& child : childrenInFileOrder(m_tree, root)) {
            RootRole role = child.folder ? rootRoleOf(m_tree, child.folder) : RootRole::None;
            if (role == RootRole::Toolbar && toolbar.empty()) {
                toolbar.push_back(child.folder);
            } else if (role == RootRole::Mobile && mobile.empty()) {
                mobile.push_back(child.folder);
            } else if (role == RootRole::Account) {
                m_result.accountFolderLeft = true;
            } else {
                other.push_back(child);
            }
        }
        Json roots = Json::object();
        // Subtrees are built in the order bar, other, mobile, and that decides who keeps a GUID or
        // id that occurs twice: the first one built.
        Json bar = rootNode(kRoots[0], toolbar.empty() ? nullptr : toolbar[0]);
        bar["children"] = children(toolbar.empty() ? std::vector<FolderChild>{}
                                                   : childrenInFileOrder(m_tree, toolbar[0]));
        // No single folder stands for this root, so it gets null and keeps the dates of the
        // previous file.
        Json others = rootNode(kRoots[1], nullptr);
        others["children"] = children(other);
        Json synced = rootNode(kRoots[2], mobile.empty() ? nullptr : mobile[0]);
        synced["children"] = children(mobile.empty() ? std::vector<FolderChild>{}
                                                     : childrenInFileOrder(m_tree, mobile[0]));
        // Ids are given only once all three subtrees exist. Otherwise a new id in the bar could
        // take one that a tag further down still claims.
        assignIds(bar);
        assignIds(others);
        assignIds(synced);

        // The checksum is a running one, so the roots have to be added in this order, each with
        // its whole subtree before the next.
        ChromiumChecksum checksum;
        for (const Json* node : {&bar, &others, &synced}) {
            sum(checksum, *node);
        }
        roots["bookmark_bar"] = std::move(bar);
        roots["other"] = std::move(others);
        roots["synced"] = std::move(synced);
        Json file = Json::object();
        file["checksum"] = checksum.hex();
        file["roots"] = std::move(roots);
        file["version"] = 1;
        // The dump throws on text that is not valid UTF-8, so titles and addresses must be valid
        // by now.
        m_result.json = file.dump(3) + "\n";
        return std::move(m_result);
    }

private:
    // A field that is missing or not a string gives the fallback, so the id, name and GUID of a
    // root are strings, as sum needs.
    std::string rootField(const RootSpec& spec, const char* key, const char* fallback) const {
        const Json* known = m_previous.root(spec.key);
        if (known != nullptr && known->contains(key) && (*known)[key].is_string()) {
            return (*known)[key].get<std::string>();
        }
        return fallback;
    }

    // A root: the previous file's own fields, else Chromium's defaults; the
    // document's folder, when there is one, gives its dates.
    Json rootNode(const RootSpec& spec, Folder* folder) {
        const Json* known = m_previous.root(spec.key);
        // Starting from the old object keeps fields this code does not know. Its children are
        // dropped because the document's take their place.
        Json node = known != nullptr ? *known : Json::object();
        node.erase("children");
        node["guid"] = rootField(spec, "guid", spec.guid);
        node["id"] = rootField(spec, "id", spec.id);
        node["name"] = rootField(spec, "name", spec.name);
        node["type"] = "folder";
        if (!node.contains("date_last_used")) {
            node["date_last_used"] = "0";
        }
        // A root the document has no folder for keeps the dates it had.
        if (const Entry* record = folder ? m_tree.contentsOf(folder)->m_record : nullptr) {
            node["date_added"] =
                chromiumTime(secondsAttribute(*record, "ADD_DATE"), known, "date_added");
            node["date_modified"] =
                chromiumTime(secondsAttribute(*record, "LAST_MODIFIED"), known, "date_modified");
        }
        // A root with no usable creation date gets the present time. The null argument makes this
        // a plain conversion with no old value to compare.
        if (!node.contains("date_added") || node["date_added"] == "0") {
            node["date_added"] = chromiumTime(nowSeconds(), nullptr, "");
        }
        if (!node.contains("date_modified")) {
            node["date_modified"] = "0";
        }
        m_usedGuids.insert(node["guid"].get<std::string>());
        return node;
    }

    // Works together with folderNode, which calls back here for each inner folder, so the whole
    // subtree is built depth first in file order. Separators are only counted.
    Json children(const std::vector<FolderChild>& list) {
        Json array = Json::array();
        for (const FolderChild& child : list) {
            if (child.folder != nullptr) {
                array.push_back(folderNode(child.folder));
            } else if (child.entry->isSeparator()) {
                ++m_result.separators;
            } else {
                array.push_back(bookmarkNode(*child.entry));
            }
        }
        return array;
    }

    // The fields every node has, from its tag and what the previous file
    // knew of it.
    Json node(const Entry& tagged, std::string name, const char* type, const Json*& known) {
        // The tag's GUID is kept if it is well formed and not yet used; a second entry with the
        // same GUID gets a new one and so does not inherit the first one's old fields. The old
        // node is handed back through `known`, since folderNode needs it for the modification
        // date.
        std::string guid = attributeOf(tagged, "GUID");
        if (!isChromiumGuid(guid) || m_usedGuids.count(guid) != 0) {
            guid = newGuid();
        }
        m_usedGuids.insert(guid);
        known = m_previous.node(guid);
        Json json = known != nullptr ? *known : Json::object();
        json["guid"] = guid;
        json["name"] = std::move(name);
        json["type"] = type;
        if (!json.contains("date_last_used")) {
            json["date_last_used"] = "0";
        }
        json["date_added"] =
            chromiumTime(secondsAttribute(tagged, "ADD_DATE"), known, "date_added");
        std::string id = attributeOf(tagged, "ID");
        // The tag's id goes before the one in the previous file.
        if (id.empty() && known != nullptr && known->contains("id") && (*known)["id"].is_string()) {
            id = (*known)["id"].get<std::string>();
        }
        // The insert runs only for a positive number and fails for an id already taken. In both
        // failing cases the id copied from the old node must go too, or assignIds would take the
        // node as done and leave a duplicate.
        if (toInt(id) > 0 && m_usedIds.insert(id).second) {
            json["id"] = id;
        } else {
            json.erase("id");
        }
        return json;
    }

    Json bookmarkNode(const Entry& entry) {
        const Json* known = nullptr;
        Json json = node(entry, decodeEntities(entry.title()), "url", known);
        // The same GUID may have belonged to a folder in the previous file, so fields that only a
        // folder has are removed.
        json.erase("children");
        json.erase("date_modified");
        json["url"] = decodeEntities(entry.url());
        return json;
    }

    Json folderNode(Folder* folder) {
        // Unlike rootNode, this relies on the folder having a record.
        const Entry& record = *m_tree.contentsOf(folder)->m_record;
        const Json* known = nullptr;
        Json json = node(record, decodeEntities(m_tree.nameOf(folder)), "folder", known);
        json.erase("url");
        json["date_modified"] =
            chromiumTime(secondsAttribute(record, "LAST_MODIFIED"), known, "date_modified");
        json["children"] = children(childrenInFileOrder(m_tree, folder));
        return json;
    }

    // Gives every node without an id the next one after the largest in use.
    void assignIds(Json& node) {
        // Parents get their id before their children. The set is ordered as text, where "10" sorts
        // before "3", so its last element need not be the largest number and all are scanned: with
        // 1, 2, 3 and 10 in use the next is 11.
        if (!node.contains("id")) {
            std::int64_t largest = 0;
            for (const std::string& id : m_usedIds) {
                largest = std::max(largest, toInt(id));
            }
            node["id"] = std::to_string(largest + 1);
            m_usedIds.insert(node["id"].get<std::string>());
        }
        if (node.contains("children")) {
            for (Json& child : node["children"]) {
                assignIds(child);
            }
        }
    }

    // Adds a folder before its children, depth first. Indexing a const object requires the key to
    // exist, so this may run only after assignIds has given each node an id.
    static void sum(ChromiumChecksum& checksum, const Json& node) {
        const std::string& id = node["id"].get_ref<const std::string&>();
        const std::string& name = node["name"].get_ref<const std::string&>();
        if (node["type"] == "url") {
            checksum.addBookmark(id, name, node["url"].get_ref<const std::string&>());
            return;
        }
        checksum.addFolder(id, name);
        for (const Json& child : node["children"]) {
            sum(checksum, child);
        }
    }

    std::string newGuid() {
        std::uniform_int_distribution<int> digit(0, 15);
        static constexpr char kHex[] = "0123456789abcdef";
        std::string guid;
        for (int i = 0; i < 36; ++i) {
            if (i == 8 || i == 13 || i == 18 || i == 23) {
                guid += '-';
            } else if (i == 14) {
                guid += '4'; // a random (version 4) GUID
            } else if (i == 19) {
                // This digit carries the variant and must be 8, 9, a or b: a draw of 13 gives 8 +
                // 1, so '9'.
                guid += kHex[8 + digit(m_random) % 4];
            } else {
                guid += kHex[digit(m_random)];
            }
        }
        // Draws again on a collision. The new GUID is not recorded here; node does that.
        return m_usedGuids.count(guid) != 0 ? newGuid() : guid;
    }

    static long long nowSeconds() { return secondsNow(); }

    const FolderTree& m_tree;
    PreviousFile m_previous;
    std::set<std::string> m_usedIds;
    std::set<std::string> m_usedGuids;
    std::mt19937_64 m_random{std::random_device{}()};
    ChromiumBookmarksText m_result;
};

} // namespace

// Checks the shape only: either letter case passes, and the version and variant digits are not
// looked at.
bool isChromiumGuid(std::string_view guid) {
    if (guid.size() != 36) {
        return false;
    }
    for (std::size_t i = 0; i < guid.size(); ++i) {
        char c = guid[i];
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (dash ? c != '-' : !hex) {
            return false;
        }
    }
    return true;
}

ChromiumBookmarksText chromiumBookmarksText(const FolderTree& tree, Folder* root,
                                            std::string_view previous) {
    return ChromiumLayout(tree, previous).lay(root);
}

} // namespace pinbox::stores
