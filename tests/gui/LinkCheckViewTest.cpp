/*
 * Drives the link check of the real window against a loopback server whose answers are chosen by
 * each bookmark's path. A test writes a bookmark file, opens it in the app, starts a check by
 * command and runs the event loop until checkEnded arrives. It then compares what was stored in
 * the entries with the list's last column, the status bar, the undo stack and the server's request
 * count. The first fixture uses quick answers of every kind; the second delays them, so that a
 * test can pause, stop, edit or close while links are still outstanding.
 */
#include "AppFixture.h"

#include "../net/LoopbackServer.h"
#include "document/CommandIds.h"

#include "document/BookmarkDocument.h"
#include "document/DocCommands.h"
#include "document/LinkCommands.h"
#include "folders/FolderPane.h"
#include "linkcheck/LinkChecker.h"
#include "links/LinkRecord.h"
#include "list/BookmarkListPane.h"
#include "model/Entities.h"
#include "model/FolderContents.h"
#include "model/TagAttributes.h"
#include "qtmodel/ListRowModel.h"
#include "window/LinkCheckView.h"
#include "window/MainWindow.h"
#include "window/PinboxApp.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QDeadlineTimer>
#include <QItemSelectionModel>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QUndoStack>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace {

using pinbox::test::AppFixture;
using pinbox::test::readFile;

// Runs the event loop until `done` holds, `ms` at most.
bool waitUntil(const std::function<bool()>& done, int ms = 20000) {
    // The condition is tested before the deadline on every pass, so one that already holds returns
    // at once, and one that comes true during the last wait still counts as met.
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired()) {
            return false;
        }
        // Network answers and timers are delivered through the event loop, so the wait has to run
        // it; a plain sleep would keep the check from ever advancing.
        QTest::qWait(10);
    }
    return true;
}

// Holds the server, the opened file's path and a consistency tester for the list's row model. The
// helpers look bookmarks up by title in the current document, so pointers they return should be
// fetched again after another file is opened.
class LinkCheckViewTest : public AppFixture {
protected:
    // The tester refers to the list's row model, so it is released before stop() ends the window
    // that the model belongs to.
    void TearDown() override {
        m_rowTester.reset();
        stop();
    }

