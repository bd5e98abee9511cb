#pragma once

#include "model/Entry.h"
#include "qtmodel/EntryRowModel.h"

#include <QString>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class Entry;
class FolderContents;
class Folder;
class FolderTree;
class SearchRunner;
struct SearchRecords;

// One bookmark the search found, with the folder it lies in.
using SearchHit = ListRow;

// Search as you type over the whole file: the bookmarks whose title, address
// or comment (as shown, references decoded) hold every word of the query,
// ignoring case and the width of characters, in file order. The folded texts lie in file order
// in one buffer, laid out in short slices while the program is idle after the tree is given or
// changes; a query finishes what is left. A query that narrows the last one filters its hits.
class QuickSearch {
public:
    QuickSearch();
    ~QuickSearch();

    // The text compatibility-normalised (NFKC) and case-folded, as UTF-8.
    static std::string fold(const QString& text);
    // The same from UTF-8, sparing the conversions where each character
    // folds alone.
    static std::string foldUtf8(std::string_view text);
    // The folded words of a query, split at blanks; none for a blank query.
    static std::vector<std::string> queryWords(const QString& query);

    // Every hit of the query below `root` (the root included), in the order
    // the file holds them.
    const std::vector<SearchHit>& run(const FolderTree& tree, Folder* root, const QString& query);
    // Told on the window's thread of the hits of a started query; they are
    // its own, handed over without a copy when found off the window's thread.
    using Ready = std::function<void(std::vector<SearchHit>)>;
    // As run, but a large file is searched on all the cores off the window's
    // thread and `ready` is told once the hits are found; a newer start or a
    // change drops the search in flight (a change starts it again). A small
    // file is searched at once, `ready` told before this returns.
    void start(const FolderTree& tree, Folder* root, const QString& query, Ready ready);
    // True while a started query has not told its hits.
    bool isSearching() const { return m_pending || m_searchAgain; }
    // Texts of at least this many bytes are searched off the window's thread.
    void setBackgroundFrom(std::size_t bytes) { m_backgroundFrom = bytes; }
    // Below this the threads cost more than the search itself.
    static constexpr std::size_t kBackgroundFrom = std::size_t{1} << 20;
    // Trees of at least this many entries are laid out off the window's
    // thread, on all the cores, as soon as they are given or changed.
    void setAheadFrom(std::size_t entries) { m_aheadFrom = entries; }
    static constexpr std::size_t kAheadFrom = 10000;

    // The folder of a node below the root searched, or null.
    Folder* folderOf(const FolderContents* node) const;

    // Lays the texts below `root` out while the program is idle, from
    // `delay` on, unless they are already; a large tree at once, off the
    // window's thread.
    void buildLater(const FolderTree& tree, Folder* root,
                    std::chrono::milliseconds delay = kIdleDelay);
    // Lays out at most `budget`'s worth more; true when all is done.
    bool buildSome(std::chrono::microseconds budget);
    bool isBuilt() const { return m_indexValid; }
    // True while the texts are laid out off the window's thread.
    bool isBuildingAhead() const { return m_ahead != nullptr; }
    // The tree is about to change: what reads it off the window's thread
    // stops first, and starts again after.
    void treeAboutToChange();
    // An entry's fields changed: only its texts are laid out again.
    void entryChanged(const Entry* entry);
    // An entry or the tree changed: the texts are laid out again.
    void invalidate();
    // Forgets everything, as when the tree is replaced.
    void clear();

    // After the window shows a file or a change, so that the slices never
    // hold up its first paint, yet long before a person has reached the
    // field and typed.
    static constexpr std::chrono::milliseconds kIdleDelay{100};
    // One slice of idle work: short enough for the next keystroke to be
    // handled within a frame.
    static constexpr std::chrono::microseconds kSlice{4000};

private:
    // An entry of the file, record i of the search, and the folder it lies in.
    struct Indexed {
        Entry* entry;
        FolderContents* folder;
    };

