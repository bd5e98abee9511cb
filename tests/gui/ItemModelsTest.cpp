#include "AppFixture.h"

#include "document/BookmarkDocument.h"
#include "folders/FolderPane.h"
#include "list/BookmarkListPane.h"
#include "model/FolderContents.h"
#include "model/FolderTree.h"
#include "qtmodel/FolderTreeModel.h"
#include "qtmodel/ListRowModel.h"
#include "window/PinboxApp.h"

#include <QAbstractItemModelTester>
#include <QUndoStack>

#include <memory>
#include <string>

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
                          "</DL><p>\n";

// The panes' models under Qt's model tester while the document changes
// through them: an edit in place pushes one undoable command, and a text
// left as shown pushes none.
class ItemModelsTest : public AppFixture {
protected:
    void SetUp() override {
        Start();
        ASSERT_EQ(m_app->openDocumentFile(MakeFile("models.htm", kFile)),
                  DocumentApp::OpenResult::Opened);
        m_treeTester = std::make_unique<QAbstractItemModelTester>(
            &Folders().treeModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        m_rowTester = std::make_unique<QAbstractItemModelTester>(
            &List().rowModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    }
    Folder* A() { return Child(Root(), "A &amp; B"); }
    QUndoStack& Stack() { return Doc().undoStack(); }

    std::unique_ptr<QAbstractItemModelTester> m_treeTester;
    std::unique_ptr<QAbstractItemModelTester> m_rowTester;
};

TEST_F(ItemModelsTest, ARowsTitleSetInTheModelIsOneEditOfTheDocument) {
    Folders().selectFolder(A());
    ListRowModel& rows = List().rowModel();
    ASSERT_EQ(rows.count(), 1);
    const QModelIndex first = rows.index(0, 0);
    EXPECT_EQ(first.data(Qt::EditRole).toString(), QStringLiteral("a < b"));

    EXPECT_TRUE(rows.setData(first, QStringLiteral("a < b"), Qt::EditRole));
    EXPECT_EQ(Stack().count(), 0) << "a title left as shown is no change";

    EXPECT_TRUE(rows.setData(first, QStringLiteral("c & d"), Qt::EditRole));
    ASSERT_EQ(Stack().count(), 1);
    Entry* entry = rows.shownEntry(0);
    EXPECT_EQ(entry->title(), "c &amp; d");
    EXPECT_EQ(rows.index(0, 0).data().toString(), QStringLiteral("c & d"));
    Doc().undo();
    EXPECT_EQ(entry->title(), "a &lt; b");
    EXPECT_EQ(rows.index(0, 0).data().toString(), QStringLiteral("a < b"));
    EXPECT_FALSE(rows.setData(rows.index(0, 0), QStringLiteral("x"), Qt::DisplayRole));
}

TEST_F(ItemModelsTest, AFoldersNameSetInTheModelIsOneRenameOfTheDocument) {
    FolderTreeModel& folders = Folders().treeModel();
    const QModelIndex a = folders.indexOf(A());
    EXPECT_TRUE(folders.setData(a, QStringLiteral("A & B"), Qt::EditRole));
    EXPECT_EQ(Stack().count(), 0) << "a name left as shown keeps its bytes";

    Folder* folder = A();
    EXPECT_TRUE(folders.setData(a, QStringLiteral("<New>"), Qt::EditRole));
    ASSERT_EQ(Stack().count(), 1);
    EXPECT_EQ(tree().getItemText(folder), "&lt;New&gt;");
    EXPECT_EQ(folders.indexOf(folder).data().toString(), QStringLiteral("<New>"));
    Doc().undo();
    EXPECT_EQ(tree().getItemText(folder), "A &amp; B");
    Doc().redo();
    EXPECT_EQ(tree().getItemText(folder), "&lt;New&gt;");
}

} // namespace
