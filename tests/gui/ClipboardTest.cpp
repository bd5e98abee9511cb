/*
 * Checks what copying, cutting and pasting bookmarks does to the document, the clipboard and the
 * undo stack. The tests open the same small file, choose a folder or rows, dispatch commands
 * through the main window with a given pane active, and compare titles, selection and tree dumps
 * afterwards. The dumps come from a saved file read back, so a paste has to survive the file
 * format as well as look right in memory. The clipboard is shared by the whole process and
 * outlives a fixture, so it is emptied before and after a test.
 */
#include "AppFixture.h"

#include "detail/DetailPane.h"
#include "document/BookmarkClipboard.h"
#include "document/BookmarkDocument.h"
#include "document/CommandIds.h"
#include "document/Resource.h"
#include "folders/FolderPane.h"
#include "framework/Colors.h"
#include "list/BookmarkListPane.h"
#include "model/BookmarkReader.h"
#include "model/FolderContents.h"
#include "model/TreeDump.h"
#include "window/MainWindow.h"
#include "window/PinboxApp.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <QUndoStack>

namespace {

using pinbox::test::AppFixture;

// The root's list has four rows: 0 is "zero &amp; more", 1 is "one", 2 is the separator and 3 is
// the file path. The row numbers passed to select() rely on this order. Folders are not rows: A,
// its subfolder A1 and B are reached through the folder pane. A comment may begin with %text#back,
// its two colours as decimal numbers.
const char* const kFile =
    "<DL><p>\n"
    "<DT><H3 FOLDED ADD_DATE=\"1600000000\">A</H3>\n<DL><p>\n"
    "<DD>about A\n"
    "<DT><A HREF=\"http://a1/\" ADD_DATE=\"1600000001\" ICON=\"data:,x\">a1</A>\n"
    "<DD>%255#65535a1 note\n"
    "<DT><H3 FOLDED>A1</H3>\n<DL><p>\n"
    "<DT><A HREF=\"http://deep/\">deep</A>\n"
    "</DL><p>\n"
    "<HR>\n"
    "</DL><p>\n"
    "<DT><H3 FOLDED>B</H3>\n<DL><p>\n"
    "<DT><A HREF=\"http://b0/\">b0</A>\n"
    "</DL><p>\n"
    "<DT><A HREF=\"http://zero/?a=1&amp;b=2\">zero &amp; more</A>\n"
    "<DD>%16711680#12632256first\n"
    "<DT><A HREF=\"http://one/\" LAST_VISIT=\"1600000002\">one</A>\n"
    "<HR>\n"
    "<DT><A HREF=\"/home/u/a b.txt\">[a b.txt]</A>\n"
    "</DL><p>\n";

class ClipboardTest : public AppFixture {
protected:
    // The clipboard is emptied before the program starts, so that nothing a previous test left
    // there can enable or feed a paste.
    void SetUp() override {
        QGuiApplication::clipboard()->clear();
        start();
        ASSERT_EQ(m_app->openDocumentFile(makeFile("clip.htm", kFile)),
                  DocumentApp::OpenResult::Opened);
    }
    // A document left modified leads to the question whether to save it, so No is queued as the
    // answer. m_app is checked first because a failed start leaves no document to ask.
    void TearDown() override {
        if (m_app != nullptr && document().isModified()) {
            m_prompts.saveAnswers = {Prompts::Answer::No};
        }
        QGuiApplication::clipboard()->clear();
    }

    // dispatch() acts for the active pane, so the pane has to be set first: the same Paste goes
    // before the selected row in the list, but to the end of the folder when the folder pane is
    // active.
    bool run(Pane* pane, CommandId id) {
        mainWindow().setActiveView(pane);
        return mainWindow().dispatch(id);
    }
    void showFolder(Folder* folder) { Folders().selectFolder(folder); }
    // Fetched anew at each use, because a change of the clipboard replaces the data object; keep
    // no reference to it across a copy or a clear.
    const QMimeData& clip() { return *QGuiApplication::clipboard()->mimeData(); }

