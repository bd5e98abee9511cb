/*
 * Drives the command that inserts the browser's current page as a bookmark, in the real
 * application window, and checks the new row, its place, its colours and the log. Most tests
 * replace the application's page providers with scripted ones. These are asked on another thread,
 * so a test dispatches the command and then waits for the answer before it reads the list. The
 * list pane's rows and the folder's own items are read by separate helpers and compared with the
 * same expected values. The last fixture keeps the start-up providers and points HOME at a made-up
 * Firefox home before the application starts.
 */
#include "AppFixture.h"

#include "../core/FirefoxHome.h"
#include "document/CommandIds.h"

#include "browser/CurrentPage.h"
#include "document/BookmarkDocument.h"
#include "document/Resource.h"
#include "folders/FolderPane.h"
#include "framework/Colors.h"
#include "list/BookmarkListPane.h"
#include "model/Entities.h"
#include "model/FolderContents.h"
#include "window/BrowserPageFetch.h"
#include "window/MainWindow.h"
#include "window/PinboxApp.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QItemSelectionModel>
#include <QTimer>
#include <QTreeView>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <regex>
#include <thread>

namespace {

using pinbox::BrowserPage;
using pinbox::test::AppFixture;
using pinbox::test::FirefoxHome;
using pinbox::test::readFile;
using pinbox::test::TempDir;
using pinbox::test::writeFile;

// Three links lie beside folder A, so the list of the opened file starts as zero, one, two in rows
// 0 to 2; a1 lies inside A and is not among them.
const char* const kFile = "<DL><p>\n"
                          "<DT><H3 FOLDED>A</H3>\n<DL><p>\n"
                          "<DT><A HREF=\"http://a1/\">a1</A>\n"
                          "</DL><p>\n"
                          "<DT><A HREF=\"http://zero/\">zero</A>\n"
                          "<DT><A HREF=\"http://one/\">one</A>\n"
                          "<DT><A HREF=\"http://two/\">two</A>\n"
                          "</DL><p>\n";

// A browser as a test plays it: runs and shows `page`, or does not run. It
// may be held back until the test lets it answer, and counts how often it
// was asked (from the link's thread).
class TestBrowser : public pinbox::PageProvider {
public:
    explicit TestBrowser(std::optional<BrowserPage> page, bool held = false)
        : m_page(std::move(page)), m_held(held) {}

    // The request is counted and announced before the wait, so waitAsked() can see a request that
    // is still held back.
    std::optional<BrowserPage> currentPage(std::stop_token stop) override {
        std::unique_lock<std::mutex> lock(m_mutex);
        ++m_asked;
        m_changed.notify_all();
        std::stop_callback wake(stop, [this] {
            std::lock_guard<std::mutex> inner(m_mutex);
            m_changed.notify_all();
        });
        // The predicate is tested before the first wait, so a browser that is not held answers at
        // once.
        m_changed.wait(lock, [&] { return !m_held || stop.stop_requested(); });
        return m_page;
    }
    int asked() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_asked;
    }
    // Waits until the browser has been asked `times` times.
    bool waitAsked(int times) {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The limit turns a request that does not arrive into a failed assertion instead of a
        // hanging test. A count already reached returns at once.
        return m_changed.wait_for(lock, std::chrono::seconds(10), [&] { return m_asked >= times; });
    }
    // Lifts the hold for good: requests after this one are answered without waiting, which the
    // last step of the slow browser's test relies on.
    void Release() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_held = false;
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::optional<BrowserPage> m_page;
    bool m_held;
    int m_asked = 0;
};

class BrowserLinkTest : public AppFixture {
protected:
    // The providers exist once start() has made the application. They are cleared last, so that a
    // browser running on the test machine cannot answer in place of the scripted ones.
    void SetUp() override {
        start();
        m_path = makeFile("link.htm", kFile);
        ASSERT_EQ(m_app->openDocumentFile(m_path), DocumentApp::OpenResult::Opened);
        browsers().clear();
    }
    // A modified document makes the program ask about saving when the application ends; the
    // scripted No lets it end. The null checks let this run after a test that has already stopped
    // the application.
    void TearDown() override {
        if (m_app != nullptr && m_app->document() != nullptr && m_app->document()->isModified()) {
            m_prompts.saveAnswers = {Prompts::Answer::No};
        }
    }

