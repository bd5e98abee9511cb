#include "model/ParallelSearch.h"

#include "platform/Cores.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <functional>
#include <mutex>
#include <system_error>

namespace {

// Work is handed out in steps of about this many bytes of text, and a
// request to stop is looked at between steps.
constexpr std::size_t kStepBytes = 256 * 1024;
// Parts of about this size, many more than the cores, which take them as
// they get free: on a busy machine a core that lags holds up only its part.
constexpr std::size_t kPartBytes = 512 * 1024;
constexpr std::size_t kMaxParts = 4096;
// A narrowing search reads all the text of records it is to look among
// when at least one in this many of them is.
constexpr std::size_t kDenseShare = 4;

std::size_t startOf(const SearchRecords& records, std::size_t record) {
    return record == 0 ? 0 : records.ends[record - 1];
}

std::string_view textOf(const SearchRecords& records, std::size_t record) {
    std::size_t start = startOf(records, record);
    return records.buffer.substr(start, records.ends[record] - start);
}

// How often a byte stands in bookmarks' folded texts, roughly: the more
// often, the higher. A word is looked for by its rarest byte, which memchr
// skips to many bytes at a step; its first byte ("e", "w", "h") would stop
// it every few bytes.
constexpr std::array<std::uint8_t, 256> byteFrequencies() {
    std::array<std::uint8_t, 256> frequency{};
    for (std::size_t byte = 0; byte < 256; ++byte) {
        // Continuation bytes of UTF-8 stand in every character beyond
        // ASCII, lead bytes less often.
        frequency[byte] = byte >= 0x80 && byte < 0xC0 ? 200 : byte >= 0xC0 ? 120 : 10;
    }
    frequency[0xE3] = 210; // Japanese kana and the commonest kanji
    constexpr std::string_view kCommonFirst = "/e.taoisnrhcmlpwdgu:-_bfykv0123456789=?&jxqz%#";
    for (std::size_t i = 0; i < kCommonFirst.size(); ++i) {
        frequency[static_cast<unsigned char>(kCommonFirst[i])] =
            static_cast<std::uint8_t>(250 - 5 * i);
    }
    frequency[' '] = 230;
    return frequency;
}
constexpr std::array<std::uint8_t, 256> kByteFrequency = byteFrequencies();

// A word of the query and where its rarest byte lies in it.
struct Word {
    std::string_view text;
    std::size_t rare = 0;
};

std::vector<Word> wordsOf(const std::vector<std::string>& words) {
    std::vector<Word> laid;
    for (const std::string& word : words) {
        Word one{word, 0};
        for (std::size_t i = 1; i < word.size(); ++i) {
            if (kByteFrequency[static_cast<unsigned char>(word[i])] <
                kByteFrequency[static_cast<unsigned char>(word[one.rare])]) {
                one.rare = i;
            }
        }
        laid.push_back(one);
    }
    return laid;
}

// Where `word` first starts in `text` from `from` on, or npos.
std::size_t find(std::string_view text, std::size_t from, const Word& word) {
    const std::size_t length = word.text.size();
    if (length > text.size()) {
        return std::string_view::npos;
    }
    const std::size_t lastStart = text.size() - length;
    const char rare = word.text[word.rare];
    while (from <= lastStart) {
        const void* found = std::memchr(text.data() + from + word.rare, rare, lastStart - from + 1);
        if (found == nullptr) {
            return std::string_view::npos;
        }
        const std::size_t start =
            static_cast<std::size_t>(static_cast<const char*>(found) - text.data()) - word.rare;
        if (std::memcmp(text.data() + start, word.text.data(), length) == 0) {
            return start;
        }
        from = start + 1;
    }
    return std::string_view::npos;
}

bool holdsAll(std::string_view text, const std::vector<Word>& words, std::size_t except) {
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i != except && find(text, 0, words[i]) == std::string_view::npos) {
            return false;
        }
    }
    return true;
}

