#include "AppFixture.h"

#include "document/BookmarkDocument.h"
#include "document/DocCommands.h"
#include "folders/FolderPane.h"
#include "framework/BookmarkDrag.h"
#include "list/BookmarkListPane.h"
#include "model/FolderContents.h"
#include "model/FolderTree.h"
#include "qtmodel/FolderTreeModel.h"
#include "qtmodel/ListRowModel.h"
#include "qtmodel/SearchHitsModel.h"
#include "window/PinboxApp.h"

#include <QAbstractItemModelTester>
#include <QAbstractItemView>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QTableView>
#include <QTest>
#include <QUndoStack>
#include <QUrl>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using pinbox::test::AppFixture;

// A folder with a subfolder, and entries whose titles hold a character
// reference, so that what is shown differs from what is stored.
const char* const kFile = "<DL><p>\n"
                          "<DT><H3 FOLDED>A &amp; B</H3>\n<DL><p>\n"
                          "<DT><A HREF=\"http://a/\">a &lt; b</A>\n"
                          "<DT><H3 FOLDED>Inner</H3>\n<DL><p>\n"
                          "</DL><p>\n"
                          "</DL><p>\n"
                          "<DT><A HREF=\"http://top/\">top</A>\n"
                          "<DT><H3 FOLDED>Rows</H3>\n<DL><p>\n"
                          "<DT><A HREF=\"http://c/\">c</A>\n"
                          "<DT><A HREF=\"http://a/\">a</A>\n"
                          "<DT><A HREF=\"http://b/\">b</A>\n"
                          "</DL><p>\n"
                          "</DL><p>\n";