    pinbox::CurrentPageSource& browsers() { return m_app->m_browserPages; }
    // The order of the calls is the order in which the browsers are asked. The returned pointer
    // lets a test read the count or release the browser later.
    std::shared_ptr<TestBrowser> Register(std::optional<BrowserPage> page, bool held = false) {
        auto browser = std::make_shared<TestBrowser>(std::move(page), held);
        browsers().add(browser);
        return browser;
    }
    // Runs the command from a pane's context menu and waits for its answer.
    bool run(Pane* pane) {
        mainWindow().setActiveView(pane);
        // A refused command skips the wait, so false means either that it was refused or that no
        // answer came in time.
        return mainWindow().dispatch(CommandId::InsertBrowserPage) && waitForBrowserPage();
    }
    // Hides the fixture's select() and, unlike it, leaves the current row alone. A negative row
    // leaves nothing selected, which sends a new entry to the end of the list.
    void select(int row) {
        QAbstractItemView* view = listPane().activeItemView();
        view->selectionModel()->clearSelection();
        if (row >= 0) {
            view->selectionModel()->select(view->model()->index(row, 0),
                                           QItemSelectionModel::Select);
        }
    }
    // Address and title are joined by one space, so an entry with neither reads as a single space.
    std::vector<std::string> rowModel() {
        std::vector<std::string> rows;
        for (int row = 0; row < listPane().itemCount(); ++row) {
            Entry* item = listPane().itemData(row);
            rows.push_back(item->url() + " " + item->title());
        }
        return rows;
    }
    // Reads the folder's item list instead of the pane's rows, to show that an insertion reached
    // the model at the same place as the view.
    std::vector<std::string> folderEntries() {
        std::vector<std::string> entries;
        for (Entry* item : listPane().shownFolder()->m_itemList) {
            entries.push_back(item->url() + " " + item->title());
        }
        return entries;
    }

    std::string m_path;
};

