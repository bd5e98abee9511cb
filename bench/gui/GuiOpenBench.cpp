// The window's costs: opening a large file against the core reader alone,
// showing a folder in the list, pasting copied rows, deleting selected rows,
// what fires while nothing happens, a keystroke of the search and sorting a
// folder.

#include "../BenchFiles.h"
#include "../BenchModel.h"
#include "../ModelStats.h"
#include "../PairedTiming.h"
#include "document/BookmarkDocument.h"
#include "document/CommandIds.h"
#include "document/Resource.h"
#include "folders/FolderPane.h"
#include "framework/Prompts.h"
#include "framework/TestSeams.h"
#include "list/BookmarkListPane.h"
#include "list/QuickSearch.h"
#include "model/BookmarkReader.h"
#include "model/BookmarkWriter.h"
#include "model/FolderContents.h"
#include "qtmodel/EntryIcons.h"
#include "qtmodel/ListRowModel.h"
#include "window/MainWindow.h"
#include "window/PinboxApp.h"

#include <benchmark/benchmark.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QEvent>
#include <QImage>
#include <QItemSelection>
#include <QLineEdit>
#include <QMetaEnum>
#include <QUndoStack>

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <utility>

// In GuiBenchMain.cpp.
PinboxApp& benchApp();

namespace {

FolderPane& Folders() {
    return *benchApp().mainFrame()->folderPane();
}

BookmarkListPane& listPane() {
    return *benchApp().mainFrame()->listPane();
}

BookmarkDocument& document() {
    return *benchApp().document();
}

// The size of the file opened and searched: 100,000 bookmarks unless
// PINBOX_BENCH_BOOKMARKS asks for another, as 1000000.
int openBookmarks() {
    const char* asked = std::getenv("PINBOX_BENCH_BOOKMARKS");
    int bookmarks = asked != nullptr ? std::atoi(asked) : 0;
    return bookmarks > 0 ? bookmarks : 100000;
}
const int kOpenBookmarks = openBookmarks();
constexpr int kUndoFolder = 100000;
constexpr int kLargeFolder = 10000;
constexpr int kSmallFolder = 1000;

// Counts the events that reach any object, by type, and the wake-ups by
// receiver when asked to.
class EventCounter : public QObject {
public:
    explicit EventCounter(bool byReceiver = false) : m_keepReceivers(byReceiver) {
        qApp->installEventFilter(this);
    }
    ~EventCounter() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        ++m_byType[event->type()];
        if (isWakeUp(event->type())) {
            ++m_wakeUps;
        }
        if (m_keepReceivers && isWakeUp(event->type())) {
            ++m_byReceiver[watched->metaObject()->className() + std::string(" ") +
                           typeName(event->type())];
        }
        return false;
    }

    int count(QEvent::Type type) const {
        auto found = m_byType.find(type);
        return found != m_byType.end() ? found->second : 0;
    }
    int wakeUps() const { return m_wakeUps; }
    int total() const {
        int total = 0;
        for (const auto& [type, count] : m_byType) {
            total += count;
        }
        return total;
    }
    const std::map<std::string, int>& byReceiver() const { return m_byReceiver; }

    static bool isWakeUp(QEvent::Type type) {
        return type == QEvent::Timer || type == QEvent::UpdateRequest || type == QEvent::Paint;
    }
    static const char* typeName(QEvent::Type type) {
        const char* name = QMetaEnum::fromType<QEvent::Type>().valueToKey(type);
        return name != nullptr ? name : "?";
    }

private:
    bool m_keepReceivers;
    int m_wakeUps = 0;
    std::map<QEvent::Type, int> m_byType;
    std::map<std::string, int> m_byReceiver;
};

