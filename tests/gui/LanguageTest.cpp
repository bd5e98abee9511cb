#include "AppFixture.h"

#include "document/CommandIds.h"
#include "folders/FolderPane.h"
#include "framework/Language.h"
#include "list/BookmarkListPane.h"
#include "window/MainWindow.h"
#include "window/PinboxApp.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>

namespace {

using pinbox::test::AppFixture;

// An environment of the variables given, the others unset.
language::Environment environmentOf(std::map<std::string, std::string> variables) {
    return [variables = std::move(variables)](const char* name) -> const char* {
        auto found = variables.find(name);
        return found != variables.end() ? found->second.c_str() : nullptr;
    };
}

// The window started as under a locale of LANG=`lang`; the tests' own
// language comes back when the test ends.
class LanguageTest : public AppFixture {
protected:
    ~LanguageTest() override { language::install(QString::fromLatin1(language::kJapanese)); }

    void startIn(const char* lang) {
        language::install(language::choose(language::requested(environmentOf({{"LANG", lang}}))));
        start();
    }

    // The menu bar's menu whose title is `title`.
    QMenu* Menu(const QString& title) const {
        for (QAction* action : mainWindow().menuBar()->actions()) {
            if (action->text() == title) {
                return action->menu();
            }
        }
        return nullptr;
    }
};

QStringList texts(const QMenu& menu) {
    QStringList texts;
    for (const QAction* action : menu.actions()) {
        if (!action->isSeparator()) {
            texts << action->text();
        }
    }
    return texts;
}

// The access keys of `menu` and its submenus that more than one item has.
QStringList clashingKeys(const QMenu& menu) {
    QStringList clashes;
    std::set<QChar> keys;
    for (const QAction* action : menu.actions()) {
        const QString text = action->text();
        const qsizetype amp = text.indexOf(u'&');
        if (amp >= 0 && amp + 1 < text.size() && !keys.insert(text[amp + 1].toLower()).second) {
            clashes << menu.title() + u'/' + text;
        }
        if (action->menu() != nullptr) {
            clashes << clashingKeys(*action->menu());
        }
    }
    return clashes;
}

// The context menu a key opens on `target`, as its texts and clashing keys.
struct ContextMenu {
    QStringList texts;
    QStringList clashes;
};
ContextMenu openContextMenu(QWidget* target) {
    ContextMenu seen;
    QTimer::singleShot(50, [&seen] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu != nullptr) {
            seen.texts = texts(*menu);
            seen.clashes = clashingKeys(*menu);
            menu->close();
        }
    });
    QTest::keyClick(target, Qt::Key_Menu);
    return seen;
}

