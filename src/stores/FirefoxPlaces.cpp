#include "stores/FirefoxPlaces.h"

#include "platform/Cores.h"
#include "platform/DiscardSoon.h"
#include "platform/LargePages.h"
#include "platform/OnThreads.h"
#include "stores/DatabaseCopy.h"
#include "stores/DatabaseImage.h"
#include "stores/IconData.h"
#include "stores/ProfileFile.h"
#include "stores/SqliteDatabase.h"
#include "stores/StoreBuilder.h"
#include "stores/StoreErrors.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <deque>
#include <exception>
#include <memory>
#include <thread>
#include <unordered_map>
#include <unordered_set>

namespace pinbox::stores {

namespace {

enum ItemType { kBookmark = 1, kFolder = 2, kSeparator = 3 };

constexpr const char* kDescriptionAnnotation = "bookmarkProperties/description";

// A text kept in a TextPool.
struct Span {
    const char* data = nullptr;
    std::size_t size = 0;
};

struct Row {
    std::int64_t id;
    std::int64_t parent;
    std::int64_t position;
    std::int64_t place;
    std::int64_t added;
    std::int64_t modified;
    int type;
    Span title;
    Span url;
    Span guid;
};

struct Keyword {
    std::string keyword;
    std::string postData;
};

struct Icon {
    // ICON_URI and, unless the export leaves the image out, the start of
    // ICON up to the image's digits, as a tag holds them.
    std::string head;
    Span image; // the bytes, none when the export leaves them out
};

// Texts kept one after another in chunks that never move, each a Span of
// them, so that pools filled apart need no joining.
class TextPool {
public:
    static std::string_view text(Span span) { return {span.data, span.size}; }
    Span keep(std::string_view text) {
        if (text.empty()) {
            return {};
        }
        if (m_room < text.size()) {
            // Chunks grow to a large page: a small database takes little.
            std::size_t size = std::max(m_chunk, text.size());
            m_chunk = std::min(m_chunk * 2, kLargePage);
            m_chunks.push_back(allocateBytes(size));
            m_at = m_chunks.back().get();
            m_room = size;
        }
        std::memcpy(m_at, text.data(), text.size());
        Span span{m_at, text.size()};
        m_at += text.size();
        m_room -= text.size();
        return span;
    }

private:
    std::size_t m_chunk = 64 * 1024;
    std::vector<LargeBytes> m_chunks;
    char* m_at = nullptr;
    std::size_t m_room = 0;
};

// The icons of favicons.sqlite, by the address of the page they are for.
struct IconTable {
    std::vector<TextPool> pages;  // the addresses pageIcons views
    std::vector<TextPool> images; // the icons' bytes
    // The chosen icon of each page: its id, then the icon once it is read.
    struct Chosen {
        std::int64_t id;
        const Icon* icon = nullptr;
    };
    std::unordered_map<std::string_view, Chosen> pageIcons;
    std::unordered_map<std::int64_t, Icon> icons;
    std::vector<std::string> warnings;
};

// How the work is shared out between threads: in parts of some rows each.
struct Sharing {
    std::size_t rowsPerPart;
    std::size_t threads;

    std::size_t partsFor(std::uint64_t rows) const {
        return std::clamp<std::size_t>(rows / rowsPerPart, 1, threads);
    }
};

// What the databases hold, read before any folder is made.
struct Places : TextPool {
    Sharing sharing;
    std::vector<TextPool> partTexts; // the rows' texts, read in parts
    std::vector<Row> rows;           // by parent, then position
    std::unordered_map<std::int64_t, std::pair<std::size_t, std::size_t>> children;
    std::unordered_map<std::int64_t, std::string> tags;
    std::unordered_map<std::int64_t, Keyword> keywords;
    std::unordered_map<std::int64_t, std::string> descriptions;
    IconTable icons;

