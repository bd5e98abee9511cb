#include "AppFixture.h"

#include "app/MainFrame.h"
#include "app/PinboxApp.h"
#include "app/PinboxDoc.h"
#include "app/Resource.h"
#include "folders/FolderView.h"
#include "list/BookmarkDrag.h"
#include "list/BrowseView.h"
#include "list/DetailView.h"
#include "model/DragPayload.h"
#include "model/FolderNode.h"
#include "qtmodel/FolderTreeModel.h"
#include "qtmodel/ListRowModel.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QTableView>
#include <QTreeView>

#include <memory>

namespace {

using pinbox::test::AppFixture;
using pinbox::test::ReadFile;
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
    void SetUp() override { Open(); }
    void TearDown() override {
        if (m_app != nullptr && Doc().IsModified()) {
            m_prompts.saveAnswers = {Prompts::Answer::No};
        }
    }

    void Open() {
        m_rowTester.reset();
        Start();
        m_path = MakeFile("search.htm", kFile);
        ASSERT_EQ(m_app->OpenDocumentFile(m_path), CWinApp::OpenResult::Opened);
        m_rowTester = std::make_unique<QAbstractItemModelTester>(
            &List().Rows(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    }

    CTreeItem* Work() { return Child(Root(), "Work"); }
    CTreeItem* Tools() { return Child(Work(), "Tools"); }
    CTreeItem* Home() { return Child(Root(), "Home"); }
    CFolderNode* Node(CTreeItem* item) { return Tree().GetItemData(item); }
    Titles EntryTitles(CTreeItem* item) {
        Titles titles;
        for (const CBookmarkItem* entry : Node(item)->m_itemList) {
            titles.push_back(entry->m_szTitle);
        }
        return titles;
    }
    QLineEdit& Field() { return *List().SearchField(); }
    void Type(const QString& text) { Field().setText(text); }
    QString Cell(int row, int column) { return List().Rows().index(row, column).data().toString(); }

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
        Type(QString::fromUtf8(c.query));
        EXPECT_TRUE(List().IsSearching());
        EXPECT_EQ(ListTitles(), c.hits);
    }
    // A narrower query after a wider one, and back.
    Type("g");
    EXPECT_EQ(ListTitles(), (Titles{"Git Hosting", "Team wiki", "Top page", "Recipes"}));
    Type("gi");
    EXPECT_EQ(ListTitles(), (Titles{"Git Hosting", "Team wiki", "Recipes"}));
    Type("git hos");
    EXPECT_EQ(ListTitles(), (Titles{"Git Hosting"}));
    Type("git");
    EXPECT_EQ(ListTitles(), (Titles{"Git Hosting", "Team wiki", "Recipes"}));
}

TEST_F(QuickSearchTest, SearchingClearsTheTreeSelectionAndEmptyingTheFieldShowsTheFolderAgain) {
    Folders().SelectItem(Home());
    ASSERT_EQ(ListTitles(), (Titles{"ブックマーク管理", "Recipes"}));
    EXPECT_EQ(Field().placeholderText(), QStringLiteral("検索"));

    Type("git");
    EXPECT_EQ(Folders().GetSelectedItem(), nullptr);
    EXPECT_EQ(List().m_pFolderNode, nullptr);
    // Each hit names its folder in a tooltip and, without the address
    // column, in the second column.
    ASSERT_EQ(List().Rows().columnCount(), 2);
    EXPECT_EQ(List().Rows().headerData(1, Qt::Horizontal).toString(), QStringLiteral("ﾌｫﾙﾀﾞ"));
    EXPECT_EQ(Cell(0, 1), QStringLiteral("Bookmark/Work/Tools"));
    EXPECT_EQ(List().Rows().index(1, 0).data(Qt::ToolTipRole).toString(),
              QStringLiteral("Bookmark/Work"));
    EXPECT_EQ(Cell(2, 1), QStringLiteral("Bookmark/Home"));

    // Escape in the field empties it and ends the search.
    QTest::keyClick(&Field(), Qt::Key_Escape);
    EXPECT_TRUE(Field().text().isEmpty());
    EXPECT_FALSE(List().IsSearching());
    EXPECT_EQ(Folders().GetSelectedItem(), Home());
    EXPECT_EQ(ListTitles(), (Titles{"ブックマーク管理", "Recipes"}));
    EXPECT_EQ(List().Rows().columnCount(), 1);

    // A field of blanks searches nothing either; a folder chosen in the tree
    // ends the search too, the field emptied.
    Type("   ");
    EXPECT_FALSE(List().IsSearching());
    Type("wiki");
    Folders().SelectItem(Tools());
    EXPECT_FALSE(List().IsSearching());
    EXPECT_TRUE(Field().text().isEmpty());
    EXPECT_EQ(ListTitles(), (Titles{"Git Hosting", "ＡＢＣ tools"}));
}

TEST_F(QuickSearchTest, TheShortcutReachesTheFieldAndClashesWithNoMenuItem) {
    QKeySequence shortcut(Qt::CTRL | Qt::Key_K);
    for (QAction* action : Frame().findChildren<QAction*>()) {
        if (action->data().toInt() != ID_QUICK_SEARCH) {
            EXPECT_FALSE(action->shortcuts().contains(shortcut)) << action->text().toStdString();
        }
    }
    Frame().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Frame()));
    Frame().activateWindow();
    List().ActiveItemView()->setFocus();
    QTest::keyClick(&Frame(), Qt::Key_K, Qt::ControlModifier);
    EXPECT_TRUE(Field().hasFocus());
}

