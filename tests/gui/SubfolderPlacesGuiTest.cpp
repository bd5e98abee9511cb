// A subfolder keeps its place among its folder's entries through the
// window's own commands, their undo and their redo, as the saved file shows.

#include "AppFixture.h"

#include "document/BookmarkDocument.h"
#include "document/CommandIds.h"
#include "document/Resource.h"
#include "folders/FolderPane.h"
#include "framework/BookmarkDrag.h"
#include "framework/Pane.h"
#include "list/BookmarkListPane.h"
#include "window/MainWindow.h"
#include "window/PinboxApp.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QRegularExpression>
#include <QUndoStack>

#include <functional>
#include <sstream>

namespace {

using pinbox::test::AppFixture;
using pinbox::test::readFile;

// F holds A, [S1], B, C, [S2], D; the addresses run the other way, so that a
// sort by address turns the entries round.
const char* const kFile = "<DL><p>\n"
                          "<DT><H3>F</H3>\n<DL><p>\n"
                          "<DT><A HREF=\"http://4/\">A</A>\n"
                          "<DT><H3>S1</H3>\n<DL><p>\n</DL><p>\n"
                          "<DT><A HREF=\"http://3/\">B</A>\n"
                          "<DT><A HREF=\"http://2/\">C</A>\n"
                          "<DT><H3>S2</H3>\n<DL><p>\n</DL><p>\n"
                          "<DT><A HREF=\"http://1/\">D</A>\n"
                          "</DL><p>\n"
                          "</DL><p>\n";
// What saved() gives for kFile before a change, and what each case must come back to after its
// undo. Titles stand in file order, subfolders in brackets.
const char* const kAsRead = "A [S1] B C [S2] D";

class SubfolderPlacesGuiTest : public AppFixture {
protected:
    // The clipboard is shared by the whole process, so it is emptied before the window starts and
    // again in TearDown; nothing copied in one test is there for the next.
    void SetUp() override {
        QGuiApplication::clipboard()->clear();
        start();
        m_path = makeFile("places.htm", kFile);
        ASSERT_EQ(m_app->openDocumentFile(m_path), DocumentApp::OpenResult::Opened);
        showF();
    }
    // A passing run ends on a save, so the queued No is for a run that stopped with unsaved
    // changes. m_app is tested first because start() may not have got as far as making it.
    void TearDown() override {
        if (m_app != nullptr && document().isModified()) {
            m_prompts.saveAnswers = {Prompts::Answer::No};
        }
        QGuiApplication::clipboard()->clear();
    }
    void showF() { Folders().selectFolder(child(Root(), "F")); }
    // The pane is made active before the dispatch, since the list and the folder pane share
    // command ids and the active one decides what the command works on.
    bool run(Pane* pane, CommandId id) {
        mainWindow().setActiveView(pane);
        return mainWindow().dispatch(id);
    }
    // Saves, and gives F's lines of the saved file: titles, [subfolders], "-"
    // for a separator.
    std::string saved() {
        EXPECT_TRUE(static_cast<bool>(document().saveBookmarkFile(m_path)));
        std::istringstream lines(readFile(m_path));
        std::string line;
        std::string shown;
        // The outer list is depth 1, F's own list is 2 and the inside of S1 or S2 is 3. F's
        // heading is met at depth 1 and so is left out, while S1's heading is met at 2, before its
        // own list opens.
        int depth = 0;
        // Capture 1 is the text between the last tag and the closing one, capture 2 tells a
        // bookmark (A) from a folder (H3).
        static const QRegularExpression title(QStringLiteral(">([^<]*)</(A|H3)>"));
        while (std::getline(lines, line)) {
            if (line.find("</DL>") != std::string::npos) {
                --depth;
            } else if (line.find("<DL>") != std::string::npos) {
                ++depth;
            } else if (depth == 2) {
                QRegularExpressionMatch match = title.match(QString::fromStdString(line));
                // A separator line has no title to match, so it is looked for first. A line with
                // neither gives an empty text and adds nothing to the result.
                std::string text = line.find("<HR") != std::string::npos ? "-"
                                   : match.hasMatch() ? match.captured(1).toStdString()
                                                      : std::string();
                if (match.hasMatch() && match.captured(2) == u"H3") {
                    text = "[" + text + "]";
                }
                if (!text.empty()) {
                    shown += (shown.empty() ? "" : " ") + text;
                }
            }
        }
        return shown;
    }
    QAbstractItemView* view() { return listPane().activeItemView(); }
    // Plays a drag inside the list: the dragged row is set on the pane and also written into the
    // payload, as "0," for row 0. The row lands before the one it is dropped on, whichever way it
    // travels: drop(0, 3) puts A just before D.
    void drop(int row, int onto) {
        listPane().setDraggedRow(row);
        std::unique_ptr<QMimeData> data = makeBookmarkDragData(std::to_string(row) + ",");
        const QRect rect = view()->visualRect(view()->model()->index(onto, 0));
        EXPECT_TRUE(listPane().dropRows(*data, view(), rect.center()));
    }