TEST_F(BrowserLinkTest, TheFirstBrowserThatRunsGivesTheNewEntry) {
    struct Case {
        const char* name;
        std::optional<BrowserPage> first; // no value: does not run
        std::optional<BrowserPage> second;
        std::string expected; // the new row, "address title" as stored
    };
    const Case cases[] = {
        {"both run: the first's page", BrowserPage{"http://n/", "N"}, BrowserPage{"http://i/", "I"},
         "http://n/ N"},
        {"only the second runs", std::nullopt, BrowserPage{"http://i/", "I"}, "http://i/ I"},
        {"an empty title", BrowserPage{"http://n/", ""}, std::nullopt, "http://n/ "},
        {"a title with a comma comes back whole", BrowserPage{"http://n/", "Hello, world"},
         std::nullopt, "http://n/ Hello, world"},
        {"text from outside is stored encoded", BrowserPage{"http://n/?a=1&b=2", "a < b & \"c\""},
         std::nullopt, "http://n/?a=1&amp;b=2 a &lt; b &amp; &quot;c&quot;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        browsers().clear();
        std::shared_ptr<TestBrowser> first = Register(c.first);
        std::shared_ptr<TestBrowser> second = Register(c.second);
        // The cases share one document, so the list grows from 3 rows to 8 over the five cases,
        // and each one is measured against the rows just before it.
        const std::vector<std::string> before = rowModel();
        select(-1);
        ASSERT_TRUE(run(&listPane()));
        std::vector<std::string> expected = before;
        expected.push_back(c.expected);
        EXPECT_EQ(rowModel(), expected);
        EXPECT_EQ(folderEntries(), expected);
        EXPECT_EQ(first->asked(), 1);
        // When the first browser returns no value the search goes on, so both are asked once; with
        // a page from the first, the second's count stays 0.
        EXPECT_EQ(second->asked(), c.first ? 0 : 1) << "the second is asked only without the first";
    }
}

TEST_F(BrowserLinkTest, TheNewEntryHasTheCreationDefaults) {
    Register(BrowserPage{"http://n/", "N"});
    ASSERT_TRUE(run(&listPane()));
    // Nothing is selected after the file is opened, so the new entry is the last row. The check of
    // its address makes sure the right entry is examined below.
    Entry* entry = listPane().itemData(listPane().itemCount() - 1);
    ASSERT_EQ(entry->url(), "http://n/");
    const ThemeColors colors = currentThemeColors();
    EXPECT_EQ(entry->textColor(), colors.windowText);
    EXPECT_EQ(entry->backColor(), colors.window);
    EXPECT_FALSE(entry->isSeparator());
    EXPECT_EQ(entry->comment(), "");
    EXPECT_TRUE(entry->isLinked());
    // The entry keeps its own position in the folder's list; following that position must lead
    // back to the same entry.
    EXPECT_EQ(*entry->pos(), entry);

    // Saved, it is an ordinary bookmark of the folder, dated as browsers
    // date theirs.
    ASSERT_TRUE(mainWindow().dispatch(CommandId::FileSave));
    // The date is the moment of the test run, so any run of digits is accepted while the rest of
    // the line must match exactly.
    EXPECT_TRUE(std::regex_search(
        readFile(m_path), std::regex("<DT><A HREF=\"http://n/\" ADD_DATE=\"[0-9]+\">N</A>")));
}

TEST_F(BrowserLinkTest, ARunningBrowserWithoutAPageStillInsertsAnEmptyEntry) {
    // An empty page is still an answer, unlike std::nullopt, so the search ends here and the
    // second browser is not asked.
    Register(BrowserPage{});
    auto second = Register(BrowserPage{"http://i/", "I"});
    ASSERT_TRUE(run(&listPane()));
    EXPECT_EQ(rowModel().back(), " ");
    EXPECT_EQ(second->asked(), 0);
    EXPECT_EQ(caption(), QStringLiteral("link.htm* - Pinbox"));
}

TEST_F(BrowserLinkTest, NeitherBrowserAnswersAndNothingHappens) {
    // No browsers at all, then browsers that do not run.
    for (bool refusing : {false, true}) {
        SCOPED_TRACE(refusing ? "browsers that do not run" : "no browsers");
        browsers().clear();
        if (refusing) {
            Register(std::nullopt);
            Register(std::nullopt);
        }
        const std::vector<std::string> before = rowModel();
        // The command counts as handled even when no browser answers, so run() is true and the
        // checks below must show that nothing changed.
        ASSERT_TRUE(run(&listPane()));
        EXPECT_EQ(rowModel(), before);
        EXPECT_EQ(folderEntries(), before);
        EXPECT_FALSE(m_app->document()->isModified());
        EXPECT_EQ(caption(), QStringLiteral("link.htm - Pinbox"));
        EXPECT_EQ(m_prompts.beeps, 0);
        EXPECT_TRUE(m_prompts.errors.empty());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

TEST_F(BrowserLinkTest, InsertedAboveTheSelectedRowOrAtTheEnd) {
    Register(BrowserPage{"http://n/", "N"});
    // Row 1 is "one": the new entry takes index 1 and pushes "one" to index 2.
    select(1);
    ASSERT_TRUE(run(&listPane()));
    const std::vector<std::string> above = {"http://zero/ zero", "http://n/ N", "http://one/ one",
                                            "http://two/ two"};
    EXPECT_EQ(rowModel(), above);
    EXPECT_EQ(folderEntries(), above);
    EXPECT_EQ(caption(), QStringLiteral("link.htm* - Pinbox"));

    // From the folder pane's menu, with nothing selected: the end of the list.
    select(-1);
    ASSERT_TRUE(run(&Folders()));
    EXPECT_EQ(rowModel().back(), "http://n/ N");
    EXPECT_EQ(folderEntries().back(), "http://n/ N");
    // Three rows from the file and one from each of the two runs.
    EXPECT_EQ(rowModel().size(), 5u);
}

TEST_F(BrowserLinkTest, TheCommandIsAlwaysEnabled) {
    // The null pane stands for a window without an active view. The casts give the list's elements
    // one common type.
    for (Pane* pane : {static_cast<Pane*>(&Folders()), static_cast<Pane*>(&listPane()),
                       static_cast<Pane*>(nullptr)}) {
        mainWindow().setActiveView(pane);
        EXPECT_TRUE(mainWindow().commandAction(CommandId::InsertBrowserPage)->isEnabled());
    }
}

class BrowserLinkLogTest : public BrowserLinkTest {
protected:
    std::vector<std::string> lines() const { return debugLogLines(m_log); }

    TempDir m_log;
};

TEST_F(BrowserLinkLogTest, EveryStepIsLoggedWithThePageAsAnArgument) {
    startDebugLog(m_log);
    Register(std::nullopt);
    // The percent sequences would be changed if the page's text were ever used as a format string;
    // the row and the log must both hold them as they are.
    Register(BrowserPage{"http://x/?a=%d%n", "50%s off"});
    ASSERT_TRUE(run(&listPane()));
    EXPECT_EQ(rowModel().back(), "http://x/?a=%d%n 50%s off");
    const std::vector<std::string> expected = {
        "=>GetURL()",
        "GetDDEConv(WWW_GetWindowInfo)",
        "=>GetURL()",
        "GetDDEConv(WWW_GetWindowInfo)",
        R"(szURL_Titles=/"http://x/?a=%d%n","50%s off",""/)",
        "<=GetURL()",
    };
    EXPECT_EQ(lines(), expected);

    // With the application's level at 0 nothing is written.
    m_app->m_debugLevel = 0;
    ASSERT_TRUE(run(&listPane()));
    browsers().clear();
    ASSERT_TRUE(run(&listPane()));
    // Neither the run with browsers nor the one without may add a line, so the log still holds the
    // six lines of the first run.
    EXPECT_EQ(lines(), expected);
}

TEST_F(BrowserLinkTest, TheWindowGoesOnWhileABrowserIsSlowAndASecondRequestSharesTheAnswer) {
    std::shared_ptr<TestBrowser> browser = Register(BrowserPage{"http://slow/", "Slow"}, true);
    select(-1);
    const std::vector<std::string> before = rowModel();
    mainWindow().setActiveView(&listPane());
    ASSERT_TRUE(mainWindow().dispatch(CommandId::InsertBrowserPage));
    // Makes sure the request has reached the browser and is held there, so the checks below run
    // while it is pending.
    ASSERT_TRUE(browser->waitAsked(1));
    // The window's thread is free: its timers run and its commands work.
    bool timerRan = false;
    // A timer of 0 ms fires when the event loop turns, so it would not run if the command blocked
    // this thread. The loop below gives it five seconds at most.
    QTimer::singleShot(0, [&] { timerRan = true; });
    QElapsedTimer waited;
    waited.start();
    while (!timerRan && waited.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    EXPECT_TRUE(timerRan);
    EXPECT_TRUE(mainWindow().browserPageFetch()->busy());
    EXPECT_EQ(rowModel(), before) << "nothing is inserted before the browser answers";
    ASSERT_TRUE(mainWindow().dispatch(CommandId::InsertBrowserPage));

    browser->Release();
    ASSERT_TRUE(waitForBrowserPage());
    EXPECT_EQ(browser->asked(), 1) << "the second request waited for the same answer";
    std::vector<std::string> expected = before;
    expected.push_back("http://slow/ Slow");
    // One answer serves both requests, and each of them inserts its own row.
    expected.push_back("http://slow/ Slow");
    EXPECT_EQ(rowModel(), expected);

    // A later request asks the browser again.
    ASSERT_TRUE(run(&listPane()));
    EXPECT_EQ(browser->asked(), 2);
}

TEST_F(BrowserLinkTest, ClosingTheWindowWhileABrowserIsAskedStopsTheRequest) {
    std::shared_ptr<TestBrowser> browser = Register(BrowserPage{"http://slow/", "Slow"}, true);
    mainWindow().setActiveView(&listPane());
    ASSERT_TRUE(mainWindow().dispatch(CommandId::InsertBrowserPage));
    ASSERT_TRUE(browser->waitAsked(1));
    ASSERT_TRUE(close());
    // Release() is not called in this test, so the stop request is what ends the browser's wait.
    stop(); // the request is told to stop and the window waits for it
    EXPECT_EQ(browser->asked(), 1);
}

// The real providers of start-up, with a home directory the test builds.
class BrowserLinkFirefoxTest : public AppFixture {
protected:
    BrowserLinkFirefoxTest() {
        const char* home = std::getenv("HOME");
        // The optional tells a HOME that was not set from an empty one, so the destructor can
        // remove the variable again.
        m_savedHome = home != nullptr ? std::optional<std::string>(home) : std::nullopt;
        ::setenv("HOME", m_home.Home().c_str(), 1);
    }
    ~BrowserLinkFirefoxTest() override {
        // The application is ended before HOME goes back, so it does not run on with a changed
        // home.
        stop();
        if (m_savedHome) {
            ::setenv("HOME", m_savedHome->c_str(), 1);
        } else {
            ::unsetenv("HOME");
        }
    }

    std::optional<std::string> m_savedHome;
    FirefoxHome m_home;
};

TEST_F(BrowserLinkFirefoxTest, TheCommandInsertsTheRunningFirefoxsPage) {
    m_home.makeRunningFirefox("https://example.org/a,b", "Example, \"domain\"");
    start();
    // The root is selected so that the list pane shows the folder the entry goes into, and the
    // count of 1 below can be exact.
    Folders().selectFolder(Root());
    ASSERT_TRUE(m_app->mainFrame()->dispatch(CommandId::InsertBrowserPage));
    ASSERT_TRUE(waitForBrowserPage());
    ASSERT_EQ(listPane().itemCount(), 1);
    Entry* entry = listPane().itemData(0);
    EXPECT_EQ(entry->url(), "https://example.org/a,b");
    // Stored as the file must hold it, so that it reads back whole.
    EXPECT_EQ(entry->title(), "Example, &quot;domain&quot;");
    EXPECT_EQ(decodeEntities(entry->title()), "Example, \"domain\"");

    // Firefox no longer runs: nothing is inserted.
    ::unlink((m_home.config() + "/run/lock").c_str());
    ASSERT_TRUE(m_app->mainFrame()->dispatch(CommandId::InsertBrowserPage));
    ASSERT_TRUE(waitForBrowserPage());
    EXPECT_EQ(listPane().itemCount(), 1);
    // The inserted entry left the document modified, and this fixture has no TearDown that scripts
    // the answer to the save prompt.
    m_prompts.saveAnswers = {Prompts::Answer::No};
}

} // namespace
