/*
 * Checks the parallel record search against slow searches that look at one record after another,
 * over one buffer and over buffers cut into pieces. Each test makes its records, asks for the hits
 * of some words, then often searches again among those hits with one word more. Both searches must
 * name the same records in the same order. The data comes from generators with fixed seeds.
 * Further tests cover a word lying across two records, a stopped search, and a runner whose
 * queries overtake one another.
 */
#include "model/ParallelSearch.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Records of random words from a small alphabet, so that words of two or
// three letters are found often, some across the end of a record.
struct Records {
    explicit Records(std::size_t count) {
        // The seed is fixed and the standard lays down the sequence of mt19937, so a failure comes
        // back with the same records. Adding or moving a draw changes the records that follow it.
        std::mt19937 random(7);
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t length = 20 + random() % 200;
            for (std::size_t k = 0; k < length; ++k) {
                buffer += static_cast<char>('a' + random() % 6);
            }
            // An end is the offset just past its record, and also where the next one starts:
            // records of 20 and 35 bytes give the ends 20 and 55.
            ends.push_back(static_cast<std::uint32_t>(buffer.size()));
        }
    }
    SearchRecords view() const { return {buffer, ends}; }
    std::string_view text(std::size_t i) const {
        std::size_t start = i == 0 ? 0 : ends[i - 1];
        return std::string_view(buffer).substr(start, ends[i] - start);
    }
    // Record by record, the plain way.
    std::vector<std::uint32_t> expected(const std::vector<std::string>& words,
                                        const std::vector<std::uint32_t>* among) const {
        std::vector<std::uint32_t> hits;
        auto check = [&](std::uint32_t i) {
            // Without words no record counts as a hit, so an empty query expects an empty list
            // rather than the whole range.
            bool all = !words.empty();
            for (const std::string& word : words) {
                all = all && text(i).find(word) != std::string_view::npos;
            }
            if (all) {
                hits.push_back(i);
            }
        };
        // A null list means that all records are searched, an empty one that none are. With a
        // list, the hits keep its order.
        if (among != nullptr) {
            for (std::uint32_t i : *among) {
                check(i);
            }
        } else {
            for (std::uint32_t i = 0; i < ends.size(); ++i) {
                check(i);
            }
        }
        return hits;
    }
    std::string buffer;
    std::vector<std::uint32_t> ends;
};

TEST(ParallelSearch, FindsTheRecordsThatHoldEveryWordAsARecordByRecordSearchDoes) {
    // Large enough to be cut into parts for several cores.
    const Records records(60000);
    // Lengths run from 20 to 219 bytes and average about 120, so 60000 records make some 7 MB. The
    // check fails if a change to the generator leaves too little text.
    ASSERT_GT(records.buffer.size(), 4U << 20);
    // The records hold only the letters a to f, so "zz" finds nothing. Its empty hit list, like
    // that of the query without words, then serves as the list to narrow, which must not be taken
    // for a search of everything.
    const std::vector<std::vector<std::string>> queries = {
        {"abcdef"}, {"fed"}, {"aaaa", "ff"}, {"ab", "cd", "ef"}, {"abcabcabc"}, {"zz"}, {}};
    for (const auto& words : queries) {
        SCOPED_TRACE(testing::PrintToString(words));
        auto hits = findRecordsInParallel(records.view(), words, nullptr, {});
        ASSERT_TRUE(hits.has_value());
        EXPECT_EQ(*hits, records.expected(words, nullptr));
        // A longer query among the hits of a shorter one.
        std::vector<std::string> longer = words;
        longer.push_back("ddd");
        auto narrowed = findRecordsInParallel(records.view(), longer, &*hits, {});
        ASSERT_TRUE(narrowed.has_value());
        EXPECT_EQ(*narrowed, records.expected(longer, &*hits));
    }
}

