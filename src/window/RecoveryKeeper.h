#pragma once

#include "platform/RecoveryStore.h"

#include <QObject>
#include <QTimer>

#include <string>

class BookmarkDocument;
class FrameWindow;
class QWidget;

// Keeps unsaved work through a crash: a few seconds after the last change
// of a modified document, a recovery copy of it in the state folder; a save,
// an undo back to the saved state or a clean exit removes it. At start, the
// copies that crashed runs left are offered: open one, or discard it.
class RecoveryKeeper : public QObject {
    Q_OBJECT

public:
    static constexpr int kDelayMs = 3000;

    RecoveryKeeper(BookmarkDocument& document, QWidget& window, FrameWindow* frame,
                   std::string folder = pinbox::RecoveryStore::defaultFolder());
    // A clean exit: the copy goes.
    ~RecoveryKeeper() override;

    // Asks about each copy a crashed run left, oldest first.
    void offerCopies();
    // Writes the copy now, when the document is modified; false when it
    // could not be written (said once on standard error).
    bool writeNow();
    // The copies written so far, for tests.
    int writes() const { return m_writes; }
    void setDelay(int ms) { m_timer.setInterval(ms); }

private:
    void changed();
    void forget();
    bool openCopy(const pinbox::RecoveryCopy& copy);

    BookmarkDocument& m_document;
    QWidget& m_window;
    FrameWindow* m_frame;
    pinbox::RecoveryStore m_store;
    QTimer m_timer;
    bool m_holding = false; // a copy of ours is in the store
    std::string m_heldFor;  // the path it is kept for ("" while untitled)
    int m_writes = 0;
    bool m_failureTold = false;
};
