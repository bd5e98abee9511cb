#pragma once

#include "browser/CurrentPage.h"

#include <QObject>

#include <optional>
#include <thread>

// Asks the running browsers for the page they show on a thread of its own, so
// that a slow or huge session file never holds up the window. A request made
// while one runs waits for the same answer; each request gets one `answered`.
class BrowserPageFetch : public QObject {
    Q_OBJECT

public:
    BrowserPageFetch(const pinbox::CurrentPageSource& source, QObject* parent = nullptr);
    // Asks a lookup still running to stop, and waits for it.
    ~BrowserPageFetch() override;

    void request(bool log);
    bool busy() const { return m_waiting > 0; }

signals:
    // Once for each request, in the window's thread.
    void answered(const std::optional<pinbox::BrowserPage>& page);

private:
    void deliver(const std::optional<pinbox::BrowserPage>& page);

    const pinbox::CurrentPageSource& m_source;
    std::jthread m_worker;
    int m_waiting = 0;
};