    const Row* find(std::string_view guid) const {
        for (const Row& row : rows) {
            if (row.type == kFolder && text(row.guid) == guid) {
                return &row;
            }
        }
        return nullptr;
    }
};

// Seconds as the export writes them, from PRTime microseconds.
std::int64_t seconds(std::int64_t microseconds) {
    std::int64_t seconds = microseconds / 1000000;
    return microseconds % 1000000 < 0 ? seconds - 1 : seconds;
}

bool isSqliteFile(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    char header[16] = {};
    std::size_t got = std::fread(header, 1, sizeof header, file);
    std::fclose(file);
    return got == sizeof header && std::memcmp(header, "SQLite format 3", 16) == 0;
}

// A private copy of a database, open: in memory, or as files when a
// rollback journal needs SQLite itself. Members go in reverse order, the
// connection first.
struct PrivateDatabase {
    DatabaseCopy files;
    DatabaseImage image;
    SqliteDatabase db;
    bool inMemory = false; // the image is open, not the files
};

IoResult damaged(const SqliteDatabase& db) {
    return storeFailure(kDamagedDatabase, db.error());
}

IoResult openPrivate(const std::string& path, PrivateDatabase& into) {
    if (IoResult made = into.image.make(path); !made) {
        return made;
    }
    if (into.image.hasJournal()) {
        if (IoResult copied = into.files.make(path); !copied) {
            return copied;
        }
        if (!isSqliteFile(into.files.path())) {
            return storeFailure(kNotFirefoxDatabase);
        }
        return into.db.open(into.files.path()) ? IoResult::success() : damaged(into.db);
    }
    if (!into.image.isSqlite()) {
        return storeFailure(kNotFirefoxDatabase);
    }
    into.inMemory = true;
    return into.image.openIn(into.db) ? IoResult::success() : damaged(into.db);
}

// Rowids from `from` to `to`, both included.
struct RowRange {
    std::int64_t from = 0;
    std::int64_t to = 0;
};

// Reads `table` in parts, each a range of its rowids: the first part on
// `copy.db` here, the others on threads of their own, each with its own
// connection to the image in memory. `read(db, range, part)` gives false
// when its query failed, and `range` is null when the table is read whole
// in one part (too small to share out, not in memory, or without rowids).
// False, with the message in `error`, when any part failed.
template <typename Read>
bool readInParts(PrivateDatabase& copy, const char* table, const Sharing& sharing, Read&& read,
                 std::string& error) {
    std::vector<RowRange> ranges;
    if (copy.inMemory && sharing.threads > 1) {
        std::string sql = std::string("SELECT min(rowid), max(rowid), count(*) FROM ") + table;
        SqliteStatement bounds(copy.db, sql.c_str());
        if (bounds.Step() && !bounds.isNull(0)) {
            std::int64_t low = bounds.integer(0);
            std::int64_t high = bounds.integer(1);
            auto rows = static_cast<std::uint64_t>(bounds.integer(2));
            // Unsigned, so that any span of rowids fits.
            std::uint64_t span = static_cast<std::uint64_t>(high) - static_cast<std::uint64_t>(low);
            std::size_t parts = sharing.partsFor(rows);
            // Each part at least one rowid wide.
            if (span < parts) {
                parts = static_cast<std::size_t>(std::max<std::uint64_t>(span, 1));
            }
            for (std::size_t k = 0; k < parts; ++k) {
                auto at = [&](std::size_t part) {
                    return static_cast<std::int64_t>(static_cast<std::uint64_t>(low) +
                                                     span / parts * part);
                };
                ranges.push_back({at(k), k + 1 < parts ? at(k + 1) - 1 : high});
            }
        }
    }
    if (ranges.size() <= 1) {
        if (!read(copy.db, static_cast<const RowRange*>(nullptr), std::size_t{0})) {
            error = copy.db.error();
            return false;
        }
        return true;
    }
    // The first range is read on copy.db itself.
    std::vector<std::unique_ptr<SqliteDatabase>> connections(ranges.size());
    for (std::size_t k = 1; k < ranges.size(); ++k) {
        connections[k] = std::make_unique<SqliteDatabase>();
        if (!copy.image.openIn(*connections[k])) {
            error = connections[k]->error();
            return false;
        }
    }
    std::vector<char> done(ranges.size(), 0);
    runOnThreads(ranges.size(), [&](std::size_t k) {
        done[k] = read(k == 0 ? copy.db : *connections[k], &ranges[k], k) ? 1 : 0;
    });
    for (std::size_t k = 0; k < ranges.size(); ++k) {
        if (!done[k]) {
            error = (k == 0 ? copy.db : *connections[k]).error();
            return false;
        }
    }
    return true;
}

// The query `sql`, limited to the rowids of `range` when there is one
// (`rowid` names the table's rowid); bindRange binds its bounds.
std::string inRange(const char* sql, const char* rowid, const RowRange* range) {
    return range == nullptr ? std::string(sql)
                            : std::string(sql) + " WHERE " + rowid + " BETWEEN ?1 AND ?2";
}

void bindRange(SqliteStatement& query, const RowRange* range) {
    if (range != nullptr) {
        query.bind(1, range->from);
        query.bind(2, range->to);
    }
}

bool isPlacesDatabase(SqliteDatabase& db) {
    for (const char* column :
         {"id", "type", "fk", "parent", "position", "title", "dateAdded", "lastModified", "guid"}) {
        if (!db.hasColumn("moz_bookmarks", column)) {
            return false;
        }
    }
    return db.hasColumn("moz_places", "id") && db.hasColumn("moz_places", "url");
}

// The rows of one part of moz_bookmarks, with the texts they keep.
struct RowPart {
    std::vector<Row> rows;
    TextPool texts;
};

IoResult readRows(PrivateDatabase& copy, Places& places, ProgressTicker& ticker) {
    std::vector<RowPart> parts(places.sharing.threads);
    bool cancelled = false;
    auto read = [&](SqliteDatabase& db, const RowRange* range, std::size_t part) {
        std::string sql = inRange("SELECT b.id, b.type, b.parent, b.position, b.title, "
                                  "b.dateAdded, b.lastModified, b.guid, b.fk, h.url "
                                  "FROM moz_bookmarks b LEFT JOIN moz_places h ON h.id = b.fk",
                                  "b.rowid", range);
        SqliteStatement query(db, sql.c_str());
        bindRange(query, range);
        RowPart& into = parts[part];
        while (query.Step()) {
            Row row{};
            row.id = query.integer(0);
            row.type = static_cast<int>(query.integer(1));
            row.parent = query.integer(2);
            row.position = query.integer(3);
            row.title = into.texts.keep(query.text(4));
            row.added = query.integer(5);
            row.modified = query.integer(6);
            row.guid = into.texts.keep(query.text(7));
            row.place = query.isNull(8) ? -1 : query.integer(8);
            row.url = into.texts.keep(query.text(9));
            into.rows.push_back(row);
            // Only the first part tells how far it came: the ticker is not
            // shared between threads.
            if (part == 0 && !ticker.Step()) {
                cancelled = true;
                return true;
            }
        }
        return !query.failed();
    };
    std::string error;
    if (!readInParts(copy, "moz_bookmarks", places.sharing, read, error)) {
        return storeFailure(kDamagedDatabase, error);
    }
    if (cancelled) {
        return storeFailure(kCancelled);
    }
    // The parts, in the order of their rowids, as one.
    for (std::size_t k = 0; k < parts.size(); ++k) {
        places.rows.insert(places.rows.end(), parts[k].rows.begin(), parts[k].rows.end());
        places.partTexts.push_back(std::move(parts[k].texts));
        if (k > 0 && !ticker.Step(parts[k].rows.size())) {
            return storeFailure(kCancelled);
        }
        parts[k].rows = {};
    }
    std::sort(places.rows.begin(), places.rows.end(), [](const Row& a, const Row& b) {
        return a.parent != b.parent ? a.parent < b.parent : a.position < b.position;
    });
    for (std::size_t i = 0; i < places.rows.size();) {
        std::size_t end = i;
        while (end < places.rows.size() && places.rows[end].parent == places.rows[i].parent) {
            ++end;
        }
        places.children[places.rows[i].parent] = {i, end};
        i = end;
    }
    return IoResult::success();
}

// Tags are folders below the tags root; a bookmark in one tags its place.
IoResult readTags(SqliteDatabase& /*db*/, Places& places) {
    const Row* tagsRoot = places.find(kFirefoxTagsGuid);
    if (tagsRoot == nullptr) {
        return IoResult::success();
    }
    std::unordered_map<std::int64_t, std::vector<std::string>> byPlace;
    std::unordered_map<std::int64_t, std::string_view> tagNames;
    if (auto range = places.children.find(tagsRoot->id); range != places.children.end()) {
        for (std::size_t i = range->second.first; i < range->second.second; ++i) {
            tagNames[places.rows[i].id] = places.text(places.rows[i].title);
        }
    }
    for (const auto& [tagId, name] : tagNames) {
        auto range = places.children.find(tagId);
        if (range == places.children.end()) {
            continue;
        }
        for (std::size_t i = range->second.first; i < range->second.second; ++i) {
            if (places.rows[i].type == kBookmark && places.rows[i].place >= 0) {
                byPlace[places.rows[i].place].emplace_back(name);
            }
        }
    }
    for (auto& [place, names] : byPlace) {
        std::sort(names.begin(), names.end());
        names.erase(std::unique(names.begin(), names.end()), names.end());
        std::string joined;
        for (const std::string& name : names) {
            if (!joined.empty()) {
                joined += ',';
            }
            joined += name;
        }
        places.tags[place] = std::move(joined);
    }
    return IoResult::success();
}

IoResult readKeywords(SqliteDatabase& db, Places& places) {
    if (!db.hasTable("moz_keywords")) {
        return IoResult::success();
    }
    bool postData = db.hasColumn("moz_keywords", "post_data");
    SqliteStatement query(db, postData ? "SELECT place_id, keyword, post_data FROM moz_keywords "
                                         "ORDER BY id"
                                       : "SELECT place_id, keyword, NULL FROM moz_keywords "
                                         "ORDER BY id");
    while (query.Step()) {
        // A place with several keywords shows its first.
        places.keywords.try_emplace(
            query.integer(0), Keyword{std::string(query.text(1)), std::string(query.text(2))});
    }
    return query.failed() ? damaged(db) : IoResult::success();
}

IoResult readDescriptions(SqliteDatabase& db, Places& places) {
    if (!db.hasTable("moz_items_annos") || !db.hasTable("moz_anno_attributes")) {
        return IoResult::success();
    }
    SqliteStatement query(db, "SELECT a.item_id, a.content FROM moz_items_annos a "
                              "JOIN moz_anno_attributes n ON n.id = a.anno_attribute_id "
                              "WHERE n.name = ?");
    query.bind(1, kDescriptionAnnotation);
    while (query.Step()) {
        if (!query.text(1).empty()) {
            places.descriptions[query.integer(0)] = std::string(query.text(1));
        }
    }
    return query.failed() ? damaged(db) : IoResult::success();
}

// Whether an icon `width` pixels wide is a better choice than one `than`
// wide: the smallest of at least 16 pixels, else the largest.
bool better(std::int64_t width, std::int64_t than) {
    if (width >= 16) {
        return than < 16 || width < than;
    }
    return than < 16 && width > than;
}

// The icons of favicons.sqlite; a missing or unreadable file gives none, as
// the bookmarks are what matters.
void readIcons(const std::string& path, const Sharing& sharing, IconTable& places) {
    std::vector<std::string>& warnings = places.warnings;
    auto held = std::make_unique<PrivateDatabase>();
    PrivateDatabase& copy = *held;
    if (!isSqliteFile(path) || !openPrivate(path, copy)) {
        return;
    }
    SqliteDatabase& db = copy.db;
    if (!db.hasTable("moz_icons") || !db.hasTable("moz_pages_w_icons") ||
        !db.hasTable("moz_icons_to_pages")) {
        return;
    }
    // Three tables read apart and joined here: a join's plan follows the
    // database's statistics, which may be stale enough to make it quadratic.
    struct Page {
        std::int64_t id;
        Span url;
    };
    struct Pages {
        std::vector<Page> rows;
        TextPool urls;
    };
    std::vector<Pages> pageParts(sharing.threads);
    std::vector<std::vector<std::pair<std::int64_t, std::int64_t>>> widthParts(sharing.threads);
    std::vector<std::pair<std::int64_t, std::int64_t>> links; // page, icon
    auto readPages = [&](SqliteDatabase& part, const RowRange* range, std::size_t k) {
        std::string sql = inRange("SELECT id, page_url FROM moz_pages_w_icons", "rowid", range);
        SqliteStatement query(part, sql.c_str());
        bindRange(query, range);
        while (query.Step()) {
            pageParts[k].rows.push_back({query.integer(0), pageParts[k].urls.keep(query.text(1))});
        }
        return !query.failed();
    };
    auto readWidths = [&](SqliteDatabase& part, const RowRange* range, std::size_t k) {
        std::string sql = inRange("SELECT id, width FROM moz_icons", "rowid", range);
        SqliteStatement query(part, sql.c_str());
        bindRange(query, range);
        while (query.Step()) {
            widthParts[k].emplace_back(query.integer(0), query.integer(1));
        }
        return !query.failed();
    };
    std::string failure;
    Sharing one{1, 1};
    bool linked = readInParts(copy, "moz_pages_w_icons", one, readPages, failure) &&
                  readInParts(copy, "moz_icons", one, readWidths, failure);
    if (linked) {
        SqliteStatement query(db, "SELECT page_id, icon_id FROM moz_icons_to_pages");
        while (query.Step()) {
            links.emplace_back(query.integer(0), query.integer(1));
        }
        linked = !query.failed();
        failure = db.error();
    }
    if (!linked) {
        warnings.push_back("the icons cannot be read: " + failure);
        return;
    }
    std::unordered_map<std::int64_t, std::int64_t> widths;
    for (const auto& part : widthParts) {
        for (const auto& [icon, width] : part) {
            widths[icon] = width;
        }
    }
    // Page after page, each page's icons in the order of their ids.
    std::sort(links.begin(), links.end());
    for (Pages& part : pageParts) {
        for (const Page& page : part.rows) {
            std::string_view url = TextPool::text(page.url);
            auto link =
                std::lower_bound(links.begin(), links.end(), std::make_pair(page.id, INT64_MIN));
            for (; link != links.end() && link->first == page.id; ++link) {
                auto width = widths.find(link->second);
                if (width == widths.end()) {
                    continue;
                }
                auto at = places.pageIcons.find(url);
                if (at == places.pageIcons.end()) {
                    places.pageIcons.emplace(url, IconTable::Chosen{link->second});
                } else if (better(width->second, widths[at->second.id])) {
                    at->second.id = link->second;
                }
            }
        }
        places.pages.push_back(std::move(part.urls));
    }
    std::unordered_set<std::int64_t> chosen;
    for (const auto& [page, icon] : places.pageIcons) {
        chosen.insert(icon.id);
    }
    std::vector<std::vector<std::pair<std::int64_t, Icon>>> parts(sharing.threads);
    std::vector<TextPool> images(sharing.threads);
    auto read = [&](SqliteDatabase& part, const RowRange* range, std::size_t k) {
        std::string sql = inRange("SELECT id, icon_url, data FROM moz_icons", "rowid", range);
        SqliteStatement query(part, sql.c_str());
        bindRange(query, range);
        while (query.Step()) {
            if (chosen.count(query.integer(0)) == 0) {
                continue;
            }
            Icon icon;
            std::string_view url = query.text(1);
            AttributeText attributes;
            attributes.addEncoded("ICON_URI", url);
            std::string_view data = query.blob(2);
            // The export leaves out the image of the browser's own icons.
            if (!data.empty() && !url.starts_with("chrome:")) {
                attributes.append(" ICON=\"data:");
                attributes.append(imageType(data));
                attributes.append(";base64,");
                icon.image = images[k].keep(data);
            }
            icon.head = attributes.text();
            parts[k].emplace_back(query.integer(0), std::move(icon));
        }
        return !query.failed();
    };
    std::string error;
    if (!readInParts(copy, "moz_icons", sharing, read, error)) {
        warnings.push_back("the icons cannot be read: " + error);
        places.pageIcons.clear();
        return;
    }
    for (TextPool& pool : images) {
        places.images.push_back(std::move(pool));
    }
    // In the parts' order, so that of two rows with one id the later counts.
    places.icons.reserve(chosen.size());
    for (auto& part : parts) {
        for (auto& [id, icon] : part) {
            places.icons[id] = std::move(icon);
        }
    }
    for (auto& [page, icon] : places.pageIcons) {
        if (auto found = places.icons.find(icon.id); found != places.icons.end()) {
            icon.icon = &found->second;
        }
    }
    // A private folder of files goes at once; the image may go meanwhile.
    if (copy.inMemory) {
        discardSoon(std::move(held));
    }
}

// The dates of a tag as the export writes them.
void addDates(AttributeText& attributes, const Row& row) {
    if (row.added != 0) {
        attributes.addNumber("ADD_DATE", seconds(row.added));
    }
    if (row.modified != 0) {
        attributes.addNumber("LAST_MODIFIED", seconds(row.modified));
    }
}

// Makes the bookmarks' texts, their icons' digits the most of them, on all
// cores; each thread fills blocks of its own.
class BookmarkTextMaker {
public:
    explicit BookmarkTextMaker(const Places& places) : m_places(places) {}

