#pragma once

#include "model/Entry.h"
#include "qtmodel/EntryRowModel.h"

#include <QString>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class Entry;
class FolderContents;
class Folder;
class FolderTree;
class SearchRunner;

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
    // Told on the window's thread of the hits of a started query.
    using Ready = std::function<void(const std::vector<SearchHit>&)>;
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

    // The folder of a node below the root searched, or null.
    Folder* folderOf(const FolderContents* node) const;

    // Lays the texts below `root` out while the program is idle, from
    // `delay` on, unless they are already.
    void buildLater(const FolderTree& tree, Folder* root,
                    std::chrono::milliseconds delay = kIdleDelay);
    // Lays out at most `budget`'s worth more; true when all is done.
    bool buildSome(std::chrono::microseconds budget);
    bool isBuilt() const { return m_indexValid; }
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
    // An entry of the file and where its folded text lies in the buffer.
    struct Indexed {
        Entry* entry;
        FolderContents* folder;
        std::size_t offset;
        std::size_t length;
    };

    // A folder the layout has entered, and how far it went through it.
    struct Visit {
        FolderContents* node;
        EntryIterator entry;       // the next entry
        Folder* child;             // the next subfolder
        std::size_t entriesBefore; // how many entries were passed
    };

    // Lays out until `deadline`; true when all is done.
    bool build(std::chrono::steady_clock::time_point deadline);
    // Folds the texts of the entries listed since the last fold, on all the
    // cores, and appends them to the buffer.
    void foldListed();
    void enter(Folder* folder);
    // Starts the layout over, from `m_root`.
    void restart();
    bool matches(const Indexed& indexed, const std::vector<std::string>& words) const;
    // True when every hit of `words` is among those of the last query.
    bool narrows(const std::vector<std::string>& words) const;
    // Stops the search in flight and drops what it may still tell.
    void stopSearch();
    // The hits of the search started as `generation`, on the window's thread.
    void found(std::uint64_t generation, std::vector<std::uint32_t> records);
    SearchRunner& runner();

    const FolderTree* m_tree = nullptr;
    Folder* m_root = nullptr;
    std::vector<Visit> m_visits; // the layout so far, innermost last
    bool m_started = false;
    QTimer m_idle;
    std::unordered_map<const FolderContents*, Folder*> m_folders;
    std::string m_text;
    std::vector<Indexed> m_index;
    std::size_t m_folded = 0; // the entries of m_index whose texts are in m_text
    bool m_indexValid = false;
    std::vector<std::string> m_words;
    std::vector<std::size_t> m_hitIndex; // the last hits, as places in m_index
    std::vector<SearchHit> m_hits;
    std::vector<std::uint32_t> m_ends; // where each entry's texts end in m_text
    // The search in flight, if any.
    std::uint64_t m_generation = 0;
    bool m_pending = false;
    bool m_searchAgain = false; // after a change, once it is done
    QString m_pendingQuery;
    std::vector<std::string> m_pendingWords;
    Ready m_ready;
    std::size_t m_backgroundFrom = kBackgroundFrom;
    // Last: its thread stops before anything it tells of goes.
    std::unique_ptr<SearchRunner> m_runner;
};
