/*
 * Turns a folder tree into browser stores: Firefox's two SQLite databases or Chromium's JSON
 * bookmarks. For Firefox, fixture databases are copied into the profile, emptied and refilled in
 * one transaction each; tags are gathered during the walk and written last. For Chromium, the JSON
 * is built in memory while the same names and addresses go into a checksum, because the checksum
 * stands ahead of the roots in the file. Both writers walk with visitInFileOrder and hand out ids
 * from running counters.
 */
#include "StoreGenerator.h"

#include "model/Entities.h"
#include "model/FolderContents.h"
#include "model/TagAttributes.h"
#include "stores/ChromiumChecksum.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace {

// Owns one SQLite connection. Statements prepared on it must be finalized first, as sqlite3_close
// refuses to close while one remains.
class Database {
public:
    explicit Database(const std::string& path) {
        if (sqlite3_open(path.c_str(), &m_db) != SQLITE_OK) {
            throw std::runtime_error("cannot open " + path);
        }
    }
    ~Database() { sqlite3_close(m_db); }
    // Takes several statements separated by semicolons; sqlite3_exec stops at the first that
    // fails, leaving the later ones unrun.
    void run(const char* sql) {
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
            throw std::runtime_error(sqlite3_errmsg(m_db));
        }
    }
    sqlite3* handle() { return m_db; }

private:
    sqlite3* m_db = nullptr;
};

// A prepared INSERT: values bound by position, then Run.
class Insert {
public:
    // Keeps a reference to `db`, which must therefore outlive this object.
    Insert(Database& db, const char* sql) : m_db(db) {
        if (sqlite3_prepare_v2(db.handle(), sql, -1, &m_stmt, nullptr) != SQLITE_OK) {
            throw std::runtime_error(sqlite3_errmsg(db.handle()));
        }
    }
    ~Insert() { sqlite3_finalize(m_stmt); }
    // Positions count from 1, as SQLite numbers its parameters. Each binder returns the object
    // itself so that calls can be chained.
    Insert& integer(int index, std::int64_t value) {
        sqlite3_bind_int64(m_stmt, index, value);
        return *this;
    }
    Insert& null(int index) {
        sqlite3_bind_null(m_stmt, index);
        return *this;
    }
    Insert& text(int index, std::string_view text) {
        // SQLITE_TRANSIENT makes SQLite take its own copy, so callers may pass temporaries that
        // are gone before run().
        sqlite3_bind_text(m_stmt, index, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT);
        return *this;
    }
    Insert& blob(int index, std::string_view bytes) {
        sqlite3_bind_blob(m_stmt, index, bytes.data(), static_cast<int>(bytes.size()),
                          SQLITE_TRANSIENT);
        return *this;
    }
    void run() {
        if (sqlite3_step(m_stmt) != SQLITE_DONE) {
            throw std::runtime_error(sqlite3_errmsg(m_db.handle()));
        }
        // A reset readies the statement for the next row but keeps its bindings. Clearing them as
        // well means that a parameter left unbound next time is NULL, not the previous row's
        // value.
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }

private:
    Database& m_db;
    sqlite3_stmt* m_stmt = nullptr;
};

// Replaces the target's contents. An empty source counts as a failure too, since inserting no
// characters from the buffer sets the output's failbit.
void copy(const std::string& from, const std::string& to) {
    std::ifstream in(from, std::ios::binary);
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    out << in.rdbuf();
    if (!in || !out) {
        throw std::runtime_error("cannot copy " + from);
    }
}

// Reads the leading digits of an attribute: "12x" gives 12. A missing attribute, one without
// leading digits or one out of range gives 0.
std::int64_t Number(std::string_view attributes, std::string_view name) {
    std::string_view text = findAttribute(attributes, name).value_or("0");
    std::int64_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// Gathers six bits per character and emits a byte whenever eight are there. For "TWFu", T (19) and
// W (22) make 1238 in twelve bits; shifting out the lower four leaves 77, "M", and the rest gives
// "an".
std::string base64Decoded(std::string_view text) {
    std::string out;
    unsigned value = 0;
    int bits = 0;
    for (char c : text) {
        int digit = c >= 'A' && c <= 'Z'   ? c - 'A'
                    : c >= 'a' && c <= 'z' ? c - 'a' + 26
                    : c >= '0' && c <= '9' ? c - '0' + 52
                    : c == '+'             ? 62
                    : c == '/'             ? 63
                                           : -1;
        // Padding, line breaks and other characters outside the alphabet are skipped, and fewer
        // than eight bits left at the end are dropped.
        if (digit < 0) {
            continue;
        }
        value = value << 6 | static_cast<unsigned>(digit);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((value >> bits) & 0xFF);
        }
    }
    return out;
}

