/*
 * Turns the JSON text of a Chromium bookmarks file into folders and bookmarks of a FolderTree. A
 * profile read goes file by file through the path reader to readChromiumText, which parses the
 * text, finds the roots and then works on the parsed document from two sides: one thread computes
 * the checksum while ChromiumLayout fills the tree. The layout itself has two passes, one that
 * makes the bookmarks' texts in parallel and one that walks the nodes and takes those texts by
 * position. Both passes must therefore meet the bookmarks in the same order. The parsed document
 * is only read once parsing is done, which lets the threads share it without a lock.
 */
#include "stores/ChromiumBookmarks.h"

#include "platform/Cores.h"
#include "platform/DiscardSoon.h"
#include "stores/ChromiumChecksum.h"
#include "stores/FirefoxBackupReader.h"
#include "stores/JsonDocument.h"
#include "stores/ProfileFile.h"
#include "stores/StoreBuilder.h"
#include "stores/StoreErrors.h"

#include <algorithm>
#include <charconv>
#include <thread>

namespace pinbox::stores {

namespace {

using Kind = JsonDocument::Kind;
using Index = JsonDocument::Index;

// Microseconds from 1601 to 1970.
constexpr std::int64_t kEpochOffset = 11644473600000000;

// A time as the export writes it: seconds since 1970; 0 for none.
std::int64_t seconds(std::string_view microseconds) {
    std::int64_t value = 0;
    auto parsed =
        std::from_chars(microseconds.data(), microseconds.data() + microseconds.size(), value);
    // Text that is empty, is no number or does not fit 64 bits counts as no date, just like a
    // plain "0".
    if (parsed.ec != std::errc() || value == 0) {
        return 0;
    }
    // For example, 13300000000000000 less the offset is 1655526400000000, which gives 1655526400
    // seconds.
    return (value - kEpochOffset) / 1000000;
}

// The members of one node that matter, found in one pass over them.
struct Node {
    // The texts are views, not copies, and stay empty when the node lacks the member or holds it
    // as something other than a string.
    std::string_view type;
    std::string_view name;
    std::string_view url;
    std::string_view id;
    std::string_view guid;
    std::string_view added;
    std::string_view modified;
    // The index of the array itself; the first entry is that value's `child`.
    Index children = JsonDocument::kNone;
};

// Calls visit(member, value) for each member of the object at `object`.
template <typename Visit> void forMembers(const JsonDocument& json, Index object, Visit&& visit) {
    // Anything but an object visits nothing, so nodeOf and shapeOf then give an empty type, which
    // is neither "url" nor "folder", and the layout passes over such a root.
    if (!json.is(object, Kind::Object)) {
        return;
    }
    for (Index member = json.at(object).child; member != JsonDocument::kNone;
         member = json.at(member).next) {
        visit(member, json.at(member));
    }
}

// Fills a Node by matching each member's key; when a key occurs twice, the later one wins.
Node nodeOf(const JsonDocument& json, Index object) {
    Node node;
    forMembers(json, object, [&](Index member, const JsonDocument::Value& value) {
        if (value.kind == Kind::Array) {
            if (value.key == "children") {
                node.children = member;
            }
            return;
        }
        // An id or a date written as a bare number is passed over here and counts as missing.
        if (value.kind != Kind::String) {
            return;
        }
        std::string_view key = value.key;
        std::string_view* field = key == "type"            ? &node.type
                                  : key == "name"          ? &node.name
                                  : key == "url"           ? &node.url
                                  : key == "id"            ? &node.id
                                  : key == "guid"          ? &node.guid
                                  : key == "date_added"    ? &node.added
                                  : key == "date_modified" ? &node.modified
                                                           : nullptr;
        if (field != nullptr) {
            *field = value.text;
        }
    });
    return node;
}

// What a walk over the tree needs of a node: its type and its children.
struct Shape {
    std::string_view type;
    Index children = JsonDocument::kNone;
};

// Cheaper than nodeOf: the walks look at every node but need the other
// members of folders only.
Shape shapeOf(const JsonDocument& json, Index object) {
    Shape shape;
    forMembers(json, object, [&](Index member, const JsonDocument::Value& value) {
        // These tests must agree with those in nodeOf, or the passes over the tree would differ on
        // what a node is.
        if (value.kind == Kind::Array && value.key == "children") {
            shape.children = member;
        } else if (value.kind == Kind::String && value.key == "type") {
            shape.type = value.text;
        }
    });
    return shape;
}

// The order counts three times: for the checksum, for the order the texts are made in, and in
// lay(), which takes the first as the bar and the other two after it.
constexpr const char* kRoots[] = {"bookmark_bar", "other", "synced"};

// Feeds a node and then everything below it, parents before children. Any type other than "url"
// goes in as a folder, including one the layout would leave out.
void addToChecksum(const JsonDocument& json, Index object, ChromiumChecksum& checksum) {
    Node node = nodeOf(json, object);
    if (node.type == "url") {
        checksum.addBookmark(node.id, node.name, node.url);
        return;
    }
    checksum.addFolder(node.id, node.name);
    if (node.children != JsonDocument::kNone) {
        for (Index child = json.at(node.children).child; child != JsonDocument::kNone;
             child = json.at(child).next) {
            addToChecksum(json, child, checksum);
        }
    }
}

// The checksum Chromium would write for the bookmarks the file holds.
std::string checksumOf(const JsonDocument& json, Index roots) {
    // Runs on a thread of its own beside the layout, so it may only read the document.
    ChromiumChecksum checksum;
    for (const char* name : kRoots) {
        Index root = json.member(roots, name);
        // A root the file does not have adds nothing to the sum.
        if (json.is(root, Kind::Object)) {
            addToChecksum(json, root, checksum);
        }
    }
    return checksum.hex();
}

// The bookmarks below a folder, in the order the layout lays them.
void collectBookmarks(const JsonDocument& json, Index children, std::vector<Index>& into) {
    // Must choose and order nodes just as ChromiumLayout::children does, since a bookmark's place
    // in `into` is the place its text is later taken from. Entries of other types are left out
    // there too and so take no place.
    if (children == JsonDocument::kNone) {
        return;
    }
    for (Index child = json.at(children).child; child != JsonDocument::kNone;
         child = json.at(child).next) {
        Shape entry = shapeOf(json, child);
        if (entry.type == "url") {
            into.push_back(child);
        } else if (entry.type == "folder") {
            collectBookmarks(json, entry.children, into);
        }
    }
}

// Lays one document into the tree. An object serves for one lay() only, because the position in
// the texts and the count of skipped entries are not set back.
class ChromiumLayout {
public:
    // Keeps references, so the document, builder and ticker must outlive it. `perPart` is a
    // divisor and must not be 0.
    ChromiumLayout(const JsonDocument& json, StoreBuilder& builder, ProgressTicker& ticker,
                   std::size_t perPart)
        : m_json(json), m_builder(builder), m_ticker(ticker), m_perPart(perPart) {}

