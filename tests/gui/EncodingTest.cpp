// Character references and encodings in the window: what the panes show,
// what edits store, find, reopening in another encoding and the title.

#include "AppFixture.h"

#include "detail/DetailPane.h"
#include "document/BookmarkDocument.h"
#include "document/CommandIds.h"
#include "document/Resource.h"
#include "folders/FolderPane.h"
#include "framework/DropData.h"
#include "list/BookmarkListPane.h"
#include "model/FolderContents.h"
#include "qtmodel/ListRowModel.h"
#include "window/MainWindow.h"
#include "window/PinboxApp.h"

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <optional>
#include <string>
#include <vector>

namespace {

using pinbox::test::AppFixture;
using pinbox::test::readFile;

// Splits text into lines that keep their '\n', so joining them gives the text back byte for byte.
// "a\nb" gives "a\n" and "b"; an empty text gives no line.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        // The end of the text has to be told apart before the 1 is added: npos + 1 wraps to 0, and
        // the loop would start over without end.
        end = end == std::string::npos ? text.size() : end + 1;
        lines.push_back(text.substr(start, end - start));
        start = end;
    }
    return lines;
}

// Path of a sample file in the source tree's test data. The tests read it and work on a copy from
// makeFile, so a save does not change the sample.
std::string Fixture(const std::string& name) {
    return std::string(PINBOX_TEST_DATA_DIR) + "/encodings/" + name;
}

// The entries mix named and numeric references. "&eacute;" and "&#38;" are spellings that the
// encoder would not choose for "é" and "&", so a title that was needlessly encoded again shows up
// as changed bytes.
const char* const kReferences = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
                                "<DL><p>\n"
                                "<DT><H3 FOLDED>R&amp;D</H3>\n<DL><p>\n</DL><p>\n"
                                "<DT><A HREF=\"http://a/?x=1&amp;y=2\">Tom &amp; Jerry &lt;3</A>\n"
                                "<DD>&quot;classic&quot; &#9733;\n"
                                "<DT><A HREF=\"http://b/\">caf&eacute; &#38; bar</A>\n"
                                "</DL><p>\n";

class EncodingTest : public AppFixture {
protected:
    // The ASSERT ends this helper, not the calling test: after a failed open the test goes on with
    // the document it had.
    void open(const std::string& path) {
        ASSERT_EQ(m_app->openDocumentFile(path), DocumentApp::OpenResult::Opened);
    }
    // Leaves No as the answer for the save prompt that closing a modified document can raise, so
    // the changes are dropped. m_app is still null when a test stopped before start() made the
    // application.
    void TearDown() override {
        if (m_app != nullptr && m_app->document()->isModified()) {
            m_prompts.saveAnswers = {Prompts::Answer::No};
        }
    }
    QAbstractItemModel& folderModel() { return *Folders().model(); }
    // The first subfolder of the root, as the tree shows it.
    QModelIndex firstFolder() { return folderModel().index(0, 0, folderModel().index(0, 0)); }
    // Reads what the rows display, in row order, and so the decoded text; itemData(row)->title()
    // gives the stored bytes instead.
    std::vector<QString> shownTitles() {
        std::vector<QString> titles;
        EntryRowModel& rows = listPane().rowModel();
        for (int row = 0; row < rows.rowCount(); ++row) {
            titles.push_back(rows.index(row, 0).data().toString());
        }
        return titles;
    }
    // Makes the row both current and the one selected row; the detail pane then shows its entry.
    void selectRow(int row) {
        QAbstractItemView* view = listPane().activeItemView();
        view->selectionModel()->setCurrentIndex(view->model()->index(row, 0),
                                                QItemSelectionModel::ClearAndSelect);
    }
};

TEST_F(EncodingTest, PanesShowTextsDecoded) {
    start();
    open(makeFile("refs.htm", kReferences));
    EXPECT_EQ(firstFolder().data().toString(), QStringLiteral("R&D"));
    EXPECT_EQ(shownTitles(), (std::vector<QString>{QStringLiteral("Tom & Jerry <3"),
                                                   QStringLiteral("café & bar")}));
    selectRow(0);
    EXPECT_EQ(detail().urlBox()->text(), QStringLiteral("http://a/?x=1&y=2"));
    EXPECT_EQ(detail().commentBox()->toPlainText(), QStringLiteral("\"classic\" ★"));
    // The model keeps the file's bytes.
    EXPECT_EQ(listPane().itemData(0)->title(), "Tom &amp; Jerry &lt;3");
}

