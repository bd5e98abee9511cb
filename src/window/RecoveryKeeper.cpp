#include "window/RecoveryKeeper.h"

#include "document/BookmarkDocument.h"
#include "framework/Colors.h"
#include "framework/ErrorText.h"
#include "framework/FrameWindow.h"
#include "framework/Prompts.h"
#include "framework/SafetyTexts.h"
#include "model/BookmarkWriter.h"

#include <QDateTime>
#include <QUndoStack>

#include <cstdio>

RecoveryKeeper::RecoveryKeeper(BookmarkDocument& document, QWidget& window, FrameWindow* frame,
                               std::string folder)
    : m_document(document), m_window(window), m_frame(frame), m_store(std::move(folder)) {
    m_timer.setSingleShot(true);
    m_timer.setInterval(kDelayMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { writeNow(); });
    // Every command, undo and redo moves the stack's index.
    connect(&m_document.undoStack(), &QUndoStack::indexChanged, this, [this] { changed(); });
    connect(&m_document, &BookmarkDocument::modifiedChanged, this, [this](bool modified) {
        if (modified) {
            changed();
        } else {
            forget();
        }
    });
    connect(&m_document, &BookmarkDocument::treeReset, this, [this] { forget(); });
}

RecoveryKeeper::~RecoveryKeeper() {
    forget();
}

void RecoveryKeeper::changed() {
    if (m_document.isModified()) {
        m_timer.start(); // a few seconds after the last change
    }
}

void RecoveryKeeper::forget() {
    m_timer.stop();
    if (m_holding) {
        (void)m_store.discard(m_heldFor);
        m_holding = false;
    }
}

bool RecoveryKeeper::writeNow() {
    m_timer.stop();
    if (!m_document.isModified()) {
        return true;
    }
    const std::string path = m_document.pathName();
    // A document saved under a new name leaves its copy under the old one.
    if (m_holding && m_heldFor != path) {
        (void)m_store.discard(m_heldFor);
        m_holding = false;
    }
    const pinbox::IoResult written = m_store.write(path, [this](pinbox::TextFileWriter& file) {
        writeBookmarkFileBody(file, m_document.tree(), m_document.rootFolder(),
                              currentThemeColors(), m_document.fileFormat());
    });
    if (!written) {
        if (!std::exchange(m_failureTold, true)) {
            std::fprintf(stderr, "pinbox: %s\n", written.reason.c_str());
        }
        return false;
    }
    m_holding = true;
    m_heldFor = path;
    ++m_writes;
    return true;
}

void RecoveryKeeper::offerCopies() {
    for (const pinbox::RecoveryCopy& copy : m_store.list()) {
        const QString original = copy.originalPath.empty()
                                     ? safety::tr(safety::kUntitledDocument)
                                     : QString::fromStdString(copy.originalPath);
        const QString when =
            QDateTime::fromMSecsSinceEpoch(copy.identity.mtimeNs / 1000000).toString(Qt::ISODate);
        const int choice = Prompts::current().askChoice(
            &m_window, safety::tr(safety::kRecoveryFound).arg(original, when),
            {safety::tr(safety::kOpenCopy), safety::tr(safety::kDiscardCopy)});
        if (choice == 0) {
            openCopy(copy);
        } else if (choice == 1) {
            (void)m_store.discard(copy);
        } else if (!copy.originalPath.empty()) {
            // Asked again next time; meanwhile a copy of this run's changes
            // to the same file must not take its place.
            (void)m_store.setAside(copy);
        }
    }
}

bool RecoveryKeeper::openCopy(const pinbox::RecoveryCopy& copy) {
    if (!m_document.saveModified()) {
        return false;
    }
    const pinbox::IoResult read = m_document.loadBookmarkFile(copy.copyPath);
    if (!read) {
        Prompts::current().showError(&m_window, fileErrorText(copy.copyPath, read));
        return false;
    }
    // The document is the file's again, with the changes not yet saved; the
    // file as it is now is the one a save replaces.
    m_document.setPathName(copy.originalPath, !copy.originalPath.empty());
    m_document.setFileIdentity(pinbox::identityOf(copy.originalPath));
    m_document.updateTitle(true);
    if (m_frame != nullptr) {
        m_frame->initialUpdateFrame();
    }
    // Our own copy first. Where it took the old one's place, the old one
    // is rewritten; else the old one goes.
    if (writeNow() && pinbox::identityOf(copy.copyPath) == copy.identity) {
        (void)m_store.discard(copy);
    }
    return true;
}
