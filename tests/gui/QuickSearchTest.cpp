#include "AppFixture.h"

#include "detail/DetailPane.h"
#include "document/BookmarkDocument.h"
#include "document/CommandIds.h"
#include "document/Resource.h"
#include "folders/FolderPane.h"
#include "framework/BookmarkDrag.h"
#include "list/BookmarkListPane.h"
#include "list/QuickSearch.h"
#include "model/DragPayload.h"
#include "model/FolderContents.h"
#include "qtmodel/FolderTreeModel.h"
#include "qtmodel/ListRowModel.h"
#include "window/MainWindow.h"
#include "window/PinboxApp.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>
#include <QTableView>
#include <QTest>
#include <QTreeView>

#include <functional>
#include <memory>
#include <string>

namespace {

using pinbox::test::AppFixture;
using pinbox::test::readFile;
using Titles = std::vector<std::string>;

// Folders nested two deep, one after an entry; full-width and half-width
// katakana, letters of both cases, a separator, a comment that holds a word
// and a character reference.
const char* const kFile = "<DL><p>\n"
                          "<DT><H3 FOLDED>Work</H3>\n<DL><p>\n"
                          "<DT><H3 FOLDED>Tools</H3>\n<DL><p>\n"
                          "<DT><A HREF=\"http://git.example/\">Git Hosting</A>\n"
                          "<DT><A HREF=\"http://abc.example/\">ＡＢＣ tools</A>\n"
                          "</DL><p>\n"
                          "<DT><A HREF=\"http://wiki.example/\">Team wiki</A>\n"
                          "<DD>the Git handbook\n"
                          "<HR>\n"
                          "</DL><p>\n"
                          "<DT><A HREF=\"http://top.example/\">Top page</A>\n"
                          "<DT><H3 FOLDED>Home</H3>\n<DL><p>\n"
                          "<DT><A HREF=\"http://jp.example/\">ブックマーク管理</A>\n"
                          "<DT><A HREF=\"http://recipes.example/git\">Recipes</A>\n"
                          "</DL><p>\n"
                          "<DT><H3 FOLDED>Fun</H3>\n<DL><p>\n"
                          "<DT><A HREF=\"http://cartoon.example/\">Tom &amp; Jerry</A>\n"
                          "</DL><p>\n"
                          "</DL><p>\n";

class QuickSearchTest : public AppFixture {
protected:
    void SetUp() override { open(); }
    void TearDown() override {
        if (m_app != nullptr && document().isModified()) {
            m_prompts.saveAnswers = {Prompts::Answer::No};
        }
    }