// What the summary prints, from the last run of each benchmark.
struct Figures {
    double openMs = 0;
    double coreMs = 0;
    double saveMs = 0;     // a save from the window
    double saveCoreMs = 0; // the core writer alone
    double freeCoreMs = 0;
    double resetMs = 0;           // the window dropping an open file
    std::map<int, double> showMs; // by folder size
    double iconShowMs = 0;        // a folder whose rows carry icons not drawn yet
    int idleWakeUps = -1;
    int idleTotal = 0;
    std::map<std::string, int> idleByReceiver;
    // Deleting a folder of kUndoFolder entries, undoing and redoing it,
    // against showing that folder.
    double undoShowMs = 0;
    double deleteMs = 0;
    double undoMs = 0;
    double redoMs = 0;
    double folderHeapBytes = 0; // the folder in the model
    double stackHeapBytes = 0;  // what deleting it added to the heap
    // Pasting kLargeFolder copied rows into an empty shown folder, against
    // showing a folder of as many.
    double pasteMs = 0;
    double pasteShowMs = 0;
    // Deleting selected rows of a shown folder of kLargeFolder, by the step
    // between them (1: every row), its undo and redo, against showing it.
    struct Deletion {
        double showMs = 0;
        double deleteMs = 0;
        double undoMs = 0;
        double redoMs = 0;
    };
    std::map<int, Deletion> deletion;
    // A keystroke of the search over the whole open file, the list refilled
    // and painted: the first one on a file just opened, typed at once or
    // after the idle work, a new query, and one that narrows the last.
    double firstAtOnceMs = 0;
    double firstAtOnceBestMs = 0;
    double firstAfterIdleMs = 0;
    double firstAfterIdleBestMs = 0;
    double firstBeforePaintMs = 0; // typed the moment the open returns
    double firstBeforePaintBestMs = 0;
    double idleBuildMs = 0;                    // from the open until the idle work is done
    std::map<std::string, double> keystrokeMs; // by kind
    std::map<std::string, int> keystrokeHits;
    std::map<std::string, double> searchOnlyMs; // the search without the list, by kind
    double sortMs = 0; // a folder of kLargeFolder bookmarks by name, and its undo
    double sortUndoMs = 0;
};
Figures g_figures;

// One line of the summary, checked like printf.
[[gnu::format(printf, 2, 3)]] void print(std::ostream& out, const char* format, ...) {
    char line[200];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    out << line << "\n";
}

double millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// Runs the event loop until a pass delivers no timer, update or paint: one
// pass leaves the views' delayed layout and the repaint that follows it.
// Gives the passes.
int settleEvents(const EventCounter& counter) {
    int passes = 0;
    for (int before = -1; before != counter.wakeUps() && passes < 100; ++passes) {
        before = counter.wakeUps();
        QApplication::processEvents();
    }
    return passes;
}

int settleEvents() {
    EventCounter counter;
    return settleEvents(counter);
}

// True when the tree shows the root's folders and the list the root's entries.
bool openedFully() {
    FolderTree& tree = document().tree();
    Folder* root = document().rootFolder();
    FolderContents* node = tree.contentsOf(root);
    return tree.childCount(root) > 0 && Folders().isExpanded(Folders().currentIndex()) &&
           listPane().shownFolder() == node &&
           listPane().itemCount() == static_cast<int>(node->m_itemList.size());
}

void Open(benchmark::State& state) {
    const std::string& path = BenchFiles::get().input(kOpenBookmarks);
    std::unique_ptr<BenchModel> core;
    PairedTiming timing;
    double freeMs = 0;
    double resetMs = 0;
    for (auto _ : state) {
        bool ok = timing.run(
            state,
            [&] {
                bool read = static_cast<bool>(document().loadBookmarkFile(path));
                settleEvents();
                return read && openedFully();
            },
            [&] {
                core = std::make_unique<BenchModel>();
                return static_cast<bool>(
                    readBookmarkFile(path, core->tree, core->root, kBenchColors));
            });
        // Freeing either model is not part of opening; the next open then
        // replaces an empty tree, not the last file. Timed apart, as opening
        // over an open file pays it.
        auto start = std::chrono::steady_clock::now();
        core.reset();
        freeMs += millisecondsSince(start);
        start = std::chrono::steady_clock::now();
        document().resetTree();
        settleEvents();
        resetMs += millisecondsSince(start);
        if (!ok) {
            break;
        }
    }
    timing.report(state, "open", "core");
    double iterations = static_cast<double>(state.iterations());
    state.counters["free_core_ms"] = freeMs / iterations;
    state.counters["reset_ms"] = resetMs / iterations;
    g_figures.openMs = state.counters["open_ms"];
    g_figures.coreMs = state.counters["core_ms"];
    g_figures.freeCoreMs = freeMs / iterations;
    g_figures.resetMs = resetMs / iterations;
    const GeneratedFile& file = BenchFiles::get().inputInfo(kOpenBookmarks);
    state.SetLabel(std::to_string(file.folders) + " folders, " +
                   std::to_string(file.bytes / 1000000) + " MB");
}

// Appends `count` bookmarks of article pages to the folder.
void addArticles(FolderContents& node, int count) {
    for (int i = 0; i < count; ++i) {
        auto* item = new Entry(kBenchColors);
        item->setUrl("https://www.example.com/articles/" + std::to_string(i));
        item->setTitle("Article number " + std::to_string(i) + " about something");
        node.addTail(item);
    }
}