TEST(ParallelSearch, RecordsInPiecesAreFoundAsInOneBuffer) {
    const Records records(60000);
    // Pieces of every size, from one record to far more than a part, each
    // with ends of its own.
    std::vector<std::string> buffers;
    std::vector<std::vector<std::uint32_t>> ends;
    std::mt19937 random(11);
    for (std::size_t first = 0; first < records.ends.size();) {
        // About a third of the pieces get 1 to 4 records, the others 1 to 9000, and the last takes
        // no more than remain.
        const std::size_t take =
            std::min<std::size_t>(random() % 3 == 0 ? 1 + random() % 4 : 1 + random() % 9000,
                                  records.ends.size() - first);
        buffers.emplace_back();
        ends.emplace_back();
        for (std::size_t i = first; i < first + take; ++i) {
            buffers.back() += records.text(i);
            ends.back().push_back(static_cast<std::uint32_t>(buffers.back().size()));
        }
        first += take;
    }
    // Made once both vectors have stopped growing, because growth can move the strings and would
    // invalidate views into them.
    std::vector<SearchRecords> pieces;
    for (std::size_t p = 0; p < buffers.size(); ++p) {
        pieces.push_back({buffers[p], ends[p]});
    }
    // At 9000 records a piece, 60000 would fit into seven pieces, so the count is checked rather
    // than assumed.
    ASSERT_GT(pieces.size(), 10U);
    for (const std::vector<std::string>& words :
         std::vector<std::vector<std::string>>{{"abcdef"}, {"fed", "aa"}, {"abcabcabc"}, {"zz"}}) {
        SCOPED_TRACE(testing::PrintToString(words));
        auto hits = findRecordsInPieces(pieces, words, nullptr, {});
        ASSERT_TRUE(hits.has_value());
        // Hits are numbered through all pieces, not within each: if the first piece holds 3
        // records, the first record of the second is number 3.
        EXPECT_EQ(*hits, records.expected(words, nullptr));
        std::vector<std::string> longer = words;
        longer.push_back("ddd");
        auto narrowed = findRecordsInPieces(pieces, longer, &*hits, {});
        ASSERT_TRUE(narrowed.has_value());
        EXPECT_EQ(*narrowed, records.expected(longer, &*hits));
    }
}

// Pieces whose texts draw on alphabets of their own, among them bytes of
// multi-byte characters: a search narrowed among earlier hits or among
// records chosen close together or far apart finds what the plain search
// finds.
TEST(ParallelSearch, NarrowedSearchesFindWhatThePlainSearchFinds) {
    // Drawn byte by byte, so a multi-byte character may be torn apart in texts and words alike.
    // The comparison is of plain bytes and needs no valid encoding.
    const std::string alphabet = "abcdefgh\xc3\xa9\xe3\x83\x96";
    std::mt19937 random(5);
    std::vector<std::string> buffers(40);
    std::vector<std::vector<std::uint32_t>> ends(40);
    std::vector<std::string> all;
    for (std::size_t p = 0; p < buffers.size(); ++p) {
        // Four letters of the alphabet for each piece.
        std::string letters;
        for (int k = 0; k < 4; ++k) {
            letters += alphabet[random() % alphabet.size()];
        }
        // The bound is drawn again on each pass but is at least 1, so no piece is without records.
        for (std::size_t r = 0; r < 1 + random() % 300; ++r) {
            std::string text;
            for (std::size_t k = 0; k < 5 + random() % 40; ++k) {
                text += letters[random() % letters.size()];
            }
            // The line break is not in the alphabet, so no word drawn from it can match across the
            // end of a record.
            text += '\n';
            buffers[p] += text;
            ends[p].push_back(static_cast<std::uint32_t>(buffers[p].size()));
            all.push_back(text);
        }
    }
    std::vector<SearchRecords> pieces;
    for (std::size_t p = 0; p < buffers.size(); ++p) {
        pieces.push_back({buffers[p], ends[p]});
    }
    // The list must be in ascending order for the binary search. Unlike the record helper above,
    // this would take an empty query to match everything, but each round has at least one word.
    auto plain = [&](const std::vector<std::string>& words,
                     const std::vector<std::uint32_t>* among) {
        std::vector<std::uint32_t> hits;
        for (std::uint32_t i = 0; i < all.size(); ++i) {
            bool holds = true;
            for (const std::string& word : words) {
                holds = holds && all[i].find(word) != std::string::npos;
            }
            if (holds &&
                (among == nullptr || std::binary_search(among->begin(), among->end(), i))) {
                hits.push_back(i);
            }
        }
        return hits;
    };
    for (int round = 0; round < 300; ++round) {
        std::vector<std::string> words(1 + random() % 2);
        for (std::string& word : words) {
            const std::size_t length = 1 + random() % 3;
            for (std::size_t k = 0; k < length; ++k) {
                word += alphabet[random() % alphabet.size()];
            }
        }
        SCOPED_TRACE(testing::PrintToString(words));
        auto hits = findRecordsInPieces(pieces, words, nullptr, {});
        ASSERT_TRUE(hits.has_value());
        EXPECT_EQ(*hits, plain(words, nullptr));
        // Narrowed among the hits of the first word alone.
        auto wider = findRecordsInPieces(pieces, {words[0]}, nullptr, {});
        ASSERT_TRUE(wider.has_value());
        std::vector<std::string> longer = words;
        // The added word is the first byte of the first one, so it rules nothing out: {"ab", "c"}
        // becomes {"ab", "c", "a"}. The narrowed search therefore has to end at the same hits as
        // the full one.
        longer.push_back(words[0].substr(0, 1));
        auto narrowed = findRecordsInPieces(pieces, longer, &*wider, {});
        ASSERT_TRUE(narrowed.has_value());
        EXPECT_EQ(*narrowed, plain(longer, &*wider));
        // Among records chosen apart from any search, close together and
        // far apart.
        for (std::uint32_t every : {2U, 3U, 11U}) {
            std::vector<std::uint32_t> chosen;
            // The start moves with the round, so that different records are chosen: round 25 with
            // a step of 11 starts at 3 and takes 3, 14, 25 and so on, in ascending order.
            for (std::uint32_t i = round % every; i < all.size(); i += every) {
                chosen.push_back(i);
            }
            auto among = findRecordsInPieces(pieces, words, &chosen, {});
            ASSERT_TRUE(among.has_value());
            EXPECT_EQ(*among, plain(words, &chosen));
        }
    }
}