    // A window on a file of bookmarks that each get one kind of answer from
    // the test's server: Web holds them and a subfolder Sub; one lies at the
    // top.
    void open() {
        // The address becomes an HTML attribute value, so it is entity-encoded here; tests that
        // compare it with a server address later decode it again.
        auto a = [this](const QString& path, const char* title) {
            return "<DT><A HREF=\"" + encodeEntities(m_server.url(path).toStdString()) + "\">" +
                   title + "</A>\n";
        };
        // The order fixes the row numbers the tests select in Web: ok 0, moved 1, kept 2, gone 3,
        // elsewhere 4, login 5, ftp 6. Adding or moving a bookmark shifts them, and changes the
        // totals expected in the status bar.
        std::string file =
            "<DL><p>\n<DT><H3>Web</H3>\n<DL><p>\n" + a("/ok", "ok") +
            a("/moved301?to=/ok", "moved") + a("/moved308?to=/200", "kept") + a("/404", "gone") +
            a("/moved302?to=/ok", "elsewhere") + a("/401", "login") +
            "<DT><A HREF=\"ftp://example.invalid/x\">ftp</A>\n"
            "<DT><H3>Sub</H3>\n<DL><p>\n" +
            a("/ok?sub", "sub") + "</DL><p>\n</DL><p>\n" + a("/ok?top", "top") + "</DL><p>\n";
        // The moved bookmark's own fragment goes along to its new address.
        const std::string moved = "moved301?to=/ok\"";
        // The search text ends with the attribute's closing quote, so going back one from its end
        // puts the fragment inside the address, just before that quote.
        file.insert(file.find(moved) + moved.size() - 1, "#part");
        start();
        m_path = makeFile("links.html", file);
        ASSERT_EQ(m_app->openDocumentFile(m_path), DocumentApp::OpenResult::Opened);
        // In Fatal mode a row model that breaks the model rules aborts the test run at once, so
        // every later check, undo and filter change also tests the model's signals.
        m_rowTester = std::make_unique<QAbstractItemModelTester>(
            &listPane().rowModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    }

    // Asked of the window on each call rather than kept, so it needs a window that is open.
    LinkCheckView& check() { return *mainWindow().linkCheck(); }
    Folder* web() { return child(Root(), "Web"); }
    FolderContents* nodeOf(Folder* folder) { return tree().contentsOf(folder); }

    // Gives the first entry of that title directly in the folder, not in subfolders, and null if
    // there is none. Many tests use the result unchecked, so their titles must exist.
    Entry* find(Folder* folder, const std::string& title) {
        for (Entry* entry : nodeOf(folder)->m_itemList) {
            if (entry->title().view() == title) {
                return entry;
            }
        }
        return nullptr;
    }
    // A missing entry gives "?", so that it cannot pass for one without a stored result, whose
    // status is the empty string.
    std::string Status(Folder* folder, const std::string& title) {
        Entry* entry = find(folder, title);
        return entry == nullptr ? "?" : readLinkRecord(entry->attributes().view()).status;
    }

    // Runs a check by its command and waits for its end.
    bool runCheck(CommandId id) {
        // The signal is connected before the command is sent, because a check with nothing to ask
        // may end while the command is still being handled. A false return means that the command
        // was refused or that the end did not come in time.
        bool ended = false;
        auto connection =
            QObject::connect(&check(), &LinkCheckView::checkEnded, [&ended] { ended = true; });
        bool ran = mainWindow().dispatch(id) && waitUntil([&ended] { return ended; });
        // The slot writes to a local variable by reference, so it must be gone before this method
        // returns, or the next check's end would write to a dead variable.
        QObject::disconnect(connection);
        return ran;
    }

    // The Link column's text of the list's row titled `title`.
    QString cell(const std::string& title) {
        // Reads only the folder the list shows now, so callers select the folder first. The Link
        // column is taken to be the last one, which holds only while the document has link
        // results.
        EntryRowModel& rows = listPane().rowModel();
        for (int row = 0; row < rows.count(); ++row) {
            if (rows.shownEntry(row)->title().view() == title) {
                return rows.data(rows.index(row, rows.columnCount() - 1)).toString();
            }
        }
        return QStringLiteral("no row");
    }

    // Belongs to the fixture and not to the window, so requests can still be counted after the
    // window has closed.
    LoopbackServer m_server;
    std::string m_path;
    std::unique_ptr<QAbstractItemModelTester> m_rowTester;
};

TEST_F(LinkCheckViewTest, TheWholeFileIsCheckedAndStoredAsOneUndoStep) {
    open();
    // Counted after opening, so the later comparison sees just what the check itself pushed.
    const int steps = document().undoStack().count();
    ASSERT_TRUE(runCheck(CommandId::CheckLinksFile));

    // A null cell marks the two permanent moves, whose text contains a server address and is
    // compared after the loop instead. The ftp link is never asked for, so its status and cell
    // stay empty.
    struct Case {
        const char* title;
        const char* status;
        const char* cell;
    };
    const QString moved = m_server.url("/ok#part");
    const QString kept = m_server.url("/200");
    for (const Case& c : std::initializer_list<Case>{{"ok", "200", "OK"},
                                                     {"moved", "301", nullptr},
                                                     {"kept", "308", nullptr},
                                                     {"gone", "404", "なし 404"},
                                                     {"elsewhere", "302", "一時的に別の場所"},
                                                     {"login", "401", "ﾛｸﾞｲﾝ/拒否 401"},
                                                     {"ftp", "", ""}}) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(Status(web(), c.title), c.status);
        if (c.cell != nullptr) {
            Folders().selectFolder(web());
            EXPECT_EQ(cell(c.title), QString::fromUtf8(c.cell));
        }
    }
    // The 301 bookmark's fragment is carried over to its new address, while the 308 one had none
    // to carry. Web is still the selected folder from the loop.
    EXPECT_EQ(cell("moved"), QStringLiteral("移動 → ") + moved);
    EXPECT_EQ(cell("kept"), QStringLiteral("移動 → ") + kept);
    EXPECT_EQ(Status(child(web(), "Sub"), "sub"), "200");
    EXPECT_EQ(Status(Root(), "top"), "200");
    EXPECT_EQ(
        listPane().rowModel().headerData(listPane().rowModel().columnCount() - 1, Qt::Horizontal),
        QStringLiteral("ﾘﾝｸ"));
    // Other schemes are skipped and said so; the end names the problems.
    EXPECT_TRUE(mainWindow().statusBar()->currentMessage().contains(QStringLiteral("8 件確認")))
        << mainWindow().statusBar()->currentMessage().toStdString();
    // Eight is the six http links in Web plus sub and top. The three problems are moved, kept and
    // gone; the temporary redirect and the refused login are not counted among them.
    EXPECT_TRUE(mainWindow().statusBar()->currentMessage().contains(QStringLiteral("問題 3 件")))
        << mainWindow().statusBar()->currentMessage().toStdString();
    EXPECT_TRUE(mainWindow().statusBar()->currentMessage().contains(
        QStringLiteral("http/https 以外の 1 件と、この1日以内に確認した 0 件")))
        << mainWindow().statusBar()->currentMessage().toStdString();