// A locale that is not Japanese gets English, a Japanese one the texts as
// they always were: the menus, the context menus, the names of changes.
TEST_F(LanguageTest, TheWindowSpeaksJapaneseToAJapaneseLocaleAndEnglishToOthers) {
    struct Case {
        const char* lang;
        QStringList menus;
        QStringList fileItems;
        QStringList editItems;
        QString listMenuFirst;
        QString newFolder;
    };
    const Case cases[] = {
        {"ja_JP.UTF-8",
         {"ﾌｧｲﾙ(&F)", "編集(&E)", "表示(&V)", "ﾍﾙﾌﾟ(&H)"},
         {"新規作成(&N)", "開く(&O)...", "上書き保存(&S)", "名前を付けて保存(&A)...",
          "ﾌｧｲﾙを統合(&M)...", "ﾌﾞﾗｳｻﾞのﾌﾞｯｸﾏｰｸを開く(&B)", "ﾌﾞﾗｳｻﾞに書き戻す(&W)",
          "Firefox の復元用に保存(&T)...", "ｴｸｽﾎﾟｰﾄ(&E)", "ｴﾝｺｰﾃﾞｨﾝｸﾞを指定して開き直す(&R)",
          "最後に開いたﾌｧｲﾙを自動的に開く(&L)", "最近使ったﾌｧｲﾙ(&F)", "終了(&X)"},
         {"元に戻す(&U)", "やり直し(&R)", "切り取り(&T)", "コピー(&C)", "貼り付け(&P)",
          "検索(&F)...", "重複を探す(&D)", "重複(&G)", "ｱﾄﾞﾚｽの比較(&A)", "ﾘﾝｸ(&K)"},
         "開く(&O)",
         "新しいﾌｫﾙﾀﾞ"},
        {"en_US.UTF-8",
         {"&File", "&Edit", "&View", "&Help"},
         {"&New", "&Open...", "&Save", "Save &As...", "&Merge File...", "Open &Browser Bookmarks",
          "&Write Back to Browser", "Save for Firefox Res&tore...", "&Export",
          "&Reopen with Encoding", "Open the &Last File at Start", "Recent &Files", "E&xit"},
         {"&Undo", "&Redo", "Cu&t", "&Copy", "&Paste", "&Find...", "Find &Duplicates",
          "Duplicate &Groups", "Compare &Addresses", "Lin&ks"},
         "&Open",
         "New Folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        startIn(c.lang);
        QStringList menus;
        for (QAction* action : mainWindow().menuBar()->actions()) {
            menus << action->text();
        }
        EXPECT_EQ(menus, c.menus);
        ASSERT_NE(Menu(c.menus[0]), nullptr);
        EXPECT_EQ(texts(*Menu(c.menus[0])), c.fileItems);
        ASSERT_NE(Menu(c.menus[1]), nullptr);
        EXPECT_EQ(texts(*Menu(c.menus[1])), c.editItems);
        for (const QString& title : c.menus) {
            EXPECT_EQ(clashingKeys(*Menu(title)), QStringList()) << title.toStdString();
        }

        const ContextMenu list = openContextMenu(listPane().activeItemView());
        ASSERT_FALSE(list.texts.isEmpty());
        EXPECT_EQ(list.texts.front(), c.listMenuFirst);
        EXPECT_EQ(list.clashes, QStringList());
        Folders().setFocus();
        const ContextMenu folders = openContextMenu(&Folders());
        EXPECT_FALSE(folders.texts.isEmpty());
        EXPECT_EQ(folders.clashes, QStringList());

        // A new folder's default name, and the change's name in Undo.
        mainWindow().dispatch(CommandId::NewSubfolder);
        QApplication::processEvents();
        EXPECT_NE(child(Root(), c.newFolder.toStdString()), nullptr);
        stop();
    }
}

// Qt's own texts come in the same language: the message box's buttons.
TEST_F(LanguageTest, QtsOwnButtonsFollowTheLanguage) {
    struct Case {
        const char* lang;
        QString yes;
        QString no;
    };
    const Case cases[] = {
        {"ja_JP.UTF-8", "はい(&Y)", "いいえ(&N)"},
        {"en_US.UTF-8", "&Yes", "&No"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        startIn(c.lang);
        QString yes;
        QString no;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            yes = box->button(QMessageBox::Yes)->text();
            no = box->button(QMessageBox::No)->text();
            box->button(QMessageBox::No)->click();
        });
        Prompts real;
        EXPECT_FALSE(real.askYesNo(&mainWindow(), QStringLiteral("?")));
        EXPECT_EQ(yes, c.yes);
        EXPECT_EQ(no, c.no);
        stop();
    }
}