// The records from `first` up to `last` that hold all words: the longest
// word is looked for through their text in one go, and each record it is
// found in is checked for the others.
bool scanRecords(const SearchRecords& records, const std::vector<Word>& words, std::size_t first,
                 std::size_t last, std::vector<std::uint32_t>& hits, const std::stop_token& stop) {
    std::size_t longest = 0;
    for (std::size_t i = 1; i < words.size(); ++i) {
        longest = words[i].text.size() > words[longest].text.size() ? i : longest;
    }
    const Word& word = words[longest];
    std::size_t record = first;
    while (record < last) {
        if (stop.stop_requested()) {
            return false;
        }
        // The records of the next step.
        const std::size_t from = startOf(records, record);
        std::size_t stepEnd = record + 1;
        while (stepEnd < last && records.ends[stepEnd] - from < kStepBytes) {
            ++stepEnd;
        }
        const std::size_t to = records.ends[stepEnd - 1];
        std::size_t at = from;
        std::size_t hit = record;
        while (at < to) {
            // The first byte is looked for many bytes at a step, which
            // beats memmem on the short words typed into a search.
            const std::size_t start = find(records.buffer.substr(0, to), at, word);
            if (start == std::string_view::npos) {
                break;
            }
            // The record it starts in: hits come in order, so a walk on
            // from the last one costs little over the step.
            while (records.ends[hit] <= start) {
                ++hit;
            }
            // A match that runs into the next record is none; nor can a
            // later one in the same record be.
            if (start + word.text.size() <= records.ends[hit] &&
                holdsAll(textOf(records, hit), words, longest)) {
                hits.push_back(static_cast<std::uint32_t>(hit));
            }
            at = records.ends[hit];
            ++hit;
        }
        record = stepEnd;
    }
    return true;
}

// The records of `among` that hold all words, one by one; `among` counts
// from `base`, the first record of the piece.
bool checkRecords(const SearchRecords& records, const std::vector<Word>& words,
                  std::span<const std::uint32_t> among, std::size_t base,
                  std::vector<std::uint32_t>& hits, const std::stop_token& stop) {
    constexpr std::size_t kStepRecords = 2048;
    for (std::size_t i = 0; i < among.size(); ++i) {
        if (i % kStepRecords == 0 && stop.stop_requested()) {
            return false;
        }
        if (holdsAll(textOf(records, among[i] - base), words, words.size())) {
            hits.push_back(among[i]);
        }
    }
    return true;
}

// The records of `among` that hold all words, as checkRecords finds them;
// where they lie close together, the text from the first to the last is
// searched in one go instead (long memchr strides, no call for each record)
// and what it finds is kept when it is among them.
bool narrowRecords(const SearchRecords& records, const std::vector<Word>& words,
                   std::span<const std::uint32_t> among, std::size_t base,
                   std::vector<std::uint32_t>& hits, const std::stop_token& stop) {
    const std::size_t first = among.front() - base;
    const std::size_t last = among.back() - base + 1;
    if (among.size() * kDenseShare < last - first) {
        return checkRecords(records, words, among, base, hits, stop);
    }
    std::vector<std::uint32_t> scanned;
    if (!scanRecords(records, words, first, last, scanned, stop)) {
        return false;
    }
    std::size_t next = 0; // in among
    for (std::uint32_t record : scanned) {
        const auto at = static_cast<std::uint32_t>(record + base);
        while (next < among.size() && among[next] < at) {
            ++next;
        }
        if (next < among.size() && among[next] == at) {
            hits.push_back(at);
        }
    }
    return true;
}

// Threads kept for the searches, one for each core but the caller's: a
// keystroke's search must not wait for threads to start.
class Pool {
public:
    static Pool& get() {
        static Pool pool;
        return pool;
    }

    // Runs `work(i)` for each i below `parts`, spread over the threads and
    // the caller; returns when all are done.
    void run(std::size_t parts, const std::function<void(std::size_t)>& work) {
        std::unique_lock lock(m_mutex);
        // One search at a time uses the threads; another waits its turn.
        m_idle.wait(lock, [this] { return m_work == nullptr; });
        m_work = &work;
        m_parts = parts;
        m_next.store(0);
        m_left = parts;
        ++m_round;
        m_wake.notify_all();
        lock.unlock();
        share();
        lock.lock();
        m_finished.wait(lock, [this] { return m_left == 0; });
        m_work = nullptr;
        m_idle.notify_all();
    }

private:
    Pool() {
        const std::size_t helpers = std::min<std::size_t>(pinbox::usableCores(), 64) - 1;
        for (std::size_t i = 0; i < helpers; ++i) {
            try {
                m_threads.emplace_back([this](std::stop_token quit) { serve(quit); });
            } catch (const std::system_error&) {
                break; // the caller does what the others do not
            }
        }
    }
    ~Pool() {
        for (std::jthread& thread : m_threads) {
            thread.request_stop();
        }
        m_wake.notify_all();
    }

