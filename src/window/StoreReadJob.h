#pragma once

#include "document/StoreSource.h"
#include "model/Entry.h"
#include "model/FolderTree.h"
#include "stores/StoreResult.h"

#include <QObject>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

// Reads a browser's store on a thread of its own into a tree of its own, so
// that a large store does not hold up the window. The tree is handed over
// whole once the thread has ended: the model's texts are not shared between
// threads.
class StoreReadJob : public QObject {
    Q_OBJECT

public:
    explicit StoreReadJob(QObject* parent = nullptr);
    // Stops a read still going and waits for its thread.
    ~StoreReadJob() override;

    struct Outcome {
        std::unique_ptr<FolderTree> tree;
        Folder* root = nullptr;
        pinbox::stores::StoreResult result;
        StoreSource source;
    };

    bool running() const { return m_thread.joinable(); }
    // Starts reading `path`, to be named `label`; `finished` tells when it ended.
    void start(const std::string& path, const std::string& label, const ThemeColors& colors);
    void cancel() { m_cancel = true; }
    std::uint64_t done() const { return m_done; }
    std::uint64_t total() const { return m_total; }
    // What the read gave, once `finished` was told.
    Outcome take() { return std::move(m_outcome); }

signals:
    void finished();

private:
    void read(std::string path, std::string label, ThemeColors colors);

    std::thread m_thread;
    std::atomic<bool> m_cancel = false;
    std::atomic<std::uint64_t> m_done = 0;
    std::atomic<std::uint64_t> m_total = 0;
    Outcome m_outcome;
};
