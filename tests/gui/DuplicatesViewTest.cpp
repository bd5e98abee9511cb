/*
 * Drives the duplicates view and the Merge File command through the main window, as menu commands
 * would, on a small bookmark file. The results are read from three sides: the groups in the view's
 * model, a text dump of the folder tree, and the length of the undo stack. Tests that change the
 * tree compare dumps taken before and after, then undo, redo, and save and reload to see that
 * nothing is lost. Find Duplicates has to be dispatched before groups can be counted or pointed
 * at. Dialogs are answered by timers set before the command that opens them.
 */
#include "AppFixture.h"

#include "detail/DetailPane.h"
#include "document/BookmarkDocument.h"
#include "document/CommandIds.h"
#include "document/DuplicateCommands.h"
#include "folders/FolderPane.h"
#include "framework/Colors.h"
#include "list/BookmarkListPane.h"
#include "list/DuplicatesView.h"
#include "model/BookmarkReader.h"
#include "model/FolderContents.h"
#include "model/TreeDump.h"
#include "platform/IniFile.h"
#include "qtmodel/DuplicatesModel.h"
#include "window/MainWindow.h"
#include "window/MergeFileDialog.h"
#include "window/PinboxApp.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QDateTime>
#include <QItemSelectionModel>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QUndoStack>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using pinbox::test::AppFixture;

// Two groups: one address three times (written three ways, in three
// folders, a subfolder between entries of the root), one twice; and an
// address under http and https, a group only with that option.
const char* const kFile =
    "<DL><p>\n"
    "<DT><A HREF=\"https://dup.example/a\" ADD_DATE=\"200\">Dup top</A>\n"
    "<DT><H3>News</H3>\n<DL><p>\n"
    "<DT><A HREF=\"https://dup.example/a/\" ADD_DATE=\"300\" TAGS=\"x\">Dup news</A>\n"
    "<DD>note one\n"
    "<DT><A HREF=\"http://other.example/\" ADD_DATE=\"10\">Other http</A>\n"
    "</DL><p>\n"
    "<DT><A HREF=\"https://two.example\" ADD_DATE=\"60\">Two top</A>\n"
    "<DT><A HREF=\"https://other.example/\">Other https</A>\n"
    "<DT><H3>Work</H3>\n<DL><p>\n"
    "<DT><A HREF=\"https://DUP.example:443/a#part\" ADD_DATE=\"100\" TAGS=\"y\">Dup work</A>\n"
    "<DD>note two\n"
    "<DT><A HREF=\"https://two.example/\" ADD_DATE=\"50\">Two work</A>\n"
    "</DL><p>\n"
    "</DL><p>\n";

// The case tables hold lambdas that reach the fixture through a DuplicatesViewTest reference.
// Protected members could not be used that way from a test's body, so the helpers are public and
// the inherited ones are made public by the using lines.
class DuplicatesViewTest : public AppFixture {
public:
    using AppFixture::child;
    using AppFixture::Root;
    using AppFixture::tree;