    void open() {
        m_rowTester.reset();
        start();
        m_path = makeFile("search.htm", kFile);
        ASSERT_EQ(m_app->openDocumentFile(m_path), DocumentApp::OpenResult::Opened);
        m_rowTester = std::make_unique<QAbstractItemModelTester>(
            &listPane().rowModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    }

    Folder* work() { return child(Root(), "Work"); }
    Folder* tools() { return child(work(), "Tools"); }
    Folder* Home() { return child(Root(), "Home"); }
    FolderContents* nodeOf(Folder* item) { return tree().contentsOf(item); }
    Titles entryTitles(Folder* item) {
        Titles titles;
        for (const Entry* entry : nodeOf(item)->m_itemList) {
            titles.push_back(entry->title());
        }
        return titles;
    }
    QLineEdit& field() { return *listPane().searchField(); }
    // Types into the field and waits for the hits, which a search off the
    // window's thread tells later.
    void type(const QString& text) {
        field().setText(text);
        waitForTheHits();
    }
    void waitForTheHits() {
        for (int wait = 0; wait < 1000 && listPane().search().isSearching(); ++wait) {
            QTest::qWait(2);
        }
        ASSERT_FALSE(listPane().search().isSearching());
    }
    // Large-file behaviour on the small file: laid out ahead as soon as it
    // is open, searched off the window's thread.
    void layOutAhead() {
        listPane().search().setAheadFrom(0);
        listPane().search().setBackgroundFrom(0);
        m_path = makeFile("ahead.htm", kFile);
        ASSERT_EQ(m_app->openDocumentFile(m_path), DocumentApp::OpenResult::Opened);
    }
    int rowOf(const char* title) {
        for (int row = 0; row < listPane().rowModel().rowCount(); ++row) {
            if (cell(row, 0) == QString::fromUtf8(title)) {
                return row;
            }
        }
        return -1;
    }
    bool rename(const char* title, const char* to) {
        const int row = rowOf(title);
        return row >= 0 && listPane().rowModel().setData(listPane().rowModel().index(row, 0),
                                                         QString::fromUtf8(to), Qt::EditRole);
    }
    QString cell(int row, int column) {
        return listPane().rowModel().index(row, column).data().toString();
    }

    // Lets the idle work lay the texts out, as when the user types a while
    // after a change.
    void waitForTheIdleWork() {
        for (int wait = 0; wait < 400 && !listPane().search().isBuilt(); ++wait) {
            QTest::qWait(5);
        }
        ASSERT_TRUE(listPane().search().isBuilt());
    }

    std::string m_path;
    std::unique_ptr<QAbstractItemModelTester> m_rowTester;
};

TEST_F(QuickSearchTest, TheHitsHoldEveryWordIgnoringCaseAndWidthInFileOrder) {
    struct Case {
        const char* query;
        Titles hits;
    };
    const Case cases[] = {
        // Title, address and comment, in file order.
        {"git", {"Git Hosting", "Team wiki", "Recipes"}},
        {"GIT", {"Git Hosting", "Team wiki", "Recipes"}},
        {"git handbook", {"Team wiki"}},
        {"  handbook   git ", {"Team wiki"}},
        {"git nowhere", {}},
        // Full-width letters find half-width ones and back; half-width
        // katakana find full-width ones.
        {"abc", {"ＡＢＣ tools"}},
        {"ａｂｃ　ＴＯＯＬＳ", {"ＡＢＣ tools"}},
        {"ﾌﾞｯｸﾏｰｸ", {"ブックマーク管理"}},
        // A separator is no bookmark; a word does not reach across fields.
        {"separator", {}},
        {"=====", {}},
        {"wiki the", {"Team wiki"}},
        {"wikithe", {}},
        {"page", {"Top page"}},
        // The text as shown: references decoded.
        {"tom & jerry", {"Tom &amp; Jerry"}},
        {"&amp;", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        type(QString::fromUtf8(c.query));
        EXPECT_TRUE(listPane().isSearching());
        EXPECT_EQ(listTitles(), c.hits);
    }
    // A narrower query after a wider one, and back.
    type("g");
    EXPECT_EQ(listTitles(), (Titles{"Git Hosting", "Team wiki", "Top page", "Recipes"}));
    type("gi");
    EXPECT_EQ(listTitles(), (Titles{"Git Hosting", "Team wiki", "Recipes"}));
    type("git hos");
    EXPECT_EQ(listTitles(), (Titles{"Git Hosting"}));
    type("git");
    EXPECT_EQ(listTitles(), (Titles{"Git Hosting", "Team wiki", "Recipes"}));
}

TEST_F(QuickSearchTest, SearchingClearsTheTreeSelectionAndEmptyingTheFieldShowsTheFolderAgain) {
    Folders().selectFolder(Home());
    ASSERT_EQ(listTitles(), (Titles{"ブックマーク管理", "Recipes"}));
    EXPECT_EQ(field().placeholderText(), QStringLiteral("検索"));

    type("git");
    EXPECT_EQ(Folders().selectedFolder(), nullptr);
    EXPECT_EQ(listPane().shownFolder(), nullptr);
    // Each hit names its folder in a tooltip and, without the address
    // column, in the second column.
    ASSERT_EQ(listPane().rowModel().columnCount(), 2);
    EXPECT_EQ(listPane().rowModel().headerData(1, Qt::Horizontal).toString(),
              QStringLiteral("ﾌｫﾙﾀﾞ"));
    EXPECT_EQ(cell(0, 1), QStringLiteral("Bookmark/Work/Tools"));
    EXPECT_EQ(listPane().rowModel().index(1, 0).data(Qt::ToolTipRole).toString(),
              QStringLiteral("Bookmark/Work"));
    EXPECT_EQ(cell(2, 1), QStringLiteral("Bookmark/Home"));

    // Escape in the field empties it and ends the search.
    QTest::keyClick(&field(), Qt::Key_Escape);
    EXPECT_TRUE(field().text().isEmpty());
    EXPECT_FALSE(listPane().isSearching());
    EXPECT_EQ(Folders().selectedFolder(), Home());
    EXPECT_EQ(listTitles(), (Titles{"ブックマーク管理", "Recipes"}));
    EXPECT_EQ(listPane().rowModel().columnCount(), 1);

    // A field of blanks searches nothing either; a folder chosen in the tree
    // ends the search too, the field emptied.
    type("   ");
    EXPECT_FALSE(listPane().isSearching());
    type("wiki");
    Folders().selectFolder(tools());
    EXPECT_FALSE(listPane().isSearching());
    EXPECT_TRUE(field().text().isEmpty());
    EXPECT_EQ(listTitles(), (Titles{"Git Hosting", "ＡＢＣ tools"}));
}

TEST_F(QuickSearchTest, TheShortcutReachesTheFieldAndClashesWithNoMenuItem) {
    QKeySequence shortcut(Qt::CTRL | Qt::Key_K);
    for (QAction* action : mainWindow().findChildren<QAction*>()) {
        if (CommandActions::commandOf(action) != CommandId::QuickSearch) {
            EXPECT_FALSE(action->shortcuts().contains(shortcut)) << action->text().toStdString();
        }
    }
    mainWindow().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&mainWindow()));
    mainWindow().activateWindow();
    listPane().activeItemView()->setFocus();
    QTest::keyClick(&mainWindow(), Qt::Key_K, Qt::ControlModifier);
    EXPECT_TRUE(field().hasFocus());
}

TEST_F(QuickSearchTest, AHitIsShownEditedAndDeletedInItsOwnFolder) {
    type("git");
    // Selecting a hit shows it in the detail pane, with its folder.
    select({1});
    EXPECT_EQ(detail().shownEntry(), nodeOf(work())->m_itemList.front());

    // A title edited in place changes the entry in its folder; the row stays.
    ASSERT_TRUE(listPane().rowModel().setData(listPane().rowModel().index(1, 0),
                                              QStringLiteral("Team wiki 2"), Qt::EditRole));
    EXPECT_EQ(entryTitles(work()), (Titles{"Team wiki 2", "==============="}));
    EXPECT_EQ(listTitles(), (Titles{"Git Hosting", "Team wiki 2", "Recipes"}));
    // The changed text is searched from then on.
    type("wiki 2");
    EXPECT_EQ(listTitles(), (Titles{"Team wiki 2"}));
    type("git");

    // Hits of two folders deleted at once: one change, undone at once.
    select({0, 2});
    m_prompts.confirmations = {true};
    listPane().onDelete();
    EXPECT_EQ(listTitles(), (Titles{"Team wiki 2"}));
    EXPECT_EQ(entryTitles(tools()), (Titles{"ＡＢＣ tools"}));
    EXPECT_EQ(entryTitles(Home()), (Titles{"ブックマーク管理"}));
    std::string saved = m_start / "saved.htm";
    ASSERT_TRUE(static_cast<bool>(document().saveBookmarkFile(saved)));
    EXPECT_EQ(readFile(saved).find("Recipes"), std::string::npos);
    EXPECT_NE(readFile(saved).find("Team wiki 2"), std::string::npos);

    mainWindow().undoAction()->trigger();
    EXPECT_EQ(entryTitles(tools()), (Titles{"Git Hosting", "ＡＢＣ tools"}));
    EXPECT_EQ(entryTitles(Home()), (Titles{"ブックマーク管理", "Recipes"}));
    mainWindow().undoAction()->trigger();
    EXPECT_EQ(entryTitles(work()), (Titles{"Team wiki", "==============="}));
}

TEST_F(QuickSearchTest, ShowFolderSelectsTheHitInItsFolderAndEndsTheSearch) {
    type("recipes");
    ASSERT_EQ(listTitles(), (Titles{"Recipes"}));
    select({0});
    mainWindow().setActiveView(&listPane());
    ASSERT_TRUE(mainWindow().dispatch(CommandId::ShowFolder));
    EXPECT_FALSE(listPane().isSearching());
    EXPECT_TRUE(field().text().isEmpty());
    EXPECT_EQ(Folders().selectedFolder(), Home());
    EXPECT_EQ(listTitles(), (Titles{"ブックマーク管理", "Recipes"}));
    EXPECT_EQ(selectedRows(), (std::vector<int>{1}));
    // Outside a search there is no folder to show.
    EXPECT_FALSE(mainWindow().commandAction(CommandId::ShowFolder)->isEnabled());
}

TEST_F(QuickSearchTest, HitsDraggedOntoAFolderLeaveEachOfTheirFoldersAsOneChange) {
    type("git");
    select({0, 2});
    std::unique_ptr<QMimeData> data = makeBookmarkDragData(makeDragPayload({0, 2}));
    Folders().expandAll();
    QPoint onTop = Folders().visualRect(Folders().treeModel().indexOf(Root())).center();
    EXPECT_TRUE(Folders().dropRows(*data, Qt::NoModifier, onTop));
    EXPECT_EQ(entryTitles(Root()), (Titles{"Top page", "Git Hosting", "Recipes"}));
    EXPECT_EQ(entryTitles(tools()), (Titles{"ＡＢＣ tools"}));
    EXPECT_EQ(entryTitles(Home()), (Titles{"ブックマーク管理"}));
    mainWindow().undoAction()->trigger();
    EXPECT_EQ(entryTitles(Root()), (Titles{"Top page"}));
    EXPECT_EQ(entryTitles(tools()), (Titles{"Git Hosting", "ＡＢＣ tools"}));
    EXPECT_EQ(entryTitles(Home()), (Titles{"ブックマーク管理", "Recipes"}));
}

TEST_F(QuickSearchTest, TheAddressColumnIsChosenFromTheViewMenuAndKept) {
    QTableView* details = listPane().detailsView();
    EXPECT_FALSE(listPane().urlColumnShown());
    EXPECT_EQ(listPane().rowModel().columnCount(), 1);
    EXPECT_EQ(mainWindow().commandAction(CommandId::AddressColumn)->isChecked(), 0);

    ASSERT_TRUE(mainWindow().dispatch(CommandId::AddressColumn));
    EXPECT_EQ(mainWindow().commandAction(CommandId::AddressColumn)->isChecked(), 1);
    Folders().selectFolder(Home());
    ASSERT_EQ(listPane().rowModel().columnCount(), 2);
    EXPECT_EQ(listPane().rowModel().headerData(1, Qt::Horizontal).toString(),
              QStringLiteral("ｱﾄﾞﾚｽ"));
    EXPECT_EQ(cell(0, 1), QStringLiteral("http://jp.example/"));
    // A search shows the folder beside the title, then the address.
    type("git");
    EXPECT_EQ(cell(2, 1), QStringLiteral("Bookmark/Home"));
    EXPECT_EQ(cell(2, 2), QStringLiteral("http://recipes.example/git"));
    EXPECT_EQ(listPane().rowModel().index(2, 0).data(Qt::ToolTipRole).toString(),
              QStringLiteral("Bookmark/Home"));
    type("");

    // The header sorts the view by address, and back.
    listPane().onHeaderClicked(1);
    EXPECT_EQ(listTitles(), (Titles{"Recipes", "ブックマーク管理"}));
    listPane().onHeaderClicked(1);
    EXPECT_EQ(listTitles(), (Titles{"ブックマーク管理", "Recipes"}));

    details->setColumnWidth(1, 157);
    stop();
    std::string ini = readFile(iniPath());
    EXPECT_NE(ini.find("ShowUrlColumn=1"), std::string::npos);
    EXPECT_NE(ini.find("Address=157"), std::string::npos);

    open();
    EXPECT_TRUE(listPane().urlColumnShown());
    ASSERT_EQ(listPane().rowModel().columnCount(), 2);
    // As the last column it fills the pane, never narrower than its width.
    const int filled = listPane().detailsView()->columnWidth(1);
    EXPECT_GE(filled, 157);
    // Off and on again, it keeps its width.
    ASSERT_TRUE(mainWindow().dispatch(CommandId::AddressColumn));
    EXPECT_EQ(listPane().rowModel().columnCount(), 1);
    ASSERT_TRUE(mainWindow().dispatch(CommandId::AddressColumn));
    EXPECT_EQ(listPane().detailsView()->columnWidth(1), filled);
    ASSERT_TRUE(mainWindow().dispatch(CommandId::AddressColumn));
    stop();
    EXPECT_NE(readFile(iniPath()).find("ShowUrlColumn=0"), std::string::npos);
}

// Every change, its undo and its redo, and a file opened over the last, are
// searched at once after the change, or once the idle work laid the texts out.
// Rows pasted before a hit show there together, whether or not the entry
// before them is a hit; undone, they go together.
TEST_F(QuickSearchTest, RowsPastedBeforeAHitAllShowBesideIt) {
    type("git");
    ASSERT_EQ(listTitles(), (Titles{"Git Hosting", "Team wiki", "Recipes"}));
    mainWindow().setActiveView(&listPane());
    select({0, 1});
    ASSERT_TRUE(mainWindow().dispatch(CommandId::Copy));
    select({2});
    ASSERT_TRUE(mainWindow().dispatch(CommandId::Paste));
    ASSERT_TRUE(listPane().isSearching());
    EXPECT_EQ(entryTitles(Home()),
              (Titles{"ブックマーク管理", "Git Hosting", "Team wiki", "Recipes"}));
    EXPECT_EQ(listTitles(),
              (Titles{"Git Hosting", "Team wiki", "Git Hosting", "Team wiki", "Recipes"}));
    EXPECT_EQ(listPane().folderOfRow(2), nodeOf(Home()));
    EXPECT_EQ(listPane().folderOfRow(3), nodeOf(Home()));
    mainWindow().undoAction()->trigger();
    EXPECT_EQ(entryTitles(Home()), (Titles{"ブックマーク管理", "Recipes"}));
}

// How the texts are laid out before the query: at the first keystroke, by
// the idle work, or off the window's thread as soon as the file is open.
enum class Layout { AtOnce, AfterTheIdleWork, Ahead };

class QuickSearchChangeTest : public QuickSearchTest, public testing::WithParamInterface<Layout> {
protected:
    bool run(Pane* pane, CommandId id) {
        mainWindow().setActiveView(pane);
        return mainWindow().dispatch(id);
    }
};

TEST_P(QuickSearchChangeTest, WhatIsFoundFollowsEveryChangeItsUndoAndAReopen) {
    struct Step {
        const char* change;
        std::function<void()> apply;
        const char* query;
        Titles hits;
    };
    auto undo = [this] { mainWindow().undoAction()->trigger(); };
    auto redo = [this] { mainWindow().redoAction()->trigger(); };
    auto deleteFolder = [this](Folder* folder) {
        Folders().selectFolder(folder);
        m_prompts.confirmations = {true};
        ASSERT_TRUE(run(&Folders(), CommandId::Delete));
    };
    const Titles allGit = {"Git Hosting", "Team wiki", "Recipes"};
    if (GetParam() == Layout::Ahead) {
        layOutAhead();
    }
    const Step steps[] = {
        {"nothing yet", [] {}, "git", allGit},
        {"a folder with a subfolder deleted", [&] { deleteFolder(work()); }, "git", {"Recipes"}},
        {"its deletion undone", undo, "git", allGit},
        {"and redone", redo, "git", {"Recipes"}},
        {"and undone again", undo, "git", allGit},
        {"a title edited while searching",
         [this] {
             type("recipes");
             ASSERT_TRUE(listPane().rowModel().setData(listPane().rowModel().index(0, 0),
                                                       QStringLiteral("Ｃooking"), Qt::EditRole));
         },
         "cooking",
         {"Ｃooking"}},
        {"the edit undone", undo, "cooking", {}},
        {"the edit undone, the old title", [] {}, "recipes", {"Recipes"}},
        {"a bookmark deleted",
         [&] {
             Folders().selectFolder(Home());
             select({1});
             m_prompts.confirmations = {true};
             ASSERT_TRUE(run(&listPane(), CommandId::Delete));
         },
         "git",
         {"Git Hosting", "Team wiki"}},
        {"the deletion undone", undo, "git", allGit},
        {"a folder copied and pasted",
         [&] {
             Folders().selectFolder(tools());
             ASSERT_TRUE(run(&Folders(), CommandId::Copy));
             Folders().selectFolder(Home());
             ASSERT_TRUE(run(&Folders(), CommandId::Paste));
         },
         "hosting",
         {"Git Hosting", "Git Hosting"}},
        {"the paste undone", undo, "hosting", {"Git Hosting"}},
        {"another file opened over the last",
         [this] {
             std::string other =
                 makeFile("other.htm", "<DL><p>\n<DT><A HREF=\"http://new.example/\">"
                                       "Ｎew ｷﾞｯﾄ notes</A>\n</DL><p>\n");
             ASSERT_EQ(m_app->openDocumentFile(other), DocumentApp::OpenResult::Opened);
         },
         "ギット",
         {"Ｎew ｷﾞｯﾄ notes"}},
        {"the last file's texts gone", [] {}, "git", {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.change);
        type("");
        step.apply();
        type("");
        if (GetParam() != Layout::AtOnce) {
            waitForTheIdleWork();
        }
        type(QString::fromUtf8(step.query));
        EXPECT_EQ(listTitles(), step.hits);
        // The narrowing path filters the hits just found.
        type(QString::fromUtf8(step.query) + QStringLiteral(" "));
        EXPECT_EQ(listTitles(), step.hits);
    }
}

INSTANTIATE_TEST_SUITE_P(Typed, QuickSearchChangeTest,
                         testing::Values(Layout::AtOnce, Layout::AfterTheIdleWork, Layout::Ahead),
                         [](const testing::TestParamInfo<Layout>& param) {
                             switch (param.param) {
                             case Layout::AtOnce:
                                 return std::string("AtOnce");
                             case Layout::AfterTheIdleWork:
                                 return std::string("AfterTheIdleWork");
                             case Layout::Ahead:
                                 break;
                             }
                             return std::string("LaidOutAhead");
                         });

// The texts of a large file, laid out off the window's thread: a change
// while they are laid out stops that and starts it over; an edit and its
// undo after fold only the entry's texts again; a change while a search
// runs searches again over the changed texts.
TEST_F(QuickSearchTest, TheTextsLaidOutAheadFollowAChangeWhileLaidOutAnEditAndItsUndo) {
    layOutAhead();
    // Told on the window's thread once done: not yet.
    ASSERT_TRUE(listPane().search().isBuildingAhead());
    ASSERT_FALSE(listPane().search().isBuilt());
    ASSERT_TRUE(rename("Top page", "Top git page"));
    waitForTheIdleWork();
    type("git");
    EXPECT_EQ(listTitles(), (Titles{"Git Hosting", "Team wiki", "Top git page", "Recipes"}));

    // Edited among the hits: laid out again in place, found by a new query.
    ASSERT_TRUE(rename("Team wiki", "Team wiki 2"));
    EXPECT_TRUE(listPane().search().isBuilt());
    type("wiki 2");
    EXPECT_EQ(listTitles(), (Titles{"Team wiki 2"}));
    mainWindow().undoAction()->trigger();
    EXPECT_TRUE(listPane().search().isBuilt());
    type("wiki 2");
    EXPECT_EQ(listTitles(), Titles{});
    type("team wiki");
    EXPECT_EQ(listTitles(), (Titles{"Team wiki"}));

    // A hit still shown edited while the next search runs: searched again
    // over the edit.
    type("top");
    ASSERT_EQ(listTitles(), (Titles{"Top git page"}));
    field().setText("git");
    ASSERT_TRUE(listPane().search().isSearching());
    ASSERT_TRUE(rename("Top git page", "Top page"));
    waitForTheHits();
    EXPECT_EQ(listTitles(), (Titles{"Git Hosting", "Team wiki", "Recipes"}));
}

TEST_F(QuickSearchTest, TheTextsAreLaidOutAfterTheOpenAndAQueryFinishesWhatIsLeft) {
    // The window's first paint after an open comes before the idle work.
    EXPECT_FALSE(listPane().search().isBuilt());
    waitForTheIdleWork();

    // More bookmarks than one slice of no time lays out.
    FolderTree tree;
    Folder* root = insertFolder(tree, "Bookmark", FolderKind::Root, kTopLevel, {});
    Titles expected;
    Folder* item = nullptr;
    for (int folder = 0; folder < 20; ++folder) {
        item = insertFolder(tree, "F" + std::to_string(folder), FolderKind::Ordinary, root, {});
        for (int entry = 0; entry < 300; ++entry) {
            auto* bookmark = new Entry({});
            bookmark->setTitle("Entry " + std::to_string(folder) + "-" + std::to_string(entry));
            bookmark->setUrl(entry % 2 == 0 ? "http://even.example/" : "http://odd.example/");
            tree.contentsOf(item)->addTail(bookmark);
            if (entry % 2 == 0) {
                expected.push_back(bookmark->title());
            }
        }
    }
    QuickSearch search;
    search.buildLater(tree, root, std::chrono::milliseconds(0));
    // Slices of no time each do a little and stop; a query finishes the rest.
    ASSERT_FALSE(search.buildSome(std::chrono::microseconds(0)));
    ASSERT_FALSE(search.buildSome(std::chrono::microseconds(0)));
    auto titles = [](const std::vector<SearchHit>& hits) {
        Titles found;
        for (const SearchHit& hit : hits) {
            found.push_back(hit.entry->title());
        }
        return found;
    };
    EXPECT_EQ(titles(search.run(tree, root, QStringLiteral("EVEN"))), expected);
    EXPECT_TRUE(search.isBuilt());

    // Left to the idle slices, the layout comes to the same. A hit's folder
    // is known before they reach it.
    search.invalidate();
    ASSERT_FALSE(search.buildSome(std::chrono::microseconds(0)));
    EXPECT_EQ(search.folderOf(tree.contentsOf(item)), item);
    for (int wait = 0; wait < 400 && !search.isBuilt(); ++wait) {
        QTest::qWait(5);
    }
    ASSERT_TRUE(search.isBuilt());
    EXPECT_EQ(titles(search.run(tree, root, QStringLiteral("even"))), expected);
}

std::string utf8Of(std::u32string_view text) {
    return QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size())).toStdString();
}