    // One step, which marks the document changed and goes back whole.
    EXPECT_EQ(document().undoStack().count(), steps + 1);
    EXPECT_EQ(document().undoStack().undoText(), QStringLiteral("ﾘﾝｸを確認"));
    EXPECT_TRUE(document().isModified());
    // Undo has to clear the stored status and the shown cell together, and redo has to bring the
    // result back without asking the server again.
    document().undo();
    EXPECT_EQ(Status(web(), "gone"), "");
    EXPECT_EQ(cell("gone"), QString());
    document().redo();
    EXPECT_EQ(Status(web(), "gone"), "404");

    // Saved, the file keeps them and a reader finds them again.
    ASSERT_TRUE(mainWindow().dispatch(CommandId::FileSave));
    const std::string saved = readFile(m_path);
    EXPECT_NE(saved.find("LINK_STATUS=\"404\""), std::string::npos);
    EXPECT_NE(saved.find("LINK_CHECKED=\""), std::string::npos);
    // Opening the same path again builds new entries from the saved text, so what follows tests
    // the reading of the attributes and not what was left in memory.
    ASSERT_EQ(m_app->openDocumentFile(m_path), DocumentApp::OpenResult::Opened);
    EXPECT_EQ(Status(web(), "moved"), "301");
    EXPECT_EQ(readLinkRecord(find(web(), "moved")->attributes().view()).movedTo,
              moved.toStdString());
}

TEST_F(LinkCheckViewTest, ACheckWithinTheDaySkipsWhatWasCheckedUnlessAskedToCheckAll) {
    open();
    ASSERT_TRUE(runCheck(CommandId::CheckLinksFile));
    // The baseline already includes any extra requests the first check made for redirects, so an
    // equal count after the second check means that nothing at all was asked.
    const int asked = m_server.counts().requests;
    const int steps = document().undoStack().count();
    ASSERT_TRUE(runCheck(CommandId::CheckLinksFile));
    EXPECT_EQ(m_server.counts().requests, asked);
    // A check that finds nothing to ask pushes no empty undo step, yet it still ends with
    // checkEnded, which runCheck depends on.
    EXPECT_EQ(document().undoStack().count(), steps);
    EXPECT_TRUE(mainWindow().statusBar()->currentMessage().contains(
        QStringLiteral("確認するﾘﾝｸがありません")));
    EXPECT_TRUE(
        mainWindow().statusBar()->currentMessage().contains(QStringLiteral("確認した 8 件")))
        << mainWindow().statusBar()->currentMessage().toStdString();

    ASSERT_TRUE(mainWindow().dispatch(CommandId::CheckAllLinks));
    EXPECT_TRUE(check().checkAll());
    ASSERT_TRUE(runCheck(CommandId::CheckLinksFile));
    // A lower bound, since each of the eight http links needs at least one request and following a
    // redirect can add more.
    EXPECT_GE(m_server.counts().requests, asked + 8);
}

