#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

// Search as you type over many texts: the texts lie one after another in one
// buffer (record i runs from ends[i - 1], or 0, to ends[i]), and a search
// finds the records that hold every word, byte for byte (words and texts
// folded alike beforehand), in record order. The buffer is cut into parts at
// record bounds and the parts are searched on all the cores at once; a
// search that a newer one replaces stops within a fraction of a
// millisecond.
struct SearchRecords {
    std::string_view buffer;
    std::span<const std::uint32_t> ends;
};

// The records that hold all of `words` (none when there are no words); only
// those of `among` (in order) when it is given, as when a longer query
// narrows the last. Nullopt when `stop` was requested before the end.
std::optional<std::vector<std::uint32_t>>
findRecordsInParallel(const SearchRecords& records, const std::vector<std::string>& words,
                      const std::vector<std::uint32_t>* among, std::stop_token stop);

// The same over records laid out in pieces, each its own buffer and ends:
// record numbers run on from one piece into the next, so a piece can be
// laid out again without touching the others.
std::optional<std::vector<std::uint32_t>>
findRecordsInPieces(std::span<const SearchRecords> pieces, const std::vector<std::string>& words,
                    const std::vector<std::uint32_t>* among, std::stop_token stop);

// Runs `work(i)` for each i below `parts` on the threads the searches keep
// and the caller's, and returns when all are done; one caller at a time.
void runOnCores(std::size_t parts, const std::function<void(std::size_t)>& work);

// Runs searches off the calling thread, one at a time: a search started
// while another runs stops it, and a stopped search tells nothing. One that
// ended just before may still be told, so its query comes with its hits.
class SearchRunner {
public:
    struct Query {
        std::vector<SearchRecords> pieces; // their texts must outlive the search
        std::vector<std::string> words;
        std::optional<std::vector<std::uint32_t>> among;
        std::uint64_t tag = 0; // the caller's own, told back with the hits
    };
    // Told on the runner's thread of the hits of the query it asked for.
    using Done = std::function<void(const Query&, std::vector<std::uint32_t>)>;

    explicit SearchRunner(Done done);
    // Stops the search that runs and waits for it.
    ~SearchRunner();
    SearchRunner(const SearchRunner&) = delete;
    SearchRunner& operator=(const SearchRunner&) = delete;

    // Stops the search that runs, if any, and starts this one.
    void start(Query query);
    // Stops the search that runs; nothing is told of it.
    void cancel();
    // Waits until no search runs or waits to run.
    void wait();

private:
    void run(std::stop_token quit);

    Done m_done;
    std::mutex m_mutex;
    std::condition_variable_any m_changed;
    std::optional<Query> m_next;
    std::stop_source m_current;
    bool m_busy = false;
    std::jthread m_thread; // last: it starts once the rest is in place
};