// One folder of `entries` bookmarks under a root, made in memory.
std::unique_ptr<BenchModel> folderOf(int entries, FolderContents*& node) {
    auto model = std::make_unique<BenchModel>();
    Folder* folder =
        insertFolder(model->tree, "Folder", FolderKind::Ordinary, model->root, kBenchColors);
    node = model->tree.contentsOf(folder);
    addArticles(*node, entries);
    return model;
}

// A pool of distinct icons as ICON data addresses.
std::vector<std::string> iconPool(int count) {
    std::vector<std::string> pool;
    for (int i = 0; i < count; ++i) {
        QImage image(16, 16, QImage::Format_ARGB32);
        image.fill(QColor::fromRgb(
            static_cast<QRgb>(0xFF000000u | static_cast<unsigned>(i) * 2654435761u)));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        pool.push_back("HREF=\"x\" ICON=\"data:image/png;base64," + png.toBase64().toStdString() +
                       "\"");
    }
    return pool;
}

// Showing a folder; with a second argument of 1, every entry carries an
// icon never drawn before: the rows on screen decode theirs, the others
// cost nothing.
void ShowFolder(benchmark::State& state) {
    const int entries = static_cast<int>(state.range(0));
    const bool icons = state.range(1) != 0;
    constexpr int kPool = 4000;
    static std::vector<std::string> pool;
    if (icons && pool.empty()) {
        pool = iconPool(kPool);
    }
    FolderContents* node = nullptr;
    std::unique_ptr<BenchModel> model = folderOf(entries, node);
    listPane().showFolder(nullptr);
    settleEvents();
    double totalMs = 0;
    int paints = 0;
    int passes = 0;
    int round = 0;
    for (auto _ : state) {
        // New icons for every row, outside the timing.
        int row = 0;
        for (Entry* entry : node->m_itemList) {
            if (icons) {
                entry->setAttributes(pool[static_cast<std::size_t>((row++ + round * 97) % kPool)]);
            }
        }
        ++round;
        EventCounter counter;
        auto start = std::chrono::steady_clock::now();
        listPane().showFolder(node);
        passes += settleEvents(counter);
        double ms = millisecondsSince(start);
        state.SetIterationTime(ms / 1e3);
        totalMs += ms;
        paints += counter.count(QEvent::Paint);
        if (listPane().itemCount() != entries) {
            state.SkipWithError("the list does not hold the folder");
            break;
        }
        // Each time from an empty list, as after another folder.
        listPane().showFolder(nullptr);
        settleEvents();
    }
    // The list must not keep entries of the model destroyed here.
    listPane().showFolder(nullptr);
    settleEvents();
    double iterations = static_cast<double>(state.iterations());
    state.counters["paints"] = paints / iterations;
    state.counters["passes"] = passes / iterations;
    (icons ? g_figures.iconShowMs : g_figures.showMs[entries]) = totalMs / iterations;
    if (icons) {
        state.counters["decoded"] = listPane().rowModel().icons().decodeCount();
    }
}

void Idle(benchmark::State& state) {
    if (!document().loadBookmarkFile(BenchFiles::get().input(kOpenBookmarks))) {
        state.SkipWithError("cannot open the generated file");
        return;
    }
    // Let what the open itself queued run out before counting.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 500) {
        QApplication::processEvents();
    }
    for (auto _ : state) {
        EventCounter counter(true);
        QElapsedTimer second;
        second.start();
        while (second.elapsed() < 1000) {
            QApplication::processEvents();
        }
        g_figures.idleWakeUps = counter.count(QEvent::Timer) +
                                counter.count(QEvent::UpdateRequest) + counter.count(QEvent::Paint);
        g_figures.idleTotal = counter.total();
        g_figures.idleByReceiver = counter.byReceiver();
        state.counters["wakeups"] = g_figures.idleWakeUps;
        state.counters["events"] = g_figures.idleTotal;
    }
    document().resetTree();
    settleEvents();
}

// Answers yes to the question before a deletion.
class YesPrompts : public Prompts {
public:
    bool askYesNo(QWidget*, const QString&) override { return true; }
};

// The window with an empty document, every question answered yes while this
// lives.
class EmptyDocument {
public:
    EmptyDocument() {
        seams().prompts = &m_yes;
        doc.resetTree();
        settleEvents();
    }
    ~EmptyDocument() { seams().prompts = nullptr; }
    EmptyDocument(const EmptyDocument&) = delete;
    EmptyDocument& operator=(const EmptyDocument&) = delete;

    BookmarkDocument& doc = *benchApp().document();
    MainWindow& frame = *benchApp().mainFrame();

private:
    YesPrompts m_yes;
};

double timedMs(const std::function<void()>& step) {
    auto start = std::chrono::steady_clock::now();
    step();
    settleEvents();
    return millisecondsSince(start);
}