    // Takes parts until none is left.
    void share() {
        for (;;) {
            const std::size_t part = m_next.fetch_add(1);
            if (part >= m_parts) {
                return;
            }
            (*m_work)(part);
            std::lock_guard lock(m_mutex);
            if (--m_left == 0) {
                m_finished.notify_all();
            }
        }
    }

    void serve(std::stop_token quit) {
        std::uint64_t seen = 0;
        std::unique_lock lock(m_mutex);
        for (;;) {
            if (!m_wake.wait(lock, quit, [&] { return m_round != seen && m_work != nullptr; })) {
                return;
            }
            seen = m_round;
            lock.unlock();
            share();
            lock.lock();
        }
    }

    std::mutex m_mutex;
    std::condition_variable_any m_wake;
    std::condition_variable m_finished;
    std::condition_variable m_idle;
    const std::function<void(std::size_t)>* m_work = nullptr;
    std::size_t m_parts = 0;
    std::atomic<std::size_t> m_next{0};
    std::size_t m_left = 0;
    std::uint64_t m_round = 0;
    std::vector<std::jthread> m_threads; // last: they start once the rest is in place
};

} // namespace

void runOnCores(std::size_t parts, const std::function<void(std::size_t)>& work) {
    Pool::get().run(parts, work);
}

namespace {

// Records from `first` up to `last` of one piece.
struct Span {
    std::size_t piece;
    std::size_t first;
    std::size_t last;
};

// Cuts the pieces into parts of about kPartBytes at record bounds: a large
// piece into several, small ones side by side into one.
std::vector<std::vector<Span>> partsOf(std::span<const SearchRecords> pieces) {
    std::vector<std::vector<Span>> parts(1);
    std::size_t bytes = 0; // in the last part
    for (std::size_t p = 0; p < pieces.size(); ++p) {
        const SearchRecords& piece = pieces[p];
        const std::size_t count = piece.ends.size();
        std::size_t first = 0;
        while (first < count) {
            if (bytes >= kPartBytes) {
                parts.emplace_back();
                bytes = 0;
            }
            // As many records as fill the part, at least one.
            const std::size_t from = startOf(piece, first);
            const auto target = static_cast<std::uint32_t>(
                std::min<std::size_t>(from + kPartBytes - bytes, UINT32_MAX));
            std::size_t last = static_cast<std::size_t>(
                std::upper_bound(piece.ends.begin() + static_cast<std::ptrdiff_t>(first),
                                 piece.ends.end(), target) -
                piece.ends.begin());
            last = std::max(last, first + 1);
            parts.back().push_back({p, first, last});
            bytes += piece.ends[last - 1] - from;
            first = last;
        }
    }
    if (parts.size() > kMaxParts) {
        // Fewer, larger parts: neighbours joined.
        std::vector<std::vector<Span>> fewer((parts.size() + 1) / 2);
        for (std::size_t i = 0; i < parts.size(); ++i) {
            fewer[i / 2].insert(fewer[i / 2].end(), parts[i].begin(), parts[i].end());
        }
        parts = std::move(fewer);
    }
    return parts;
}

} // namespace

std::optional<std::vector<std::uint32_t>>
findRecordsInParallel(const SearchRecords& records, const std::vector<std::string>& words,
                      const std::vector<std::uint32_t>* among, std::stop_token stop) {
    return findRecordsInPieces(std::span(&records, 1), words, among, std::move(stop));
}