TEST_F(EncodingTest, TypedTextIsEncodedAndTextLeftAsShownKeepsItsBytes) {
    start();
    const std::string path = makeFile("refs.htm", kReferences);
    open(path);
    EntryRowModel& rows = listPane().rowModel();
    // The typed text goes in through the model as an edit in the list would. The stored title gets
    // its references, and the row still shows the text as typed.
    ASSERT_TRUE(rows.setData(rows.index(0, 0), QStringLiteral("a < b & \"c\""), Qt::EditRole));
    EXPECT_EQ(listPane().itemData(0)->title(), "a &lt; b &amp; &quot;c&quot;");
    EXPECT_EQ(rows.index(0, 0).data().toString(), QStringLiteral("a < b & \"c\""));
    // Left as shown: "&eacute;" and "&#38;" stay as they were written.
    ASSERT_TRUE(rows.setData(rows.index(1, 0), QStringLiteral("café & bar"), Qt::EditRole));
    EXPECT_EQ(listPane().itemData(1)->title(), "caf&eacute; &#38; bar");

    // The detail pane: only the comment changes; the address keeps "&amp;".
    selectRow(0);
    detail().commentBox()->setPlainText(QStringLiteral("<new> & improved"));
    detail().updateButton()->click();
    EXPECT_EQ(listPane().itemData(0)->url(), "http://a/?x=1&amp;y=2");
    EXPECT_EQ(listPane().itemData(0)->comment(), "&lt;new&gt; &amp; improved");

    // Renaming a folder goes through the tree's model and follows the same rule: "Q&A" is stored
    // as "Q&amp;A".
    ASSERT_TRUE(folderModel().setData(firstFolder(), QStringLiteral("Q&A"), Qt::EditRole));
    EXPECT_EQ(tree().nameOf(tree().firstChild(Root())), "Q&amp;A");

    // Dropped links are text from outside too.
    listPane().onLinksDropped({DroppedEntry{"http://c/?a=1&b=2", "x < y", false}});
    // The row where a dropped link lands is not assumed. The entry is looked up by the start of
    // its address, which holds no character that encoding changes.
    Entry* dropped = nullptr;
    for (int row = 0; row < listPane().itemCount(); ++row) {
        if (std::string_view(listPane().itemData(row)->url()).starts_with("http://c/")) {
            dropped = listPane().itemData(row);
        }
    }
    ASSERT_NE(dropped, nullptr);
    EXPECT_EQ(dropped->url(), "http://c/?a=1&amp;b=2");
    EXPECT_EQ(dropped->title(), "x &lt; y");

    ASSERT_TRUE(mainWindow().dispatch(CommandId::FileSave));
    // The saved file has to hold both kinds of title: the typed one with references, and the
    // untouched one with the spelling it was read with.
    const std::string saved = readFile(path);
    EXPECT_NE(saved.find(">a &lt; b &amp; &quot;c&quot;</A>"), std::string::npos);
    EXPECT_NE(saved.find(">caf&eacute; &#38; bar</A>"), std::string::npos);
}

TEST_F(EncodingTest, FindSearchesTheDecodedText) {
    start();
    open(makeFile("refs.htm", kReferences));
    // The search begins in the selected folder, here the root, whose first entry holds the first
    // two texts.
    Folders().selectFolder(Root());
    EXPECT_TRUE(Folders().findInFolders("Tom & Jerry <3", true, true));
    EXPECT_EQ(Folders().findIndex(), 0);
    // The next text lies in entry 0 too, in its address. Without the reset the search would go on
    // after the hit at 0 and pass it by.
    Folders().resetFind();
    EXPECT_TRUE(Folders().findInFolders("x=1&y", true, true));
    Folders().resetFind();
    // The bytes of both entries' titles hold "&amp;" or another reference, but the texts shown
    // hold a plain "&", so this must miss.
    EXPECT_FALSE(Folders().findInFolders("&amp;", true, true));
}

