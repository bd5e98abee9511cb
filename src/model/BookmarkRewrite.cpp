#include "model/BookmarkRewrite.h"

#include "model/BookmarkReader.h"
#include "model/BookmarkWriter.h"
#include "platform/Charset.h"
#include "platform/SafeSave.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// Writes each folder and entry as the reader tells of it. That is what the
// writer makes of the model as long as each comes at the end of a folder
// still open: the open folders are a path down from the root, and a folder
// the path leaves is closed for good. Anything else gives up.
//
// The reader's thread only notes what it is told; a thread of its own
// writes it out (and the file's own thread sends that to the disk), so that
// reading, writing and the disk each have a core.
class FollowingWriter : public ReadFollower {
public:
    FollowingWriter(pinbox::TextFileWriter& file, const FolderTree& tree, Folder* root,
                    const ThemeColors& colors)
        : m_file(file), m_tree(tree), m_colors(colors), m_open{root} {
        try {
            m_thread = std::jthread([this] { run(); });
        } catch (const std::system_error&) {
            // No thread to spare: what is told is written at once.
        }
    }
    ~FollowingWriter() override { stop(); }
    FollowingWriter(const FollowingWriter&) = delete;
    FollowingWriter& operator=(const FollowingWriter&) = delete;

    void encodingRead(std::string_view encoding) override {
        m_encoding = encoding;
        note({Step::kEncoding, nullptr, nullptr});
    }
    void headerRead(std::string_view header, bool bom) override {
        // The file's first line end ends every line, as the reader notes it.
        std::size_t lf = header.find('\n');
        m_format.lineEnd =
            lf == std::string_view::npos || (lf > 0 && header[lf - 1] == '\r') ? "\r\n" : "\n";
        if (lf == std::string_view::npos && header.find('\r') != std::string_view::npos) {
            m_format.lineEnd = "\r";
        }
        m_format.header = pinbox::withDeclaredCharset(header, m_encoding);
        m_format.bom = bom;
        note({Step::kHeader, nullptr, nullptr});
    }
    void folderRead(Folder* folder) override { note({Step::kFolder, folder, nullptr}); }
    void entryRead(Folder* folder, const Entry& entry) override {
        note({Step::kEntry, folder, &entry});
    }

    // Ends the file; false when it could not follow the reader.
    bool finish(const BookmarkFileFormat& format) {
        stop();
        // Lines ended otherwise than the header said are written again.
        m_following = m_following && (!m_started || format.lineEnd == m_format.lineEnd);
        BookmarkFileFormat declaring = format;
        declaring.header = pinbox::withDeclaredCharset(format.header, format.encoding);
        start(declaring);
        if (m_following) {
            for (std::size_t open = m_open.size(); open > 0; --open) {
                writeListEnd(m_file, m_format.lineEnd);
            }
        }
        return m_following;
    }

private:
    struct Step {
        enum Kind : unsigned char { kEncoding, kHeader, kFolder, kEntry } kind;
        Folder* folder;
        const Entry* entry;
    };
    static constexpr std::size_t kBatch = 2048;
    static constexpr std::size_t kMaxWaiting = 4;

    void note(const Step& step) {
        if (!m_thread.joinable()) {
            take(step);
            return;
        }
        m_noted.push_back(step);
        if (m_noted.size() >= kBatch) {
            hand();
        }
    }

    // Passes what was noted to the writing thread.
    void hand() {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_waiting.size() < kMaxWaiting; });
        m_waiting.push_back(std::move(m_noted));
        m_noted = {};
        m_noted.reserve(kBatch);
        m_changed.notify_all();
    }

    // Waits until everything noted is written.
    void stop() {
        if (!m_thread.joinable()) {
            return;
        }
        hand();
        {
            std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }

    void run() {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_changed.wait(lock, [this] { return !m_waiting.empty() || m_done; });
            if (m_waiting.empty()) {
                return;
            }
            std::vector<Step> steps = std::move(m_waiting.front());
            m_waiting.pop_front();
            m_changed.notify_all();
            lock.unlock();
            for (const Step& step : steps) {
                take(step);
            }
            lock.lock();
        }
    }

    void take(const Step& step) {
        switch (step.kind) {
        case Step::kEncoding:
            m_following = m_following && m_file.setEncoding(m_encoding);
            break;
        case Step::kHeader:
            start(m_format);
            break;
        case Step::kFolder:
            if (closeDownTo(m_tree.parentOf(step.folder))) {
                writeFolderHead(m_file, m_tree, step.folder, m_format.lineEnd);
                m_open.push_back(step.folder);
            }
            break;
        case Step::kEntry:
            if (closeDownTo(step.folder)) {
                writeEntryLine(m_file, *step.entry, m_colors, m_format.lineEnd);
            }
            break;
        }
    }

    void start(const BookmarkFileFormat& format) {
        if (!m_started && m_following) {
            writeDocumentHead(m_file, format);
        }
        m_started = true;
    }

    // Closes the folders below `folder`, which must be open.
    bool closeDownTo(Folder* folder) {
        auto at = std::find(m_open.begin(), m_open.end(), folder);
        m_following = m_following && m_started && at != m_open.end();
        if (!m_following) {
            return false;
        }
        for (auto open = m_open.end() - 1; open != at; --open) {
            writeListEnd(m_file, m_format.lineEnd);
        }
        m_open.erase(at + 1, m_open.end());
        return true;
    }

    // Used on the writing thread only, once it runs.
    pinbox::TextFileWriter& m_file;
    const FolderTree& m_tree;
    ThemeColors m_colors;
    std::vector<Folder*> m_open; // from the root down
    bool m_started = false;
    bool m_following = true;
    // Set on the reader's thread before the step that uses it is handed on.
    std::string m_encoding;
    BookmarkFileFormat m_format;

    std::vector<Step> m_noted; // the reader's thread's
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::vector<Step>> m_waiting;
    bool m_done = false;
    std::jthread m_thread;
};

} // namespace

RewriteResult rewriteBookmarkFile(const std::string& in, const std::string& out, FolderTree& tree,
                                  Folder* root, const ThemeColors& colors,
                                  const pinbox::SaveOptions& save) {
    RewriteResult result;
    BookmarkFileFormat format;
    bool read = false;
    bool followed = false;
    result.written = pinbox::saveFileSafely(
        out,
        [&](pinbox::TextFileWriter& file) {
            FollowingWriter writer(file, tree, root, colors);
            result.read = readBookmarkFile(in, tree, root, colors, &format, {}, nullptr, &writer);
            read = true;
            // Finished in any case: the file is not used on two
            // threads.
            followed = writer.finish(format) && result.read;
            if (!followed) {
                file.abandon();
            }
        },
        save);
    if (!read) {
        // The output could not even be begun: the input's faults come first.
        result.read = readBookmarkFile(in, tree, root, colors, &format);
    }
    if (result.read && !followed) {
        result.written = writeBookmarkFile(out, tree, root, colors, save, format);
    }
    return result;
}