    // The texts of each bookmark row that will be laid out, by row.
    std::vector<EntryTexts> make() {
        std::vector<bool> wanted = laidRows();
        std::size_t rows = m_places.rows.size();
        return makeEntryTexts(
            rows, m_places.sharing.partsFor(rows), [&](std::size_t i, StoreText& text) {
                thread_local AttributeText head;
                thread_local AttributeText tail;
                const Row& row = m_places.rows[i];
                return row.type == kBookmark && wanted[i] ? textsOf(row, text, head, tail)
                                                          : EntryTexts{};
            });
    }

    // The texts of a row left out above (a bookmark of a tag folder that a
    // damaged database puts among the bookmarks).
    EntryTexts late(const Row& row) {
        AttributeText head;
        AttributeText tail;
        return textsOf(row, m_late, head, tail);
    }

private:
    // The bookmarks in tag folders only tag their places: no entry shows them.
    std::vector<bool> laidRows() const {
        std::vector<bool> wanted(m_places.rows.size(), true);
        const Row* tagsRoot = m_places.find(kFirefoxTagsGuid);
        auto tags =
            tagsRoot == nullptr ? m_places.children.end() : m_places.children.find(tagsRoot->id);
        if (tags == m_places.children.end()) {
            return wanted;
        }
        for (std::size_t i = tags->second.first; i < tags->second.second; ++i) {
            if (auto tagged = m_places.children.find(m_places.rows[i].id);
                tagged != m_places.children.end() && m_places.rows[i].type == kFolder) {
                for (std::size_t k = tagged->second.first; k < tagged->second.second; ++k) {
                    wanted[k] = false;
                }
            }
        }
        return wanted;
    }