// The fast folding gives what NFKC and case folding of the whole text give,
// for every character of the first plane and of some later ones, alone and
// beside letters it may join or change with.
TEST(QuickSearchFold, EachCharacterFoldsAsTheWholeTextDoes) {
    std::vector<std::pair<char32_t, char32_t>> ranges = {{0x20, 0xD7FF},
                                                         {0xE000, 0xFFFD},
                                                         {0x1D400, 0x1D7FF},
                                                         {0x1F100, 0x1F6FF},
                                                         {0x20000, 0x20100}};
    int checked = 0;
    for (auto [first, last] : ranges) {
        for (char32_t c = first; c <= last; ++c) {
            for (std::u32string text :
                 {std::u32string{c}, std::u32string{U'A', c, U'e'}, std::u32string{c, U'\u0301'},
                  std::u32string{c, c}, std::u32string{U'\uFF8C', c},
                  std::u32string{U'\uAC00', c}}) {
                std::string utf8 = utf8Of(text);
                ASSERT_EQ(QuickSearch::foldUtf8(utf8),
                          QuickSearch::fold(QString::fromStdString(utf8)))
                    << "U+" << std::hex << static_cast<std::uint32_t>(c);
            }
            ++checked;
        }
    }
    EXPECT_GT(checked, 60000);
}