TEST_F(EncodingTest, TheTitleNamesAnEncodingOtherThanUtf8) {
    start();
    open(makeFile("bookmarks.htm", readFile(Fixture("shift_jis.htm"))));
    EXPECT_EQ(caption(), QStringLiteral("bookmarks.htm [Shift_JIS] - Pinbox"));
    EXPECT_EQ(firstFolder().data().toString(), QStringLiteral("日本語のフォルダ"));
    Folders().selectFolder(tree().firstChild(Root()));
    EXPECT_EQ(shownTitles(), (std::vector<QString>{QStringLiteral("ﾆｭｰｽ & 天気～①")}));

    EntryRowModel& rows = listPane().rowModel();
    ASSERT_TRUE(rows.setData(rows.index(0, 0), QStringLiteral("新しい名前"), Qt::EditRole));
    EXPECT_EQ(caption(), QStringLiteral("bookmarks.htm [Shift_JIS]* - Pinbox"));

    // The rename above left the document modified, so opening another file asks first; No lets the
    // change go and the new file open.
    m_prompts.saveAnswers = {Prompts::Answer::No};
    open(makeFile("plain.htm", kReferences));
    EXPECT_EQ(caption(), QStringLiteral("plain.htm - Pinbox"));
    // The save prompt names the file, not the encoding the title adds.
    EXPECT_EQ(m_prompts.asked, (std::vector<QString>{QStringLiteral("bookmarks.htm")}));
}

TEST_F(EncodingTest, FilesInOtherEncodingsShowAndSaveBackByteForByte) {
    start();
    // One sample file, the way to its encoding and the title expected afterwards.
    struct Case {
        const char* file;
        std::optional<CommandId> reopen; // the command that picks the encoding, if any
        const char* caption;
    };
    // The undeclared EUC-JP file is the one that needs a Reopen command; the others come up in the
    // right encoding when opened.
    const Case cases[] = {
        {"shift_jis.htm", std::nullopt, "shift_jis.htm [Shift_JIS] - Pinbox"},
        {"utf-16le.htm", std::nullopt, "utf-16le.htm [UTF-16LE] - Pinbox"},
        {"utf-16be.htm", std::nullopt, "utf-16be.htm [UTF-16BE] - Pinbox"},
        {"euc-jp.htm", commandAt(CommandId::ReopenFirst, 2), "euc-jp.htm [EUC-JP] - Pinbox"},
        {"euc-jp-declared.htm", std::nullopt, "euc-jp-declared.htm [EUC-JP] - Pinbox"},
    };
    // Each pass ends with a save, so the next open finds an unmodified document and has nothing to
    // ask.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string original = readFile(Fixture(c.file));
        const std::string path = makeFile(c.file, original);
        open(path);
        if (c.reopen.has_value()) {
            ASSERT_TRUE(mainWindow().dispatch(*c.reopen));
        }
        EXPECT_EQ(caption(), QString::fromUtf8(c.caption));
        EXPECT_EQ(firstFolder().data().toString(), QStringLiteral("日本語のフォルダ"));
        Folders().selectFolder(tree().firstChild(Root()));
        // Half-width katakana, "～" and "①" are characters on which converters for Japanese
        // encodings are known to differ, so a near match in the conversion table shows up here or
        // in the byte comparison below.
        EXPECT_EQ(shownTitles(), (std::vector<QString>{QStringLiteral("ﾆｭｰｽ & 天気～①")}));
        ASSERT_TRUE(mainWindow().dispatch(CommandId::FileSave));
        EXPECT_EQ(readFile(path), original);
    }
}

TEST_F(EncodingTest, ATitleEditedInAShiftJisFileIsSavedInShiftJis) {
    start();
    const std::string original = readFile(Fixture("shift_jis.htm"));
    const std::string path = makeFile("bookmarks.htm", original);
    open(path);
    Folders().selectFolder(tree().firstChild(Root()));
    EntryRowModel& rows = listPane().rowModel();
    ASSERT_TRUE(rows.setData(rows.index(0, 0), QStringLiteral("新しい名前"), Qt::EditRole));
    ASSERT_TRUE(mainWindow().dispatch(CommandId::FileSave));
    EXPECT_EQ(caption(), QStringLiteral("bookmarks.htm [Shift_JIS] - Pinbox"));

    // The title's line holds "新しい名前" in Shift_JIS; every other line is as
    // it was.
    const std::string newTitle = ">\x90\x56\x82\xB5\x82\xA2\x96\xBC\x91\x4F</A>";
    // Lines are compared as bytes with their ends, so a changed line break counts as a difference
    // too.
    const std::vector<std::string> before = lines(original);
    const std::vector<std::string> after = lines(readFile(path));
    // The loop below indexes both lists with one counter, so a differing count has to end the test
    // here.
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        // The edited entry is recognised by its address, which the edit leaves alone. Its new
        // title is five characters of two bytes each, ten bytes between ">" and "</A>".
        if (before[i].find("https://example.jp/") != std::string::npos) {
            EXPECT_NE(after[i].find(newTitle), std::string::npos) << after[i];
        } else {
            EXPECT_EQ(after[i], before[i]);
        }
    }
}