    EntryTexts textsOf(const Row& row, StoreText& text, AttributeText& head,
                       AttributeText& tail) const {
        std::string_view url = m_places.text(row.url);
        head.clear();
        addDates(head, row);
        const Icon* icon = nullptr;
        if (auto found = m_places.icons.pageIcons.find(url);
            found != m_places.icons.pageIcons.end()) {
            icon = found->second.icon;
        }
        tail.clear();
        if (auto keyword = m_places.keywords.find(row.place); keyword != m_places.keywords.end()) {
            tail.addEncoded("SHORTCUTURL", keyword->second.keyword);
            if (!keyword->second.postData.empty()) {
                tail.addEncoded("POST_DATA", keyword->second.postData);
            }
        }
        if (auto tags = m_places.tags.find(row.place); tags != m_places.tags.end()) {
            tail.addEncoded("TAGS", tags->second);
        }
        tail.add("GUID", m_places.text(row.guid));
        // The attributes written straight into their block, the icon's
        // digits too.
        std::size_t size = head.text().size() + tail.text().size();
        if (icon != nullptr) {
            size +=
                icon->head.size() + (icon->image.size == 0 ? 0 : base64Size(icon->image.size) + 1);
        }
        char* start = text.room(size);
        char* at = start;
        auto put = [&](std::string_view bytes) {
            std::memcpy(at, bytes.data(), bytes.size());
            at += bytes.size();
        };
        put(head.text());
        if (icon != nullptr) {
            put(icon->head);
            if (icon->image.size != 0) {
                at = writeBase64(at, TextPool::text(icon->image));
                *at++ = '"';
            }
        }
        put(tail.text());
        EntryTexts texts;
        texts.attributes = text.finish(static_cast<std::size_t>(at - start));
        texts.url = text.encoded(url);
        texts.title = text.encoded(m_places.text(row.title));
        return texts;
    }