// Twelve characters, as Firefox's GUIDs have.
std::string guid(const char* kind, std::int64_t n) {
    // With a one-letter kind, guid("b", 101) is "b", eight zeros and "101". The min keeps the
    // unsigned subtraction from wrapping when a number has more than eleven digits.
    std::string digits = std::to_string(n);
    return kind + std::string(11 - std::min<std::size_t>(11, digits.size()), '0') + digits;
}

// Fills both databases from one tree. fill() notes which places each tag names and tags() writes
// those notes out, so tags() must come afterwards. The prepared statements belong to the two
// connections, so the writer has to be destroyed before them.
class FirefoxWriter {
public:
    FirefoxWriter(Database& places, Database& icons, const FolderTree& tree)
        : m_tree(tree),
          m_bookmark(places, "INSERT INTO moz_bookmarks (id, type, fk, parent, position, title, "
                             "dateAdded, lastModified, guid) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
          m_place(places, "INSERT INTO moz_places (id, url, title, guid, url_hash) "
                          "VALUES (?, ?, ?, ?, 0)"),
          m_keyword(places, "INSERT INTO moz_keywords (keyword, place_id, post_data) "
                            "VALUES (?, ?, ?)"),
          m_icon(icons, "INSERT INTO moz_icons (id, icon_url, fixed_icon_url_hash, width, data) "
                        "VALUES (?, ?, 0, 16, ?)"),
          m_page(icons, "INSERT INTO moz_pages_w_icons (id, page_url, page_url_hash) "
                        "VALUES (?, ?, 0)"),
          m_iconPage(icons, "INSERT INTO moz_icons_to_pages (page_id, icon_id) VALUES (?, ?)") {}

    // The entries and subfolders of `folder` into the folder row `id`.
    void fill(Folder* folder, std::int64_t id) {
        // Both callbacks share this counter, so subfolders, bookmarks and separators are numbered
        // in one sequence from 0 within their folder.
        std::int64_t position = 0;
        visitInFileOrder(
            m_tree, folder,
            [&](Folder* child) {
                // The child's record supplies the dates for its row. That row is inserted before
                // descending, because its id becomes the parent of everything inside.
                const Entry& record = *m_tree.contentsOf(child)->m_record;
                std::int64_t childId =
                    Row(2, id, position++, decodeEntities(m_tree.nameOf(child)), record);
                fill(child, childId);
            },
            [&](Entry* entry) { writeEntry(*entry, id, position++); });
    }

    // The tag folders, each with a bookmark for each place it tags.
    void tags() {
        // Each tag becomes a type 2 row with parent 4, and each place noted for it a type 1 row
        // beneath, pointing at the moz_places row that the bookmark itself uses. The map yields
        // the tags sorted by name.
        for (const auto& [name, places] : m_tags) {
            std::int64_t tagId = ++m_lastId;
            m_bookmark.integer(1, tagId).integer(2, 2).null(3).integer(4, 4).integer(5, 0).text(
                6, name);
            m_bookmark.integer(7, 0).integer(8, 0).text(9, guid("t", tagId)).run();
            for (std::int64_t place : places) {
                std::int64_t id = ++m_lastId;
                m_bookmark.integer(1, id)
                    .integer(2, 1)
                    .integer(3, place)
                    .integer(4, tagId)
                    .integer(5, 0)
                    .text(6, "");
                m_bookmark.integer(7, 0).integer(8, 0).text(9, guid("b", id)).run();
            }
        }
    }

private:
    // Inserts one moz_bookmarks row and returns its id. Callers pass type 1 for a bookmark, 2 for
    // a folder and 3 for a separator; without a place, fk is NULL.
    std::int64_t Row(int type, std::int64_t parent, std::int64_t position, std::string_view title,
                     const Entry& item, std::int64_t place = -1) {
        std::int64_t id = ++m_lastId;
        m_bookmark.integer(1, id)
            .integer(2, type)
            .integer(4, parent)
            .integer(5, position)
            .text(6, title);
        if (place >= 0) {
            m_bookmark.integer(3, place);
        } else {
            m_bookmark.null(3);
        }
        // The attributes hold seconds and the columns microseconds: 1420070400 is stored as
        // 1420070400000000. A missing date stays 0.
        m_bookmark.integer(7, Number(item.attributes(), "ADD_DATE") * 1000000);
        m_bookmark.integer(8, Number(item.attributes(), "LAST_MODIFIED") * 1000000);
        m_bookmark.text(9, guid("b", id)).run();
        return id;
    }

    void writeEntry(const Entry& entry, std::int64_t parent, std::int64_t position) {
        // A separator takes only a bookmark row, so it returns before a place id is used up.
        if (entry.isSeparator()) {
            Row(3, parent, position, "", entry);
            return;
        }
        std::string url = decodeEntities(entry.url());
        std::string title = decodeEntities(entry.title());
        std::int64_t place = ++m_lastPlace;
        m_place.integer(1, place).text(2, url).text(3, title).text(4, guid("p", place)).run();
        Row(1, parent, position, title, entry, place);
        std::string_view attributes = entry.attributes();
        if (auto keyword = findAttribute(attributes, "SHORTCUTURL")) {
            m_keyword.text(1, decodeEntities(*keyword)).integer(2, place);
            // A keyword without POST_DATA gets an empty string here, not NULL.
            m_keyword.text(3, decodeEntities(findAttribute(attributes, "POST_DATA").value_or("")));
            m_keyword.run();
        }
        if (auto tags = findAttribute(attributes, "TAGS")) {
            // Names are split at commas without trimming: "a,b" adds this place to two tags, while
            // an empty value adds none. The rows themselves wait for tags().
            std::stringstream names(decodeEntities(*tags));
            for (std::string name; std::getline(names, name, ',');) {
                m_tags[name].push_back(place);
            }
        }
        if (auto icon = findAttribute(attributes, "ICON")) {
            std::int64_t iconId = ++m_lastIcon;
            std::string iconUrl(findAttribute(attributes, "ICON_URI").value_or(""));
            // Covers a missing ICON_URI as well as an empty one. The icon's id in the made-up
            // address keeps such addresses distinct.
            if (iconUrl.empty()) {
                iconUrl = "https://icons.example.org/" + std::to_string(iconId) + ".png";
            }
            // In a data URI the base64 text follows the comma; a value without a comma is decoded
            // whole.
            std::size_t comma = icon->find(',');
            m_icon.integer(1, iconId).text(2, decodeEntities(iconUrl));
            m_icon.blob(
                3, base64Decoded(icon->substr(comma == std::string_view::npos ? 0 : comma + 1)));
            m_icon.run();
            // The icon's id serves as the page's id too, so the linking row pairs equal numbers,
            // such as 101 with 101.
            m_page.integer(1, iconId).text(2, url).run();
            m_iconPage.integer(1, iconId).integer(2, iconId).run();
        }
    }

    const FolderTree& m_tree;
    Insert m_bookmark;
    Insert m_place;
    Insert m_keyword;
    Insert m_icon;
    Insert m_page;
    Insert m_iconPage;
    // Incremented before use, so the first new row is 101, clear of the fixture rows up to 6 that
    // generateFirefoxStore keeps.
    std::int64_t m_lastId = 100;
    std::int64_t m_lastPlace = 100;
    std::int64_t m_lastIcon = 100;
    // Tag name to the ids of its places, in the order the entries were visited.
    std::map<std::string, std::vector<std::int64_t>> m_tags;
};

// Appends a quoted JSON string. Bytes from 0x20 up, other than quotes and backslashes, are copied
// unchanged, so UTF-8 text stays as it is.
void putJsonString(std::string& out, std::string_view text) {
    out += '"';
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        } else {
            out += c;
        }
    }
    out += '"';
}

