#include "list/QuickSearch.h"

#include "model/Entities.h"
#include "model/FolderContents.h"
#include "model/FolderTree.h"
#include "model/FolderWalk.h"
#include "model/ParallelSearch.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <stop_token>
#include <string_view>
#include <thread>
#include <utility>

namespace {

constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
constexpr std::uint64_t kEachByte = 0x0101010101010101ULL;

bool isAscii(std::string_view text) {
    const char* at = text.data();
    const char* end = at + text.size();
    std::uint64_t high = 0;
    for (; end - at >= 8; at += 8) {
        std::uint64_t word;
        std::memcpy(&word, at, 8);
        high |= word;
    }
    for (; at < end; ++at) {
        high |= static_cast<unsigned char>(*at);
    }
    return (high & kHighBits) == 0;
}

// Appends ASCII text in lower case, eight bytes at a step: a byte from 'A'
// to 'Z' gets the 0x20 bit.
void appendLowerAscii(std::string_view text, std::string& out) {
    std::size_t start = out.size();
    out.resize(start + text.size());
    char* to = out.data() + start;
    const char* at = text.data();
    const char* end = at + text.size();
    for (; end - at >= 8; at += 8, to += 8) {
        std::uint64_t word;
        std::memcpy(&word, at, 8);
        // No byte carries into the next: every byte is below 0x80.
        std::uint64_t aboveZ = word + (0x7F - 'Z') * kEachByte;
        std::uint64_t fromA = word + (0x80 - 'A') * kEachByte;
        word |= ((fromA & ~aboveZ) & kHighBits) >> 2;
        std::memcpy(to, &word, 8);
    }
    for (; at < end; ++at, ++to) {
        *to = *at >= 'A' && *at <= 'Z' ? static_cast<char>(*at - 'A' + 'a') : *at;
    }
}

// The code point of the UTF-8 sequence at `at`, and its length; a length of
// 0 for a malformed one (overlong, a surrogate, beyond U+10FFFF, cut short).
std::pair<char32_t, int> decodeUtf8(const char* at, const char* end) {
    auto byte = [&](int i) { return static_cast<unsigned char>(at[i]); };
    auto follows = [&](int count) {
        if (end - at < count + 1) {
            return false;
        }
        for (int i = 1; i <= count; ++i) {
            if ((byte(i) & 0xC0) != 0x80) {
                return false;
            }
        }
        return true;
    };
    unsigned char lead = byte(0);
    char32_t c = 0;
    int length = 0;
    if (lead >= 0xC2 && lead <= 0xDF && follows(1)) {
        c = (lead & 0x1FU) << 6 | (byte(1) & 0x3FU);
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF && follows(2)) {
        c = (lead & 0x0FU) << 12 | (byte(1) & 0x3FU) << 6 | (byte(2) & 0x3FU);
        length = c >= 0x800 && (c < 0xD800 || c > 0xDFFF) ? 3 : 0;
    } else if (lead >= 0xF0 && lead <= 0xF4 && follows(3)) {
        c = (lead & 0x07U) << 18 | (byte(1) & 0x3FU) << 12 | (byte(2) & 0x3FU) << 6 |
            (byte(3) & 0x3FU);
        length = c >= 0x10000 && c <= 0x10FFFF ? 4 : 0;
    }
    return {c, length};
}

// A character that may join or reorder with its neighbours under NFKC: a
// combining mark, a conjoining jamo, anything of a non-zero combining class.
bool mayJoin(char32_t c) {
    return QChar::combiningClass(c) != 0 || QChar::isMark(c) || (c >= 0x1100 && c <= 0x11FF) ||
           (c >= 0xA960 && c <= 0xA97F) || (c >= 0xD7B0 && c <= 0xD7FF);
}

// What each character folds to by itself, learnt from QuickSearch::fold the
// first time the character is met. Most text is made of characters that fold
// alone, whatever stands beside them; text with any other goes through
// QuickSearch::fold as a whole. One for each thread that folds.
class CharacterFolds {
public:
    // Appends the fold of `c`, whose UTF-8 is `bytes`, and gives true; false,
    // with nothing appended, when it depends on the neighbours.
    bool append(char32_t c, std::string_view bytes, std::string& out) {
        FoldEntry& entry = lookup(c);
        switch (entry.kind) {
        case Kind::Same:
            out += bytes;
            return true;
        case Kind::Other:
            out.append(m_pool, entry.offset, entry.length);
            return true;
        case Kind::Joins:
            return false;
        case Kind::Unknown:
            break;
        }
        learn(c, bytes, entry);
        return append(c, bytes, out);
    }

private:
    enum class Kind : std::uint8_t { Unknown, Same, Other, Joins };
    struct FoldEntry {
        std::uint32_t offset = 0; // of what it folds to, in m_pool
        std::uint8_t length = 0;
        Kind kind = Kind::Unknown;
    };
    static constexpr std::size_t kPage = 256;
    using Page = std::array<FoldEntry, kPage>;