TEST_F(LinkCheckViewTest, TheFolderMenuChecksTheFolderAloneOrWithItsSubfolders) {
    open();
    Folders().selectFolder(web());
    ASSERT_TRUE(runCheck(CommandId::CheckLinksFolder));
    EXPECT_EQ(Status(web(), "ok"), "200");
    // The first command must leave both the subfolder and the top level alone; the second goes
    // down into Sub but still not up to the root.
    EXPECT_EQ(Status(child(web(), "Sub"), "sub"), "");
    EXPECT_EQ(Status(Root(), "top"), "");
    ASSERT_TRUE(runCheck(CommandId::CheckLinksSubfolders));
    EXPECT_EQ(Status(child(web(), "Sub"), "sub"), "200");
    EXPECT_EQ(Status(Root(), "top"), "");
}

TEST_F(LinkCheckViewTest, UpdateAddressMovesEverySelectedMovedBookmarkInOneStep) {
    open();
    ASSERT_TRUE(runCheck(CommandId::CheckLinksFile));
    Folders().selectFolder(web());
    // Nothing moved selected: the command is off.
    select({0});
    EXPECT_FALSE(mainWindow().commandAction(CommandId::UpdateAddress)->isEnabled());
    // A mixed selection: moved and kept have a permanent new address, while ok, gone and elsewhere
    // do not. One such bookmark is enough to enable the command.
    select({0, 1, 2, 3, 4});
    ASSERT_TRUE(mainWindow().commandAction(CommandId::UpdateAddress)->isEnabled());
    // The raw stored text is kept, entities included, so that undo can be shown to restore it
    // exactly.
    const std::string oldMoved = find(web(), "moved")->url().str();
    const std::string gone = find(web(), "gone")->url().str();
    const int steps = document().undoStack().count();
    ASSERT_TRUE(mainWindow().dispatch(CommandId::UpdateAddress));
    EXPECT_EQ(document().undoStack().count(), steps + 1);
    EXPECT_EQ(document().undoStack().undoText(), QStringLiteral("新しいｱﾄﾞﾚｽに更新"));
    EXPECT_EQ(decodeEntities(find(web(), "moved")->url().view()),
              m_server.url("/ok#part").toStdString());
    EXPECT_EQ(decodeEntities(find(web(), "kept")->url().view()),
              m_server.url("/200").toStdString());
    EXPECT_EQ(find(web(), "gone")->url().str(), gone);
    // The new address is checked afresh next time; the others keep theirs.
    EXPECT_EQ(Status(web(), "moved"), "");
    EXPECT_EQ(Status(web(), "gone"), "404");
    document().undo();
    EXPECT_EQ(find(web(), "moved")->url().str(), oldMoved);
    // Undo brings back the result along with the address. With the address alone restored, the
    // bookmark would count as never checked.
    EXPECT_EQ(Status(web(), "moved"), "301");
}