void UndoFolder(benchmark::State& state) {
    EmptyDocument fresh;
    BookmarkDocument& doc = fresh.doc;
    MainWindow& frame = fresh.frame;
    std::uint64_t empty = heapInUse();
    Folder* folder = doc.newFolder(doc.rootFolder(), "Folder");
    FolderContents* node = doc.tree().contentsOf(folder);
    addArticles(*node, kUndoFolder);
    g_figures.folderHeapBytes = static_cast<double>(heapInUse() - empty);
    Folders().expandAndSelect(doc.rootFolder(), false);
    settleEvents();
    double showMs = 0;
    double deleteMs = 0;
    double undoMs = 0;
    double redoMs = 0;
    double stackBytes = 0;
    for (auto _ : state) {
        listPane().showFolder(nullptr);
        settleEvents();
        showMs += timedMs([&] { listPane().showFolder(node); });
        Folders().selectFolder(folder);
        settleEvents();
        frame.setActiveView(&Folders());
        std::uint64_t before = heapInUse();
        deleteMs += timedMs([&] { frame.dispatch(CommandId::Delete); });
        stackBytes += static_cast<double>(heapInUse()) - static_cast<double>(before);
        if (doc.tree().parentOf(folder) != nullptr) {
            state.SkipWithError("the folder was not deleted");
            break;
        }
        undoMs += timedMs([&] { doc.undoStack().undo(); });
        if (listPane().shownFolder() != node || listPane().itemCount() != kUndoFolder) {
            state.SkipWithError("undo did not show the folder again");
            break;
        }
        redoMs += timedMs([&] { doc.undoStack().redo(); });
        // Back in the tree for the next round, and nothing left to undo.
        doc.undoStack().undo();
        settleEvents();
        doc.undoStack().clear();
        state.SetIterationTime(0.001);
    }
    double iterations = static_cast<double>(state.iterations());
    g_figures.undoShowMs = showMs / iterations;
    g_figures.deleteMs = deleteMs / iterations;
    g_figures.undoMs = undoMs / iterations;
    g_figures.redoMs = redoMs / iterations;
    g_figures.stackHeapBytes = stackBytes / iterations;
    state.counters["show_ms"] = g_figures.undoShowMs;
    state.counters["delete_ms"] = g_figures.deleteMs;
    state.counters["undo_ms"] = g_figures.undoMs;
    state.counters["redo_ms"] = g_figures.redoMs;
    state.counters["folder_heap_mb"] = g_figures.folderHeapBytes / 1e6;
    state.counters["stack_heap_kb"] = g_figures.stackHeapBytes / 1e3;
    doc.resetTree();
    settleEvents();
}

// Pastes kLargeFolder copied rows into the shown empty folder, undone after
// each round, timed with showing the source folder from an empty list.
void PasteRows(benchmark::State& state) {
    BookmarkDocument& doc = *benchApp().document();
    MainWindow& frame = *benchApp().mainFrame();
    doc.resetTree();
    settleEvents();
    Folder* source = doc.newFolder(doc.rootFolder(), "Source");
    Folder* target = doc.newFolder(doc.rootFolder(), "Target");
    FolderContents* node = doc.tree().contentsOf(source);
    addArticles(*node, kLargeFolder);
    Folders().expandAndSelect(source, false);
    settleEvents();
    listPane().activeItemView()->selectAll();
    frame.setActiveView(&listPane());
    frame.dispatch(CommandId::Copy);
    double showMs = 0;
    double pasteMs = 0;
    double undoMs = 0;
    for (auto _ : state) {
        // The tree's selection as the list's, so that selecting the target shows it.
        Folders().selectFolder(source);
        listPane().showFolder(nullptr);
        settleEvents();
        showMs += timedMs([&] { listPane().showFolder(node); });
        Folders().selectFolder(target);
        settleEvents();
        frame.setActiveView(&listPane());
        double ms = timedMs([&] { frame.dispatch(CommandId::Paste); });
        pasteMs += ms;
        state.SetIterationTime(ms / 1e3);
        if (listPane().itemCount() != kLargeFolder) {
            state.SkipWithError("the paste did not fill the folder");
            break;
        }
        undoMs += timedMs([&] { doc.undoStack().undo(); });
        doc.undoStack().clear();
    }
    double iterations = static_cast<double>(state.iterations());
    state.counters["undo_ms"] = undoMs / iterations;
    g_figures.pasteMs = pasteMs / iterations;
    g_figures.pasteShowMs = showMs / iterations;
    state.counters["show_ms"] = g_figures.pasteShowMs;
    state.counters["ratio"] = g_figures.pasteMs / g_figures.pasteShowMs;
    doc.resetTree();
    settleEvents();
}