    FoldEntry& lookup(char32_t c) {
        std::unique_ptr<Page>& page = m_pages[c / kPage];
        if (page == nullptr) {
            page = std::make_unique<Page>();
        }
        return (*page)[c % kPage];
    }

    void learn(char32_t c, std::string_view bytes, FoldEntry& entry) {
        entry.kind = Kind::Joins;
        if (mayJoin(c)) {
            return;
        }
        const QString folded = QString::fromUtf8(QuickSearch::fold(QString::fromUcs4(&c, 1)));
        for (char32_t part : folded.toUcs4()) {
            if (mayJoin(part)) {
                return;
            }
        }
        std::string utf8 = folded.toStdString();
        if (utf8 == bytes) {
            entry.kind = Kind::Same;
        } else if (!utf8.empty() && utf8.size() <= UINT8_MAX) {
            entry.offset = static_cast<std::uint32_t>(m_pool.size());
            entry.length = static_cast<std::uint8_t>(utf8.size());
            entry.kind = Kind::Other;
            m_pool += utf8;
        }
    }

    std::array<std::unique_ptr<Page>, (0x10FFFF / kPage) + 1> m_pages;
    std::string m_pool;
};

CharacterFolds& characterFolds() {
    thread_local CharacterFolds folds;
    return folds;
}

// Appends the folded `text`, as QuickSearch::fold gives it, sparing the
// conversions where each character folds alone.
void appendFolded(std::string_view text, std::string& out) {
    if (isAscii(text)) {
        appendLowerAscii(text, out);
        return;
    }
    const std::size_t start = out.size();
    CharacterFolds& folds = characterFolds();
    const char* end = text.data() + text.size();
    for (const char* at = text.data(); at < end;) {
        const char* run = std::find_if(at, end, [](char byte) { return (byte & 0x80) != 0; });
        appendLowerAscii(std::string_view(at, static_cast<std::size_t>(run - at)), out);
        if (run == end) {
            break;
        }
        at = run;
        auto [c, length] = decodeUtf8(at, end);
        if (length == 0 ||
            !folds.append(c, std::string_view(at, static_cast<std::size_t>(length)), out)) {
            out.resize(start);
            out += QuickSearch::fold(QString::fromUtf8(text.data(), std::ssize(text)));
            return;
        }
        at += length;
    }
}

} // namespace

std::string QuickSearch::fold(const QString& text) {
    // Case folding after NFKC may leave text that is no longer normalised
    // ("ﬃ" folds to three letters, some capitals fold to decomposed forms),
    // so it is normalised once more.
    return text.normalized(QString::NormalizationForm_KC)
        .toCaseFolded()
        .normalized(QString::NormalizationForm_KC)
        .toStdString();
}

std::string QuickSearch::foldUtf8(std::string_view text) {
    std::string folded;
    appendFolded(text, folded);
    return folded;
}

std::vector<std::string> QuickSearch::queryWords(const QString& query) {
    std::vector<std::string> words;
    // Blanks of every width split, the full-width space too, so they are
    // split after folding.
    const QString folded = QString::fromStdString(fold(query));
    for (const QString& word :
         folded.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        words.push_back(word.toStdString());
    }
    return words;
}

namespace {

// Appends the entry's folded fields, parted by a line break, which no word
// holds, so that no word is found across two fields; one more after the
// last, so that none is found across two entries.
void appendEntry(const Entry& entry, std::string& out) {
    for (const SharedText* field : {&entry.title(), &entry.url(), &entry.comment()}) {
        std::string_view text = field->view();
        if (text.find('&') == std::string_view::npos) {
            appendFolded(text, out);
        } else {
            appendFolded(decodeEntities(text), out);
        }
        out += '\n';
    }
}

// How many entries are listed before their texts are folded: enough for
// the cores to share, few enough for an idle slice. Off the window's thread
// every entry is listed first and the cores fold them all at once: folding
// in batches left the cores idle while the walk listed the next one.
constexpr std::size_t kFoldEntries = 8192;
constexpr std::size_t kAheadFoldEntries = std::numeric_limits<std::size_t>::max();
// Entries laid out again in place within one turn of the event loop before
// a whole new layout is cheaper than finding each.
constexpr int kChangesInPlace = 64;

} // namespace