    const Places& m_places;
    StoreText m_late;
};

// Lays the folders out as the export does.
class PlacesLayout {
public:
    PlacesLayout(const Places& places, StoreBuilder& builder, ProgressTicker& ticker)
        : m_places(places), m_builder(builder), m_ticker(ticker) {}

    bool lay(Folder* root) {
        m_texts = m_maker.make();
        // The special folders follow the menu's own entries.
        if (const Row* menu = m_places.find(kFirefoxMenuGuid)) {
            m_expanded.insert(menu->id);
            if (!fill(menu->id, root)) {
                return false;
            }
        }
        struct Special {
            const char* guid;
            const char* name;
            const char* marker;
        };
        for (const Special& special :
             {Special{kFirefoxToolbarGuid, "Bookmarks Toolbar", "PERSONAL_TOOLBAR_FOLDER"},
              Special{kFirefoxUnfiledGuid, "Other Bookmarks", "UNFILED_BOOKMARKS_FOLDER"},
              Special{kFirefoxMobileGuid, "Mobile Bookmarks", nullptr}}) {
            const Row* folder = m_places.find(special.guid);
            if (folder == nullptr || m_places.children.count(folder->id) == 0) {
                continue;
            }
            AttributeText& attributes = dates(*folder);
            if (special.marker != nullptr) {
                attributes.add(special.marker, "true");
            }
            attributes.add("GUID", special.guid);
            Folder* item = m_builder.addFolder(root, special.name, attributes.text());
            queue(folder->id, item);
        }
        while (!m_work.empty()) {
            auto [id, item] = m_work.front();
            m_work.pop_front();
            if (!fill(id, item)) {
                return false;
            }
        }
        return true;
    }

private:
    void queue(std::int64_t id, Folder* item) {
        // A database whose parents run in a circle must not make the walk
        // go round for ever.
        if (m_expanded.insert(id).second) {
            m_work.emplace_back(id, item);
        }
    }