TEST_F(LinkCheckViewTest, TheFilterShowsOnlyTheProblems) {
    open();
    ASSERT_TRUE(runCheck(CommandId::CheckLinksFile));
    Folders().selectFolder(web());
    // Row 0 answers normally and row 1 has moved, so turning the filter on has to drop the first
    // from the selection and keep the second.
    select({0, 1});
    ASSERT_TRUE(mainWindow().dispatch(CommandId::LinkProblemsOnly));
    EXPECT_EQ(mainWindow().commandAction(CommandId::LinkProblemsOnly)->isChecked(), 1);
    QTableView* table = listPane().detailsView();
    std::map<std::string, bool> hidden;
    EntryRowModel& rows = listPane().rowModel();
    for (int row = 0; row < rows.count(); ++row) {
        hidden[rows.shownEntry(row)->title().str()] = table->isRowHidden(row);
    }
    // The filter uses the same idea of a problem as the status bar's count: a temporary redirect,
    // a refused login and an unchecked scheme are all hidden.
    const std::map<std::string, bool> expected{
        {"ok", true},        {"moved", false}, {"kept", false}, {"gone", false},
        {"elsewhere", true}, {"login", true},  {"ftp", true}};
    EXPECT_EQ(hidden, expected);
    // A hidden row is no longer selected, so nothing acts on it unseen.
    EXPECT_EQ(selectedRows(), std::vector<int>{1});
    // Another folder is filtered too; off again, every row shows.
    Folders().selectFolder(child(web(), "Sub"));
    EXPECT_TRUE(table->isRowHidden(0)); // its one bookmark answers
    Folders().selectFolder(web());
    EXPECT_TRUE(table->isRowHidden(0));
    EXPECT_FALSE(table->isRowHidden(1));
    ASSERT_TRUE(mainWindow().dispatch(CommandId::LinkProblemsOnly));
    for (int row = 0; row < rows.count(); ++row) {
        EXPECT_FALSE(table->isRowHidden(row)) << row;
    }
}

TEST_F(LinkCheckViewTest, WhatTheFileRemembersShowsAtOnceAndCountsForTheNextCheck) {
    // Failing for three days, moved, and one never checked, as a file keeps
    // them from earlier days.
    const std::int64_t now = secondsNow();
    // A minute ago is well within the day, so the next check skips the two bookmarks that carry
    // this time.
    const std::string checked = std::to_string(now - 60);
    const std::string file = "<DL><p>\n<DT><A HREF=\"" + m_server.url("/410").toStdString() +
                             "\" LINK_CHECKED=\"" + checked +
                             "\" LINK_STATUS=\"410\" LINK_FAILED_SINCE=\"" +
                             std::to_string(now - 3 * kLinkDay) + "\">dead</A>\n<DT><A HREF=\"" +
                             m_server.url("/moved301?to=/ok").toStdString() + "\" LINK_CHECKED=\"" +
                             checked + "\" LINK_STATUS=\"301\" LINK_MOVED=\"" +
                             m_server.url("/ok").toStdString() + "\">moved</A>\n<DT><A HREF=\"" +
                             m_server.url("/ok").toStdString() + "\">fresh</A>\n</DL><p>\n";
    start();
    m_path = makeFile("remembered.html", file);
    ASSERT_EQ(m_app->openDocumentFile(m_path), DocumentApp::OpenResult::Opened);
    Folders().selectFolder(Root());
    // The failure began three days ago, and that adds the leading word to the cell; a 404 found
    // for the first time shows without it.
    EXPECT_EQ(cell("dead"), QStringLiteral("無効 なし 410"));
    EXPECT_EQ(cell("moved"), QStringLiteral("移動 → ") + m_server.url("/ok"));
    EXPECT_EQ(cell("fresh"), QString());
    // Showing results read from the file must not count as a change, or merely opening such a file
    // would lead to a save prompt.
    EXPECT_FALSE(document().isModified());

    // Only the one never checked is asked for; the move is applied from the
    // file alone.
    ASSERT_TRUE(runCheck(CommandId::CheckLinksFile));
    // Of the three bookmarks two were checked a minute ago, which leaves a single request for
    // fresh.
    EXPECT_EQ(m_server.counts().requests, 1);
    EXPECT_EQ(cell("fresh"), QStringLiteral("OK"));
    select({1});
    ASSERT_TRUE(mainWindow().dispatch(CommandId::UpdateAddress));
    EXPECT_EQ(decodeEntities(find(Root(), "moved")->url().view()),
              m_server.url("/ok").toStdString());

    // A file without results has no Link column.
    m_prompts.saveAnswers = {Prompts::Answer::No};
    // The check and the address update have changed the document, so the answer No is queued above
    // to let the next file replace it unsaved.
    ASSERT_EQ(m_app->openDocumentFile(
                  makeFile("plain.html", "<DL><p>\n<DT><A HREF=\"http://a/\">a</A>\n</DL><p>\n")),
              DocumentApp::OpenResult::Opened);
    EXPECT_FALSE(listPane().rowModel().hasExtraColumn());
}

