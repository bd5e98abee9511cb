#include "stores/ChromiumBookmarks.h"

#include "stores/ChromiumChecksum.h"
#include "stores/JsonDocument.h"
#include "stores/ProfileFile.h"
#include "stores/StoreBuilder.h"
#include "stores/StoreErrors.h"

#include <charconv>

namespace pinbox::stores {

namespace {

using Kind = JsonDocument::Kind;
using Index = JsonDocument::Index;

// Microseconds from 1601 to 1970.
constexpr std::int64_t kEpochOffset = 11644473600000000;

// A time as the export writes it: seconds since 1970; 0 for none.
std::int64_t Seconds(std::string_view microseconds) {
    std::int64_t value = 0;
    auto parsed =
        std::from_chars(microseconds.data(), microseconds.data() + microseconds.size(), value);
    if (parsed.ec != std::errc() || value == 0) {
        return 0;
    }
    return (value - kEpochOffset) / 1000000;
}

class ChromiumLayout {
public:
    ChromiumLayout(const JsonDocument& json, StoreBuilder& builder, ProgressTicker& ticker)
        : m_json(json), m_builder(builder), m_ticker(ticker) {}

    // False when reading is to stop.
    bool Lay(Index roots, Folder* into) {
        Index bar = m_json.Member(roots, "bookmark_bar");
        if (m_json.Is(bar, Kind::Object)) {
            AttributeText attributes = FolderDates(bar);
            attributes.add("PERSONAL_TOOLBAR_FOLDER", "true");
            if (!layFolder(bar, into, &attributes)) {
                return false;
            }
        }
        // The export writes the other and mobile bookmarks without their
        // folders.
        for (const char* name : {"other", "synced"}) {
            Index folder = m_json.Member(roots, name);
            if (m_json.Is(folder, Kind::Object)) {
                Checksum(folder);
                if (!Children(folder, into)) {
                    return false;
                }
            }
        }
        return true;
    }

    std::string Sum() { return m_checksum.Hex(); }
    std::size_t Skipped() const { return m_skipped; }

private:
    AttributeText FolderDates(Index node) const {
        AttributeText attributes;
        attributes.AddNumber("ADD_DATE", Seconds(m_json.String(node, "date_added")));
        attributes.AddNumber("LAST_MODIFIED", Seconds(m_json.String(node, "date_modified")));
        return attributes;
    }

    void Identify(AttributeText& attributes, Index node) const {
        attributes.AddEncoded("GUID", m_json.String(node, "guid"));
        attributes.AddEncoded("ID", m_json.String(node, "id"));
    }

    void Checksum(Index folder) {
        m_checksum.AddFolder(m_json.String(folder, "id"), m_json.String(folder, "name"));
    }

    // A folder with its tag; `attributes` already holds its dates.
    bool layFolder(Index node, Folder* parent, AttributeText* attributes) {
        Checksum(node);
        Identify(*attributes, node);
        Folder* folder =
            m_builder.AddFolder(parent, m_json.String(node, "name"), attributes->Text());
        return Children(node, folder);
    }

    bool Children(Index node, Folder* folder) {
        Index children = m_json.Member(node, "children");
        if (!m_json.Is(children, Kind::Array)) {
            return true;
        }
        for (Index child = m_json.At(children).child; child != JsonDocument::kNone;
             child = m_json.At(child).next) {
            if (!m_ticker.Step()) {
                return false;
            }
            std::string_view type = m_json.String(child, "type");
            if (type == "url") {
                std::string_view url = m_json.String(child, "url");
                std::string_view name = m_json.String(child, "name");
                m_checksum.AddBookmark(m_json.String(child, "id"), name, url);
                AttributeText attributes;
                attributes.AddNumber("ADD_DATE", Seconds(m_json.String(child, "date_added")));
                Identify(attributes, child);
                m_builder.AddBookmark(folder, url, name, attributes.Text());
            } else if (type == "folder") {
                AttributeText attributes = FolderDates(child);
                if (!layFolder(child, folder, &attributes)) {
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
    ChromiumChecksum m_checksum;
    std::size_t m_skipped = 0;
};

// Whether the text is Chromium's: an object whose "roots" hold the
// bookmarks bar as a folder.
Index RootsOf(const JsonDocument& json) {
    Index roots = json.Member(json.Root(), "roots");
    Index bar = json.Member(roots, "bookmark_bar");
    if (!json.Is(bar, Kind::Object) || json.String(bar, "type") != "folder") {
        return JsonDocument::kNone;
    }
    return roots;
}

} // namespace

StoreResult ReadChromiumText(std::string_view text, FolderTree& tree, Folder* root,
                             const ThemeColors& colors, const StoreProgress& progress,
                             bool account) {
    StoreResult result;
    JsonDocument json;
    if (!json.Parse(text)) {
        result.status = StoreFailure(kNotChromiumFile, json.Error());
        return result;
    }
    Index roots = RootsOf(json);
    if (roots == JsonDocument::kNone) {
        result.status = StoreFailure(kNotChromiumFile);
        return result;
    }
    ProgressTicker ticker(progress, text.size() / 200 + 1);
    StoreBuilder builder(tree, colors);
    Folder* into = root;
    if (account) {
        AttributeText attributes;
        attributes.add("ACCOUNT_BOOKMARKS", "true");
        into = builder.AddFolder(root, kAccountBookmarksName, attributes.Text());
    }
    ChromiumLayout layout(json, builder, ticker);
    bool laid = layout.Lay(roots, into);
    if (!laid || !ticker.Finish()) {
        result.status = StoreFailure(kCancelled);
        result.cancelled = true;
        return result;
    }
    std::string_view stored = json.String(json.Root(), "checksum");
    if (!stored.empty() && stored != layout.Sum()) {
        result.warnings.emplace_back(kChecksumMismatch);
    }
    if (layout.Skipped() > 0) {
        result.warnings.push_back(std::to_string(layout.Skipped()) +
                                  " entries of an unknown kind were left out");
    }
    return result;
}

StoreResult ReadChromiumBookmarks(const std::string& path, FolderTree& tree, Folder* root,
                                  const ThemeColors& colors, const StoreProgress& progress) {
    StoreResult result;
    std::string bytes;
    if (result.status = ReadProfileFile(path, bytes); !result.status) {
        return result;
    }
    return ReadChromiumText(bytes, tree, root, colors, progress,
                            LastComponent(path) == "AccountBookmarks");
}

StoreResult ReadChromiumProfile(const std::string& folder, FolderTree& tree, Folder* root,
                                const ThemeColors& colors, const StoreProgress& progress) {
    StoreResult result;
    bool any = false;
    for (const char* name : {"Bookmarks", "AccountBookmarks"}) {
        std::string path = folder + "/" + name;
        if (!IsRegularFile(path)) {
            continue;
        }
        any = true;
        StoreResult read = ReadChromiumBookmarks(path, tree, root, colors, progress);
        if (!read.status) {
            return read;
        }
        for (std::string& warning : read.warnings) {
            result.warnings.push_back(std::string(name) + ": " + warning);
        }
    }
    if (!any) {
        result.status = StoreFailure(kNoStoreInFolder);
    }
    return result;
}

} // namespace pinbox::stores
