#include "AppFixture.h"

#include "../core/FirefoxHome.h"

#include "document/BookmarkDocument.h"
#include "document/Resource.h"
#include "folders/FolderPane.h"
#include "framework/Colors.h"
#include "list/BookmarkListPane.h"
#include "model/Entities.h"
#include "model/FolderContents.h"
#include "platform/DdeClient.h"
#include "window/MainWindow.h"
#include "window/PinboxApp.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QTreeView>

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <regex>
#include <thread>

namespace {

using pinbox::test::AppFixture;
using pinbox::test::FirefoxHome;
using pinbox::test::ReadFile;
using pinbox::test::TempDir;
using pinbox::test::WriteFile;

const char* const kFile = "<DL><p>\n"
                          "<DT><H3 FOLDED>A</H3>\n<DL><p>\n"
                          "<DT><A HREF=\"http://a1/\">a1</A>\n"
                          "</DL><p>\n"
                          "<DT><A HREF=\"http://zero/\">zero</A>\n"
                          "<DT><A HREF=\"http://one/\">one</A>\n"
                          "<DT><A HREF=\"http://two/\">two</A>\n"
                          "</DL><p>\n";

// A browser as a test plays it: accepts WWW_GetWindowInfo and answers item
// 0xFFFFFFFF with `reply`, or with no data when there is none.
class TestBrowser : public DdeProvider {
public:
    explicit TestBrowser(std::optional<std::string> reply) : m_reply(std::move(reply)) {}

    std::shared_ptr<DdeServerConversation> Connect(const std::string& topic,
                                                   std::stop_token) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_connects;
        if (topic != "WWW_GetWindowInfo") {
            return nullptr;
        }
        return std::make_shared<Conversation>(this);
    }
    int Connects() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_connects;
    }
    std::vector<std::string> Items() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_items;
    }

private:
    struct Conversation : DdeServerConversation {
        explicit Conversation(TestBrowser* browser) : m_browser(browser) {}
        std::optional<std::string> request(const std::string& item) override {
            std::lock_guard<std::mutex> lock(m_browser->m_mutex);
            m_browser->m_items.push_back(item);
            return item == "0xFFFFFFFF" ? m_browser->m_reply : std::nullopt;
        }
        TestBrowser* m_browser;
    };

    std::mutex m_mutex;
    std::optional<std::string> m_reply;
    int m_connects = 0;
    std::vector<std::string> m_items;
};

class BrowserLinkTest : public AppFixture {
protected:
    void SetUp() override {
        Start();
        m_path = MakeFile("link.htm", kFile);
        ASSERT_EQ(m_app->openDocumentFile(m_path), DocumentApp::OpenResult::Opened);
        ddeClearProviders();
        m_handles = ddeLiveHandles();
    }
    void TearDown() override {
        ddeClearProviders();
        if (m_app != nullptr && m_app->document() != nullptr && m_app->document()->isModified()) {
            m_prompts.saveAnswers = {Prompts::Answer::No};
        }
    }

    std::shared_ptr<TestBrowser> Register(const char* service, std::optional<std::string> reply) {
        auto browser = std::make_shared<TestBrowser>(std::move(reply));
        ddeRegisterProvider(service, browser);
        return browser;
    }
    // Runs the command from a pane's context menu.
    bool Run(Pane* pane) {
        Frame().setActiveView(pane);
        return Frame().dispatch(ID_INSERT_BROWSER_BOOKMARK);
    }
    void Select(int row) {
        QAbstractItemView* view = List().activeItemView();
        view->selectionModel()->clearSelection();
        if (row >= 0) {
            view->selectionModel()->select(view->model()->index(row, 0),
                                           QItemSelectionModel::Select);
        }
    }
    std::vector<std::string> rowModel() {
        std::vector<std::string> rows;
        for (int row = 0; row < List().itemCount(); ++row) {
            Entry* item = List().itemData(row);
            rows.push_back(item->url() + " " + item->title());
        }
        return rows;
    }
    std::vector<std::string> FolderEntries() {
        std::vector<std::string> entries;
        for (Entry* item : List().shownFolder()->m_itemList) {
            entries.push_back(item->url() + " " + item->title());
        }
        return entries;
    }
    void ExpectHandlesFreed() {
        EXPECT_EQ(ddeLiveHandles(), m_handles) << "a handle of the command was left";
    }