// Microseconds from 1601 to 1970.
constexpr std::int64_t kEpochOffset = 11644473600000000;

// Ids and checksum run on across all roots, so one writer serves a whole file and sum() is to be
// called after the last root.
class ChromiumWriter {
public:
    explicit ChromiumWriter(const FolderTree& tree) : m_tree(tree) {}

    void writeFolder(std::string& out, Folder* folder, std::string_view name, const Entry& record,
                     int indent) {
        // The folder takes its id and enters the checksum before its children, although its own
        // fields follow them in the JSON.
        std::string id = std::to_string(++m_lastId);
        m_checksum.addFolder(id, name);
        out += "{\"children\": [";
        // Shared by both callbacks: a comma goes in front of each item but the first, whether that
        // is a folder or a bookmark.
        bool first = true;
        visitInFileOrder(
            m_tree, folder,
            [&](Folder* child) {
                out += first ? "\n" : ",\n";
                first = false;
                writeFolder(out, child, decodeEntities(m_tree.nameOf(child)),
                            *m_tree.contentsOf(child)->m_record, indent + 1);
            },
            [&](Entry* entry) {
                // Separators are not written. Returning before the comma keeps the list valid
                // JSON.
                if (entry->isSeparator()) {
                    return;
                }
                out += first ? "\n" : ",\n";
                first = false;
                Bookmark(out, *entry);
            });
        out += "],\n \"date_added\": \"" + time(record, "ADD_DATE") + "\", \"date_modified\": \"" +
               time(record, "LAST_MODIFIED") + "\", \"guid\": \"" + uuid(m_lastId) +
               "\", \"id\": \"" + id + "\", \"name\": ";
        putJsonString(out, name);
        out += ", \"type\": \"folder\"}";
    }