TEST(QuickSearchFold, MalformedTextFoldsAsItIsShown) {
    const std::string cases[] = {
        "caf\xC3",                // cut short
        "\xC0\xAF overlong",      // an overlong slash
        "\xED\xA0\x80 surrogate", // a surrogate
        "\xF4\x90\x80\x80 big",   // beyond U+10FFFF
        "ＡＢＣ\xFF",
        "",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(QuickSearch::foldUtf8(text), QuickSearch::fold(QString::fromStdString(text)));
    }
    EXPECT_EQ(QuickSearch::foldUtf8("ＡＢＣ Straße ﾌﾞｯｸﾏｰｸ"), "abc straße ブックマーク");
}

} // namespace

namespace {

// Many bookmarks, each titled by its number and the words of a kind, so that
// each query finds its own share.
struct ManyBookmarks {
    FolderTree tree;
    Folder* root = insertFolder(tree, "Bookmark", FolderKind::Root, kTopLevel, {});
    std::vector<Entry*> entries;

    ManyBookmarks() {
        const char* const kinds[] = {"alpha news", "beta wiki", "alphabet wiki", "gamma"};
        for (int folder = 0; folder < 10; ++folder) {
            Folder* item =
                insertFolder(tree, "F" + std::to_string(folder), FolderKind::Ordinary, root, {});
            for (int entry = 0; entry < 400; ++entry) {
                auto* bookmark = new Entry({});
                bookmark->setTitle(std::to_string(entry) + " " + kinds[entry % 4]);
                bookmark->setUrl("http://site" + std::to_string(folder) + ".example/");
                tree.contentsOf(item)->addTail(bookmark);
                entries.push_back(bookmark);
            }
        }
    }
};

Titles titlesOf(const std::vector<SearchHit>& hits) {
    Titles found;
    for (const SearchHit& hit : hits) {
        found.push_back(hit.entry->title());
    }
    return found;
}

// What the search on the window's thread finds.
Titles foundAtOnce(ManyBookmarks& many, const char* query) {
    QuickSearch search;
    return titlesOf(search.run(many.tree, many.root, QString::fromUtf8(query)));
}

} // namespace