    // False when reading is to stop.
    bool lay(Index roots, Folder* into) {
        // Has to come first: the walk takes finished texts and makes none for bookmarks itself.
        makeTexts(roots);
        Node bar = nodeOf(m_json, m_json.member(roots, kRoots[0]));
        if (bar.type == "folder") {
            folderDates(bar);
            // Goes between the dates, which clear the attributes, and the GUID and ID that
            // layFolder appends, so the order of the calls is the order in the tag.
            m_attributes.add("PERSONAL_TOOLBAR_FOLDER", "true");
            if (!layFolder(bar, into)) {
                return false;
            }
        }
        // The export writes the other and mobile bookmarks without their
        // folders.
        for (const char* name : {kRoots[1], kRoots[2]}) {
            Node folder = nodeOf(m_json, m_json.member(roots, name));
            if (folder.type == "folder" && !children(folder, into)) {
                return false;
            }
        }
        return true;
    }

    // Counts the entries themselves; what lies below a skipped entry is not looked at.
    std::size_t skipped() const { return m_skipped; }

private:
    // The bookmarks' texts, made on all cores before the walk below takes
    // them one after another.
    void makeTexts(Index roots) {
        std::vector<Index> bookmarks;
        for (const char* name : kRoots) {
            // Takes the same roots in the same order as lay(), which also passes over one that is
            // no folder.
            Shape folder = shapeOf(m_json, m_json.member(roots, name));
            if (folder.type == "folder") {
                collectBookmarks(m_json, folder.children, bookmarks);
            }
        }
        // With parts of 4096, 10000 bookmarks give 2 threads, and 1000 give 0, which is raised to
        // 1. Twelve is the most, however many cores there are. The clamp needs usableCores() to be
        // at least 1, or its upper bound would lie below its lower one.
        std::size_t threads = std::clamp<std::size_t>(bookmarks.size() / m_perPart, 1,
                                                      std::min<std::size_t>(usableCores(), 12));
        m_texts = makeEntryTexts(bookmarks.size(), threads, [&](std::size_t i, StoreText& text) {
            // One buffer for each worker thread, so that workers do not write into each other's
            // and the memory serves again. It still holds the last bookmark's attributes, hence
            // the clear() below.
            thread_local AttributeText attributes;
            Node entry = nodeOf(m_json, bookmarks[i]);
            attributes.clear();
            attributes.addNumber("ADD_DATE", seconds(entry.added));
            attributes.addEncoded("GUID", entry.guid);
            attributes.addEncoded("ID", entry.id);
            EntryTexts texts;
            texts.attributes = text.place(attributes.text());
            texts.url = text.encoded(entry.url);
            texts.title = text.encoded(entry.name);
            return texts;
        });
    }