// The panes' models under Qt's model tester while the document changes
// through them: an edit in place pushes one undoable command, and a text
// left as shown pushes none.
class ItemModelsTest : public AppFixture {
protected:
    void SetUp() override {
        start();
        ASSERT_EQ(m_app->openDocumentFile(makeFile("models.htm", kFile)),
                  DocumentApp::OpenResult::Opened);
        m_treeTester = std::make_unique<QAbstractItemModelTester>(
            &Folders().treeModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        m_rowTester = std::make_unique<QAbstractItemModelTester>(
            &listPane().folderRows(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        m_hitTester = std::make_unique<QAbstractItemModelTester>(
            &listPane().hitRows(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    }
    // Types the query and waits for its hits.
    void search(const QString& text) {
        listPane().searchField()->setText(text);
        for (int wait = 0; wait < 400 && listPane().search().isSearching(); ++wait) {
            QTest::qWait(5);
        }
        ASSERT_TRUE(listPane().isSearching());
    }
    Folder* A() { return child(Root(), "A &amp; B"); }
    Folder* rowsFolder() { return child(Root(), "Rows"); }
    FolderContents* nodeOf(Folder* folder) { return tree().contentsOf(folder); }
    Entry* titled(Folder* folder, const std::string& title) {
        for (Entry* entry : nodeOf(folder)->m_itemList) {
            if (entry->title() == title) {
                return entry;
            }
        }
        return nullptr;
    }
    static std::vector<std::string> Titles(const EntryRowModel& rows) {
        std::vector<std::string> titles;
        for (int row = 0; row < rows.count(); ++row) {
            titles.push_back(rows.shownEntry(row)->title());
        }
        return titles;
    }
    QUndoStack& stack() { return document().undoStack(); }

    std::unique_ptr<QAbstractItemModelTester> m_treeTester;
    std::unique_ptr<QAbstractItemModelTester> m_rowTester;
    std::unique_ptr<QAbstractItemModelTester> m_hitTester;
};

TEST_F(ItemModelsTest, ARowsTitleSetInTheModelIsOneEditOfTheDocument) {
    Folders().selectFolder(A());
    EntryRowModel& rows = listPane().rowModel();
    ASSERT_EQ(rows.count(), 1);
    const QModelIndex first = rows.index(0, 0);
    EXPECT_EQ(first.data(Qt::EditRole).toString(), QStringLiteral("a < b"));

    EXPECT_TRUE(rows.setData(first, QStringLiteral("a < b"), Qt::EditRole));
    EXPECT_EQ(stack().count(), 0) << "a title left as shown is no change";

    EXPECT_TRUE(rows.setData(first, QStringLiteral("c & d"), Qt::EditRole));
    ASSERT_EQ(stack().count(), 1);
    Entry* entry = rows.shownEntry(0);
    EXPECT_EQ(entry->title(), "c &amp; d");
    EXPECT_EQ(rows.index(0, 0).data().toString(), QStringLiteral("c & d"));
    document().undo();
    EXPECT_EQ(entry->title(), "a &lt; b");
    EXPECT_EQ(rows.index(0, 0).data().toString(), QStringLiteral("a < b"));
    EXPECT_FALSE(rows.setData(rows.index(0, 0), QStringLiteral("x"), Qt::DisplayRole));
}

TEST_F(ItemModelsTest, AFoldersNameSetInTheModelIsOneRenameOfTheDocument) {
    FolderTreeModel& folders = Folders().treeModel();
    const QModelIndex a = folders.indexOf(A());
    EXPECT_TRUE(folders.setData(a, QStringLiteral("A & B"), Qt::EditRole));
    EXPECT_EQ(stack().count(), 0) << "a name left as shown keeps its bytes";

    Folder* folder = A();
    EXPECT_TRUE(folders.setData(a, QStringLiteral("<New>"), Qt::EditRole));
    ASSERT_EQ(stack().count(), 1);
    EXPECT_EQ(tree().nameOf(folder), "&lt;New&gt;");
    EXPECT_EQ(folders.indexOf(folder).data().toString(), QStringLiteral("<New>"));
    document().undo();
    EXPECT_EQ(tree().nameOf(folder), "A &amp; B");
    document().redo();
    EXPECT_EQ(tree().nameOf(folder), "&lt;New&gt;");
}

// A model of its own, with no pane and no selection, follows every change
// of the folder it shows and is put back by each undo.
TEST_F(ItemModelsTest, AFoldersRowsFollowTheDocumentThemselves) {
    ListRowModel rows(document());
    QAbstractItemModelTester tester(&rows, QAbstractItemModelTester::FailureReportingMode::Fatal);
    rows.followDocument(nullptr);
    FolderContents* node = nodeOf(rowsFolder());
    rows.setShownFolder(node);
    rows.setRows({node->m_itemList.begin(), node->m_itemList.end()});
    using Titles = std::vector<std::string>;
    ASSERT_EQ(this->Titles(rows), (Titles{"c", "a", "b"}));
    Entry* a = titled(rowsFolder(), "a");
    Entry* b = titled(rowsFolder(), "b");
    Entry* c = titled(rowsFolder(), "c");

    std::vector<std::unique_ptr<Entry>> added;
    added.push_back(BookmarkDocument::newEntryFromLink("http://n/", "n"));
    document().execute(
        new InsertEntriesCommand(document(), QStringLiteral("insert"), node, std::move(added), a));
    EXPECT_EQ(this->Titles(rows), (Titles{"c", "n", "a", "b"}));
    document().execute(new MoveEntryCommand(document(), node, b, c));
    EXPECT_EQ(this->Titles(rows), (Titles{"b", "c", "n", "a"}));
    document().execute(new SortFolderCommand(document(), QStringLiteral("sort"), rowsFolder(),
                                             SortKey::Title, false));
    EXPECT_EQ(this->Titles(rows), (Titles{"a", "b", "c", "n"}));
    Entry* n = titled(rowsFolder(), "n");
    document().execute(
        new RemoveEntriesCommand(document(), QStringLiteral("delete"), node, {c, n}));
    EXPECT_EQ(this->Titles(rows), (Titles{"a", "b"}));
    // Entries of another folder are not its rows.
    std::vector<std::unique_ptr<Entry>> elsewhere;
    elsewhere.push_back(BookmarkDocument::newEntryFromLink("http://e/", "e"));
    document().execute(new InsertEntriesCommand(document(), QStringLiteral("insert"), nodeOf(A()),
                                                std::move(elsewhere), nullptr));
    EXPECT_EQ(this->Titles(rows), (Titles{"a", "b"}));

    const std::vector<Titles> back = {{"a", "b"},
                                      {"a", "b", "c", "n"},
                                      {"b", "c", "n", "a"},
                                      {"c", "n", "a", "b"},
                                      {"c", "a", "b"}};
    for (const Titles& expected : back) {
        document().undo();
        EXPECT_EQ(this->Titles(rows), expected);
    }
}

// Hits name their folders: a folder that goes takes its hits, and an edit
// of a hit's entry is told as a change of its row.
TEST_F(ItemModelsTest, HitsFollowTheDocumentThemselves) {
    SearchHitsModel rows(document());
    QAbstractItemModelTester tester(&rows, QAbstractItemModelTester::FailureReportingMode::Fatal);
    rows.followDocument(nullptr);
    Entry* inA = nodeOf(A())->m_itemList.front();
    Entry* a = titled(rowsFolder(), "a");
    rows.setHits({{inA, nodeOf(A())}, {a, nodeOf(rowsFolder())}});
    int changed = 0;
    QObject::connect(&rows, &QAbstractItemModel::dataChanged, [&changed] { ++changed; });
    EntryFields fields = EntryFields::of(*a);
    fields.title = "a2";
    document().execute(new EditEntryCommand(document(), QStringLiteral("edit"),
                                            nodeOf(rowsFolder()), a, std::move(fields)));
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(rows.index(1, 0).data().toString(), QStringLiteral("a2"));
    document().execute(new RemoveFolderCommand(document(), QStringLiteral("delete"), A()));
    ASSERT_EQ(rows.count(), 1);
    EXPECT_EQ(rows.shownEntry(0), a);
    document().undo();
    EXPECT_EQ(rows.count(), 1) << "a hit that went does not come back by itself";
}

// Entries linked in beside a hit join it; one beside no hit does not; a hit
// that moves goes before the hit after it, or after the hit before it.
TEST_F(ItemModelsTest, HitsTakeInTheirNeighboursAndFollowAMove) {
    SearchHitsModel rows(document());
    QAbstractItemModelTester tester(&rows, QAbstractItemModelTester::FailureReportingMode::Fatal);
    rows.followDocument(nullptr);
    FolderContents* node = nodeOf(rowsFolder());
    Entry* a = titled(rowsFolder(), "a");
    Entry* b = titled(rowsFolder(), "b");
    Entry* c = titled(rowsFolder(), "c");
    rows.setHits({{c, node}, {b, node}});
    using Titles = std::vector<std::string>;

    std::vector<std::unique_ptr<Entry>> added;
    added.push_back(BookmarkDocument::newEntryFromLink("http://n/", "n"));
    document().execute(
        new InsertEntriesCommand(document(), QStringLiteral("insert"), node, std::move(added), b));
    EXPECT_EQ(this->Titles(rows), (Titles{"c", "n", "b"}));
    EXPECT_EQ(rows.folderOf(1), node);
    std::vector<std::unique_ptr<Entry>> apart;
    apart.push_back(BookmarkDocument::newEntryFromLink("http://e/", "e"));
    document().execute(new InsertEntriesCommand(document(), QStringLiteral("insert"), nodeOf(A()),
                                                std::move(apart), nullptr));
    EXPECT_EQ(this->Titles(rows), (Titles{"c", "n", "b"})) << "no hit lies beside it";

    document().execute(new MoveEntryCommand(document(), node, b, c));
    EXPECT_EQ(this->Titles(rows), (Titles{"b", "c", "n"}));
    document().undo();
    EXPECT_EQ(this->Titles(rows), (Titles{"c", "n", "b"}));
    document().undo();
    EXPECT_EQ(this->Titles(rows), (Titles{"c", "n", "b"}));
    document().undo();
    EXPECT_EQ(this->Titles(rows), (Titles{"c", "b"}));
    EXPECT_EQ(titled(rowsFolder(), "a"), a);
}

// While a search goes on the views show the hits' own model under the
// pane's one selection; a hit renamed in it is one edit of its own folder,
// a hit deleted leaves it, and the end of the search shows the folder's
// rows again.
TEST_F(ItemModelsTest, TheListShowsTheHitsModelWhileSearching) {
    Folders().selectFolder(rowsFolder());
    QAbstractItemView* view = listPane().activeItemView();
    ASSERT_EQ(view->model(), &listPane().folderRows());
    ASSERT_NO_FATAL_FAILURE(search(QStringLiteral("a")));
    SearchHitsModel& hits = listPane().hitRows();
    EXPECT_EQ(&listPane().rowModel(), &hits);
    EXPECT_EQ(view->model(), &hits);
    EXPECT_EQ(view->selectionModel()->model(), &hits);
    EXPECT_EQ(listPane().detailsView()->model(), &hits);
    EXPECT_EQ(listPane().folderRows().count(), 0);
    using Titles = std::vector<std::string>;
    ASSERT_EQ(this->Titles(hits), (Titles{"a &lt; b", "a"}));
    EXPECT_EQ(hits.headerData(1, Qt::Horizontal).toString().isEmpty(), false);

    view->selectionModel()->setCurrentIndex(hits.index(1, 0), QItemSelectionModel::ClearAndSelect |
                                                                  QItemSelectionModel::Rows);
    Entry* a = titled(rowsFolder(), "a");
    document().execute(
        new RemoveEntriesCommand(document(), QStringLiteral("delete"), nodeOf(rowsFolder()), {a}));
    EXPECT_EQ(this->Titles(hits), (Titles{"a &lt; b"}));
    EXPECT_FALSE(view->selectionModel()->isSelected(hits.index(0, 0)));

    Entry* inA = hits.shownEntry(0);
    EXPECT_TRUE(hits.setData(hits.index(0, 0), QStringLiteral("a < z"), Qt::EditRole));
    ASSERT_EQ(stack().count(), 2);
    EXPECT_EQ(inA->title(), "a &lt; z");
    EXPECT_EQ(hits.index(0, 0).data().toString(), QStringLiteral("a < z"));

    listPane().searchField()->clear();
    EXPECT_FALSE(listPane().isSearching());
    EXPECT_EQ(view->model(), &listPane().folderRows());
    EXPECT_EQ(view->selectionModel()->model(), &listPane().folderRows());
    EXPECT_EQ(hits.count(), 0);
    // No selection is left behind by the views at each change of model.
    for (QAbstractItemView* shown : {static_cast<QAbstractItemView*>(listPane().listView()),
                                     static_cast<QAbstractItemView*>(listPane().detailsView())}) {
        EXPECT_TRUE(shown->findChildren<QItemSelectionModel*>().isEmpty());
        EXPECT_EQ(shown->selectionModel(), view->selectionModel());
    }
    EXPECT_EQ(listPane().detailsView()->horizontalHeader()->selectionModel(),
              view->selectionModel());
    // The edit was one of the hit's own folder: its undo shows it there.
    document().undo();
    EXPECT_EQ(inA->title(), "a &lt; b");
    EXPECT_EQ(listPane().shownFolder(), nodeOf(A()));
}

// A browser's link pairs, as _NETSCAPE_URL carries them.
std::unique_ptr<QMimeData> linkDrop(const QByteArray& pairs) {
    auto mime = std::make_unique<QMimeData>();
    mime->setData(QStringLiteral("_NETSCAPE_URL"), pairs);
    return mime;
}

// Links dropped on the folder's model go before the row they fall on, in
// one undoable insertion; a move of links, and rows another process drags,
// are refused.
TEST_F(ItemModelsTest, LinksDroppedOnTheRowsAreOneInsertionBeforeTheRow) {
    Folders().selectFolder(rowsFolder());
    ListRowModel& rows = listPane().folderRows();
    using Titles = std::vector<std::string>;
    ASSERT_EQ(this->Titles(rows), (Titles{"c", "a", "b"}));
    std::unique_ptr<QMimeData> links = linkDrop("http://d/\nD &\nhttp://e/\nE\n");
    EXPECT_FALSE(rows.canDropMimeData(links.get(), Qt::MoveAction, 1, 0, {}));
    EXPECT_TRUE(rows.canDropMimeData(links.get(), Qt::CopyAction, 1, 0, {}));
    auto foreign = std::make_unique<QMimeData>();
    foreign->setData(QString::fromLatin1(kBookmarkDragMime), "0,");
    foreign->setData(QString::fromLatin1(kDragSourceMime), "1-another");
    EXPECT_FALSE(rows.canDropMimeData(foreign.get(), Qt::MoveAction, 0, 0, {}));
    EXPECT_FALSE(rows.dropMimeData(foreign.get(), Qt::MoveAction, 0, 0, {}));

    ASSERT_TRUE(rows.dropMimeData(links.get(), Qt::CopyAction, -1, -1, rows.index(1, 0)));
    ASSERT_EQ(stack().count(), 1);
    EXPECT_EQ(this->Titles(rows), (Titles{"c", "D &amp;", "E", "a", "b"}));
    EXPECT_EQ(rows.shownEntry(1)->url(), "http://d/");
    ASSERT_TRUE(rows.dropMimeData(links.get(), Qt::LinkAction, -1, 0, {}));
    EXPECT_EQ(this->Titles(rows), (Titles{"c", "D &amp;", "E", "a", "b", "D &amp;", "E"}));
    document().undo();
    document().undo();
    EXPECT_EQ(this->Titles(rows), (Titles{"c", "a", "b"}));
    EXPECT_EQ(nodeOf(rowsFolder())->m_itemList.size(), 3u);
}

// Among hits a dropped link goes into the folder of the hit it falls on.
TEST_F(ItemModelsTest, LinksDroppedOnAHitGoIntoItsFolder) {
    ASSERT_NO_FATAL_FAILURE(search(QStringLiteral("a")));
    SearchHitsModel& hits = listPane().hitRows();
    ASSERT_EQ(hits.count(), 2);
    ASSERT_TRUE(hits.dropMimeData(linkDrop("http://x/\nX\n").get(), Qt::CopyAction, -1, -1,
                                  hits.index(1, 0)));
    using Titles = std::vector<std::string>;
    std::vector<std::string> titles;
    for (const Entry* entry : nodeOf(rowsFolder())->m_itemList) {
        titles.push_back(entry->title());
    }
    EXPECT_EQ(titles, (Titles{"c", "X", "a", "b"}));
    document().undo();
    EXPECT_EQ(nodeOf(rowsFolder())->m_itemList.size(), 3u);
}

// What the rows' model gives a drag: the rows' numbers, once each and
// ascending, with this process's mark, and their links for other programs.
TEST_F(ItemModelsTest, DraggedRowsCarryTheirNumbersAndTheirLinks) {
    Folders().selectFolder(rowsFolder());
    ListRowModel& rows = listPane().folderRows();
    std::unique_ptr<QMimeData> mime(
        rows.mimeData({rows.index(2, 0), rows.index(0, 0), rows.index(2, 0)}));
    ASSERT_NE(mime, nullptr);
    EXPECT_EQ(ownBookmarkPayload(*mime), std::optional<std::string>("0,2,"));
    EXPECT_EQ(mime->urls(), (QList<QUrl>{QUrl("http://c/"), QUrl("http://b/")}));
    EXPECT_TRUE(rows.mimeTypes().contains(QString::fromLatin1(kBookmarkDragMime)));
    EXPECT_TRUE(rows.canDropMimeData(mime.get(), Qt::MoveAction, 0, 0, {}));
    EXPECT_FALSE(rows.dropMimeData(mime.get(), Qt::MoveAction, 0, 0, {}))
        << "the view, which knows the row the drag began on, moves it";
}

// Rows dropped on a folder of the tree model move there, or are copied with
// the copy action, as one change each that undo takes back; onto their own
// folder they are refused with no change. Links go to the folder's end.
TEST_F(ItemModelsTest, RowsAndLinksDroppedOnAFolderAreOneChangeEach) {
    Folders().selectFolder(rowsFolder());
    ListRowModel& rows = listPane().folderRows();
    FolderTreeModel& folders = Folders().treeModel();
    const QModelIndex a = folders.indexOf(A());
    std::unique_ptr<QMimeData> mime(rows.mimeData({rows.index(0, 0), rows.index(2, 0)}));
    EXPECT_FALSE(
        folders.dropMimeData(mime.get(), Qt::MoveAction, -1, -1, folders.indexOf(rowsFolder())));
    EXPECT_EQ(stack().count(), 0);
    EXPECT_FALSE(folders.canDropMimeData(mime.get(), Qt::MoveAction, -1, -1, {}))
        << "nothing but a folder takes a drop";

    auto titlesOf = [this](Folder* folder) {
        std::vector<std::string> titles;
        for (const Entry* entry : nodeOf(folder)->m_itemList) {
            titles.push_back(entry->title());
        }
        return titles;
    };
    using Titles = std::vector<std::string>;
    ASSERT_TRUE(folders.dropMimeData(mime.get(), Qt::CopyAction, -1, -1, a));
    EXPECT_EQ(titlesOf(A()), (Titles{"a &lt; b", "c", "b"}));
    EXPECT_EQ(titlesOf(rowsFolder()), (Titles{"c", "a", "b"}));
    ASSERT_TRUE(folders.dropMimeData(mime.get(), Qt::MoveAction, -1, -1, a));
    EXPECT_EQ(titlesOf(A()), (Titles{"a &lt; b", "c", "b", "c", "b"}));
    EXPECT_EQ(titlesOf(rowsFolder()), (Titles{"a"}));
    EXPECT_EQ(stack().count(), 2);
    document().undo();
    EXPECT_EQ(titlesOf(rowsFolder()), (Titles{"c", "a", "b"}));
    document().undo();
    EXPECT_EQ(titlesOf(A()), (Titles{"a &lt; b"}));

    ASSERT_TRUE(folders.dropMimeData(linkDrop("http://l/\nL\n").get(), Qt::LinkAction, -1, -1, a));
    EXPECT_EQ(titlesOf(A()), (Titles{"a &lt; b", "L"}));
    QMimeData root;
    root.setData(QStringLiteral("text/uri-list"), "file:///\r\n");
    EXPECT_FALSE(folders.dropMimeData(&root, Qt::CopyAction, -1, -1, a))
        << "a path too short to take makes no change";
    EXPECT_EQ(stack().count(), 1);
    document().undo();
    EXPECT_EQ(titlesOf(A()), (Titles{"a &lt; b"}));
}

// A row moved in the model is the document's move before the row given; a
// hit moves only among those of its own folder.
TEST_F(ItemModelsTest, ARowMovedInTheModelIsOneMoveOfTheDocument) {
    Folders().selectFolder(rowsFolder());
    ListRowModel& rows = listPane().folderRows();
    using Titles = std::vector<std::string>;
    EXPECT_FALSE(rows.moveRows({}, 0, 2, {}, 2)) << "one row at a time";
    EXPECT_FALSE(rows.moveRow({}, 0, {}, 3)) << "before a row, not past the end";
    ASSERT_TRUE(rows.moveRow({}, 2, {}, 0));
    EXPECT_EQ(this->Titles(rows), (Titles{"b", "c", "a"}));
    EXPECT_EQ(stack().count(), 1);
    document().undo();
    EXPECT_EQ(this->Titles(rows), (Titles{"c", "a", "b"}));

    ASSERT_NO_FATAL_FAILURE(search(QStringLiteral("a")));
    SearchHitsModel& hits = listPane().hitRows();
    ASSERT_EQ(hits.count(), 2);
    EXPECT_FALSE(hits.moveRow({}, 1, {}, 0)) << "the hits lie in two folders";
    EXPECT_EQ(stack().index(), 0) << "no command was pushed";
}

// A folder moved in the tree model goes last under another, as one move of
// the document; a move into its own branch, under its own parent, to the top
// or to any place but the end is refused.
TEST_F(ItemModelsTest, AFolderMovedInTheModelIsOneMoveOfTheDocument) {
    FolderTreeModel& folders = Folders().treeModel();
    Folder* rows = rowsFolder();
    Folder* inner = child(A(), "Inner");
    const QModelIndex root = folders.indexOf(Root());
    const QModelIndex a = folders.indexOf(A());
    const QModelIndex innerIndex = folders.indexOf(inner);
    const int rowsRow = folders.indexOf(rows).row();
    EXPECT_FALSE(folders.moveRow(root, a.row(), innerIndex, 0)) << "into its own branch";
    EXPECT_FALSE(folders.moveRow(a, innerIndex.row(), a, 1)) << "under its own parent";
    EXPECT_FALSE(folders.moveRow(root, rowsRow, a, 0)) << "only to the end";
    EXPECT_FALSE(folders.moveRow(root, rowsRow, {}, 1)) << "not to the top";
    EXPECT_EQ(stack().count(), 0);

    ASSERT_TRUE(folders.moveRow(root, rowsRow, a, folders.rowCount(a)));
    ASSERT_EQ(stack().count(), 1);
    EXPECT_EQ(tree().parentOf(rows), A());
    EXPECT_EQ(folders.indexOf(rows).parent(), folders.indexOf(A()));
    document().undo();
    EXPECT_EQ(tree().parentOf(rows), Root());
}

// The change of model at the start and end of a search is no width of the
// user's: the title's width the user chose stays, and one never chosen
// stays the pane's to fit.
TEST_F(ItemModelsTest, TheTitlesWidthOutlastsTheChangeOfModel) {
    Folders().selectFolder(rowsFolder());
    EXPECT_FALSE(listPane().columnWidthSet());
    ASSERT_NO_FATAL_FAILURE(search(QStringLiteral("a")));
    EXPECT_FALSE(listPane().columnWidthSet());
    listPane().searchField()->clear();
    EXPECT_FALSE(listPane().columnWidthSet());

    listPane().detailsView()->setColumnWidth(0, 151);
    ASSERT_TRUE(listPane().columnWidthSet());
    ASSERT_NO_FATAL_FAILURE(search(QStringLiteral("a")));
    EXPECT_EQ(listPane().detailsView()->columnWidth(0), 151);
    listPane().searchField()->clear();
    EXPECT_EQ(listPane().detailsView()->columnWidth(0), 151);
}

} // namespace