TEST_F(QuickSearchTest, AHitIsShownEditedAndDeletedInItsOwnFolder) {
    Type("git");
    // Selecting a hit shows it in the detail pane, with its folder.
    Select({1});
    EXPECT_EQ(Detail().m_pItem, Node(Work())->m_itemList.front());

    // A title edited in place changes the entry in its folder; the row stays.
    ASSERT_TRUE(List().Rows().setData(List().Rows().index(1, 0), QStringLiteral("Team wiki 2"),
                                      Qt::EditRole));
    EXPECT_EQ(EntryTitles(Work()), (Titles{"Team wiki 2", "==============="}));
    EXPECT_EQ(ListTitles(), (Titles{"Git Hosting", "Team wiki 2", "Recipes"}));
    // The changed text is searched from then on.
    Type("wiki 2");
    EXPECT_EQ(ListTitles(), (Titles{"Team wiki 2"}));
    Type("git");

    // Hits of two folders deleted at once: one change, undone at once.
    Select({0, 2});
    m_prompts.confirmations = {true};
    List().OnDelete();
    EXPECT_EQ(ListTitles(), (Titles{"Team wiki 2"}));
    EXPECT_EQ(EntryTitles(Tools()), (Titles{"ＡＢＣ tools"}));
    EXPECT_EQ(EntryTitles(Home()), (Titles{"ブックマーク管理"}));
    std::string saved = m_start / "saved.htm";
    ASSERT_TRUE(static_cast<bool>(Doc().SaveBookmarkFile(saved)));
    EXPECT_EQ(ReadFile(saved).find("Recipes"), std::string::npos);
    EXPECT_NE(ReadFile(saved).find("Team wiki 2"), std::string::npos);

    Frame().UndoAction()->trigger();
    EXPECT_EQ(EntryTitles(Tools()), (Titles{"Git Hosting", "ＡＢＣ tools"}));
    EXPECT_EQ(EntryTitles(Home()), (Titles{"ブックマーク管理", "Recipes"}));
    Frame().UndoAction()->trigger();
    EXPECT_EQ(EntryTitles(Work()), (Titles{"Team wiki", "==============="}));
}

TEST_F(QuickSearchTest, ShowFolderSelectsTheHitInItsFolderAndEndsTheSearch) {
    Type("recipes");
    ASSERT_EQ(ListTitles(), (Titles{"Recipes"}));
    Select({0});
    Frame().SetActiveView(&List());
    ASSERT_TRUE(Frame().Dispatch(ID_SHOW_FOLDER));
    EXPECT_FALSE(List().IsSearching());
    EXPECT_TRUE(Field().text().isEmpty());
    EXPECT_EQ(Folders().GetSelectedItem(), Home());
    EXPECT_EQ(ListTitles(), (Titles{"ブックマーク管理", "Recipes"}));
    EXPECT_EQ(SelectedRows(), (std::vector<int>{1}));
    // Outside a search there is no folder to show.
    EXPECT_FALSE(Frame().QueryCommand(ID_SHOW_FOLDER).m_bEnabled);
}