TEST(ParallelSearch, AMatchAcrossTwoRecordsIsNone) {
    const std::string buffer = "xxab"
                               "cdyy"
                               "abcd";
    // The records are "xxab", "cdyy" and "abcd". The word also stands at offset 2 of the buffer,
    // but runs past the end at 4, so only record 2 counts.
    const std::vector<std::uint32_t> ends = {4, 8, 12};
    auto hits = findRecordsInParallel({buffer, ends}, {"abcd"}, nullptr, {});
    ASSERT_TRUE(hits.has_value());
    EXPECT_EQ(*hits, std::vector<std::uint32_t>{2});
}

TEST(ParallelSearch, AStoppedSearchGivesNothing) {
    const Records records(20000);
    std::stop_source stop;
    stop.request_stop();
    // The result must be empty as an optional, which a finished search without hits is not. The
    // same is asked below with a list of all records.
    EXPECT_FALSE(findRecordsInParallel(records.view(), {"ab"}, nullptr, stop.get_token()));
    std::vector<std::uint32_t> all(records.ends.size());
    for (std::uint32_t i = 0; i < all.size(); ++i) {
        all[i] = i;
    }
    EXPECT_FALSE(findRecordsInParallel(records.view(), {"ab"}, &all, stop.get_token()));
}

// Keystrokes that come faster than the searches: the last query's hits are
// told last, and a search is never told twice.
TEST(SearchRunner, TellsTheHitsOfTheLastQueryLast) {
    const Records records(60000);
    // The mutex, the list and the records are declared before the runner, so they outlive it and
    // whatever callback it still makes while being destroyed.
    std::mutex mutex;
    std::vector<std::string> told;
    SearchRunner runner([&](const SearchRunner::Query& query, std::vector<std::uint32_t> hits) {
        std::lock_guard lock(mutex);
        told.push_back(query.words.front());
        EXPECT_EQ(hits, records.expected(query.words, nullptr));
    });
    const std::vector<std::string> typed = {"a", "ab", "abc", "abcd", "abcde"};
    for (const std::string& word : typed) {
        runner.start({{records.view()}, {word}, std::nullopt});
    }
    runner.wait();
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.back(), "abcde");
    for (std::size_t i = 1; i < told.size(); ++i) {
        // Each typed word is one letter longer than the last, so length stands for order. Queries
        // may be skipped, as in "a" then "abcde", but an equal length means a repeat and a shorter
        // one a late answer.
        EXPECT_LT(told[i - 1].size(), told[i].size()) << "told twice or out of order";
    }

    // Cancelled before it could run: nothing more is told.
    const std::size_t before = told.size();
    runner.cancel();
    runner.wait();
    EXPECT_EQ(told.size(), before);
}

} // namespace