// Bookmarks of a slow server, enough to take a while at two at a time.
class SlowLinkCheckTest : public LinkCheckViewTest {
protected:
    void openSlow(int count) {
        // Set before any check starts, so that the first answers are already slow. The number in
        // each query keeps the addresses distinct.
        m_server.setDelay(150);
        std::string file = "<DL><p>\n<DT><H3>Slow</H3>\n<DL><p>\n";
        for (int i = 0; i < count; ++i) {
            file += "<DT><A HREF=\"" + m_server.url("/slow?" + QString::number(i)).toStdString() +
                    "\">s" + std::to_string(i) + "</A>\n";
        }
        file += "</DL><p>\n</DL><p>\n";
        start();
        m_path = makeFile("slow.html", file);
        ASSERT_EQ(m_app->openDocumentFile(m_path), DocumentApp::OpenResult::Opened);
    }
    // Counts the results stored in the document, where a check time of zero means none, and not
    // the checker's own progress. It needs the Slow folder to exist, so the test that deletes the
    // folder counts in its own way.
    int Stored() {
        int stored = 0;
        for (Entry* entry : nodeOf(child(Root(), "Slow"))->m_itemList) {
            stored += readLinkRecord(entry->attributes().view()).checked != 0 ? 1 : 0;
        }
        return stored;
    }
};

TEST_F(SlowLinkCheckTest, PauseHoldsTheRequestsResumeFinishesAndTheBarCounts) {
    openSlow(12);
    ASSERT_TRUE(mainWindow().dispatch(CommandId::CheckLinksFile));
    QProgressBar* bar = check().progressBar();
    EXPECT_TRUE(bar->isVisibleTo(&mainWindow()));
    EXPECT_EQ(bar->maximum(), 12);
    ASSERT_TRUE(waitUntil([&] { return bar->value() >= 2; }));
    QTest::mouseClick(check().pauseButton(), Qt::LeftButton);
    EXPECT_TRUE(check().isPaused());
    EXPECT_EQ(check().pauseButton()->text(), QStringLiteral("再開"));
    EXPECT_TRUE(check().progressLabel()->text().contains(QStringLiteral("一時停止中")));
    // What ran finishes; nothing new is asked while paused.
    QTest::qWait(400);
    const int asked = m_server.counts().requests;
    const int done = bar->value();
    QTest::qWait(600);
    EXPECT_EQ(m_server.counts().requests, asked);
    EXPECT_EQ(bar->value(), done);
    // Shows that the pause came before the end; otherwise the unchanged counts would prove
    // nothing. With 4 done, the label should speak of 4 checked and 8 left.
    EXPECT_LT(done, 12);
    EXPECT_TRUE(check().progressLabel()->text().contains(
        QStringLiteral("%1 件確認済み、残り %2 件").arg(done).arg(12 - done)));
    // The window answers meanwhile: an edit goes through.
    select({0});
    // The new separator is meant for the list, so the list is made the active view first. The
    // separator joins the folder but has no result, so the stored count still ends at 12.
    mainWindow().setActiveView(&listPane());
    EXPECT_TRUE(mainWindow().dispatch(CommandId::NewSeparator));

    bool ended = false;
    QObject::connect(&check(), &LinkCheckView::checkEnded, [&ended] { ended = true; });
    QTest::mouseClick(check().pauseButton(), Qt::LeftButton);
    EXPECT_FALSE(check().isPaused());
    ASSERT_TRUE(waitUntil([&ended] { return ended; }));
    EXPECT_EQ(Stored(), 12);
    EXPECT_FALSE(bar->isVisibleTo(&mainWindow()));
}

