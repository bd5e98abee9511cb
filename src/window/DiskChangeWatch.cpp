#include "window/DiskChangeWatch.h"

#include "framework/Document.h"
#include "framework/Prompts.h"
#include "framework/SafetyTexts.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

DiskChangeWatch::DiskChangeWatch(QWidget& window, Document& document)
    : QObject(&window), m_window(window), m_document(document) {
    m_window.installEventFilter(this);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, [this] {
        // A file replaced by a rename leaves the watch; follow() takes the
        // new one.
        if (m_window.isActiveWindow()) {
            checkSoon();
        }
    });
}

bool DiskChangeWatch::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_window && event->type() == QEvent::WindowActivate) {
        checkSoon();
    }
    return QObject::eventFilter(watched, event);
}

void DiskChangeWatch::checkSoon() {
    // Never a dialog from inside the event that told us.
    if (!std::exchange(m_queued, true)) {
        QTimer::singleShot(0, this, [this] {
            m_queued = false;
            check();
        });
    }
}

void DiskChangeWatch::follow(const std::string& path) {
    const QString name = QString::fromStdString(path);
    if (path != m_watched || (!path.empty() && !m_watcher.files().contains(name))) {
        if (!m_watcher.files().isEmpty()) {
            m_watcher.removePaths(m_watcher.files());
        }
        m_watched = path;
        if (!path.empty()) {
            m_watcher.addPath(name);
        }
    }
}

void DiskChangeWatch::check() {
    const std::string path = m_document.pathName();
    follow(path);
    const pinbox::FileIdentity known = m_document.fileIdentity();
    if (m_asking || path.empty() || !known.exists) {
        return;
    }
    const pinbox::FileIdentity now = pinbox::identityOf(path);
    if (now == known || now == m_document.changeTold()) {
        return;
    }
    m_document.setChangeTold(now);
    m_asking = true;
    const int choice = Prompts::current().askChoice(
        &m_window, safety::tr(safety::kChangedOnDisk).arg(QString::fromStdString(path)),
        {safety::tr(safety::kReload), safety::tr(safety::kSaveOver)});
    if (choice == 0) {
        m_document.reloadFromDisk();
    } else if (choice == 1) {
        // The person's version wins: the file as it is now is the one the
        // save replaces.
        m_document.setFileIdentity(now);
        m_document.doFileSave();
    }
    m_asking = false;
    follow(m_document.pathName());
}