    void SetUp() override {
        start();
        // A failed ASSERT in SetUp keeps the test body from running, so no test works on a
        // document that did not open.
        ASSERT_EQ(m_app->openDocumentFile(makeFile("dups.htm", kFile)),
                  DocumentApp::OpenResult::Opened);
        m_tester = std::make_unique<QAbstractItemModelTester>(
            &view().model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    }
    // Looks the view up on each call instead of keeping a pointer, so it follows the current main
    // window when a test closes and starts the program again.
    DuplicatesView& view() const { return *mainWindow().duplicatesView(); }
    DuplicatesModel& Model() const { return view().model(); }
    std::string dump() const { return dumpTree(tree(), Root()); }
    // What the model shows in a column of each bookmark of a group.
    std::vector<std::string> Column(int group, int column) const {
        std::vector<std::string> texts;
        // The count is taken from the group itself, so the result has one text per bookmark and
        // leaves out the group's own row.
        const std::size_t members =
            Model().groups()[static_cast<std::size_t>(group)].members.size();
        for (int member = 0; member < static_cast<int>(members); ++member) {
            texts.push_back(
                Model().memberIndex(group, member, column).data().toString().toStdString());
        }
        return texts;
    }
    int groupCount() const { return static_cast<int>(Model().groups().size()); }
    // Makes a bookmark's row the current one. Commands that need a folder or a title take it from
    // there, which a group's row cannot give.
    void pointAt(int group, int member) const {
        view().treeView()->setCurrentIndex(Model().memberIndex(group, member));
    }
    // The file saved and read back, as its tree dump.
    std::string savedAndReadBack() {
        const std::string path = m_start / "saved.htm";
        EXPECT_TRUE(document().saveBookmarkFile(path));
        // Reads into a separate tree, so the document under test stays untouched. The new root
        // gets the name of the live one, because the dumps are compared whole and a different root
        // name would make them differ.
        FolderTree read;
        const ThemeColors colors = currentThemeColors();
        Folder* root =
            insertFolder(read, tree().nameOf(Root()), FolderKind::Root, kTopLevel, colors);
        EXPECT_TRUE(readBookmarkFile(path, read, root, colors));
        return dumpTree(read, root);
    }

    std::unique_ptr<QAbstractItemModelTester> m_tester;
};

TEST_F(DuplicatesViewTest, TheListShowsTheGroupsLargestFirstWithTheTreeShowingNoFolder) {
    // Starts with a folder selected, so that the missing selection checked below is the command's
    // doing.
    Folders().selectFolder(child(Root(), "News"));
    ASSERT_TRUE(mainWindow().dispatch(CommandId::FindDuplicates));
    EXPECT_EQ(listPane().shownInstead(), &view());
    EXPECT_TRUE(view().isVisible());
    EXPECT_FALSE(Folders().selectionModel()->hasSelection());
    ASSERT_EQ(Model().groups().size(), 2U);
    // A group's row, then its bookmarks', group after group.
    EXPECT_EQ(Model().rowCount(), 7);
    // The rows run 0 for the first group, 1 to 3 for its bookmarks, 4 for the second group, 5 and
    // 6 for its own. Row 4 is thus a group row, for which memberOf gives -1, and row 6 is the
    // second bookmark, counted from 0.
    EXPECT_EQ(Model().groupOf(Model().index(4, 0)), 1);
    EXPECT_EQ(Model().memberOf(Model().index(4, 0)), -1);
    EXPECT_EQ(Model().memberOf(Model().index(6, 0)), 1);
    EXPECT_EQ(Column(0, DuplicatesModel::TitleColumn),
              (std::vector<std::string>{"Dup top", "Dup news", "Dup work"}));
    // The addresses are shown as written in the file, although the trailing slash, the capitals,
    // the port and the part after # were ignored when grouping.
    EXPECT_EQ(Column(0, DuplicatesModel::AddressColumn),
              (std::vector<std::string>{"https://dup.example/a", "https://dup.example/a/",
                                        "https://DUP.example:443/a#part"}));
    // The root's displayed name is taken from the first bookmark, which lies directly in the root,
    // so only the paths below it are fixed here.
    const std::string top = Column(0, DuplicatesModel::FolderColumn)[0];
    EXPECT_EQ(Column(0, DuplicatesModel::FolderColumn),
              (std::vector<std::string>{top, top + "/News", top + "/Work"}));
    EXPECT_EQ(Column(1, DuplicatesModel::TitleColumn),
              (std::vector<std::string>{"Two top", "Two work"}));
    // 300 is the ADD_DATE of "Dup news". Building the expected text from the same seconds keeps
    // the check independent of the machine's time zone.
    const QDateTime added = QDateTime::fromSecsSinceEpoch(300);
    EXPECT_EQ(Column(0, DuplicatesModel::AddedColumn)[1],
              added.toString(QStringLiteral("yyyy-MM-dd hh:mm")).toStdString());

    // The bookmark pointed at shows in detail; Enter shows it where it lies.
    pointAt(0, 1);
    EXPECT_EQ(detail().shownEntry(), Model().groups()[0].members[1].entry);
    QTest::keyClick(view().treeView(), Qt::Key_Return);
    EXPECT_EQ(listPane().shownInstead(), nullptr);
    EXPECT_EQ(listPane().shownFolder(), tree().contentsOf(child(Root(), "News")));
    EXPECT_EQ(Folders().selectedFolder(), child(Root(), "News"));
    EXPECT_EQ(listPane().selectedEntries().size(), 1U);
    // Enter has put the view away, so it is opened again for the next part.
    ASSERT_TRUE(mainWindow().dispatch(CommandId::FindDuplicates));

    // Another folder chosen puts the view away; closing it brings back the
    // folder shown before.
    Folders().selectFolder(child(Root(), "Work"));
    EXPECT_EQ(listPane().shownInstead(), nullptr);
    EXPECT_FALSE(Model().isActive());
    EXPECT_EQ(listPane().shownFolder(), tree().contentsOf(child(Root(), "Work")));
    ASSERT_TRUE(mainWindow().dispatch(CommandId::FindDuplicates));
    ASSERT_TRUE(mainWindow().dispatch(CommandId::CloseDuplicates));
    // Work was selected when the view was opened this time, so Work comes back, not News from the
    // first time.
    EXPECT_EQ(Folders().selectedFolder(), child(Root(), "Work"));
    EXPECT_EQ(listPane().shownFolder(), tree().contentsOf(child(Root(), "Work")));
}

// Each action: what the user points at, the command, and what the tree
// holds after it. Each is one command, undone, redone, saved and read back.
TEST_F(DuplicatesViewTest, EachActionIsOneCommandUndoneRedoneSavedAndReadBack) {
    struct Case {
        const char* name;
        std::function<void(DuplicatesViewTest&)> point;
        CommandId command;
        std::vector<std::string> gone; // titles no longer in the file
        std::vector<std::string> kept;
        int groupsAfter;
        // Empty unless a case sets it. Calling an empty std::function throws, so the loop tests it
        // first.
        std::function<void(const std::string& dump)> check = {};
    };
    auto firstGroup = [](DuplicatesViewTest& t) { t.view().selectGroup(0); };
    auto bothGroups = [](DuplicatesViewTest& t) {
        t.view().selectGroup(0);
        // Select without Clear adds the second group to the first. With ClearAndSelect only the
        // second would remain, and the case would no longer cover two selected groups.
        t.view().treeView()->selectionModel()->select(
            t.Model().groupIndex(1), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    };
    auto workBookmark = [](DuplicatesViewTest& t) { t.pointAt(0, 2); };
    auto newsBookmark = [](DuplicatesViewTest& t) { t.pointAt(0, 1); };
    // The first group's dates are 200, 300 and 100 for top, news and work; the second's are 60 and
    // 50 for top and work. So the oldest of the first group is "Dup work", and the newest are "Dup
    // news" and "Two top". The commands for all groups are given with only one group selected or
    // pointed at, and must still leave none.
    const Case cases[] = {
        {"keep the oldest of one group",
         firstGroup,
         CommandId::KeepOldest,
         {"Dup top", "Dup news"},
         {"Dup work", "Two top", "Two work"},
         1,
         [](const std::string& dump) {
             // The subfolders keep their places among the entries that stay.
             EXPECT_LT(dump.find("+ \"News\""), dump.find("\"Two top\"")) << dump;
             // "Dup top" was the root's first entry, so its removal moves up everything after it.
             // Both folders must still stand between the same neighbours.
             EXPECT_LT(dump.find("\"Other https\""), dump.find("+ \"Work\"")) << dump;
         }},
        {"keep the newest of two selected",
         bothGroups,
         CommandId::KeepNewest,
         {"Dup top", "Dup work", "Two work"},
         {"Dup news", "Two top"},
         0},
        {"keep the newest of all",
         firstGroup,
         CommandId::KeepNewestAll,
         {"Dup top", "Dup work", "Two work"},
         {"Dup news", "Two top"},
         0},
        {"keep the one in a folder, all groups",
         workBookmark,
         CommandId::KeepInFolderAll,
         {"Dup top", "Dup news", "Two top"},
         {"Dup work", "Two work"},
         0},
        {"keep the one in a folder, its group",
         workBookmark,
         CommandId::KeepInFolder,
         {"Dup top", "Dup news"},
         {"Dup work", "Two top", "Two work"},
         1},
        {"merge one group",
         firstGroup,
         CommandId::MergeGroup,
         {"Dup news", "Dup work"},
         {"Dup top", "Two top", "Two work"},
         1,
         [](const std::string& dump) {
             // The first stays where it was, with the earliest date, every
             // tag and both comments.
             EXPECT_NE(dump.find("\"Dup top\" <\"https://dup.example/a\">"), std::string::npos)
                 << dump;
             // The earliest of 200, 300 and 100, which belongs to "Dup work", a bookmark that is
             // gone after the merge.
             EXPECT_NE(dump.find("ADD_DATE=\"100\""), std::string::npos) << dump;
             // x comes from the News bookmark and y from the Work one; the first bookmark had no
             // tags.
             EXPECT_NE(dump.find("TAGS=\"x,y\""), std::string::npos) << dump;
             // The dump writes a line break as a backslash and an n, hence the doubled backslash.
             EXPECT_NE(dump.find("note one\\nnote two"), std::string::npos) << dump;
         }},
        {"merge with the title pointed at",
         newsBookmark,
         CommandId::MergeWithTitle,
         {"Dup top", "Dup work"},
         {"Dup news", "Two top", "Two work"},
         1,
         [](const std::string& dump) {
             // Only the title comes from the bookmark pointed at. The address is still that of the
             // first, without the slash that "Dup news" had.
             EXPECT_NE(dump.find("\"Dup news\" <\"https://dup.example/a\">"), std::string::npos)
                 << dump;
         }},
        {"merge all",
         firstGroup,
         CommandId::MergeAll,
         {"Dup news", "Dup work", "Two work"},
         {"Dup top", "Two top"},
         0},
        {"not a duplicate, one group",
         firstGroup,
         CommandId::NotDuplicate,
         {},
         {"Dup top", "Dup news", "Dup work", "Two top", "Two work"},
         1,
         [](const std::string& dump) {
             // No bookmark is removed here, yet the view shows one group less. The mark is part of
             // the tree, so undo, redo and the saved file have to carry it too.
             EXPECT_NE(dump.find("PINBOX_NOT_DUPLICATE"), std::string::npos) << dump;
         }},
        {"not a duplicate, all",
         firstGroup,
         CommandId::NotDuplicateAll,
         {},
         {"Dup top", "Dup news", "Dup work", "Two top", "Two work"},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Loads the file afresh for each case, so that one case's changes do not reach the next
        // and the undo stack holds exactly the one command checked below.
        ASSERT_TRUE(document().loadBookmarkFile(makeFile("dups.htm", kFile)));
        ASSERT_TRUE(mainWindow().dispatch(CommandId::FindDuplicates));
        ASSERT_EQ(groupCount(), 2);
        // Taken before the selection is made, so the comparison after undo is with the file as
        // loaded.
        const std::string before = dump();
        c.point(*this);
        ASSERT_TRUE(mainWindow().dispatch(c.command));
        EXPECT_EQ(document().undoStack().count(), 1);
        const std::string after = dump();
        for (const std::string& title : c.gone) {
            // The quotes make the search match a whole title, not a part of a longer one.
            EXPECT_EQ(after.find('"' + title + '"'), std::string::npos) << title;
        }
        for (const std::string& title : c.kept) {
            EXPECT_NE(after.find('"' + title + '"'), std::string::npos) << title;
        }
        if (c.check) {
            c.check(after);
        }
        // The view found the groups again once the change was done.
        EXPECT_EQ(groupCount(), c.groupsAfter);
        EXPECT_EQ(listPane().shownInstead(), &view());

        // The group counts are checked after undo and redo as well: the view has to search again
        // on those, not only on the command itself.
        document().undo();
        EXPECT_EQ(dump(), before);
        EXPECT_EQ(groupCount(), 2);
        document().redo();
        EXPECT_EQ(dump(), after);
        EXPECT_EQ(groupCount(), c.groupsAfter);
        // The tree is in its redone state here, so this also shows that redo left something that
        // can be saved in full.
        EXPECT_EQ(savedAndReadBack(), after);
    }
}

TEST_F(DuplicatesViewTest, TheAddressOptionsAreSettingsThatFindMoreGroups) {
    ASSERT_TRUE(mainWindow().dispatch(CommandId::FindDuplicates));
    ASSERT_EQ(groupCount(), 2);
    // http and https as the same: the third group.
    EXPECT_EQ(mainWindow().commandAction(CommandId::AddressOptionFirst)->isChecked(), 0);
    ASSERT_TRUE(mainWindow().dispatch(CommandId::AddressOptionFirst));
    EXPECT_EQ(mainWindow().commandAction(CommandId::AddressOptionFirst)->isChecked(), 1);
    ASSERT_EQ(groupCount(), 3);
    // Now there are groups of three, two and two. The new pair is expected ahead of the "Two"
    // pair. Within it the root's "Other https" comes before "Other http" from News, although News
    // stands earlier in the file.
    EXPECT_EQ(Column(1, DuplicatesModel::TitleColumn),
              (std::vector<std::string>{"Other https", "Other http"}));
    // The setting is in the ini file as soon as the command has run, before the program closes.
    EXPECT_EQ(readIniInt("Duplicates", "SameScheme", 0, iniPath()), 1);

    // Kept for the next start.
    ASSERT_TRUE(close());
    // The new start has no document yet, so the file is opened again. The option must be checked
    // before any search is made.
    start();
    ASSERT_EQ(m_app->openDocumentFile(makeFile("dups.htm", kFile)),
              DocumentApp::OpenResult::Opened);
    EXPECT_EQ(mainWindow().commandAction(CommandId::AddressOptionFirst)->isChecked(), 1);
    ASSERT_TRUE(mainWindow().dispatch(CommandId::FindDuplicates));
    EXPECT_EQ(groupCount(), 3);
    // The view is open this time, and turning the option off must regroup it at once, from three
    // groups back to two.
    ASSERT_TRUE(mainWindow().dispatch(CommandId::AddressOptionFirst));
    EXPECT_EQ(groupCount(), 2);
    EXPECT_EQ(readIniInt("Duplicates", "SameScheme", 1, iniPath()), 0);
}

TEST_F(DuplicatesViewTest, WithoutTheViewTheGroupCommandsAreOff) {
    // The tree has duplicates already, but these commands work on the view's groups, so they stay
    // off until it is shown.
    for (CommandId id : {CommandId::KeepOldest, CommandId::MergeGroup, CommandId::NotDuplicate,
                         CommandId::MergeAll, CommandId::KeepInFolderAll, CommandId::MergeWithTitle,
                         CommandId::CloseDuplicates}) {
        EXPECT_FALSE(mainWindow().commandAction(id)->isEnabled()) << id;
    }
    ASSERT_TRUE(mainWindow().dispatch(CommandId::FindDuplicates));
    // A group's row points at no bookmark, so no folder or title.
    view().selectGroup(0);
    // Merging a group needs only the group, so it is on while the two commands that need a
    // bookmark are off.
    EXPECT_TRUE(mainWindow().commandAction(CommandId::MergeGroup)->isEnabled());
    EXPECT_FALSE(mainWindow().commandAction(CommandId::KeepInFolder)->isEnabled());
    EXPECT_FALSE(mainWindow().commandAction(CommandId::MergeWithTitle)->isEnabled());
}

// Merge File: another file with a folder of the same name, one bookmark
// already here and one new, each way of placing and of treating what is
// already here.
TEST_F(DuplicatesViewTest, MergeFileIsOneCommandWithItsSummary) {
    // "Two elsewhere" has an address the document already holds, with an earlier date and a tag;
    // "New" is unknown to it. Work exists in both files, which is what the folder matching is
    // tried on.
    const std::string other = makeFile("other.htm", "<DL><p>\n"
                                                    "<DT><H3>Work</H3>\n<DL><p>\n"
                                                    "<DT><A HREF=\"https://two.example/\" "
                                                    "ADD_DATE=\"5\" TAGS=\"z\">Two elsewhere</A>\n"
                                                    "<DT><A HREF=\"https://new.example/\">New</A>\n"
                                                    "</DL><p>\n"
                                                    "</DL><p>\n");
    struct Case {
        const char* name;
        bool matching;
        bool merge;
        const char* summary;
        std::function<void(DuplicatesViewTest&)> check;
    };
    // The summary counts bookmarks added, left out and merged, then folders added and matched.
    // Placed in a new folder, "other" and the Work inside it make 2 added; with matching folders
    // the same 2 count as matched instead and none is added.
    const Case cases[] = {
        {"new folder, left out", false, false,
         "ﾌﾞｯｸﾏｰｸ 1 個を追加、1 個を除外、0 個を統合。ﾌｫﾙﾀﾞ 2 個を追加、0 個が一致。",
         [](DuplicatesViewTest& t) {
             // The new folder is named after the merged file, other.htm without its extension.
             Folder* added = t.child(t.Root(), "other");
             ASSERT_NE(added, nullptr);
             ASSERT_NE(t.child(added, "Work"), nullptr);
             // Only "New" arrives; "Two elsewhere" is left out because its address is already
             // here.
             EXPECT_EQ(t.tree().contentsOf(t.child(added, "Work"))->m_itemList.size(), 1U);
         }},
        {"matching folders, merged", true, true,
         "ﾌﾞｯｸﾏｰｸ 1 個を追加、0 個を除外、1 個を統合。ﾌｫﾙﾀﾞ 0 個を追加、2 個が一致。",
         [](DuplicatesViewTest& t) {
             EXPECT_EQ(t.child(t.Root(), "other"), nullptr);
             const std::string dump = t.dump();
             EXPECT_NE(dump.find("\"New\""), std::string::npos) << dump;
             // The bookmark already in the document keeps its own title.
             EXPECT_EQ(dump.find("Two elsewhere"), std::string::npos) << dump;
             // The existing bookmark has taken over the earlier date from the merged file. No
             // entry of the loaded file has the date 5, and the closing quote keeps 50 from
             // matching.
             EXPECT_NE(dump.find("ADD_DATE=\"5\""), std::string::npos) << dump;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(document().loadBookmarkFile(makeFile("dups.htm", kFile)));
        const std::string before = dump();
        m_prompts.fileNames.push_back(QString::fromStdString(other));
        // The prompts outlive a case, and exactly one confirmation is expected in each.
        m_prompts.confirmationsAsked.clear();
        // The dialog is answered as a person would, once it shows.
        QTimer::singleShot(0, [&c] {
            // The dialog blocks the dispatch below in an event loop of its own, so the timer has
            // to be set first and fires inside that loop. That also keeps the captured case alive,
            // since the iteration cannot go on before the dialog is closed.
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            auto* merge = dynamic_cast<MergeFileDialog*>(dialog);
            // A failed ASSERT here leaves only the lambda, not the test.
            ASSERT_NE(merge, nullptr);
            (c.matching ? merge->m_matchingFolders : merge->m_newFolder)->setChecked(true);
            (c.merge ? merge->m_merge : merge->m_leaveOut)->setChecked(true);
            merge->accept();
        });
        ASSERT_TRUE(mainWindow().dispatch(CommandId::MergeFile));
        ASSERT_EQ(m_prompts.confirmationsAsked.size(), 1U);
        EXPECT_EQ(m_prompts.confirmationsAsked[0].toStdString(), c.summary);
        EXPECT_EQ(document().undoStack().count(), 1);
        c.check(*this);
        const std::string after = dump();
        document().undo();
        EXPECT_EQ(dump(), before);
        document().redo();
        EXPECT_EQ(dump(), after);
        EXPECT_EQ(savedAndReadBack(), after);
    }
    // Answered no, nothing changes.
    ASSERT_TRUE(document().loadBookmarkFile(makeFile("dups.htm", kFile)));
    m_prompts.fileNames.push_back(QString::fromStdString(other));
    // The cases above queue no answer and the merge goes through, so only a no has to be queued.
    // The question comes after the dialog, which is therefore still accepted.
    m_prompts.confirmations.push_back(false);
    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            dialog->accept();
        }
    });
    ASSERT_TRUE(mainWindow().dispatch(CommandId::MergeFile));
    // Loading left the stack empty, so 0 means that no command was made, not even an empty one.
    EXPECT_EQ(document().undoStack().count(), 0);
}

TEST_F(DuplicatesViewTest, MergeFileTakesTheFormatsFileOpenTakes) {
    // A header line and one bookmark whose folder is given as a path in the last column; that path
    // must become a folder just as an H3 of an HTML file does.
    const std::string csv = makeFile("other.csv", "title,address,folder path\r\n"
                                                  "New,https://new.example/,Work\r\n");
    ASSERT_TRUE(document().loadBookmarkFile(makeFile("dups.htm", kFile)));
    m_prompts.fileNames.push_back(QString::fromStdString(csv));
    QTimer::singleShot(0, [] {
        auto* merge = dynamic_cast<MergeFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(merge, nullptr);
        merge->m_newFolder->setChecked(true);
        merge->accept();
    });
    ASSERT_TRUE(mainWindow().dispatch(CommandId::MergeFile));
    EXPECT_TRUE(m_prompts.errors.empty());
    // The expectations are those of the HTML file: a folder named after the file, Work inside it,
    // and one bookmark there.
    Folder* added = child(Root(), "other");
    ASSERT_NE(added, nullptr);
    ASSERT_NE(child(added, "Work"), nullptr);
    EXPECT_EQ(tree().contentsOf(child(added, "Work"))->m_itemList.size(), 1U);
}

TEST_F(DuplicatesViewTest, AFileThatCannotBeReadIsNamedAndChangesNothing) {
    // Only the path is made up; no such file is created.
    m_prompts.fileNames.push_back(QString::fromStdString(m_start / "missing.htm"));
    QTimer::singleShot(0, [] {
        // Accepts a dialog only if one is showing, so the test does not depend on whether the file
        // is read before or after the dialog.
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            dialog->accept();
        }
    });
    ASSERT_TRUE(mainWindow().dispatch(CommandId::MergeFile));
    EXPECT_EQ(m_prompts.errors.size(), 1U);
    EXPECT_EQ(document().undoStack().count(), 0);
}

} // namespace