TEST_F(SlowLinkCheckTest, StopKeepsWhatWasFoundAndTheNextCheckGoesOnFromIt) {
    openSlow(12);
    ASSERT_TRUE(mainWindow().dispatch(CommandId::CheckLinksFile));
    ASSERT_TRUE(waitUntil([&] { return check().checker().done() >= 2; }));
    QTest::mouseClick(check().stopButton(), Qt::LeftButton);
    // Stopping takes effect within the click, with the results found so far already stored; no
    // event loop runs between the click and the count.
    EXPECT_FALSE(check().isRunning());
    const int stored = Stored();
    EXPECT_GE(stored, 2);
    EXPECT_LT(stored, 12);
    EXPECT_TRUE(
        mainWindow().statusBar()->currentMessage().contains(QStringLiteral("中止しました")));
    const int asked = m_server.counts().requests;
    // Also lets stray requests reach the server before the next baseline is taken, since they
    // would otherwise be counted as the next check's.
    QTest::qWait(500);
    EXPECT_EQ(Stored(), stored);
    EXPECT_LE(m_server.counts().requests, asked + 2); // at most those already on their way

    // The next check asks only for those not yet checked.
    const int before = m_server.counts().requests;
    ASSERT_TRUE(runCheck(CommandId::CheckLinksFile));
    EXPECT_EQ(Stored(), 12);
    // If 3 results were stored before the stop, exactly 9 requests may follow: nothing found is
    // asked again and nothing is left out.
    EXPECT_EQ(m_server.counts().requests - before, 12 - stored);
}

TEST_F(SlowLinkCheckTest, BookmarksDeletedDuringTheCheckGetNoResult) {
    openSlow(12);
    ASSERT_TRUE(mainWindow().dispatch(CommandId::CheckLinksFile));
    Folders().selectFolder(child(Root(), "Slow"));
    ASSERT_TRUE(waitUntil([&] { return check().checker().done() >= 1; }));
    // The last rows, not yet asked, and then the whole folder's first row.
    select({9, 10, 11});
    // The pointers are taken before the deletion and stay usable after it, because the undo
    // command keeps the removed entries.
    const std::vector<Entry*> deleted = listPane().selectedEntries();
    ASSERT_EQ(deleted.size(), 3U);
    listPane().onDelete();
    ASSERT_EQ(listPane().itemCount(), 9);
    bool ended = false;
    QObject::connect(&check(), &LinkCheckView::checkEnded, [&ended] { ended = true; });
    ASSERT_TRUE(waitUntil([&ended] { return ended; }));
    // The check must still come to its end, with results for the nine bookmarks that remain.
    EXPECT_EQ(Stored(), 9);
    // The deletion's command holds them as they were: nothing was written
    // into them meanwhile, and undone they come back so.
    for (const Entry* entry : deleted) {
        EXPECT_EQ(readLinkRecord(entry->attributes().view()).checked, 0);
    }
    // Results stored after the deletion lie above it on the undo stack, so it takes two undos to
    // get past the deletion and back to 12 rows.
    document().undo();
    document().undo();
    ASSERT_EQ(listPane().itemCount(), 12);
}