TEST_F(EncodingTest, ReopenReadsTheFileAgainInTheChosenEncoding) {
    start();
    const std::string path = makeFile("bookmarks.htm", readFile(Fixture("shift_jis.htm")));
    open(path);
    // The Reopen commands are numbered from ReopenFirst: 1 is Shift_JIS, 2 EUC-JP and 3
    // Windows-1252. Offset 0, used at the end, gives a title that names no encoding.
    constexpr CommandId kWindows1252 = commandAt(CommandId::ReopenFirst, 3);
    constexpr CommandId kEucJp = commandAt(CommandId::ReopenFirst, 2);
    constexpr CommandId kShiftJis = commandAt(CommandId::ReopenFirst, 1);

    // In a single-byte encoding the Japanese bytes read as other characters: the file opens, but
    // the folder's name is no longer the Japanese one.
    ASSERT_TRUE(mainWindow().dispatch(kWindows1252));
    EXPECT_EQ(caption(), QStringLiteral("bookmarks.htm [Windows-1252] - Pinbox"));
    EXPECT_EQ(document().fileFormat().encoding, "Windows-1252");
    EXPECT_NE(firstFolder().data().toString(), QStringLiteral("日本語のフォルダ"));
    EXPECT_TRUE(m_prompts.asked.empty()) << "nothing to save, nothing asked";

    // A modified document asks first; Cancel changes nothing.
    ASSERT_TRUE(folderModel().setData(firstFolder(), QStringLiteral("changed"), Qt::EditRole));
    m_prompts.saveAnswers = {Prompts::Answer::Cancel};
    // dispatch tells that the command was carried out, not that the file was read again: it is
    // true here after Cancel and below when the file is refused.
    ASSERT_TRUE(mainWindow().dispatch(kShiftJis));
    EXPECT_EQ(m_prompts.asked.size(), 1u);
    EXPECT_EQ(firstFolder().data().toString(), QStringLiteral("changed"));
    EXPECT_TRUE(document().isModified());

    // No: the changes go and the file is read again.
    m_prompts.saveAnswers = {Prompts::Answer::No};
    ASSERT_TRUE(mainWindow().dispatch(kShiftJis));
    EXPECT_EQ(firstFolder().data().toString(), QStringLiteral("日本語のフォルダ"));
    EXPECT_EQ(caption(), QStringLiteral("bookmarks.htm [Shift_JIS] - Pinbox"));

    // The file is no EUC-JP: refused with a message, the document stays.
    ASSERT_TRUE(mainWindow().dispatch(kEucJp));
    ASSERT_EQ(m_prompts.errors.size(), 1u);
    EXPECT_TRUE(m_prompts.errors.front().contains(QStringLiteral("EUC-JPとして読み込めません")))
        << m_prompts.errors.front().toStdString();
    EXPECT_EQ(firstFolder().data().toString(), QStringLiteral("日本語のフォルダ"));
    EXPECT_EQ(caption(), QStringLiteral("bookmarks.htm [Shift_JIS] - Pinbox"));

    ASSERT_TRUE(mainWindow().dispatch(CommandId::ReopenFirst));
    EXPECT_EQ(caption(), QStringLiteral("bookmarks.htm - Pinbox"));
}

TEST_F(EncodingTest, AnUndecodableFileIsRefusedWhenOpened) {
    start();
    const std::string good = makeFile("good.htm", kReferences);
    open(good);
    // The file declares Shift_JIS, where 0x81 begins a two-byte character whose second byte is at
    // least 0x40. The 0x20 after it makes the title undecodable.
    const std::string bad = makeFile("bad.htm", "<META charset=\"Shift_JIS\">\n<DL><p>\n"
                                                "<DT><A HREF=\"x\">\x81\x20</A>\n</DL><p>\n");
    EXPECT_EQ(m_app->openDocumentFile(bad), DocumentApp::OpenResult::Failed);
    ASSERT_EQ(m_prompts.errors.size(), 1u);
    EXPECT_TRUE(m_prompts.errors.front().contains(QStringLiteral("Shift_JISとして読み込めません")));
    // The failed open must leave the earlier document in place, with its title and its two
    // entries.
    EXPECT_EQ(caption(), QStringLiteral("good.htm - Pinbox"));
    EXPECT_EQ(shownTitles().size(), 2u);
}

} // namespace