// Deletes every `step`th row of a shown folder of kLargeFolder, all selected
// at once, then undoes and redoes it; timed with showing the folder from an
// empty list.
void DeleteRows(benchmark::State& state) {
    const int step = static_cast<int>(state.range(0));
    EmptyDocument fresh;
    BookmarkDocument& doc = fresh.doc;
    MainWindow& frame = fresh.frame;
    Folder* folder = doc.newFolder(doc.rootFolder(), "Folder");
    FolderContents* node = doc.tree().contentsOf(folder);
    addArticles(*node, kLargeFolder);
    Folders().expandAndSelect(folder, false);
    settleEvents();
    const int left = kLargeFolder - (kLargeFolder + step - 1) / step;
    Figures::Deletion figures;
    for (auto _ : state) {
        listPane().showFolder(nullptr);
        settleEvents();
        figures.showMs += timedMs([&] { listPane().showFolder(node); });
        // Whole rows, as runs: the selection model would compare each row
        // it widens with every other.
        QItemSelection rows;
        const int lastColumn = listPane().rowModel().columnCount() - 1;
        for (int row = 0; row < kLargeFolder; row += step) {
            int last = step == 1 ? kLargeFolder - 1 : row;
            rows.select(listPane().rowModel().index(row, 0),
                        listPane().rowModel().index(last, lastColumn));
            row = last;
        }
        listPane().activeItemView()->selectionModel()->select(rows,
                                                              QItemSelectionModel::ClearAndSelect);
        settleEvents();
        frame.setActiveView(&listPane());
        double ms = timedMs([&] { frame.dispatch(CommandId::Delete); });
        figures.deleteMs += ms;
        state.SetIterationTime(ms / 1e3);
        if (listPane().itemCount() != left) {
            state.SkipWithError("the delete did not remove the selected rows");
            break;
        }
        figures.undoMs += timedMs([&] { doc.undoStack().undo(); });
        if (listPane().itemCount() != kLargeFolder) {
            state.SkipWithError("the undo did not bring the rows back");
            break;
        }
        figures.redoMs += timedMs([&] { doc.undoStack().redo(); });
        doc.undoStack().undo();
        settleEvents();
        doc.undoStack().clear();
    }
    double iterations = static_cast<double>(state.iterations());
    figures.showMs /= iterations;
    figures.deleteMs /= iterations;
    figures.undoMs /= iterations;
    figures.redoMs /= iterations;
    g_figures.deletion[step] = figures;
    state.counters["show_ms"] = figures.showMs;
    state.counters["undo_ms"] = figures.undoMs;
    state.counters["redo_ms"] = figures.redoMs;
    doc.resetTree();
    settleEvents();
}

// The keystrokes of the search: from `from` to `to`, so that each kind is a
// new query or one that narrows the one before.
struct Keystroke {
    const char* kind;
    const char* from;
    const char* to;
};
constexpr Keystroke kKeystrokes[] = {
    {"new, few hits", "wiki", "linux"},    {"new, most rows", "a", "e"},
    {"new, to ex", "linux", "ex"},         {"narrowing, e to ex", "e", "ex"},
    {"narrowing, ex to exa", "ex", "exa"},
};

// Types `text` into the search field and waits for its hits to be shown.
double typedMs(QLineEdit& field, const QString& text) {
    return timedMs([&] {
        field.setText(text);
        while (listPane().search().isSearching()) {
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        }
    });
}

void SearchKeystroke(benchmark::State& state) {
    const Keystroke& keystroke = kKeystrokes[state.range(0)];
    if (!document().loadBookmarkFile(BenchFiles::get().input(kOpenBookmarks))) {
        state.SkipWithError("cannot open the generated file");
        return;
    }
    settleEvents();
    QLineEdit& field = *listPane().searchField();
    typedMs(field, QString::fromUtf8(keystroke.from));
    double totalMs = 0;
    int hits = 0;
    for (auto _ : state) {
        typedMs(field, QString::fromUtf8(keystroke.from));
        double ms = typedMs(field, QString::fromUtf8(keystroke.to));
        state.SetIterationTime(ms / 1e3);
        totalMs += ms;
        hits = listPane().itemCount();
        if (!listPane().isSearching() || hits == 0) {
            state.SkipWithError("the search found nothing");
            break;
        }
    }
    field.clear();
    // The search alone, over the texts folded already, without the list.
    QuickSearch search;
    BookmarkDocument& doc = *benchApp().document();
    search.run(doc.tree(), doc.rootFolder(), QString::fromUtf8(keystroke.from));
    constexpr int kSearchRuns = 20;
    double searchMs = 0;
    for (int run = 0; run < kSearchRuns; ++run) {
        search.run(doc.tree(), doc.rootFolder(), QString::fromUtf8(keystroke.from));
        auto start = std::chrono::steady_clock::now();
        search.run(doc.tree(), doc.rootFolder(), QString::fromUtf8(keystroke.to));
        searchMs += millisecondsSince(start);
    }
    g_figures.searchOnlyMs[keystroke.kind] = searchMs / kSearchRuns;
    state.counters["search_only_ms"] = searchMs / kSearchRuns;
    document().resetTree();
    settleEvents();
    g_figures.keystrokeMs[keystroke.kind] = totalMs / static_cast<double>(state.iterations());
    g_figures.keystrokeHits[keystroke.kind] = hits;
    state.counters["hits"] = hits;
    state.SetLabel(keystroke.kind);
}

