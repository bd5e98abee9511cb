/*
 * Reads a browser store on a worker thread and hands the result to the thread this object lives
 * in. start() resets the shared state and launches read(), which fills a local Outcome, moves it
 * into m_outcome and queues a call that joins the thread and emits finished(). The cancel flag and
 * the counters are atomic because both threads use them during a read; m_outcome is not, so take()
 * has to wait for finished().
 */
#include "window/StoreReadJob.h"

#include "document/Resource.h"
#include "model/FolderContents.h"
#include "stores/BrowserStore.h"
#include "stores/ProfileFile.h"
#include "stores/StoreErrors.h"

#include <QMetaObject>

#include <utility>

namespace {

using pinbox::stores::StoreKind;

// The Bookmarks file a Chromium-family store at `path` is written back to,
// with its profile folder; empty for any other store.
std::pair<std::string, std::string> chromiumFiles(const std::string& path) {
    switch (pinbox::stores::detectBrowserStore(path)) {
    case StoreKind::ChromiumProfile:
        return {path, path + "/Bookmarks"};
    case StoreKind::ChromiumBookmarks:
        // Only a file of the browser's own name is the one a write back replaces.
        if (pinbox::stores::lastComponent(path) == "Bookmarks") {
            // "/home/u/Default/Bookmarks" gives "/home/u/Default", a bare "Bookmarks" gives ".",
            // and "/Bookmarks" leaves an empty folder, which becomes "/".
            const std::size_t slash = path.rfind('/');
            std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
            return {folder.empty() ? "/" : folder, path};
        }
        return {};
    default:
        return {};
    }
}

std::optional<std::string> bytesOf(const std::string& file) {
    std::string bytes;
    bool missing = false;
    if (!pinbox::stores::readProfileFile(file, bytes, &missing)) {
        return std::nullopt;
    }
    return bytes;
}

} // namespace

StoreReadJob::StoreReadJob(QObject* parent) : QObject(parent) {}

StoreReadJob::~StoreReadJob() {
    // The thread uses this object's members, and destroying a std::thread that is still joinable
    // ends the program, so the join cannot be skipped.
    cancel();
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

void StoreReadJob::start(const std::string& path, const std::string& label,
                         const ThemeColors& colors) {
    m_cancel = false;
    m_done = 0;
    m_total = 0;
    m_outcome = {};
    // Assigning to a joinable std::thread ends the program, so start() may be called only while
    // running() is false.
    m_thread = std::thread([this, path, label, colors] { read(path, label, colors); });
}

void StoreReadJob::read(std::string path, std::string label, ThemeColors colors) {
    Outcome outcome;
    outcome.source.label = std::move(label);
    outcome.source.path = path;
    auto [profile, bookmarks] = chromiumFiles(path);
    const pinbox::stores::StoreProgress progress = [this](std::uint64_t done, std::uint64_t total) {
        m_done = done;
        m_total = total;
        return !m_cancel.load();
    };
    // The bytes a later write back compares with must be those the tree was
    // read from: read again while the browser changes the file meanwhile.
    constexpr int kTries = 3;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        // A fresh tree for each try, so that entries of a rejected read do not pile up.
        outcome.tree = std::make_unique<FolderTree>();
        outcome.root = ::insertFolder(*outcome.tree, strings::kRootFolder, FolderKind::Root,
                                      kTopLevel, colors);
        std::optional<std::string> before;
        if (!bookmarks.empty()) {
            before = bytesOf(bookmarks);
        }
        outcome.result =
            pinbox::stores::readBrowserStore(path, *outcome.tree, outcome.root, colors, progress);
        if (bookmarks.empty() || !outcome.result.status || !before) {
            break;
        }
        // A second read that fails gives nullopt, which differs from `before` and so counts as a
        // change.
        if (bytesOf(bookmarks) == before) {
            outcome.source.chromiumProfile = profile;
            outcome.source.bookmarksBytes = std::move(before);
            break;
        }
        if (attempt + 1 == kTries) {
            outcome.result.status =
                pinbox::stores::storeFailure(pinbox::stores::kKeptChanging, bookmarks);
        }
    }
    m_outcome = std::move(outcome);
    // Queued, because a thread cannot join itself. Joining before finished() lets a listener start
    // the next read at once.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_thread.joinable()) {
                m_thread.join();
            }
            emit finished();
        },
        Qt::QueuedConnection);
}