TEST_F(QuickSearchTest, HitsDraggedOntoAFolderLeaveEachOfTheirFoldersAsOneChange) {
    Type("git");
    Select({0, 2});
    g_cfDragFormat = kDragFormatNumber;
    std::unique_ptr<QMimeData> data = MakeBookmarkDragData(MakeDragPayload({0, 2}));
    Folders().expandAll();
    QPoint onTop = Folders().visualRect(Folders().Model().IndexOf(Root())).center();
    EXPECT_TRUE(Folders().OnDrop(*data, Qt::NoModifier, onTop));
    EXPECT_EQ(EntryTitles(Root()), (Titles{"Top page", "Git Hosting", "Recipes"}));
    EXPECT_EQ(EntryTitles(Tools()), (Titles{"ＡＢＣ tools"}));
    EXPECT_EQ(EntryTitles(Home()), (Titles{"ブックマーク管理"}));
    Frame().UndoAction()->trigger();
    EXPECT_EQ(EntryTitles(Root()), (Titles{"Top page"}));
    EXPECT_EQ(EntryTitles(Tools()), (Titles{"Git Hosting", "ＡＢＣ tools"}));
    EXPECT_EQ(EntryTitles(Home()), (Titles{"ブックマーク管理", "Recipes"}));
}

TEST_F(QuickSearchTest, TheAddressColumnIsChosenFromTheViewMenuAndKept) {
    QTableView* details = List().DetailsView();
    EXPECT_FALSE(List().UrlColumnShown());
    EXPECT_EQ(List().Rows().columnCount(), 1);
    EXPECT_EQ(Frame().QueryCommand(ID_VIEW_URL_COLUMN).m_nCheck, 0);

    ASSERT_TRUE(Frame().Dispatch(ID_VIEW_URL_COLUMN));
    EXPECT_EQ(Frame().QueryCommand(ID_VIEW_URL_COLUMN).m_nCheck, 1);
    Folders().SelectItem(Home());
    ASSERT_EQ(List().Rows().columnCount(), 2);
    EXPECT_EQ(List().Rows().headerData(1, Qt::Horizontal).toString(), QStringLiteral("ｱﾄﾞﾚｽ"));
    EXPECT_EQ(Cell(0, 1), QStringLiteral("http://jp.example/"));
    // A search shows addresses there too; the folder is in the tooltip.
    Type("git");
    EXPECT_EQ(Cell(2, 1), QStringLiteral("http://recipes.example/git"));
    EXPECT_EQ(List().Rows().index(2, 0).data(Qt::ToolTipRole).toString(),
              QStringLiteral("Bookmark/Home"));
    Type("");

    // The header sorts the view by address, and back.
    List().OnColumnclick(1);
    EXPECT_EQ(ListTitles(), (Titles{"Recipes", "ブックマーク管理"}));
    List().OnColumnclick(1);
    EXPECT_EQ(ListTitles(), (Titles{"ブックマーク管理", "Recipes"}));

    details->setColumnWidth(1, 157);
    Stop();
    std::string ini = ReadFile(Ini());
    EXPECT_NE(ini.find("ShowUrlColumn=1"), std::string::npos);
    EXPECT_NE(ini.find("Address=157"), std::string::npos);

    Open();
    EXPECT_TRUE(List().UrlColumnShown());
    ASSERT_EQ(List().Rows().columnCount(), 2);
    EXPECT_EQ(List().DetailsView()->columnWidth(1), 157);
    // Off and on again, it keeps its width.
    ASSERT_TRUE(Frame().Dispatch(ID_VIEW_URL_COLUMN));
    EXPECT_EQ(List().Rows().columnCount(), 1);
    ASSERT_TRUE(Frame().Dispatch(ID_VIEW_URL_COLUMN));
    EXPECT_EQ(List().DetailsView()->columnWidth(1), 157);
    ASSERT_TRUE(Frame().Dispatch(ID_VIEW_URL_COLUMN));
    Stop();
    EXPECT_NE(ReadFile(Ini()).find("ShowUrlColumn=0"), std::string::npos);
}

} // namespace