// The first keystroke of the search on a file just opened: typed as soon as
// the window has shown it (range 0), once the idle work is done (1), or the
// moment the open returns, before the window is painted (2). The time runs
// until the hits are shown.
void FirstKeystroke(benchmark::State& state) {
    const bool afterIdle = state.range(0) == 1;
    const bool beforePaint = state.range(0) == 2;
    const std::string& path = BenchFiles::get().input(kOpenBookmarks);
    QLineEdit& field = *listPane().searchField();
    double totalMs = 0;
    double bestMs = 1e9;
    double idleMs = 0;
    int builtBefore = 0;
    for (auto _ : state) {
        if (!document().loadBookmarkFile(path)) {
            state.SkipWithError("cannot open the generated file");
            break;
        }
        auto opened = std::chrono::steady_clock::now();
        if (!beforePaint) {
            settleEvents();
        }
        if (afterIdle) {
            QElapsedTimer waited;
            waited.start();
            while (!listPane().search().isBuilt() && waited.elapsed() < 5000) {
                QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
            }
            idleMs += millisecondsSince(opened);
            settleEvents();
        }
        if (afterIdle && !listPane().search().isBuilt()) {
            state.SkipWithError("the idle work did not finish");
            break;
        }
        // Typed at once, the texts may be laid out already (off the
        // window's thread) or not: the time is the keystroke's either way.
        builtBefore += listPane().search().isBuilt() ? 1 : 0;
        double ms = typedMs(field, QStringLiteral("e"));
        state.SetIterationTime(ms / 1e3);
        totalMs += ms;
        bestMs = std::min(bestMs, ms);
        if (!listPane().isSearching() || listPane().itemCount() == 0) {
            state.SkipWithError("the search found nothing");
            break;
        }
        field.clear();
        document().resetTree();
        settleEvents();
    }
    double iterations = static_cast<double>(state.iterations());
    (beforePaint ? g_figures.firstBeforePaintMs
     : afterIdle ? g_figures.firstAfterIdleMs
                 : g_figures.firstAtOnceMs) = totalMs / iterations;
    (beforePaint ? g_figures.firstBeforePaintBestMs
     : afterIdle ? g_figures.firstAfterIdleBestMs
                 : g_figures.firstAtOnceBestMs) = bestMs;
    if (afterIdle) {
        g_figures.idleBuildMs = idleMs / iterations;
        state.counters["idle_work_ms"] = g_figures.idleBuildMs;
    }
    state.counters["best_ms"] = bestMs;
    state.counters["laid_out_before"] = builtBefore;
    state.SetLabel(beforePaint ? "typed as the open returns"
                   : afterIdle ? "after the idle work"
                               : "typed at once");
}

constexpr int kSaveBookmarks = 100000;

// A save from the window (File > Save of the file open, over itself, keeping
// the backup) against the core writer alone writing the same model read by
// the core, with the same backup and format.
// Prompts that stop the benchmark instead of waiting for an answer.
class FailingPrompts : public Prompts {
public:
    void showError(QWidget*, const QString& text) override { error = text.toStdString(); }
    QString askSaveFileName(QWidget*, const QString& proposed, const QString&,
                            const QString&) override {
        error = "asked where to save " + proposed.toStdString();
        return {};
    }
    bool askYesNo(QWidget*, const QString& text) override {
        error = text.toStdString();
        return false;
    }
    std::string error;
};

