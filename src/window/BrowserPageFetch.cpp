#include "window/BrowserPageFetch.h"

#include <QMetaObject>

BrowserPageFetch::BrowserPageFetch(const pinbox::CurrentPageSource& source, QObject* parent)
    : QObject(parent), m_source(source) {}

BrowserPageFetch::~BrowserPageFetch() {
    m_worker.request_stop();
}

void BrowserPageFetch::request(bool log) {
    if (m_waiting++ > 0) {
        return;
    }
    // The last lookup has delivered its answer: its thread is ending or ended.
    if (m_worker.joinable()) {
        m_worker.join();
    }
    m_worker = std::jthread([this, log](std::stop_token stop) {
        std::optional<pinbox::BrowserPage> page = m_source.currentPage(stop, log);
        if (stop.stop_requested()) {
            return; // the window is going: nobody waits for the answer
        }
        // Delivered only while this object lives: a posted call to a deleted
        // receiver is dropped.
        QMetaObject::invokeMethod(
            this, [this, page] { deliver(page); }, Qt::QueuedConnection);
    });
}

void BrowserPageFetch::deliver(const std::optional<pinbox::BrowserPage>& page) {
    for (int waiting = std::exchange(m_waiting, 0); waiting > 0; --waiting) {
        emit answered(page);
    }
}