    std::string sum() { return m_checksum.hex(); }

private:
    static std::string time(const Entry& item, const char* name) {
        // Moves seconds since 1970 to microseconds since 1601: 1420070400 becomes
        // 13064544000000000. Zero stays 0, so an absent date does not turn into the start of 1970.
        std::int64_t seconds = Number(item.attributes(), name);
        return std::to_string(seconds == 0 ? 0 : seconds * 1000000 + kEpochOffset);
    }
    static std::string uuid(std::int64_t n) {
        // Pads the number to the twelve digits of the last group: 7 gives
        // 00000000-0000-4000-8000-000000000007.
        std::string digits = std::to_string(n);
        return "00000000-0000-4000-8000-" +
               std::string(12 - std::min<std::size_t>(12, digits.size()), '0') + digits;
    }

    void Bookmark(std::string& out, const Entry& entry) {
        std::string id = std::to_string(++m_lastId);
        std::string name = decodeEntities(entry.title());
        std::string url = decodeEntities(entry.url());
        // The checksum gets the decoded text before JSON escaping, which is what a reader has
        // after parsing the file.
        m_checksum.addBookmark(id, name, url);
        out += "{\"date_added\": \"" + time(entry, "ADD_DATE") +
               "\", \"date_last_used\": \"0\", \"guid\": \"" + uuid(m_lastId) + "\", \"id\": \"" +
               id + "\", \"name\": ";
        putJsonString(out, name);
        out += ", \"type\": \"url\", \"url\": ";
        putJsonString(out, url);
        out += "}";
    }

    const FolderTree& m_tree;
    pinbox::stores::ChromiumChecksum m_checksum;
    std::int64_t m_lastId = 0;
};

} // namespace

// Puts the contents of `root` under bookmark row 2; `root` itself gets no row.
void generateFirefoxStore(const std::string& fixtureDirectory, const std::string& profile,
                          const FolderTree& tree, Folder* root) {
    copy(fixtureDirectory + "/firefox-places.sqlite", profile + "/places.sqlite");
    copy(fixtureDirectory + "/firefox-favicons.sqlite", profile + "/favicons.sqlite");
    Database places(profile + "/places.sqlite");
    Database icons(profile + "/favicons.sqlite");
    // Firefox's own page size (the fixtures are made small with 1 KB pages),
    // and only the roots of the fixture's bookmarks.
    places.run("PRAGMA page_size = 32768; VACUUM;");
    // VACUUM rebuilds the file with the new page size. It cannot run inside a transaction, so it
    // has to come before BEGIN.
    icons.run("PRAGMA page_size = 32768; VACUUM;");
    // The transaction stays open for the whole refill, sparing a commit per row. If an exception
    // leaves the function, closing the connection rolls it back.
    places.run("BEGIN; DELETE FROM moz_bookmarks WHERE id > 6; DELETE FROM moz_places; "
               "DELETE FROM moz_keywords;");
    icons.run("BEGIN; DELETE FROM moz_icons_to_pages; DELETE FROM moz_pages_w_icons; "
              "DELETE FROM moz_icons;");
    {
        // The enclosing block ends the writer, and so finalizes its statements, before the commits
        // and well before the connections close.
        FirefoxWriter writer(places, icons, tree);
        writer.fill(root, 2);
        writer.tags();
    }
    places.run("COMMIT");
    icons.run("COMMIT");
}

void generateChromiumBookmarks(const std::string& path, const FolderTree& tree, Folder* root) {
    ChromiumWriter writer(tree);
    std::string roots = "{\"bookmark_bar\": ";
    Entry none(ThemeColors{});
    writer.writeFolder(roots, root, "Bookmarks bar", none, 1);
    // These roots follow the bar through the same writer, continuing its ids and checksum.
    for (const char* name : {"other", "synced"}) {
        roots += std::string(",\n\"") + name + "\": ";
        FolderTree nothing;
        Folder* folder = insertFolder(nothing, "", FolderKind::Root, kTopLevel, ThemeColors{});
        writer.writeFolder(roots, folder,
                           name == std::string("other") ? "Other bookmarks" : "Mobile bookmarks",
                           none, 1);
    }
    roots += "}";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // All roots are complete by now, so the sum covers each of them.
    out << "{\n\"checksum\": \"" << writer.sum() << "\",\n\"roots\": " << roots
        << ",\n\"version\": 1\n}\n";
    if (!out) {
        throw std::runtime_error("cannot write " + path);
    }
}