    // The attributes of one tag, starting with its dates.
    AttributeText& dates(const Row& row) {
        m_attributes.clear();
        addDates(m_attributes, row);
        return m_attributes;
    }

    bool fill(std::int64_t id, Folder* folder) {
        auto range = m_places.children.find(id);
        if (range == m_places.children.end()) {
            return true;
        }
        for (std::size_t i = range->second.first; i < range->second.second; ++i) {
            const Row& row = m_places.rows[i];
            if (row.type == kFolder) {
                AttributeText& attributes = dates(row);
                attributes.add("GUID", m_places.text(row.guid));
                Folder* item =
                    m_builder.addFolder(folder, m_places.text(row.title), attributes.text());
                describe(row, m_builder.folderRecord(item));
                queue(row.id, item);
            } else if (row.type == kSeparator) {
                m_builder.addSeparator(folder);
            } else if (row.type == kBookmark) {
                EntryTexts& texts = m_texts[i];
                if (texts.attributes.empty()) {
                    texts = m_maker.late(row);
                }
                Entry* item =
                    m_builder.addBookmark(folder, std::move(texts.url), std::move(texts.title),
                                          std::move(texts.attributes));
                describe(row, *item);
            }
            if (!m_ticker.Step()) {
                return false;
            }
        }
        return true;
    }

