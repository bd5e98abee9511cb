#include "list/QuickSearch.h"

#include "model/Entities.h"
#include "model/FolderContents.h"
#include "model/FolderTree.h"
#include "model/ParallelSearch.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

namespace {

// Where `word` first lies in the text, or null. The word's first byte is
// looked for by memchr, many bytes at a step, which beats memmem's byte by
// byte search for the short words typed into a search.
const char* findWord(const char* text, std::size_t length, const std::string& word) {
    std::size_t at = std::string_view(text, length).find(word);
    return at == std::string_view::npos ? nullptr : text + at;
}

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
        std::string_view text = field->View();
        if (text.find('&') == std::string_view::npos) {
            appendFolded(text, out);
        } else {
            appendFolded(decodeEntities(text), out);
        }
        out += '\n';
    }
}

// Entries folded together on one core, and how many are listed before their
// texts are folded: enough for the cores to share, few enough for an idle
// slice.
constexpr std::size_t kPartEntries = 512;
constexpr std::size_t kFoldEntries = 8192;

} // namespace

void QuickSearch::foldListed() {
    const std::size_t first = m_folded;
    const std::size_t count = m_index.size() - first;
    if (count == 0) {
        return;
    }
    // Each part folds into a text of its own, its entries' offsets within
    // it; they join the buffer in order after.
    const std::size_t parts = (count + kPartEntries - 1) / kPartEntries;
    std::vector<std::string> texts(parts);
    auto fold = [&](std::size_t part) {
        std::string& text = texts[part];
        const std::size_t end = std::min(first + (part + 1) * kPartEntries, m_index.size());
        for (std::size_t i = first + part * kPartEntries; i < end; ++i) {
            Indexed& indexed = m_index[i];
            indexed.offset = text.size();
            appendEntry(*indexed.entry, text);
            indexed.length = text.size() - indexed.offset - 1;
        }
    };
    if (parts == 1) {
        fold(0);
    } else {
        runOnCores(parts, fold);
    }
    for (std::size_t part = 0; part < parts; ++part) {
        const std::size_t base = m_text.size();
        m_text += texts[part];
        const std::size_t end = std::min(first + (part + 1) * kPartEntries, m_index.size());
        for (std::size_t i = first + part * kPartEntries; i < end; ++i) {
            m_index[i].offset += base;
            m_ends.push_back(static_cast<std::uint32_t>(m_index[i].offset + m_index[i].length + 1));
        }
    }
    m_folded = m_index.size();
}

QuickSearch::QuickSearch() {
    m_idle.setSingleShot(true);
    QObject::connect(&m_idle, &QTimer::timeout, [this] {
        if (!buildSome(kSlice)) {
            m_idle.start(0);
        }
    });
}

void QuickSearch::buildLater(const FolderTree& tree, Folder* root,
                             std::chrono::milliseconds delay) {
    if (m_tree != &tree || m_root != root) {
        clear();
        m_tree = &tree;
        m_root = root;
    }
    if (!m_indexValid && !m_idle.isActive()) {
        m_idle.start(delay);
    }
}

void QuickSearch::enter(Folder* folder) {
    FolderContents* node = m_tree->itemData(folder);
    if (node == nullptr) {
        return;
    }
    m_folders.emplace(node, folder);
    m_visits.push_back({node, node->m_itemList.begin(), m_tree->childItem(folder), 0});
}

void QuickSearch::restart() {
    m_text.clear();
    m_index.clear();
    m_folded = 0;
    m_ends.clear();
    m_folders.clear();
    m_visits.clear();
    m_started = true;
    enter(m_root);
}

bool QuickSearch::buildSome(std::chrono::microseconds budget) {
    return build(std::chrono::steady_clock::now() + budget);
}