TEST_F(SlowLinkCheckTest, AFolderDeletedDuringTheCheckGetsNothingMore) {
    openSlow(12);
    Folder* slow = child(Root(), "Slow");
    // Copied while the folder is still in the tree. Afterwards it can't be found by name, but the
    // deletion's undo step keeps the entries, so they can still be read.
    const std::vector<Entry*> entries(nodeOf(slow)->m_itemList.begin(),
                                      nodeOf(slow)->m_itemList.end());
    auto stored = [&entries] {
        return std::count_if(entries.begin(), entries.end(), [](const Entry* entry) {
            return readLinkRecord(entry->attributes().view()).checked != 0;
        });
    };
    ASSERT_TRUE(mainWindow().dispatch(CommandId::CheckLinksFile));
    ASSERT_TRUE(waitUntil([&] { return check().checker().done() >= 1; }));
    Folders().selectFolder(slow);
    // Delete acts on the active view; with the list active it would not be the folder that goes.
    mainWindow().setActiveView(&Folders());
    ASSERT_TRUE(mainWindow().dispatch(CommandId::Delete));
    ASSERT_EQ(child(Root(), "Slow"), nullptr);
    // What came before the deletion went in before it; nothing after.
    const auto before = stored();
    EXPECT_GE(before, 1);
    bool ended = false;
    QObject::connect(&check(), &LinkCheckView::checkEnded, [&ended] { ended = true; });
    ASSERT_TRUE(waitUntil([&ended] { return ended; }));
    // Any rise here would mean that a late answer was written into entries held by the undo step,
    // so that undoing would restore something other than what was deleted.
    EXPECT_EQ(stored(), before);
}

TEST_F(SlowLinkCheckTest, AnAddressChangedDuringTheCheckGetsNoResultOfTheOldOne) {
    openSlow(12);
    FolderContents* node = nodeOf(child(Root(), "Slow"));
    Entry* last = node->m_itemList.back();
    ASSERT_TRUE(mainWindow().dispatch(CommandId::CheckLinksFile));
    ASSERT_TRUE(waitUntil([&] { return check().checker().done() >= 1; }));
    // Starts from the entry's present values, so the edit changes nothing but the address. The
    // last bookmark is used because it is still waiting its turn when the first one is done.
    EntryFields fields = EntryFields::of(*last);
    fields.url = "http://127.0.0.1:1/elsewhere";
    document().execute(
        new EditEntryCommand(document(), QStringLiteral("edit"), node, last, fields));
    bool ended = false;
    QObject::connect(&check(), &LinkCheckView::checkEnded, [&ended] { ended = true; });
    ASSERT_TRUE(waitUntil([&ended] { return ended; }));
    // All but the edited bookmark get a result. An answer for the old address says nothing about
    // the new one, so the entry has to stay unchecked.
    EXPECT_EQ(Stored(), 11);
    EXPECT_EQ(readLinkRecord(last->attributes().view()).checked, 0);
}

TEST_F(SlowLinkCheckTest, ClosingTheWindowOrReplacingTheFileStopsTheCheck) {
    openSlow(12);
    ASSERT_TRUE(mainWindow().dispatch(CommandId::CheckLinksFile));
    ASSERT_TRUE(waitUntil([&] { return check().checker().done() >= 1; }));
    m_prompts.saveAnswers = {Prompts::Answer::No};
    // Results stored so far make the document changed, so replacing it asks whether to save; the
    // queued No lets it go on.
    ASSERT_TRUE(mainWindow().dispatch(CommandId::FileNew));
    EXPECT_FALSE(check().isRunning());
    // What was found before was in the document the prompt asked about.
    EXPECT_EQ(m_prompts.asked.size(), 1U);

    // The results were discarded and never saved, so the file again holds twelve unchecked links
    // and the second check has work to do while the window closes.
    ASSERT_EQ(m_app->openDocumentFile(m_path), DocumentApp::OpenResult::Opened);
    ASSERT_TRUE(mainWindow().dispatch(CommandId::CheckLinksFile));
    ASSERT_TRUE(waitUntil([&] { return check().checker().done() >= 1; }));
    m_prompts.saveAnswers = {Prompts::Answer::No};
    ASSERT_TRUE(close());
    const int asked = m_server.counts().requests;
    QTest::qWait(500);
    // Two is the number of requests that may have been under way at closing. Once they have
    // arrived, the second wait must bring no more at all.
    EXPECT_LE(m_server.counts().requests, asked + 2);
    const int after = m_server.counts().requests;
    QTest::qWait(500);
    EXPECT_EQ(m_server.counts().requests, after);
}

} // namespace