// A layout made off the window's thread, and the thread making it.
struct QuickSearch::Ahead {
    Layout layout;
    std::uint64_t id = 0;
    bool done = false;   // read after the thread is joined
    std::jthread thread; // last: it starts once the rest is in place
};

void QuickSearch::foldPiece(Layout& layout, std::size_t piece) {
    Piece& laid = layout.pieces[piece];
    laid.text.clear();
    laid.ends.clear();
    const std::size_t first = piece * kPieceEntries;
    const std::size_t end = std::min(first + kPieceEntries, layout.index.size());
    laid.ends.reserve(end - first);
    for (std::size_t i = first; i < end; ++i) {
        appendEntry(*layout.index[i].entry, laid.text);
        laid.ends.push_back(static_cast<std::uint32_t>(laid.text.size()));
    }
}

void QuickSearch::foldListed(Layout& layout, bool end, const std::stop_token& stop) {
    const std::size_t first = layout.pieces.size();
    const std::size_t listed = layout.index.size();
    const std::size_t last =
        end ? (listed + kPieceEntries - 1) / kPieceEntries : listed / kPieceEntries;
    if (last <= first) {
        return;
    }
    layout.pieces.resize(last);
    // Each piece is folded on one core, into a text of its own: nothing is
    // joined after.
    auto fold = [&](std::size_t part) {
        if (!stop.stop_requested()) {
            foldPiece(layout, first + part);
        }
    };
    if (last - first == 1) {
        fold(0);
    } else {
        runOnCores(last - first, fold);
    }
    for (std::size_t piece = first; piece < last; ++piece) {
        layout.bytes += layout.pieces[piece].text.size();
    }
}

void QuickSearch::enter(Layout& layout, const FolderTree& tree, Folder* folder) {
    FolderContents* node = tree.contentsOf(folder);
    if (node == nullptr) {
        return;
    }
    layout.folders.emplace(node, folder);
    layout.visits.push_back({node, node->m_itemList.begin(), tree.firstChild(folder), 0});
}

bool QuickSearch::walk(Layout& layout, const FolderTree& tree, Folder* root,
                       std::chrono::steady_clock::time_point deadline, const std::stop_token& stop,
                       std::size_t foldEvery) {
    if (!layout.started) {
        layout.visits.clear();
        layout.folders.clear();
        layout.index.clear();
        layout.pieces.clear();
        layout.bytes = 0;
        layout.started = true;
        enter(layout, tree, root);
    }
    // In the order the file holds them, subfolders among the entries.
    for (unsigned steps = 1; !layout.visits.empty(); ++steps) {
        if (steps % 256 == 0 &&
            (stop.stop_requested() || std::chrono::steady_clock::now() >= deadline)) {
            return false;
        }
        Visit& visit = layout.visits.back();
        const bool entriesLeft = visit.entry != visit.node->m_itemList.end();
        if (visit.child != nullptr &&
            (!entriesLeft ||
             tree.contentsOf(visit.child)->m_entriesBefore <= visit.entriesBefore)) {
            Folder* child = std::exchange(visit.child, tree.nextSibling(visit.child));
            enter(layout, tree, child);
            continue;
        }
        if (!entriesLeft) {
            layout.visits.pop_back();
            continue;
        }
        Entry* entry = *visit.entry++;
        ++visit.entriesBefore;
        if (entry->isSeparator()) {
            continue;
        }
        layout.index.push_back({entry, visit.node});
        if (layout.index.size() - layout.pieces.size() * kPieceEntries >= foldEvery) {
            foldListed(layout, false, stop);
        }
    }
    foldListed(layout, true, stop);
    layout.started = false;
    return !stop.stop_requested();
}

QuickSearch::QuickSearch() {
    m_idle.setSingleShot(true);
    QObject::connect(&m_idle, &QTimer::timeout, [this] {
        if (m_indexValid || m_tree == nullptr || m_ahead != nullptr) {
            return;
        }
        if (!m_layout.started && laysOutAhead()) {
            buildAhead();
        } else if (!buildSome(kSlice)) {
            m_idle.start(0);
        }
    });
}