void Save(benchmark::State& state) {
    const std::string& input = BenchFiles::get().input(kSaveBookmarks);
    const std::filesystem::path directory = std::filesystem::path(input).parent_path();
    const std::string windowPath = (directory / "window-save.html").string();
    const std::string corePath = (directory / "core-save.html").string();
    std::filesystem::copy_file(input, windowPath,
                               std::filesystem::copy_options::overwrite_existing);
    if (benchApp().openDocumentFile(windowPath) != DocumentApp::OpenResult::Opened) {
        state.SkipWithError("cannot open the generated file");
        return;
    }
    settleEvents();
    BenchModel core;
    BookmarkFileFormat format;
    if (!readBookmarkFile(input, core.tree, core.root, kBenchColors, &format)) {
        state.SkipWithError("cannot read the generated file");
        return;
    }
    MainWindow& frame = *benchApp().mainFrame();
    FailingPrompts prompts;
    Prompts* previous = std::exchange(seams().prompts, &prompts);
    PairedTiming timing;
    for (auto _ : state) {
        // Modified, as before a real save; the change itself is not timed.
        document().setModifiedFlag(true);
        bool ok = timing.run(
            state,
            [&] {
                frame.dispatch(CommandId::FileSave);
                settleEvents();
                return !document().isModified() && prompts.error.empty();
            },
            [&] {
                return static_cast<bool>(writeBookmarkFile(
                    corePath, core.tree, core.root, kBenchColors, backupPathFor(corePath), format));
            });
        if (!ok) {
            break;
        }
    }
    seams().prompts = previous;
    if (!prompts.error.empty()) {
        state.SetLabel(prompts.error);
    }
    timing.report(state, "window_save", "core_write");
    g_figures.saveMs = state.counters["window_save_ms"];
    g_figures.saveCoreMs = state.counters["core_write_ms"];
    document().resetTree();
    settleEvents();
}

void SortFolder(benchmark::State& state) {
    BookmarkDocument& doc = *benchApp().document();
    MainWindow& frame = *benchApp().mainFrame();
    doc.resetTree();
    settleEvents();
    Folder* folder = doc.newFolder(doc.rootFolder(), "Folder");
    FolderContents* node = doc.tree().contentsOf(folder);
    std::vector<int> numbers(kLargeFolder);
    for (int i = 0; i < kLargeFolder; ++i) {
        numbers[static_cast<std::size_t>(i)] = i;
    }
    std::shuffle(numbers.begin(), numbers.end(), std::mt19937(7));
    for (int number : numbers) {
        auto* item = new Entry(kBenchColors);
        item->setUrl("https://www.example.com/articles/" + std::to_string(number));
        item->setTitle("Article number " + std::to_string(number) + " about something");
        node->addTail(item);
    }
    Folders().expandAndSelect(folder, false);
    settleEvents();
    double sortMs = 0;
    double undoMs = 0;
    for (auto _ : state) {
        frame.setActiveView(&Folders());
        double ms = timedMs([&] { frame.dispatch(CommandId::SortByName); });
        state.SetIterationTime(ms / 1e3);
        sortMs += ms;
        if (listPane().itemData(1)->title() != "Article number 1 about something") {
            state.SkipWithError("the folder was not sorted");
            break;
        }
        undoMs += timedMs([&] { doc.undoStack().undo(); });
        doc.undoStack().clear();
    }
    double iterations = static_cast<double>(state.iterations());
    g_figures.sortMs = sortMs / iterations;
    g_figures.sortUndoMs = undoMs / iterations;
    state.counters["undo_ms"] = g_figures.sortUndoMs;
    doc.resetTree();
    settleEvents();
}

} // namespace

