// A title or folder name read over a line break shows on one line, the break
// a space, in the tree, the list and a search's hits, and is saved as read.

#include "AppFixture.h"

#include "document/BookmarkDocument.h"
#include "folders/FolderPane.h"
#include "list/BookmarkListPane.h"
#include "qtmodel/ListRowModel.h"
#include "window/MainWindow.h"
#include "window/PinboxApp.h"

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QTest>

namespace {

using pinbox::test::AppFixture;
using pinbox::test::readFile;

const char* const kFile = "<DL><p>\n"
                          "<DT><H3>Folder\nover two</H3>\n<DL><p>\n"
                          "<DT><A HREF=\"http://x/\">Line one\r\nLine &amp; two</A>\n"
                          "</DL><p>\n"
                          "</DL><p>\n";

class OneLineTitlesTest : public AppFixture {};

TEST_F(OneLineTitlesTest, TheTreeTheListAndTheHitsShowABreakAsASpace) {
    start();
    const std::string path = makeFile("lines.htm", kFile);
    ASSERT_EQ(m_app->openDocumentFile(path), DocumentApp::OpenResult::Opened);
    Folder* folder = child(Root(), "Folder\nover two");
    ASSERT_NE(folder, nullptr);
    const QModelIndex rootIndex = Folders().model()->index(0, 0);
    EXPECT_EQ(Folders().model()->index(0, 0, rootIndex).data().toString(),
              QStringLiteral("Folder over two"));
    Folders().selectFolder(folder);
    QAbstractItemModel* rows = listPane().activeItemView()->model();
    ASSERT_EQ(rows->rowCount(), 1);
    EXPECT_EQ(rows->index(0, 0).data().toString(), QStringLiteral("Line one Line & two"));
    // A search's hit, and the folder it names.
    listPane().searchField()->setText(QStringLiteral("two"));
    // The hits are a model of their own.
    for (int wait = 0; wait < 200 && rows->rowCount() != 1; ++wait) {
        QTest::qWait(5);
        rows = listPane().activeItemView()->model();
    }
    ASSERT_TRUE(listPane().isSearching());
    ASSERT_EQ(rows->rowCount(), 1);
    EXPECT_EQ(rows->index(0, 0).data().toString(), QStringLiteral("Line one Line & two"));
    EXPECT_TRUE(rows->index(0, 1).data().toString().endsWith(QStringLiteral("Folder over two")))
        << rows->index(0, 1).data().toString().toStdString();
    listPane().searchField()->clear();
    // Saved as read: the breaks stay.
    ASSERT_TRUE(static_cast<bool>(document().saveBookmarkFile(path)));
    const std::string saved = readFile(path);
    EXPECT_NE(saved.find("Folder\nover two</H3>"), std::string::npos) << saved;
    EXPECT_NE(saved.find("Line one\r\nLine &amp; two</A>"), std::string::npos) << saved;
}

} // namespace