// Off the window's thread the hits are told later, once, and are those the
// search on it finds; a newer query drops the one in flight, a query that
// narrows the last one and a change made while a search runs give what a
// fresh search gives.
TEST_F(QuickSearchTest, ALargeFileIsSearchedOffTheWindowsThreadAndANewerQueryDropsTheOld) {
    ManyBookmarks many;
    QuickSearch search;
    search.setBackgroundFrom(0);
    std::vector<std::pair<std::string, Titles>> told;
    auto start = [&](const char* query) {
        search.start(many.tree, many.root, QString::fromUtf8(query),
                     [&told, query](const std::vector<SearchHit>& hits) {
                         told.emplace_back(query, titlesOf(hits));
                     });
    };
    auto waitForHits = [&] {
        for (int wait = 0; wait < 1000 && search.isSearching(); ++wait) {
            QTest::qWait(2);
        }
        ASSERT_FALSE(search.isSearching());
    };
    const Titles alpha = foundAtOnce(many, "alpha");
    ASSERT_EQ(alpha.size(), 2000U);

    start("alpha");
    EXPECT_TRUE(search.isSearching());
    EXPECT_TRUE(told.empty());
    waitForHits();
    ASSERT_EQ(told.size(), 1U);
    EXPECT_EQ(told[0], std::make_pair(std::string("alpha"), alpha));

    // Narrowing, and two new queries typed faster than they are found: only
    // the last is told.
    told.clear();
    start("alpha wiki");
    start("gamma");
    start("WIKI 39");
    waitForHits();
    QTest::qWait(20);
    ASSERT_EQ(told.size(), 1U);
    EXPECT_EQ(told[0], std::make_pair(std::string("WIKI 39"), foundAtOnce(many, "wiki 39")));
    told.clear();
    start("wiki 398");
    waitForHits();
    ASSERT_EQ(told.size(), 1U);
    EXPECT_EQ(told[0].second, Titles(10, "398 alphabet wiki"));

    // A change while the search runs: searched again over the changed texts.
    told.clear();
    start("gamma");
    many.entries[0]->setTitle("0 gamma too");
    search.invalidate();
    waitForHits();
    ASSERT_EQ(told.size(), 1U);
    EXPECT_EQ(told[0].second, foundAtOnce(many, "gamma"));
    EXPECT_EQ(told[0].second.front(), "0 gamma too");

    // A blank query is told at once, and forgetting drops the search in
    // flight.
    told.clear();
    start("  ");
    ASSERT_EQ(told.size(), 1U);
    EXPECT_TRUE(told[0].second.empty());
    told.clear();
    start("beta");
    search.clear();
    EXPECT_FALSE(search.isSearching());
    QTest::qWait(20);
    EXPECT_TRUE(told.empty());
}
