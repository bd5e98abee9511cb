#pragma once

#include <QFileSystemWatcher>
#include <QObject>

#include <string>

class Document;
class QWidget;

// Tells the person when the document's file was changed by another program
// (a browser's export, a sync tool): at once when the window is active, else
// when it is next activated. They reload it, or save over it.
class DiskChangeWatch : public QObject {
    Q_OBJECT

public:
    DiskChangeWatch(QWidget& window, Document& document);

    // Compares the file on disk with the one the document knows and asks
    // when it changed; one change is asked about once.
    void check();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow(const std::string& path);
    void checkSoon();

    QWidget& m_window;
    Document& m_document;
    QFileSystemWatcher m_watcher;
    std::string m_watched;
    bool m_asking = false;
    bool m_queued = false;
};