// Why a file cannot be opened is said in the window's language; the
// system's own words for an error stay as the system gives them.
TEST_F(LanguageTest, ErrorsAreSaidInTheWindowsLanguage) {
    struct Case {
        const char* lang;
        QString missing;
        QString folder;
        QString noBookmarks;
    };
    const QString system = QString::fromLocal8Bit(std::strerror(ENOENT));
    const Case cases[] = {
        {"ja_JP.UTF-8", "ﾌｧｲﾙを開けません: " + system,
         "ﾌｧｲﾙを開けません: 通常のﾌｧｲﾙではなくﾌｫﾙﾀﾞです", "ﾌﾞｯｸﾏｰｸﾌｧｲﾙではありません"},
        {"en_US.UTF-8", "Cannot open the file: " + system,
         "Cannot open the file: it is a folder, not a regular file",
         "The file is not a bookmark file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        startIn(c.lang);
        const std::string missing = m_start / "missing.htm";
        const std::string folder = m_start / "folder.htm";
        std::filesystem::create_directory(folder);
        const std::string binary =
            makeFile("picture.htm", std::string("\x89PNG\r\n\x1a\n\0\0", 10));
        m_prompts.errors.clear();
        for (const std::string& path : {missing, folder, binary}) {
            EXPECT_EQ(m_app->openDocumentFile(path), DocumentApp::OpenResult::Failed) << path;
        }
        const QStringList expected{QString::fromStdString(missing) + u'\n' + c.missing,
                                   QString::fromStdString(folder) + u'\n' + c.folder,
                                   QString::fromStdString(binary) + u'\n' + c.noBookmarks};
        EXPECT_EQ(QStringList(m_prompts.errors.begin(), m_prompts.errors.end()), expected);
        stop();
    }
}

// The language is the first one asked for that Pinbox has: LANGUAGE's list
// first unless the locale is C or POSIX, then LC_ALL, LC_MESSAGES and LANG,
// the first of them set.
TEST(LanguageChoice, FollowsTheUsualOrderOfTheEnvironment) {
    struct Case {
        std::map<std::string, std::string> variables;
        const char* chosen;
    };
    const Case cases[] = {
        {{}, "en"},
        {{{"LANG", "ja_JP.UTF-8"}}, "ja"},
        {{{"LANG", "ja_JP.eucJP"}}, "ja"},
        {{{"LANG", "ja"}}, "ja"},
        {{{"LANG", "de_DE.UTF-8"}}, "en"},
        {{{"LANG", "C"}}, "en"},
        {{{"LC_MESSAGES", "ja_JP.UTF-8"}, {"LANG", "en_US.UTF-8"}}, "ja"},
        {{{"LC_MESSAGES", "en_US.UTF-8"}, {"LANG", "ja_JP.UTF-8"}}, "en"},
        {{{"LC_ALL", "en_GB.UTF-8"}, {"LC_MESSAGES", "ja_JP.UTF-8"}}, "en"},
        {{{"LC_ALL", "ja_JP.UTF-8"}, {"LANG", "en_US.UTF-8"}}, "ja"},
        // LANGUAGE: its first language that Pinbox has wins.
        {{{"LANGUAGE", "ja:en"}, {"LANG", "en_US.UTF-8"}}, "ja"},
        {{{"LANGUAGE", "fr_FR:de:ja_JP"}, {"LANG", "en_US.UTF-8"}}, "ja"},
        {{{"LANGUAGE", "fr:en_GB:ja"}, {"LANG", "ja_JP.UTF-8"}}, "en"},
        {{{"LANGUAGE", "fr:de"}, {"LANG", "ja_JP.UTF-8"}}, "ja"},
        {{{"LANGUAGE", "::ja::"}, {"LANG", "de_DE.UTF-8"}}, "ja"},
        {{{"LANGUAGE", "en"}, {"LC_ALL", "ja_JP.UTF-8"}}, "en"},
        // ... but not in the C or POSIX locale, nor with no locale at all.
        {{{"LANGUAGE", "ja"}, {"LANG", "C"}}, "en"},
        {{{"LANGUAGE", "ja"}, {"LC_ALL", "POSIX"}, {"LANG", "en_US.UTF-8"}}, "en"},
        {{{"LANGUAGE", "ja"}}, "en"},
        {{{"LANGUAGE", "ja"}, {"LANG", "C.UTF-8"}}, "ja"},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const auto& [name, value] : c.variables) {
            shown += name + '=' + value + ' ';
        }
        EXPECT_EQ(language::choose(language::requested(environmentOf(c.variables))),
                  QString::fromLatin1(c.chosen))
            << shown;
    }
}

} // namespace