BENCHMARK(Open)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(ShowFolder)
    ->Args({kSmallFolder, 0})
    ->Args({kLargeFolder, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
// Few enough rounds that each draws icons the cache has not seen.
BENCHMARK(ShowFolder)
    ->Args({kLargeFolder, 1})
    ->Iterations(40)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK(Idle)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(UndoFolder)->Iterations(5)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(PasteRows)->Iterations(10)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(DeleteRows)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK(SearchKeystroke)
    ->DenseRange(0, static_cast<int>(std::size(kKeystrokes)) - 1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK(FirstKeystroke)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(8)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK(SortFolder)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(Save)->Iterations(10)->Unit(benchmark::kMillisecond)->UseManualTime();

void printGuiSummary(std::ostream& out) {
    out << "\nSummary\n";
    if (g_figures.coreMs > 0) {
        print(out, "  open %d bookmarks: %.1f ms, core reader %.1f ms, ratio %.2f (goal <= 1.5)",
              kOpenBookmarks, g_figures.openMs, g_figures.coreMs,
              g_figures.openMs / g_figures.coreMs);
        // The repaint after the reset pays glibc's consolidation of the chunks
        // that both frees left, so the split between the two is not meaningful.
        print(out,
              "  dropping both models: core free %.1f ms, then window reset and repaint %.1f ms",
              g_figures.freeCoreMs, g_figures.resetMs);
    }
    if (g_figures.saveCoreMs > 0) {
        print(out,
              "  save %d bookmarks from the window: %.1f ms, core writer %.1f ms, ratio %.2f "
              "(goal <= 1.2)",
              kSaveBookmarks, g_figures.saveMs, g_figures.saveCoreMs,
              g_figures.saveMs / g_figures.saveCoreMs);
    }
    double small = g_figures.showMs[kSmallFolder];
    double large = g_figures.showMs[kLargeFolder];
    if (g_figures.iconShowMs > 0 && large > 0) {
        print(out,
              "  show %d entries each with an icon not drawn before: %.2f ms, %.2fx the "
              "plain folder (goal <= 2)",
              kLargeFolder, g_figures.iconShowMs, g_figures.iconShowMs / large);
    }
    if (small > 0) {
        print(out,
              "  show %d entries: %.2f ms, %d entries: %.2f ms, ratio %.1f (goal <= 12, "
              "%d well under 16 ms)",
              kLargeFolder, large, kSmallFolder, small, large / small, kLargeFolder);
    }
    if (g_figures.undoShowMs > 0) {
        double show = g_figures.undoShowMs;
        print(out,
              "  folder of %d entries: show %.1f ms; delete %.1f ms (%.2fx), undo %.1f ms "
              "(%.2fx), redo %.1f ms (%.2fx) (goal <= 2x show)",
              kUndoFolder, show, g_figures.deleteMs, g_figures.deleteMs / show, g_figures.undoMs,
              g_figures.undoMs / show, g_figures.redoMs, g_figures.redoMs / show);
        print(out,
              "  the folder in the model %.1f MB; held by the undo stack it adds %.1f kB "
              "(goal: no more than the folder)",
              g_figures.folderHeapBytes / 1e6, g_figures.stackHeapBytes / 1e3);
    }
    if (g_figures.pasteShowMs > 0) {
        print(out, "  paste %d copied rows: %.1f ms, show %d rows %.1f ms, ratio %.2f (goal <= 2)",
              kLargeFolder, g_figures.pasteMs, kLargeFolder, g_figures.pasteShowMs,
              g_figures.pasteMs / g_figures.pasteShowMs);
    }
    for (const auto& [step, d] : g_figures.deletion) {
        print(out,
              "  delete %s of %d selected rows: %.1f ms (%.2fx show %.1f ms), undo %.1f ms "
              "(%.2fx), redo %.1f ms (%.2fx) (goal <= 2x show)",
              step == 1 ? "all" : "every other", kLargeFolder, d.deleteMs, d.deleteMs / d.showMs,
              d.showMs, d.undoMs, d.undoMs / d.showMs, d.redoMs, d.redoMs / d.showMs);
    }
    if (g_figures.firstAtOnceMs > 0 || g_figures.firstAfterIdleMs > 0) {
        print(out,
              "  search over %d bookmarks, the first keystroke on a file just opened "
              "(goal <= %d ms):",
              kOpenBookmarks, kOpenBookmarks >= 1000000 ? 50 : 8);
        print(out, "    typed as the open returns, before the first paint: %.1f ms (best %.1f ms)",
              g_figures.firstBeforePaintMs, g_figures.firstBeforePaintBestMs);
        print(out, "    typed at once after the first paint: %.1f ms (best %.1f ms)",
              g_figures.firstAtOnceMs, g_figures.firstAtOnceBestMs);
        print(out,
              "    typed after the idle work, done %.0f ms after the open: %.1f ms (best %.1f ms)",
              g_figures.idleBuildMs, g_figures.firstAfterIdleMs, g_figures.firstAfterIdleBestMs);
    }
    if (!g_figures.keystrokeMs.empty()) {
        print(out, "  search over %d bookmarks, a keystroke after the first:", kOpenBookmarks);
        for (const auto& [kind, ms] : g_figures.keystrokeMs) {
            print(out,
                  "    keystroke, %s (%d hits): %.2f ms (goal <= %d ms), the search alone %.2f ms",
                  kind.c_str(), g_figures.keystrokeHits[kind], ms,
                  kOpenBookmarks >= 1000000 ? 16 : 8, g_figures.searchOnlyMs[kind]);
        }
    }
    if (g_figures.sortMs > 0) {
        print(out, "  sort a folder of %d bookmarks by name: %.1f ms, undo %.1f ms (goal <= 50 ms)",
              kLargeFolder, g_figures.sortMs, g_figures.sortUndoMs);
    }
    if (g_figures.idleWakeUps >= 0) {
        print(out, "  idle second: %d timer/update/paint events, %d events in all (goal 0)",
              g_figures.idleWakeUps, g_figures.idleTotal);
        for (const auto& [receiver, count] : g_figures.idleByReceiver) {
            print(out, "    %5d  %s", count, receiver.c_str());
        }
    }
}