    void describe(const Row& row, Entry& item) {
        if (auto description = m_places.descriptions.find(row.id);
            description != m_places.descriptions.end()) {
            m_builder.setComment(item, description->second);
        }
    }

    const Places& m_places;
    StoreBuilder& m_builder;
    ProgressTicker& m_ticker;
    std::deque<std::pair<std::int64_t, Folder*>> m_work;
    std::unordered_set<std::int64_t> m_expanded;
    AttributeText m_attributes;
    BookmarkTextMaker m_maker{m_places};
    std::vector<EntryTexts> m_texts; // by row
};

std::string beside(const std::string& path, const char* name) {
    std::size_t slash = path.rfind('/');
    return (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + name;
}

} // namespace

StoreResult readFirefoxPlaces(const std::string& path, FolderTree& tree, Folder* root,
                              const ThemeColors& colors, const StoreProgress& progress,
                              std::size_t rowsPerPart) {
    StoreResult result;
    auto held = std::make_unique<Places>();
    Places& places = *held;
    places.sharing = {std::max<std::size_t>(rowsPerPart, 1),
                      std::min<std::size_t>(usableCores(), 12)};
    // The icons are read meanwhile, from their own database.
    std::jthread iconReader([&] {
        try {
            readIcons(beside(path, "favicons.sqlite"), places.sharing, places.icons);
        } catch (const std::exception&) {
            places.icons = IconTable{};
        }
    });
    auto database = std::make_unique<PrivateDatabase>();
    PrivateDatabase& copy = *database;
    if (result.status = openPrivate(path, copy); !result.status) {
        return result;
    }
    SqliteDatabase& db = copy.db;
    // A damaged header shows at the first look at the schema.
    if (!db.execute("SELECT count(*) FROM sqlite_master")) {
        result.status = damaged(db);
        return result;
    }
    if (!isPlacesDatabase(db)) {
        result.status = storeFailure(kNotFirefoxDatabase);
        return result;
    }
    std::uint64_t count = 0;
    {
        SqliteStatement query(db, "SELECT count(*) FROM moz_bookmarks");
        if (!query.Step()) {
            result.status = damaged(db);
            return result;
        }
        count = static_cast<std::uint64_t>(query.integer(0));
    }
    ProgressTicker ticker(progress, count * 2);
    places.rows.reserve(count);
    if (result.status = readRows(copy, places, ticker); !result.status) {
        result.cancelled = ticker.stopped();
        return result;
    }
    if (places.find(kFirefoxMenuGuid) == nullptr) {
        result.status = storeFailure(kNotFirefoxDatabase);
        return result;
    }
    for (auto read : {readTags, readKeywords, readDescriptions}) {
        if (result.status = read(db, places); !result.status) {
            return result;
        }
    }
    iconReader.join();
    result.warnings = places.icons.warnings;

    StoreBuilder builder(tree, colors);
    PlacesLayout layout(places, builder, ticker);
    bool laid = layout.lay(root);
    if (!laid || !ticker.finish()) {
        result.cancel();
    }
    // The tree holds copies of the texts: what was read may go meanwhile.
    if (copy.inMemory) {
        discardSoon(std::move(database));
    }
    discardSoon(std::move(held));
    return result;
}

} // namespace pinbox::stores