    // Starts a folder's attributes afresh; whatever else the tag needs must be added after this
    // call.
    void folderDates(const Node& node) {
        m_attributes.clear();
        m_attributes.addNumber("ADD_DATE", seconds(node.added));
        m_attributes.addNumber("LAST_MODIFIED", seconds(node.modified));
    }

    // Appends without clearing, so that the dates and the toolbar mark stay.
    void identify(const Node& node) {
        m_attributes.addEncoded("GUID", node.guid);
        m_attributes.addEncoded("ID", node.id);
    }

    // A folder with its tag; the attributes already hold its dates.
    bool layFolder(const Node& node, Folder* parent) {
        identify(node);
        // The attributes must be handed over before going down: the first folder among the
        // children clears the same m_attributes.
        Folder* folder = m_builder.addFolder(parent, node.name, m_attributes.text());
        return children(node, folder);
    }

    // Lays the entries of one folder in file order, going down into subfolders through layFolder.
    // False means the progress callback asked to stop, and it is passed up through every level at
    // once.
    bool children(const Node& node, Folder* folder) {
        if (node.children == JsonDocument::kNone) {
            return true;
        }
        for (Index child = m_json.at(node.children).child; child != JsonDocument::kNone;
             child = m_json.at(child).next) {
            // One step for each entry, whatever its type, before any work on it.
            if (!m_ticker.Step()) {
                return false;
            }
            Shape shape = shapeOf(m_json, child);
            if (shape.type == "url") {
                // The n-th bookmark of the walk takes the n-th text. The texts are moved out, so
                // each can be taken once, and at() throws should the walk meet more bookmarks than
                // were collected.
                EntryTexts& texts = m_texts.at(m_next++);
                m_builder.addBookmark(folder, std::move(texts.url), std::move(texts.title),
                                      std::move(texts.attributes));
            } else if (shape.type == "folder") {
                // Only now are the name, dates and ids looked up, since bookmarks already have
                // theirs in the prepared texts.
                Node entry = nodeOf(m_json, child);
                folderDates(entry);
                if (!layFolder(entry, folder)) {
                    return false;
                }
            } else {
                ++m_skipped;
            }
        }
        return true;
    }