bool QuickSearch::laysOutAhead() const {
    if (m_tree == nullptr || m_root == nullptr) {
        return false;
    }
    std::size_t entries = 0;
    for (Folder* folder = m_root; folder != nullptr && entries < m_aheadFrom;
         folder = nextFolderInBranch(*m_tree, folder, m_root)) {
        if (const FolderContents* node = m_tree->contentsOf(folder)) {
            entries += node->m_itemList.size();
        }
    }
    return entries >= m_aheadFrom;
}

void QuickSearch::buildAhead() {
    stopAhead();
    m_idle.stop();
    m_indexValid = false;
    m_layout = {};
    auto ahead = std::make_shared<Ahead>();
    ahead->id = ++m_aheadCount;
    m_ahead = ahead;
    ahead->thread =
        std::jthread([this, raw = ahead.get(), tree = m_tree, root = m_root](std::stop_token stop) {
            if (walk(raw->layout, *tree, root, std::chrono::steady_clock::time_point::max(), stop,
                     kAheadFoldEntries)) {
                raw->done = true;
                // The timer lives on the window's thread; this thread is joined
                // before it goes.
                QMetaObject::invokeMethod(
                    &m_idle, [this, id = raw->id] { builtAhead(id); }, Qt::QueuedConnection);
            }
        });
}

void QuickSearch::stopAhead() {
    if (m_ahead != nullptr) {
        m_ahead->thread.request_stop();
        m_ahead->thread.join();
        m_ahead.reset();
    }
}

void QuickSearch::finishAhead() {
    if (m_ahead == nullptr) {
        return;
    }
    m_ahead->thread.join();
    if (m_ahead->done) {
        m_layout = std::move(m_ahead->layout);
        m_indexValid = true;
        m_idle.stop();
    }
    m_ahead.reset();
}

void QuickSearch::builtAhead(std::uint64_t id) {
    if (m_ahead == nullptr || m_ahead->id != id) {
        return;
    }
    finishAhead();
    if (m_pending && std::exchange(m_awaitsLayout, false)) {
        if (m_layout.bytes < m_backgroundFrom) {
            m_pending = false;
            Ready ready = std::move(m_ready);
            const std::vector<SearchHit>& hits = run(*m_tree, m_root, m_pendingQuery);
            if (ready) {
                ready(hits);
            }
        } else {
            searchInBackground(m_pendingWords);
        }
    }
}

void QuickSearch::treeAboutToChange() {
    if (m_ahead == nullptr) {
        return;
    }
    // The layout ahead reads the tree: it starts over once the change is
    // done.
    stopAhead();
    m_idle.start(0);
}

void QuickSearch::buildLater(const FolderTree& tree, Folder* root,
                             std::chrono::milliseconds delay) {
    if (m_tree != &tree || m_root != root) {
        clear();
        m_tree = &tree;
        m_root = root;
    }
    if (m_indexValid || m_ahead != nullptr) {
        return;
    }
    if (!m_layout.started && laysOutAhead()) {
        buildAhead();
    } else if (!m_idle.isActive()) {
        m_idle.start(delay);
    }
}

bool QuickSearch::buildSome(std::chrono::microseconds budget) {
    return build(std::chrono::steady_clock::now() + budget);
}

bool QuickSearch::build(std::chrono::steady_clock::time_point deadline) {
    if (m_ahead != nullptr) {
        if (deadline != std::chrono::steady_clock::time_point::max()) {
            return false;
        }
        finishAhead();
    }
    if (m_indexValid || m_tree == nullptr) {
        return true;
    }
    if (!walk(m_layout, *m_tree, m_root, deadline, {}, kFoldEntries)) {
        return false;
    }
    m_indexValid = true;
    m_idle.stop();
    return true;
}

std::string_view QuickSearch::textOf(std::size_t record) const {
    const Piece& piece = m_layout.pieces[record / kPieceEntries];
    const std::size_t at = record % kPieceEntries;
    const std::size_t start = at == 0 ? 0 : piece.ends[at - 1];
    return std::string_view(piece.text).substr(start, piece.ends[at] - start);
}

bool QuickSearch::matches(std::size_t record, const std::vector<std::string>& words) const {
    const std::string_view text = textOf(record);
    return std::all_of(words.begin(), words.end(), [&](const std::string& word) {
        return text.find(word) != std::string_view::npos;
    });
}