    std::string m_path;
    DdeHandleCounts m_handles;
};

TEST_F(BrowserLinkTest, RepliesBecomeTheNewEntry) {
    struct Case {
        const char* name;
        std::optional<std::string> netscape; // no value: no such service
        std::optional<std::string> iexplore;
        std::string expected; // the new row, "address title"
    };
    const std::string none = "(none)";
    const Case cases[] = {
        {"both answer: Netscape's page", R"("http://n/","N","")", R"("http://i/","I","")",
         "http://n/ N"},
        {"only IEXPLORE answers", std::nullopt, R"("http://i/","I","")", "http://i/ I"},
        {"an empty quoted title", R"("http://n/","","")", std::nullopt, "http://n/ "},
        {"unquoted fields unchanged", "http://n/,Plain title", std::nullopt,
         "http://n/ Plain title"},
        {"an empty unquoted field is skipped", R"("http://n/",,"T")", std::nullopt, "http://n/ T"},
        {"a reply with no fields", ",,", std::nullopt, " "},
        {"an empty reply", "", std::nullopt, " "},
        {"a title with a comma comes back whole", R"("http://n/","Hello, world","")", std::nullopt,
         "http://n/ Hello, world"},
        {"an unclosed quote loses its last character", R"("http://n/","Title)", std::nullopt,
         "http://n/ Titl"},
        {"a lone opening quote is empty", R"("http://n/",")", std::nullopt, "http://n/ "},
        {"only an address", R"("http://n/")", std::nullopt, "http://n/ "},
        {"the text ends at a NUL", std::string("\"http://n/\",\"T\"") + '\0' + ",\"X\"",
         std::nullopt, "http://n/ T"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ddeClearProviders();
        std::shared_ptr<TestBrowser> netscape, iexplore;
        if (c.netscape) {
            netscape = Register("NETSCAPE", *c.netscape);
        }
        if (c.iexplore) {
            iexplore = Register("IEXPLORE", *c.iexplore);
        }
        const std::vector<std::string> before = rowModel();
        Select(-1);
        ASSERT_TRUE(Run(&List()));
        std::vector<std::string> expected = before;
        expected.push_back(c.expected);
        EXPECT_EQ(rowModel(), expected);
        EXPECT_EQ(FolderEntries(), expected);
        if (netscape && iexplore) {
            EXPECT_EQ(iexplore->Connects(), 0) << "IEXPLORE is asked only without Netscape";
        }
        std::shared_ptr<TestBrowser> asked = netscape ? netscape : iexplore;
        EXPECT_EQ(asked->Items(), std::vector<std::string>{"0xFFFFFFFF"});
        ExpectHandlesFreed();
    }
}

TEST_F(BrowserLinkTest, TheNewEntryHasTheCreationDefaults) {
    Register("NETSCAPE", R"("http://n/","N","")");
    ASSERT_TRUE(Run(&List()));
    Entry* entry = List().itemData(List().itemCount() - 1);
    ASSERT_EQ(entry->url(), "http://n/");
    const ThemeColors colors = currentSysColors();
    EXPECT_EQ(entry->textColor(), colors.windowText);
    EXPECT_EQ(entry->backColor(), colors.window);
    EXPECT_FALSE(entry->isSeparator());
    EXPECT_EQ(entry->comment(), "");
    EXPECT_TRUE(entry->isLinked());
    EXPECT_EQ(*entry->pos(), entry);

    // Saved, it is an ordinary bookmark of the folder, dated as browsers
    // date theirs.
    ASSERT_TRUE(Frame().dispatch(ID_FILE_SAVE));
    EXPECT_TRUE(std::regex_search(
        ReadFile(m_path), std::regex("<DT><A HREF=\"http://n/\" ADD_DATE=\"[0-9]+\">N</A>")));
}

TEST_F(BrowserLinkTest, ConnectedButNoDataStillInsertsAnEmptyEntry) {
    auto netscape = Register("NETSCAPE", std::nullopt);
    auto iexplore = Register("IEXPLORE", R"("http://i/","I","")");
    ASSERT_TRUE(Run(&List()));
    EXPECT_EQ(rowModel().back(), " ");
    EXPECT_EQ(iexplore->Connects(), 0);
    EXPECT_EQ(Caption(), QStringLiteral("link.htm* - Pinbox"));
    ExpectHandlesFreed();
}

TEST_F(BrowserLinkTest, NeitherBrowserAnswersAndNothingHappens) {
    // No services at all, then services that refuse the topic.
    for (bool refusing : {false, true}) {
        SCOPED_TRACE(refusing ? "refusing services" : "no services");
        ddeClearProviders();
        std::vector<std::shared_ptr<DdeProvider>> kept;
        if (refusing) {
            struct Refusing : DdeProvider {
                std::shared_ptr<DdeServerConversation> Connect(const std::string&,
                                                               std::stop_token) override {
                    return nullptr;
                }
            };
            kept = {std::make_shared<Refusing>(), std::make_shared<Refusing>()};
            ddeRegisterProvider("NETSCAPE", kept[0]);
            ddeRegisterProvider("IEXPLORE", kept[1]);
        }
        const std::vector<std::string> before = rowModel();
        ASSERT_TRUE(Run(&List()));
        EXPECT_EQ(rowModel(), before);
        EXPECT_EQ(FolderEntries(), before);
        EXPECT_FALSE(m_app->document()->isModified());
        EXPECT_EQ(Caption(), QStringLiteral("link.htm - Pinbox"));
        EXPECT_EQ(m_prompts.beeps, 0);
        EXPECT_TRUE(m_prompts.errors.empty());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        ExpectHandlesFreed();
    }
}

TEST_F(BrowserLinkTest, InsertedAboveTheSelectedRowOrAtTheEnd) {
    Register("NETSCAPE", R"("http://n/","N","")");
    Select(1);
    ASSERT_TRUE(Run(&List()));
    const std::vector<std::string> above = {"http://zero/ zero", "http://n/ N", "http://one/ one",
                                            "http://two/ two"};
    EXPECT_EQ(rowModel(), above);
    EXPECT_EQ(FolderEntries(), above);
    EXPECT_EQ(Caption(), QStringLiteral("link.htm* - Pinbox"));

    // From the folder pane's menu, with nothing selected: the end of the list.
    Select(-1);
    ASSERT_TRUE(Run(&Folders()));
    EXPECT_EQ(rowModel().back(), "http://n/ N");
    EXPECT_EQ(FolderEntries().back(), "http://n/ N");
    EXPECT_EQ(rowModel().size(), 5u);
}

TEST_F(BrowserLinkTest, TheCommandIsAlwaysEnabled) {
    for (Pane* pane : {static_cast<Pane*>(&Folders()), static_cast<Pane*>(&List()),
                       static_cast<Pane*>(nullptr)}) {
        Frame().setActiveView(pane);
        EXPECT_TRUE(Frame().queryCommand(ID_INSERT_BROWSER_BOOKMARK).m_enabled);
    }
}

class BrowserLinkLogTest : public BrowserLinkTest {
protected:
    std::vector<std::string> Lines() const { return DebugLogLines(m_log); }

    TempDir m_log;
};

TEST_F(BrowserLinkLogTest, EveryStepIsLoggedWithTheReplyAsAnArgument) {
    StartDebugLog(m_log);
    const std::string reply = R"("http://x/?a=%d%n","50%s off","")";
    Register("IEXPLORE", reply);
    ASSERT_TRUE(Run(&List()));
    EXPECT_EQ(rowModel().back(), "http://x/?a=%d%n 50%s off");
    const std::vector<std::string> expected = {
        "=>GetURL()",
        "GetDDEConv(WWW_GetWindowInfo)",
        "=>GetURL()",
        "GetDDEConv(WWW_GetWindowInfo)",
        "DdeCreateStringHandle(0xFFFFFFFF)",
        "DdeClientTransaction()",
        "DdeFreeStringHandle()",
        "DdeAccessData()",
        "szURL_Titles=/" + reply + "/",
        "<=GetURL()",
    };
    EXPECT_EQ(Lines(), expected);

    // A conversation without data logs no access.
    ddeClearProviders();
    Register("NETSCAPE", std::nullopt);
    ASSERT_TRUE(Run(&List()));
    const std::vector<std::string> noData = {
        "=>GetURL()",
        "GetDDEConv(WWW_GetWindowInfo)",
        "DdeCreateStringHandle(0xFFFFFFFF)",
        "DdeClientTransaction()",
        "DdeFreeStringHandle()",
        "<=GetURL()",
    };
    std::vector<std::string> lines = Lines();
    ASSERT_GE(lines.size(), expected.size());
    EXPECT_EQ(
        std::vector<std::string>(lines.begin() + static_cast<long>(expected.size()), lines.end()),
        noData);

    // With the application's level at 0 nothing is written.
    m_app->m_debugLevel = 0;
    const std::size_t count = Lines().size();
    ASSERT_TRUE(Run(&List()));
    ddeClearProviders();
    ASSERT_TRUE(Run(&List()));
    EXPECT_EQ(Lines().size(), count);
}

// The real providers of start-up, with a home directory the test builds.
class BrowserLinkFirefoxTest : public AppFixture {
protected:
    BrowserLinkFirefoxTest() {
        const char* home = std::getenv("HOME");
        m_savedHome = home != nullptr ? std::optional<std::string>(home) : std::nullopt;
        ::setenv("HOME", m_home.Home().c_str(), 1);
    }
    ~BrowserLinkFirefoxTest() override {
        Stop();
        ddeClearProviders();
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
    m_home.MakeRunningFirefox("https://example.org/a,b", "Example, \"domain\"");
    Start();
    Folders().selectFolder(Root());
    ASSERT_TRUE(m_app->mainFrame()->dispatch(ID_INSERT_BROWSER_BOOKMARK));
    ASSERT_EQ(List().itemCount(), 1);
    Entry* entry = List().itemData(0);
    EXPECT_EQ(entry->url(), "https://example.org/a,b");
    // Stored as the file must hold it, so that it reads back whole.
    EXPECT_EQ(entry->title(), "Example, &quot;domain&quot;");
    EXPECT_EQ(decodeEntities(entry->title()), "Example, \"domain\"");

    // Firefox no longer runs: nothing is inserted.
    ::unlink((m_home.Config() + "/run/lock").c_str());
    ASSERT_TRUE(m_app->mainFrame()->dispatch(ID_INSERT_BROWSER_BOOKMARK));
    EXPECT_EQ(List().itemCount(), 1);
    m_prompts.saveAnswers = {Prompts::Answer::No};
}

class DdeInstanceTest : public AppFixture {};

TEST_F(DdeInstanceTest, TheWindowOwnsOneInstanceUntilItCloses) {
    const DdeHandleCounts base = ddeLiveHandles();
    Start();
    EXPECT_NE(m_app->mainFrame()->m_ddeInst, 0u);
    EXPECT_EQ(ddeLiveHandles().instances, base.instances + 1);
    ASSERT_TRUE(Close());
    EXPECT_EQ(m_app->mainFrame()->m_ddeInst, 0u);
    EXPECT_EQ(ddeLiveHandles(), base);
}

TEST_F(DdeInstanceTest, WithoutAnInstanceTheApplicationDoesNotStart) {
    const DdeHandleCounts base = ddeLiveHandles();
    ddeFailInitialize(DMLERR_SYS_ERROR);
    m_app = std::make_unique<PinboxApp>();
    const bool started = m_app->initInstance({});
    ddeFailInitialize(DMLERR_NO_ERROR);
    EXPECT_FALSE(started);
    EXPECT_EQ(m_app->mainFrame(), nullptr);
    EXPECT_EQ(m_app->document(), nullptr);
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        EXPECT_FALSE(widget->isVisible()) << widget->metaObject()->className();
    }
    EXPECT_EQ(ddeLiveHandles(), base);
    Stop();

    // The next start is a normal one.
    Start();
    EXPECT_NE(m_app->mainFrame(), nullptr);
    EXPECT_TRUE(m_app->mainFrame()->isVisible());
}

} // namespace