    // The folded texts of kPieceEntries records (the last piece fewer),
    // each record's end within them: a piece is folded on one core and laid
    // out again alone when one of its entries changes.
    struct Piece {
        std::string text;
        std::vector<std::uint32_t> ends;
    };

    // A folder the layout has entered, and how far it went through it.
    struct Visit {
        FolderContents* node;
        EntryIterator entry;       // the next entry
        Folder* child;             // the next subfolder
        std::size_t entriesBefore; // how many entries were passed
    };

    // The texts laid out so far and how far the walk through the tree went.
    struct Layout {
        std::vector<Visit> visits; // innermost last
        bool started = false;
        std::unordered_map<const FolderContents*, Folder*> folders;
        std::vector<Indexed> index;
        std::vector<Piece> pieces; // piece p holds the records from p * kPieceEntries
        std::size_t bytes = 0;     // of all pieces' texts
    };
    // A layout made off the window's thread.
    struct Ahead;

    static constexpr std::size_t kPieceEntries = 512;

    // Walks the tree on from where the layout is until `deadline` or a
    // stop, folding every `foldEvery` entries listed; true when all is done.
    static bool walk(Layout& layout, const FolderTree& tree, Folder* root,
                     std::chrono::steady_clock::time_point deadline, const std::stop_token& stop,
                     std::size_t foldEvery);
    // Folds the texts of the entries listed since the last fold into pieces,
    // on all the cores; a last piece of fewer entries only at the end.
    static void foldListed(Layout& layout, bool end, const std::stop_token& stop);
    static void foldPiece(Layout& layout, std::size_t piece);
    static void enter(Layout& layout, const FolderTree& tree, Folder* folder);

    // Lays out until `deadline`; true when all is done.
    bool build(std::chrono::steady_clock::time_point deadline);
    // The tree is large enough to be laid out ahead.
    bool laysOutAhead() const;
    // Starts laying the texts out off the window's thread.
    void buildAhead();
    // Stops the layout off the window's thread, if any, and waits for it.
    void stopAhead();
    // Waits for the layout off the window's thread and takes it.
    void finishAhead();
    // The layout made off the window's thread is done.
    void builtAhead(std::uint64_t id);
    std::string_view textOf(std::size_t record) const;
    // The pieces as the search reads them.
    std::vector<SearchRecords> pieceViews() const;
    bool matches(std::size_t record, const std::vector<std::string>& words) const;
    // True when every hit of `words` is among those of the last query.
    bool narrows(const std::vector<std::string>& words) const;
    // Hands the words to the runner, over the texts laid out.
    void searchInBackground(std::vector<std::string> words);
    // Stops the search in flight and drops what it may still tell.
    void stopSearch();
    // A search in flight when the texts changed runs again after the change.
    void searchAgainLater();
    // The hits of the search started as `generation`, on the window's thread.
    void found(std::uint64_t generation, std::vector<std::uint32_t> records,
               std::vector<SearchHit> hits);
    void takeHits(std::vector<std::uint32_t> records);
    SearchRunner& runner();

    const FolderTree* m_tree = nullptr;
    Folder* m_root = nullptr;
    QTimer m_idle;
    Layout m_layout;
    bool m_indexValid = false;
    std::shared_ptr<Ahead> m_ahead; // the layout in the making off the window's thread
    std::size_t m_aheadFrom = kAheadFrom;
    std::uint64_t m_aheadCount = 0;
    int m_changesThisTurn = 0; // entries laid out again since the event loop last ran
    std::vector<std::string> m_words;
    std::vector<std::uint32_t> m_hitIndex; // the last hits, as records
    std::vector<SearchHit> m_hits;
    // The search in flight, if any.
    std::uint64_t m_generation = 0;
    bool m_pending = false;
    bool m_searchAgain = false;  // after a change, once it is done
    bool m_awaitsLayout = false; // started before the layout ahead was done
    QString m_pendingQuery;
    std::vector<std::string> m_pendingWords;
    Ready m_ready;
    std::size_t m_backgroundFrom = kBackgroundFrom;
    // Last: its thread stops before anything it tells of goes.
    std::unique_ptr<SearchRunner> m_runner;
};