bool QuickSearch::narrows(const std::vector<std::string>& words) const {
    // Each old word within a new one: whatever holds the new words holds
    // the old ones too.
    return m_indexValid && !m_words.empty() &&
           std::all_of(m_words.begin(), m_words.end(), [&words](const std::string& old) {
               return std::any_of(words.begin(), words.end(), [&old](const std::string& word) {
                   return word.find(old) != std::string::npos;
               });
           });
}

std::vector<SearchRecords> QuickSearch::pieceViews() const {
    std::vector<SearchRecords> pieces;
    pieces.reserve(m_layout.pieces.size());
    for (const Piece& piece : m_layout.pieces) {
        pieces.push_back({piece.text, piece.ends});
    }
    return pieces;
}

void QuickSearch::takeHits(std::vector<std::uint32_t> records) {
    m_hitIndex = std::move(records);
    m_hits.clear();
    m_hits.reserve(m_hitIndex.size());
    for (std::uint32_t at : m_hitIndex) {
        m_hits.push_back({m_layout.index[at].entry, m_layout.index[at].folder});
    }
}

const std::vector<SearchHit>& QuickSearch::run(const FolderTree& tree, Folder* root,
                                               const QString& query) {
    if (m_tree != &tree || m_root != root) {
        clear();
        m_tree = &tree;
        m_root = root;
    }
    std::vector<std::string> words = queryWords(query);
    m_hits.clear();
    if (words.empty()) {
        m_hitIndex.clear();
        m_words.clear();
        return m_hits;
    }
    if (narrows(words)) {
        std::vector<std::uint32_t> records = std::move(m_hitIndex);
        std::erase_if(records, [this, &words](std::uint32_t at) { return !matches(at, words); });
        takeHits(std::move(records));
    } else {
        build(std::chrono::steady_clock::time_point::max());
        takeHits(findRecordsInPieces(pieceViews(), words, nullptr, {})
                     .value_or(std::vector<std::uint32_t>{}));
    }
    m_words = std::move(words);
    return m_hits;
}

Folder* QuickSearch::folderOf(const FolderContents* node) const {
    if (auto found = m_layout.folders.find(node); found != m_layout.folders.end()) {
        return found->second;
    }
    // A change since the hits were found starts the layout over, and the
    // idle work may not have come to the folder yet.
    std::vector<Folder*> folders;
    if (m_tree != nullptr && m_root != nullptr) {
        folders.push_back(m_root);
    }
    while (!folders.empty()) {
        Folder* folder = folders.back();
        folders.pop_back();
        if (m_tree->contentsOf(folder) == node) {
            return folder;
        }
        for (Folder* child = m_tree->firstChild(folder); child != nullptr;
             child = m_tree->nextSibling(child)) {
            folders.push_back(child);
        }
    }
    return nullptr;
}

QuickSearch::~QuickSearch() {
    stopAhead();
}

SearchRunner& QuickSearch::runner() {
    if (m_runner == nullptr) {
        m_runner = std::make_unique<SearchRunner>(
            [this](const SearchRunner::Query& query, std::vector<std::uint32_t> records) {
                // The hits are made here, off the window's thread: the layout
                // changes only once no search runs (stopSearch waits).
                std::vector<SearchHit> hits;
                hits.reserve(records.size());
                for (std::uint32_t at : records) {
                    hits.push_back({m_layout.index[at].entry, m_layout.index[at].folder});
                }
                // The timer lives on the window's thread and goes with this.
                QMetaObject::invokeMethod(
                    &m_idle,
                    [this, tag = query.tag, records = std::move(records),
                     hits = std::move(hits)]() mutable {
                        found(tag, std::move(records), std::move(hits));
                    },
                    Qt::QueuedConnection);
            });
    }
    return *m_runner;
}

void QuickSearch::searchInBackground(std::vector<std::string> words) {
    std::optional<std::vector<std::uint32_t>> among;
    if (narrows(words)) {
        among.emplace(m_hitIndex);
    }
    runner().start({pieceViews(), std::move(words), std::move(among), m_generation});
}

