#pragma once

#include "links/LinkResult.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class BookmarkDocument;
class Entry;
class Folder;
class FolderContents;
class LinkChecker;
class QAbstractItemView;
class QLabel;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QTimer;
class EntryRowModel;

// The window's side of the link check: runs a LinkChecker over the bookmarks
// of a folder or the whole file, shows its progress in the status bar with
// Pause, Resume and Stop, and stores what it finds in the bookmarks' tags as
// one undoable change per check (results come in batches that merge). A
// bookmark deleted during the check gets no result; a check stops when the
// document's tree is replaced, the window closes, or this goes.
class LinkCheckView : public QObject {
    Q_OBJECT

public:
    LinkCheckView(BookmarkDocument& doc, QStatusBar& bar, int timeoutMs, QObject* parent = nullptr);
    ~LinkCheckView() override;

    // Checks the web addresses of `folder` (null: the whole file), and of its
    // subfolders when asked; those checked within the last day only when
    // checkAll() is on.
    void check(Folder* folder, bool withSubfolders);
    bool checkAll() const { return m_checkAll; }
    void setCheckAll(bool on) { m_checkAll = on; }

    bool isRunning() const;
    bool isPaused() const;
    void togglePause();
    // Ends the check, keeping what it found so far.
    void stop();
    // Stores the results that came in and are not yet in the document.
    void flush();

    // The list shows only the rows whose link is moved, gone or failing.
    void setProblemsOnly(bool on);
    bool problemsOnly() const { return m_problemsOnly; }
    // The list's models and its views, for the Link column and the filter
    // of the rows the views show.
    void attachList(std::vector<EntryRowModel*> models, std::vector<QAbstractItemView*> views);

    // Gives each selected moved bookmark its new address, as one change.
    // False when none of them is moved.
    bool updateAddresses(const std::vector<Entry*>& entries);
    static bool isMoved(const Entry& entry);
    // What the Link column shows of a bookmark: nothing when never checked.
    static QString cellText(const Entry& entry);
    static bool isProblem(const Entry& entry);

    // A close of `window` stops the check first, before it asks to save.
    void stopOnClose(QObject* window);

    LinkChecker& checker() { return *m_checker; }
    QProgressBar* progressBar() const { return m_bar; }
    QPushButton* pauseButton() const { return m_pause; }
    QPushButton* stopButton() const { return m_stop; }
    QLabel* progressLabel() const { return m_label; }

signals:
    // A check ended, stopped or not; its results are stored.
    void checkEnded();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Job {
        Entry* entry;
        FolderContents* node;
        std::string url; // as the entry had it: a result is of this address only
    };

    void onChecked(int job, const LinkResult& result);
    void onProgress(int done, int left);
    void onFinished(bool stopped);
    void forgetEntries(const std::vector<Entry*>& entries);
    void forgetNode(FolderContents* node);
    void forgetAll();
    void showRunning(bool running);
    // Hides or shows the rows from `first` to before `end` (-1: the last).
    void applyFilter(int first = 0, int end = -1);
    void showLinkColumn(bool show);
    bool fileHasResults() const;

    BookmarkDocument& m_doc;
    QStatusBar& m_statusBar;
    std::unique_ptr<LinkChecker> m_checker;
    std::vector<Job> m_jobs;
    std::unordered_map<const Entry*, int> m_jobOf;
    std::unordered_map<const FolderContents*, std::vector<int>> m_jobsOfNode;
    std::vector<std::pair<int, LinkResult>> m_pending;
    int m_problems = 0;
    QString m_skipped; // what the check left out, to be said at its end
    int m_run = 0;
    bool m_checkAll = false;
    bool m_problemsOnly = false;
    QTimer* m_flushTimer;
    QLabel* m_label;
    QProgressBar* m_bar;
    QPushButton* m_pause;
    QPushButton* m_stop;
    std::vector<EntryRowModel*> m_models;
    std::vector<QAbstractItemView*> m_views;
};