bool QuickSearch::build(std::chrono::steady_clock::time_point deadline) {
    if (m_indexValid || m_tree == nullptr) {
        return true;
    }
    if (!m_started) {
        restart();
    }
    // In the order the file holds them, subfolders among the entries.
    for (unsigned steps = 1; !m_visits.empty(); ++steps) {
        if (steps % 256 == 0 && std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        Visit& visit = m_visits.back();
        const bool entriesLeft = visit.entry != visit.node->m_itemList.end();
        if (visit.child != nullptr &&
            (!entriesLeft ||
             m_tree->itemData(visit.child)->m_entriesBefore <= visit.entriesBefore)) {
            Folder* child = std::exchange(visit.child, m_tree->nextSiblingItem(visit.child));
            enter(child);
            continue;
        }
        if (!entriesLeft) {
            m_visits.pop_back();
            continue;
        }
        Entry* entry = *visit.entry++;
        ++visit.entriesBefore;
        if (entry->isSeparator()) {
            continue;
        }
        m_index.push_back({entry, visit.node, 0, 0});
        if (m_index.size() - m_folded >= kFoldEntries) {
            foldListed();
        }
    }
    foldListed();
    m_started = false;
    m_indexValid = true;
    m_idle.stop();
    return true;
}

bool QuickSearch::matches(const Indexed& indexed, const std::vector<std::string>& words) const {
    const char* text = m_text.data() + indexed.offset;
    return std::all_of(words.begin(), words.end(), [&](const std::string& word) {
        return findWord(text, indexed.length, word) != nullptr;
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
        std::erase_if(m_hitIndex,
                      [this, &words](std::size_t at) { return !matches(m_index[at], words); });
    } else {
        build(std::chrono::steady_clock::time_point::max());
        m_hitIndex.clear();
        // The first word found through the whole buffer at once; the others
        // checked in each entry it is found in.
        const std::string& first = words.front();
        const char* begin = m_text.data();
        const char* end = begin + m_text.size();
        auto next = m_index.begin();
        for (const char* from = begin; from < end;) {
            const char* found = findWord(from, static_cast<std::size_t>(end - from), first);
            if (found == nullptr) {
                break;
            }
            std::size_t offset = static_cast<std::size_t>(found - begin);
            next = std::prev(std::upper_bound(
                next, m_index.end(), offset,
                [](std::size_t at, const Indexed& indexed) { return at < indexed.offset; }));
            if (matches(*next, words)) {
                m_hitIndex.push_back(static_cast<std::size_t>(next - m_index.begin()));
            }
            from = begin + next->offset + next->length + 1;
            ++next;
            if (next == m_index.end()) {
                break;
            }
        }
    }
    m_hits.reserve(m_hitIndex.size());
    for (std::size_t at : m_hitIndex) {
        m_hits.push_back({m_index[at].entry, m_index[at].folder});
    }
    m_words = std::move(words);
    return m_hits;
}

Folder* QuickSearch::folderOf(const FolderContents* node) const {
    if (auto found = m_folders.find(node); found != m_folders.end()) {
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
        if (m_tree->itemData(folder) == node) {
            return folder;
        }
        for (Folder* child = m_tree->childItem(folder); child != nullptr;
             child = m_tree->nextSiblingItem(child)) {
            folders.push_back(child);
        }
    }
    return nullptr;
}

QuickSearch::~QuickSearch() = default;

SearchRunner& QuickSearch::runner() {
    if (m_runner == nullptr) {
        m_runner = std::make_unique<SearchRunner>(
            [this](const SearchRunner::Query& query, std::vector<std::uint32_t> records) {
                // The timer lives on the window's thread and goes with this.
                QMetaObject::invokeMethod(
                    &m_idle,
                    [this, tag = query.tag, records = std::move(records)]() mutable {
                        found(tag, std::move(records));
                    },
                    Qt::QueuedConnection);
            });
    }
    return *m_runner;
}

void QuickSearch::start(const FolderTree& tree, Folder* root, const QString& query, Ready ready) {
    if (m_tree != &tree || m_root != root) {
        clear();
        m_tree = &tree;
        m_root = root;
    }
    ++m_generation;
    m_searchAgain = false;
    std::vector<std::string> words = queryWords(query);
    if (!words.empty()) {
        build(std::chrono::steady_clock::time_point::max());
    }
    if (words.empty() || m_text.size() < m_backgroundFrom ||
        m_text.size() > std::numeric_limits<std::uint32_t>::max()) {
        if (m_runner != nullptr) {
            m_runner->Cancel();
        }
        m_pending = false;
        m_ready = {};
        ready(run(tree, root, query));
        return;
    }
    std::optional<std::vector<std::uint32_t>> among;
    if (narrows(words)) {
        among.emplace(m_hitIndex.begin(), m_hitIndex.end());
    }
    m_pending = true;
    m_pendingQuery = query;
    m_pendingWords = words;
    m_ready = std::move(ready);
    runner().Start({{m_text, m_ends}, std::move(words), std::move(among), m_generation});
}

void QuickSearch::found(std::uint64_t generation, std::vector<std::uint32_t> records) {
    if (generation != m_generation || !m_pending) {
        return;
    }
    m_pending = false;
    m_hitIndex.assign(records.begin(), records.end());
    m_words = std::move(m_pendingWords);
    m_hits.clear();
    m_hits.reserve(m_hitIndex.size());
    for (std::size_t at : m_hitIndex) {
        m_hits.push_back({m_index[at].entry, m_index[at].folder});
    }
    if (Ready ready = std::move(m_ready)) {
        ready(m_hits);
    }
}

void QuickSearch::stopSearch() {
    if (m_runner != nullptr) {
        m_runner->Cancel();
        m_runner->Wait();
    }
    ++m_generation;
}

void QuickSearch::invalidate() {
    // The search in flight reads the texts about to be laid out again.
    stopSearch();
    if (std::exchange(m_pending, false) && !std::exchange(m_searchAgain, true)) {
        // Searched again once the change is done, over the new texts.
        QTimer::singleShot(0, &m_idle, [this] {
            if (std::exchange(m_searchAgain, false) && m_tree != nullptr) {
                start(*m_tree, m_root, m_pendingQuery, std::move(m_ready));
            }
        });
    }
    // What was laid out may name entries that went: the layout starts over,
    // and the next query is a new one.
    m_indexValid = false;
    m_started = false;
    m_visits.clear();
    m_words.clear();
    m_hitIndex.clear();
    if (m_tree != nullptr && !m_idle.isActive()) {
        m_idle.start(kIdleDelay);
    }
}

void QuickSearch::clear() {
    stopSearch();
    m_pending = false;
    m_searchAgain = false;
    m_ready = {};
    m_idle.stop();
    m_tree = nullptr;
    m_root = nullptr;
    m_started = false;
    m_indexValid = false;
    // The last file's texts are not kept for the next.
    m_visits = {};
    m_folders = {};
    m_text = {};
    m_index = {};
    m_folded = 0;
    m_ends = {};
    m_hitIndex = {};
    m_hits = {};
    m_words = {};
}