void QuickSearch::start(const FolderTree& tree, Folder* root, const QString& query, Ready ready) {
    if (m_tree != &tree || m_root != root) {
        clear();
        m_tree = &tree;
        m_root = root;
    }
    ++m_generation;
    m_searchAgain = false;
    m_awaitsLayout = false;
    if (m_runner != nullptr) {
        m_runner->cancel();
    }
    std::vector<std::string> words = queryWords(query);
    if (!words.empty() && !m_indexValid &&
        (m_ahead != nullptr || (!m_layout.started && laysOutAhead()))) {
        // The texts are laid out off this thread first, the search starts
        // once they are. A layout not begun yet begins from the event loop,
        // never inside a change of the tree (which may be what called this).
        if (m_ahead == nullptr) {
            m_idle.start(0);
        }
        m_pending = true;
        m_awaitsLayout = true;
        m_pendingQuery = query;
        m_pendingWords = std::move(words);
        m_ready = std::move(ready);
        return;
    }
    if (!words.empty()) {
        build(std::chrono::steady_clock::time_point::max());
    }
    if (words.empty() || m_layout.bytes < m_backgroundFrom) {
        m_pending = false;
        m_ready = {};
        ready(run(tree, root, query));
        return;
    }
    m_pending = true;
    m_pendingQuery = query;
    m_pendingWords = words;
    m_ready = std::move(ready);
    searchInBackground(std::move(words));
}

void QuickSearch::found(std::uint64_t generation, std::vector<std::uint32_t> records,
                        std::vector<SearchHit> hits) {
    if (generation != m_generation || !m_pending || m_awaitsLayout) {
        return;
    }
    m_pending = false;
    m_hitIndex = std::move(records);
    m_words = std::move(m_pendingWords);
    m_hits.clear();
    if (Ready ready = std::move(m_ready)) {
        ready(std::move(hits));
    }
}

void QuickSearch::stopSearch() {
    if (m_runner != nullptr) {
        m_runner->cancel();
        m_runner->wait();
    }
    ++m_generation;
}

void QuickSearch::searchAgainLater() {
    stopSearch();
    m_awaitsLayout = false;
    if (std::exchange(m_pending, false) && !std::exchange(m_searchAgain, true)) {
        // Searched again once the change is done, over the new texts.
        QTimer::singleShot(0, &m_idle, [this] {
            if (std::exchange(m_searchAgain, false) && m_tree != nullptr) {
                start(*m_tree, m_root, m_pendingQuery, std::move(m_ready));
            }
        });
    }
}

void QuickSearch::entryChanged(const Entry* entry) {
    if (!m_indexValid || ++m_changesThisTurn > kChangesInPlace) {
        invalidate();
        return;
    }
    if (m_changesThisTurn == 1) {
        QTimer::singleShot(0, &m_idle, [this] { m_changesThisTurn = 0; });
    }
    auto found = std::find_if(m_layout.index.begin(), m_layout.index.end(),
                              [entry](const Indexed& indexed) { return indexed.entry == entry; });
    if (found == m_layout.index.end()) {
        // Not laid out (a separator, or not below the root): whatever it
        // became, the layout starts over.
        invalidate();
        return;
    }
    // The search in flight reads the piece about to be folded again.
    searchAgainLater();
    const auto piece = static_cast<std::size_t>(found - m_layout.index.begin()) / kPieceEntries;
    m_layout.bytes -= m_layout.pieces[piece].text.size();
    foldPiece(m_layout, piece);
    m_layout.bytes += m_layout.pieces[piece].text.size();
    // The next query is a new one: the last hits may not hold the entry.
    m_words.clear();
    m_hitIndex.clear();
}

void QuickSearch::invalidate() {
    // The search in flight reads the texts about to be laid out again.
    searchAgainLater();
    // A layout ahead was stopped before the change began; one made on this
    // thread starts over.
    stopAhead();
    // What was laid out may name entries that went: the layout starts over,
    // and the next query is a new one.
    m_indexValid = false;
    m_layout.started = false;
    m_layout.visits.clear();
    m_words.clear();
    m_hitIndex.clear();
    if (m_tree != nullptr && !m_idle.isActive()) {
        m_idle.start(laysOutAhead() ? std::chrono::milliseconds(0) : kIdleDelay);
    }
}

void QuickSearch::clear() {
    stopSearch();
    stopAhead();
    m_pending = false;
    m_searchAgain = false;
    m_awaitsLayout = false;
    m_ready = {};
    m_idle.stop();
    m_tree = nullptr;
    m_root = nullptr;
    m_indexValid = false;
    m_changesThisTurn = 0;
    // The last file's texts are not kept for the next.
    m_layout = {};
    m_hitIndex = {};
    m_hits = {};
    m_words = {};
}