std::optional<std::vector<std::uint32_t>>
findRecordsInPieces(std::span<const SearchRecords> pieces, const std::vector<std::string>& words,
                    const std::vector<std::uint32_t>* among, std::stop_token stop) {
    std::vector<std::uint32_t> all;
    // Where each piece's records start among all.
    std::vector<std::size_t> bases(pieces.size() + 1, 0);
    std::size_t buffered = 0;
    for (std::size_t p = 0; p < pieces.size(); ++p) {
        bases[p + 1] = bases[p] + pieces[p].ends.size();
        buffered += pieces[p].buffer.size();
    }
    const std::size_t records = bases.back();
    const std::size_t count = among != nullptr ? among->size() : records;
    if (words.empty() || count == 0 ||
        std::any_of(words.begin(), words.end(), [](const std::string& w) { return w.empty(); })) {
        return all;
    }
    const std::vector<Word> laid = wordsOf(words);
    std::vector<std::vector<Span>> spans;
    std::size_t parts = 0;
    if (among != nullptr) {
        const std::size_t bytes = count * (buffered / records + 1);
        parts = std::clamp<std::size_t>(bytes / kPartBytes, 1, std::min(kMaxParts, count));
    } else {
        spans = partsOf(pieces);
        parts = spans.size();
    }
    std::vector<std::vector<std::uint32_t>> hits(parts);
    std::vector<char> finished(parts, 0);
    auto search = [&](std::size_t i) {
        std::vector<std::uint32_t>& found = hits[i];
        if (among != nullptr) {
            // The chosen records of this part, piece by piece.
            std::span<const std::uint32_t> chosen(*among);
            chosen = chosen.subspan(count * i / parts, count * (i + 1) / parts - count * i / parts);
            bool done = true;
            while (done && !chosen.empty()) {
                const std::size_t p = static_cast<std::size_t>(
                    std::upper_bound(bases.begin(), bases.end(), chosen.front()) - bases.begin() -
                    1);
                const auto within = static_cast<std::size_t>(
                    std::lower_bound(chosen.begin(), chosen.end(), bases[p + 1]) - chosen.begin());
                done = narrowRecords(pieces[p], laid, chosen.first(within), bases[p], found, stop);
                chosen = chosen.subspan(within);
            }
            finished[i] = done;
            return;
        }
        bool done = true;
        for (const Span& span : spans[i]) {
            const std::size_t from = found.size();
            done =
                done && scanRecords(pieces[span.piece], laid, span.first, span.last, found, stop);
            for (std::size_t k = from; k < found.size(); ++k) {
                found[k] += static_cast<std::uint32_t>(bases[span.piece]);
            }
        }
        finished[i] = done;
    };
    // One part is searched here: waking the threads would cost more.
    if (parts == 1) {
        search(0);
    } else {
        Pool::get().run(parts, search);
    }
    if (std::find(finished.begin(), finished.end(), 0) != finished.end()) {
        return std::nullopt;
    }
    std::size_t total = 0;
    for (const auto& part : hits) {
        total += part.size();
    }
    all.reserve(total);
    for (const auto& part : hits) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

SearchRunner::SearchRunner(Done done)
    : m_done(std::move(done)), m_thread([this](std::stop_token quit) { run(quit); }) {}

SearchRunner::~SearchRunner() {
    cancel();
    m_thread.request_stop();
}

void SearchRunner::start(Query query) {
    {
        std::lock_guard lock(m_mutex);
        m_current.request_stop();
        m_next = std::move(query);
    }
    m_changed.notify_all();
}

void SearchRunner::cancel() {
    {
        std::lock_guard lock(m_mutex);
        m_current.request_stop();
        m_next.reset();
    }
    m_changed.notify_all();
}

void SearchRunner::wait() {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return !m_busy && !m_next; });
}

void SearchRunner::run(std::stop_token quit) {
    std::unique_lock lock(m_mutex);
    for (;;) {
        if (!m_changed.wait(lock, quit, [this] { return m_next.has_value(); })) {
            return;
        }
        Query query = std::move(*m_next);
        m_next.reset();
        m_current = std::stop_source();
        std::stop_token stop = m_current.get_token();
        m_busy = true;
        lock.unlock();
        std::optional<std::vector<std::uint32_t>> hits = findRecordsInPieces(
            query.pieces, query.words, query.among ? &*query.among : nullptr, stop);
        if (hits && !stop.stop_requested()) {
            m_done(query, std::move(*hits));
        }
        lock.lock();
        m_busy = false;
        m_changed.notify_all();
    }
}