    // Each saved() writes over this file, so it holds the latest state and not kFile.
    std::string m_path;
};

// The cases share one window and one undo stack, so each has to leave F as it found it. Per case
// the file is saved four times: changed, undone, redone and undone again.
TEST_F(SubfolderPlacesGuiTest, EveryCommandItsUndoAndItsRedoKeepTheSubfoldersInPlace) {
    struct Case {
        const char* name;
        std::function<void()> change;
        const char* after;
    };
    // Rows count bookmarks and leave subfolders out: A, B, C, D are rows 0 to 3. A new entry goes
    // right before the selected row, so with row 1 selected it stands between [S1] and B, not
    // before [S1].
    const std::vector<Case> cases = {
        {"new bookmark at the start",
         [this] {
             select({0});
             ASSERT_TRUE(run(&listPane(), CommandId::NewBookmark));
         },
         "新しいﾌﾞｯｸﾏｰｸ A [S1] B C [S2] D"},
        {"new bookmark in the middle",
         [this] {
             select({1});
             ASSERT_TRUE(run(&listPane(), CommandId::NewBookmark));
         },
         "A [S1] 新しいﾌﾞｯｸﾏｰｸ B C [S2] D"},
        {"new separator at the end",
         [this] {
             select({3});
             ASSERT_TRUE(run(&listPane(), CommandId::NewSeparator));
         },
         "A [S1] B C [S2] - D"},
        {"delete the first",
         [this] {
             select({0});
             ASSERT_TRUE(run(&listPane(), CommandId::Delete));
         },
         "[S1] B C [S2] D"},
        {"delete in the middle",
         [this] {
             select({1, 2});
             ASSERT_TRUE(run(&listPane(), CommandId::Delete));
         },
         "A [S1] [S2] D"},
        {"delete the last",
         [this] {
             select({3});
             ASSERT_TRUE(run(&listPane(), CommandId::Delete));
         },
         "A [S1] B C [S2]"},
        {"cut the first, paste before the last",
         [this] {
             select({0});
             ASSERT_TRUE(run(&listPane(), CommandId::Cut));
             select({2});
             ASSERT_TRUE(run(&listPane(), CommandId::Paste));
         },
         "[S1] B C [S2] A D"},
        {"copy the last, paste before the first",
         [this] {
             select({3});
             ASSERT_TRUE(run(&listPane(), CommandId::Copy));
             select({0});
             ASSERT_TRUE(run(&listPane(), CommandId::Paste));
         },
         "D A [S1] B C [S2] D"},
        {"drop the first on the last", [this] { drop(0, 3); }, "[S1] B C [S2] A D"},
        {"drop the last on the first", [this] { drop(3, 0); }, "D A [S1] B C [S2]"},
        {"drop the second before the last", [this] { drop(1, 3); }, "A [S1] C [S2] B D"},
        {"sort by address", [this] { ASSERT_TRUE(run(&Folders(), CommandId::SortByAddress)); },
         "D [S1] C B [S2] A"},
    };
    QUndoStack& stack = document().undoStack();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        showF();
        // A case may push more than one command, as cut and paste do, so the undo loops run back
        // to this index and don't count steps.
        const int start = stack.index();
        c.change();
        const std::string after = saved();
        EXPECT_EQ(after, c.after);
        while (stack.index() > start) {
            stack.undo();
        }
        EXPECT_EQ(saved(), kAsRead);
        // A new change drops the commands that earlier cases left to be redone, so redoing to the
        // end of the stack replays this case and no other.
        while (stack.canRedo()) {
            stack.redo();
        }
        EXPECT_EQ(saved(), after);
        // Back to the start once more, this time from the redone state, which also gives the next
        // case its clean beginning.
        while (stack.index() > start) {
            stack.undo();
        }
        EXPECT_EQ(saved(), kAsRead);
    }
}

} // namespace