    const JsonDocument& m_json;
    StoreBuilder& m_builder;
    ProgressTicker& m_ticker;
    std::size_t m_perPart;
    // Used by one folder after another during the walk; the worker threads have their own buffers.
    AttributeText m_attributes;
    std::size_t m_skipped = 0;
    std::vector<EntryTexts> m_texts; // the bookmarks', in the walk's order
    // The place in m_texts of the next bookmark the walk will meet.
    std::size_t m_next = 0;
};

// Whether the text is Chromium's: an object whose "roots" hold the
// bookmarks bar as a folder.
Index rootsOf(const JsonDocument& json) {
    Index roots = json.member(json.Root(), "roots");
    Index bar = json.member(roots, "bookmark_bar");
    // Only the bar is demanded; the other two roots may be missing.
    if (!json.is(bar, Kind::Object) || json.string(bar, "type") != "folder") {
        return JsonDocument::kNone;
    }
    return roots;
}

} // namespace

StoreResult readChromiumText(std::string_view text, FolderTree& tree, Folder* root,
                             const ThemeColors& colors, const StoreProgress& progress, bool account,
                             std::size_t bookmarksPerPart) {
    StoreResult result;
    // On the heap, so that it can be handed to discardSoon at the end instead of being freed here.
    auto document = std::make_unique<JsonDocument>();
    JsonDocument& json = *document;
    if (!json.parse(text)) {
        result.status = storeFailure(kNotChromiumFile, json.error());
        return result;
    }
    Index roots = rootsOf(json);
    // Valid JSON without Chromium's roots may still be a Firefox backup. An account file is not
    // tried as one.
    if (roots == JsonDocument::kNone && !account && isFirefoxBackup(json)) {
        return readFirefoxBackup(json, text.size(), tree, root, colors, progress);
    }
    if (roots == JsonDocument::kNone) {
        result.status = storeFailure(kNotChromiumFile);
        return result;
    }
    // Reckons one step for each 200 bytes of text, and the 1 keeps the number above zero: 1000000
    // bytes give 5001.
    ProgressTicker ticker(progress, text.size() / 200 + 1);
    StoreBuilder builder(tree, colors);
    Folder* into = root;
    if (account) {
        AttributeText attributes;
        attributes.add("ACCOUNT_BOOKMARKS", "true");
        into = builder.addFolder(root, kAccountBookmarksName, attributes.text());
    }
    // The checksum is worked out meanwhile on a thread of its own.
    std::string sum;
    // `sum` belongs to this thread until the join. Being declared after the document and `sum`,
    // the thread is also joined before they go if the layout throws.
    std::jthread summing([&] { sum = checksumOf(json, roots); });
    ChromiumLayout layout(json, builder, ticker, std::max<std::size_t>(bookmarksPerPart, 1));
    bool laid = layout.lay(roots, into);
    // Needed on a cancelled read as well, and before `sum` is read or the document is given away.
    summing.join();
    if (!laid || !ticker.finish()) {
        result.cancel();
        return result;
    }
    std::string_view stored = json.string(json.Root(), "checksum");
    // A file without a checksum gives no warning.
    if (!stored.empty() && stored != sum) {
        result.warnings.emplace_back(kChecksumMismatch);
    }
    if (layout.skipped() > 0) {
        result.warnings.push_back(std::to_string(layout.skipped()) +
                                  " entries of an unknown kind were left out");
    }
    // The tree holds copies of the texts: the parsed file may go meanwhile.
    discardSoon(std::move(document));
    return result;
}

StoreResult readChromiumBookmarks(const std::string& path, FolderTree& tree, Folder* root,
                                  const ThemeColors& colors, const StoreProgress& progress) {
    StoreResult result;
    auto bytes = std::make_unique<FileBytes>();
    if (result.status = readProfileBytes(path, *bytes); !result.status) {
        return result;
    }
    // The file's name alone decides whether the bookmarks go into the account folder.
    result = readChromiumText(bytes->view(), tree, root, colors, progress,
                              lastComponent(path) == "AccountBookmarks");
    discardSoon(std::move(bytes));
    return result;
}

// Reads both files into the same root, one after the other. The first read that does not succeed
// ends the whole, and its result is returned without the warnings gathered from the file before
// it.
StoreResult readChromiumProfile(const std::string& folder, FolderTree& tree, Folder* root,
                                const ThemeColors& colors, const StoreProgress& progress) {
    StoreResult result;
    bool any = false;
    for (const char* name : {"Bookmarks", "AccountBookmarks"}) {
        std::string path = folder + "/" + name;
        if (!isRegularFile(path)) {
            continue;
        }
        any = true;
        StoreResult read = readChromiumBookmarks(path, tree, root, colors, progress);
        if (!read.status) {
            return read;
        }
        for (std::string& warning : read.warnings) {
            // Names the file in front of the text, as both files can give the same warning.
            result.warnings.push_back(std::string(name) + ": " + warning);
        }
    }
    if (!any) {
        result.status = storeFailure(kNoStoreInFolder);
    }
    return result;
}

} // namespace pinbox::stores