    // Saves, reads the file back and gives the re-read model's dump of the
    // folder at `path` (names from the root), checking it against the
    // document's.
    std::string savedDump(const std::vector<std::string>& path) {
        // One file name serves all calls, so a later call overwrites what an earlier one saved.
        std::string file = m_start / "saved.htm";
        EXPECT_TRUE(static_cast<bool>(document().saveBookmarkFile(file)));
        FolderTree reread;
        Folder* root = insertFolder(reread, strings::kRootFolder, FolderKind::Root, kTopLevel,
                                    currentThemeColors());
        EXPECT_TRUE(static_cast<bool>(readBookmarkFile(file, reread, root, currentThemeColors())));
        // The whole trees are compared here, whatever the path, so each call also tests that the
        // rest of the document survives the round trip.
        EXPECT_EQ(dumpTree(reread, root), dumpTree(tree(), Root()));
        Folder* folder = root;
        // An empty path skips the loop and gives the dump of the entire tree, which the tests use
        // as a before and after picture.
        for (const std::string& name : path) {
            Folder* next = nullptr;
            for (Folder* item = reread.firstChild(folder); item != nullptr;
                 item = reread.nextSibling(item)) {
                // The search does not stop at a match, so among siblings of the same name the last
                // one is taken.
                if (reread.nameOf(item) == name) {
                    next = item;
                }
            }
            EXPECT_NE(next, nullptr) << name;
            // ASSERT_NE cannot be used in a function that returns a value, so the failure is
            // recorded above and the walk ends here before the null folder is used.
            if (next == nullptr) {
                return {};
            }
            folder = next;
        }
        return dumpTree(reread, folder);
    }
};

// The dump of A is taken before the copy, and both the pasted branch and the source are held
// against it, so a paste that moved or altered the original would fail too.
TEST_F(ClipboardTest, ACopiedFolderIsPastedWithItsWholeBranchAndSurvivesASave) {
    const std::string original = dumpTree(tree(), child(Root(), "A"));
    showFolder(child(Root(), "A"));
    ASSERT_TRUE(run(&Folders(), CommandId::Copy));
    showFolder(child(Root(), "B"));
    ASSERT_TRUE(run(&Folders(), CommandId::Paste));

    // The paste selects the new folder. That is why B has to be selected again before the second
    // paste, which would otherwise be aimed at the copy of A.
    EXPECT_EQ(Folders().selectedFolder(), child(child(Root(), "B"), "A"));
    EXPECT_EQ(savedDump({"B", "A"}), original);
    EXPECT_EQ(savedDump({"A"}), original);
    // The clipboard still holds it: a second paste makes a second copy.
    showFolder(child(Root(), "B"));
    ASSERT_TRUE(run(&Folders(), CommandId::Paste));
    // B began with a bookmark but no subfolder, so its two child folders are the two copies. The
    // stack counts two as well: a paste is one step, and neither the copy nor the saves add any.
    EXPECT_EQ(tree().childCount(child(Root(), "B")), 2);
    EXPECT_EQ(document().undoStack().count(), 2);
}

TEST_F(ClipboardTest, CopiedRowsArePastedBeforeTheSelectedRowWithColoursAndComments) {
    showFolder(Root());
    select({0, 2, 3});
    ASSERT_TRUE(run(&listPane(), CommandId::Copy));
    showFolder(child(Root(), "B"));
    select({0});
    ASSERT_TRUE(run(&listPane(), CommandId::Paste));
    // Row 0 of B is b0, so the three copied rows land above it in their old order. The separator's
    // title is the row of equals signs, and titles keep their character references.
    EXPECT_EQ(listTitles(),
              (std::vector<std::string>{"zero &amp; more", "===============", "[a b.txt]", "b0"}));
    // The selection has moved from b0 to the pasted rows, which now occupy 0 to 2.
    EXPECT_EQ(selectedRows(), (std::vector<int>{0, 1, 2}));

    // Pasted into the folder pane, they go at the end of the folder's bookmarks.
    showFolder(child(Root(), "A"));
    ASSERT_TRUE(run(&Folders(), CommandId::Paste));
    const std::string saved = savedDump({"B"});
    // The comment was read from "%16711680#12632256first": the first number is the text colour,
    // the second the background, and the rest is the comment itself.
    EXPECT_NE(saved.find("- \"zero &amp; more\" <\"http://zero/?a=1&amp;b=2\"> text=16711680 "
                         "back=12632256 // \"first\""),
              std::string::npos)
        << saved;
    EXPECT_NE(savedDump({"A"}).find("[a b.txt]"), std::string::npos);
}

TEST_F(ClipboardTest, ACutMovesAndTheCutAndThePasteAreUndoneOneByOne) {
    // Two pictures are taken: the whole tree, to which the undos must return, and A's branch,
    // which must arrive in B unchanged.
    const std::string before = savedDump({});
    const std::string folderA = dumpTree(tree(), child(Root(), "A"));
    showFolder(child(Root(), "A"));
    ASSERT_TRUE(run(&Folders(), CommandId::Cut));
    EXPECT_EQ(child(Root(), "A"), nullptr);
    // The undo item names the step it would take back, here the cut; after the paste it names the
    // paste.
    EXPECT_EQ(mainWindow().undoAction()->text(), QStringLiteral("元に戻す(&U) 切り取り"));
    showFolder(child(Root(), "B"));
    ASSERT_TRUE(run(&Folders(), CommandId::Paste));
    EXPECT_EQ(mainWindow().undoAction()->text(), QStringLiteral("元に戻す(&U) 貼り付け"));
    EXPECT_EQ(savedDump({"B", "A"}), folderA);

    // The first undo removes only the pasted branch. A is then in neither place, which shows that
    // the cut is a step of its own; the second undo brings it back.
    mainWindow().undoAction()->trigger();
    EXPECT_EQ(child(child(Root(), "B"), "A"), nullptr);
    EXPECT_EQ(child(Root(), "A"), nullptr);
    mainWindow().undoAction()->trigger();
    EXPECT_EQ(savedDump({}), before);

    // The root cannot be cut.
    showFolder(Root());
    // The result of run() is not tested, as the refusal shows in the beep and the unchanged tree.
    // A count of exactly one also means that none of the commands before it beeped.
    run(&Folders(), CommandId::Cut);
    EXPECT_EQ(m_prompts.beeps, 1);
    EXPECT_EQ(savedDump({}), before);

    // Rows likewise.
    select({1});
    ASSERT_TRUE(run(&listPane(), CommandId::Cut));
    EXPECT_EQ(listTitles().size(), 3U);
    showFolder(child(Root(), "B"));
    ASSERT_TRUE(run(&listPane(), CommandId::Paste));
    // This time the pasted row goes to the end, after b0, and it is the one selected and shown in
    // the detail pane.
    EXPECT_EQ(listTitles(), (std::vector<std::string>{"b0", "one"}));
    EXPECT_EQ(selectedRows(), std::vector<int>{1});
    EXPECT_EQ(detail().shownEntry(), listPane().itemData(1));
    mainWindow().undoAction()->trigger();
    // The pasted row is gone, and with it what the detail pane showed.
    EXPECT_EQ(listTitles(), std::vector<std::string>{"b0"});
    EXPECT_EQ(detail().shownEntry(), nullptr);
    mainWindow().undoAction()->trigger();
    EXPECT_EQ(savedDump({}), before);
}

TEST_F(ClipboardTest, OtherProgramsAreOfferedLinksTextAndAFragment) {
    showFolder(Root());
    select({0, 2, 3});
    ASSERT_TRUE(run(&listPane(), CommandId::Copy));
    // The separator has no address, so three copied rows give two links. The reference &amp; is
    // decoded to &, and the path becomes a file URL with its space as %20.
    EXPECT_EQ(clip().data("text/uri-list"), "http://zero/?a=1&b=2\r\nfile:///home/u/a%20b.txt\r\n");
    // This format is UTF-16 text, so the byte count is halved to get the number of code units.
    // Address and title take turns on lines of their own, with no line end after the last.
    QByteArray moz = clip().data("text/x-moz-url");
    EXPECT_EQ(
        QString::fromUtf16(reinterpret_cast<const char16_t*>(moz.constData()), moz.size() / 2),
        QStringLiteral("http://zero/?a=1&b=2\nzero & more\n"
                       "file:///home/u/a%20b.txt\n[a b.txt]"));
    // Plain text differs from the URI list in that the path stays as it is written in the
    // bookmark.
    EXPECT_EQ(clip().text(), QStringLiteral("http://zero/?a=1&b=2\n/home/u/a b.txt\n"));
    EXPECT_EQ(clip().data("text/html").toStdString(),
              "<DL><p>\r\n"
              "<DT><A HREF=\"http://zero/?a=1&amp;b=2\">zero &amp; more</A>\r\n"
              "<DD>%16711680#12632256first\r\n"
              "<HR>\r\n"
              "<DT><A HREF=\"/home/u/a b.txt\">[a b.txt]</A>\r\n"
              "</DL><p>\r\n");

    // Others get the texts decoded; the fragment keeps the references.
    // A folder offers every bookmark below it, in the order of the file.
    showFolder(child(Root(), "A"));
    ASSERT_TRUE(run(&Folders(), CommandId::Copy));
    // "deep" lies in A1, a folder below A, so the text covers the whole branch and not just A's
    // own rows.
    EXPECT_EQ(clip().text(), QStringLiteral("http://a1/\nhttp://deep/\n"));
    EXPECT_TRUE(clip()
                    .data("text/html")
                    .startsWith("<DL><p>\r\n<DT><H3 FOLDED ADD_DATE=\"1600000000\">A</H3>"));

    // The address alone.
    showFolder(Root());
    select({1});
    ASSERT_TRUE(run(&listPane(), CommandId::CopyAddress));
    // Comparing the full list of formats shows that nothing of an earlier, richer copy remains
    // beside the plain text.
    EXPECT_EQ(clip().formats(), QStringList{QStringLiteral("text/plain")});
    EXPECT_EQ(clip().text(), QStringLiteral("http://one/"));
}

TEST_F(ClipboardTest, APasteFromAnotherProgramMakesBookmarksOfItsLinks) {
    // Two bytes per code unit, without the terminating zero. QByteArray copies the bytes, so the
    // temporary QString may go.
    auto utf16 = [](const QString& text) {
        return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    };
    struct Case {
        const char* what;
        const char* format;
        QByteArray bytes;
        std::vector<std::string> titles; // of the new rows
        std::vector<std::string> addresses;
    };
    // Lines that must yield nothing are mixed in: the # comment of the URI list, and in the plain
    // text "see:", "note:12" and an address with a space in it. Spaces around a link are trimmed.
    // Empty titles mark the case where nothing can be pasted.
    const Case cases[] = {
        {"uri-list",
         "text/uri-list",
         "# comment\r\nhttp://x/\r\nhttps://y/z\r\n",
         {"http://x/", "https://y/z"},
         {"http://x/", "https://y/z"}},
        {"moz-url",
         "text/x-moz-url",
         utf16(QStringLiteral("http://x/\nEx\nhttp://y/\nWhy")),
         {"Ex", "Why"},
         {"http://x/", "http://y/"}},
        {"plain text",
         "text/plain",
         "see:\nhttp://x/\n  mailto:a@b  \nnote:12\nhttp://a b/\n",
         {"http://x/", "mailto:a@b"},
         {"http://x/", "mailto:a@b"}},
        {"plain text without links", "text/plain", "just words\n", {}, {}},
        // Text from outside goes into the model with its references.
        {"markup",
         "text/x-moz-url",
         utf16(QStringLiteral("http://x/?a=1&b=2\n<b>\"A\" & B</b>")),
         {"&lt;b&gt;&quot;A&quot; &amp; B&lt;/b&gt;"},
         {"http://x/?a=1&amp;b=2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        showFolder(child(Root(), "B"));
        auto* data = new QMimeData;
        data->setData(QString::fromLatin1(c.format), c.bytes);
        // The clipboard takes ownership of the data, so it is not deleted here.
        QGuiApplication::clipboard()->setMimeData(data);
        // The beeps add up over the cases, so the count is noted and only the difference is tested
        // below.
        const int beeps = m_prompts.beeps;
        select({0});
        run(&listPane(), CommandId::Paste);
        std::vector<std::string> titles;
        std::vector<std::string> addresses;
        // The paste goes above the selected b0, which therefore stays last; stopping one short of
        // the end leaves just the new rows.
        for (int row = 0; row + 1 < listPane().itemCount(); ++row) {
            titles.push_back(listPane().itemData(row)->title());
            addresses.push_back(listPane().itemData(row)->url());
            // Stamped as a dropped link or the browser's page is.
            EXPECT_NE(listPane().itemData(row)->attributes().str().find(" ADD_DATE=\""),
                      std::string::npos);
        }
        EXPECT_EQ(titles, c.titles);
        EXPECT_EQ(addresses, c.addresses);
        EXPECT_EQ(m_prompts.beeps, beeps + (c.titles.empty() ? 1 : 0));
        // A case without links pushed no step, so there is nothing to take back. The others are
        // undone, which leaves B with b0 alone for the next case.
        if (!c.titles.empty()) {
            mainWindow().undoAction()->trigger();
        }
        EXPECT_EQ(listTitles(), std::vector<std::string>{"b0"});
    }
}

TEST_F(ClipboardTest, ANewBookmarkTakesTheOneLinkOnTheClipboard) {
    struct Case {
        const char* text;
        const char* title;
        const char* address;
    };
    // Exactly one link is taken over, as title and as address, with & stored as &amp;. Two links
    // or none give the default title and an empty address.
    const Case cases[] = {
        {"https://example.org/page\n", "https://example.org/page", "https://example.org/page"},
        {"https://e/?a&b", "https://e/?a&amp;b", "https://e/?a&amp;b"},
        {"http://one/\nhttp://two/\n", "新しいﾌﾞｯｸﾏｰｸ", ""},
        {"no link here", "新しいﾌﾞｯｸﾏｰｸ", ""},
    };
    showFolder(child(Root(), "B"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        QGuiApplication::clipboard()->setText(QString::fromUtf8(c.text));
        // With no row selected the new bookmark is appended, which is why the last row is read
        // below. The bookmarks of earlier cases may therefore stay in the list.
        listPane().activeItemView()->selectionModel()->clearSelection();
        ASSERT_TRUE(run(&listPane(), CommandId::NewBookmark));
        Entry* added = listPane().itemData(listPane().itemCount() - 1);
        EXPECT_EQ(added->title(), c.title);
        EXPECT_EQ(added->url(), c.address);
    }
}

TEST_F(ClipboardTest, TheKeysAndMenusReachThePanes) {
    // Ctrl+C and Ctrl+V on the list, as the user types them.
    showFolder(Root());
    select({1});
    QAbstractItemView* view = listPane().activeItemView();
    view->setFocus();
    mainWindow().setActiveView(&listPane());
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    // The cast succeeds only for the program's own data object, so this tells a real copy of a
    // bookmark from plain text put there by the view.
    EXPECT_NE(qobject_cast<const BookmarkClipData*>(&clip()), nullptr);
    QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
    // The copied row was still selected, so its copy went in just above it: rows 1 and 2 are now
    // both "one".
    EXPECT_EQ(listTitles(), (std::vector<std::string>{"zero &amp; more", "one", "one",
                                                      "===============", "[a b.txt]"}));

    // In the detail pane's boxes the keys are the text's own.
    detail().urlBox()->setFocus();
    detail().urlBox()->selectAll();
    QTest::keyClick(detail().urlBox(), Qt::Key_C, Qt::ControlModifier);
    // The box has put its own plain text on the clipboard in place of the bookmark.
    EXPECT_EQ(qobject_cast<const BookmarkClipData*>(&clip()), nullptr);
    EXPECT_EQ(clip().text(), QStringLiteral("http://one/"));

    // The Edit menu's items, enabled as the pane allows.
    listPane().activeItemView()->selectionModel()->clearSelection();
    mainWindow().setActiveView(&listPane());
    EXPECT_FALSE(mainWindow().commandAction(CommandId::Copy)->isEnabled());
    EXPECT_TRUE(mainWindow().commandAction(CommandId::Paste)->isEnabled());
    QGuiApplication::clipboard()->clear();
    EXPECT_FALSE(mainWindow().commandAction(CommandId::Paste)->isEnabled());

    // Undo and redo are the stack's to enable, also when the menu opens and
    // closes: with nothing to undo they stay disabled.
    document().undoStack().clear();
    // The menu is taken by its position in the bar, second from the left. Its signals are emitted
    // by hand, so the handlers run without a popup that would have to be closed.
    QMenu* menu = mainWindow().menuBar()->actions().at(1)->menu();
    ASSERT_NE(menu, nullptr);
    emit menu->aboutToShow();
    emit menu->aboutToHide();
    EXPECT_FALSE(mainWindow().undoAction()->isEnabled());
    EXPECT_FALSE(mainWindow().redoAction()->isEnabled());
    EXPECT_TRUE(menu->actions().last()->isEnabled()); // the paste's shortcut works again
}

} // namespace
