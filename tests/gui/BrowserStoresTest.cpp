// The browsers' own bookmarks in the window: opened from the profiles found,
// written back to a Chromium profile, saved for Firefox's Restore; and the
// exports and XBEL documents.
#include "AppFixture.h"

#include "document/BookmarkDocument.h"
#include "document/CommandIds.h"
#include "document/Resource.h"
#include "formats/ExportFormat.h"
#include "framework/Colors.h"
#include "model/FolderContents.h"
#include "model/TreeDump.h"
#include "stores/BrowserStore.h"
#include "stores/ChromiumWriteBack.h"
#include "window/BrowserStoreCommands.h"
#include "window/BrowserStoreTexts.h"
#include "window/MainWindow.h"

#include <QAbstractButton>
#include <QMenu>
#include <QMenuBar>
#include <QProgressDialog>
#include <QTest>

#include <cstdlib>
#include <map>
#include <regex>
#include <sys/stat.h>
#include <unistd.h>

namespace pinbox::test {
namespace {

using namespace storeTexts;

std::string fixture(const std::string& name) {
    return std::string(PINBOX_TEST_DATA_DIR) + "/stores/" + name;
}

// Every file of a folder with its bytes and modification time.
std::map<std::string, std::pair<std::string, long long>> stateOf(const std::string& folder) {
    std::map<std::string, std::pair<std::string, long long>> state;
    for (const std::string& name : Names(folder)) {
        struct stat info {};
        if (::stat((folder + "/" + name).c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
            state[name] = {ReadFile(folder + "/" + name),
                           info.st_mtim.tv_sec * 1000000000LL + info.st_mtim.tv_nsec};
        }
    }
    return state;
}

// What a store or file holds, read as the tool reads it.
std::string dumpOfStore(const std::string& path) {
    FolderTree tree;
    const ThemeColors colors = currentSysColors();
    Folder* root =
        ::insertFolder(tree, strings::kRootFolder, kRootImage, kRootImage, kTopLevel, colors);
    stores::StoreResult read = stores::readBrowserStore(path, tree, root, colors);
    EXPECT_TRUE(read.status.ok) << path << ": " << read.status.reason;
    return dumpTree(tree, root);
}

class BrowserStoresTest : public AppFixture {
protected:
    BrowserStoresTest() {
        const char* home = std::getenv("HOME");
        m_savedHome = home != nullptr ? home : "";
        ::setenv("HOME", m_home.Path().c_str(), 1);
        // Firefox's profile in its usual place, Chromium's in the
        // configuration directory the fixture gives the application.
        const std::string firefox = m_home / ".mozilla";
        ::mkdir(firefox.c_str(), 0700);
        ::mkdir((firefox + "/firefox").c_str(), 0700);
        m_firefox = firefox + "/firefox/abcd.default-release";
        ::mkdir(m_firefox.c_str(), 0700);
        WriteFile(firefox + "/firefox/profiles.ini",
                  "[Profile0]\nName=default-release\nIsRelative=1\n"
                  "Path=abcd.default-release\nDefault=1\n\n"
                  "[Profile1]\nName=Work & Play\nIsRelative=1\nPath=efgh.work\n\n"
                  "[General]\nVersion=2\n");
        ::mkdir((firefox + "/firefox/efgh.work").c_str(), 0700);
        WriteFile(firefox + "/firefox/efgh.work/places.sqlite",
                  ReadFile(fixture("firefox-places.sqlite")));
        WriteFile(m_firefox + "/places.sqlite", ReadFile(fixture("firefox-places.sqlite")));
        WriteFile(m_firefox + "/favicons.sqlite", ReadFile(fixture("firefox-favicons.sqlite")));
        m_userData = m_config / "chromium";
        ::mkdir(m_userData.c_str(), 0700);
        m_chromium = m_userData + "/Default";
        ::mkdir(m_chromium.c_str(), 0700);
        WriteFile(m_userData + "/Local State", ReadFile(fixture("chromium-Local-State")));
        WriteFile(m_chromium + "/Bookmarks", ReadFile(fixture("chromium-Bookmarks")));
        m_firefoxBefore = stateOf(m_firefox);
        m_chromiumBefore = stateOf(m_chromium);
    }
    ~BrowserStoresTest() override {
        Stop();
        ::setenv("HOME", m_savedHome.c_str(), 1);
    }

    BrowserStoreCommands& Stores() const { return *Frame().storeCommands(); }
    QMenu* FileMenu() const { return Frame().menuBar()->actions().front()->menu(); }
    QMenu* Submenu(const char* title) const {
        const QString text = QCoreApplication::translate("browserStores", title);
        for (QAction* action : FileMenu()->actions()) {
            if (action->menu() != nullptr && action->text() == text) {
                return action->menu();
            }
        }
        ADD_FAILURE() << "no submenu " << title;
        return nullptr;
    }
    // The submenu's item named `text`, as it is when the menu opens.
    QAction* Item(QMenu* menu, const QString& text) const {
        emit menu->aboutToShow();
        for (QAction* action : menu->actions()) {
            if (action->text() == text) {
                return action;
            }
        }
        ADD_FAILURE() << "no item " << text.toStdString();
        return nullptr;
    }
    QAction* FileItem(const char* title) const {
        return Item(FileMenu(), QCoreApplication::translate("browserStores", title));
    }
    // Opens the profile labelled `label` from the menu and waits for the read.
    void OpenProfile(const char* label) {
        QAction* item = Item(Submenu("Open &Browser Bookmarks"), QString::fromUtf8(label));
        ASSERT_NE(item, nullptr);
        item->trigger();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !Stores().reading(); }, 10000));
        QApplication::processEvents();
    }
    std::string Bookmarks() const { return m_chromium + "/Bookmarks"; }
    std::string DocDump() const { return dumpTree(tree(), Root()); }
    void lockChromium(long pid) const {
        char host[256] = {};
        ::gethostname(host, sizeof host - 1);
        ASSERT_EQ(::symlink((std::string(host) + "-" + std::to_string(pid)).c_str(),
                            (m_userData + "/SingletonLock").c_str()),
                  0);
    }

    TempDir m_home;
    std::string m_savedHome;
    std::string m_firefox;
    std::string m_userData;
    std::string m_chromium;
    std::map<std::string, std::pair<std::string, long long>> m_firefoxBefore;
    std::map<std::string, std::pair<std::string, long long>> m_chromiumBefore;
};

TEST_F(BrowserStoresTest, the_menu_lists_the_profiles_found_and_opens_one_as_an_untitled_document) {
    Start();
    QMenu* open = Submenu("Open &Browser Bookmarks");
    ASSERT_NE(open, nullptr);
    emit open->aboutToShow();
    QStringList items;
    for (QAction* action : open->actions()) {
        if (!action->isSeparator()) {
            items << action->text();
        }
    }
    EXPECT_EQ(items,
              (QStringList{"Firefox - default-release", "Firefox - Work && Play", "Chromium - Work",
                           QCoreApplication::translate("browserStores", "Choose &File...")}));

    OpenProfile("Firefox - default-release");
    EXPECT_TRUE(m_prompts.errors.empty());
    EXPECT_EQ(Doc().title(), "Firefox - default-release");
    EXPECT_TRUE(Caption().startsWith("Firefox - default-release"));
    EXPECT_TRUE(Doc().pathName().empty());
    EXPECT_FALSE(Doc().isModified());
    EXPECT_EQ(Doc().storeSource().path, m_firefox);
    EXPECT_TRUE(Doc().storeSource().chromiumProfile.empty());
    EXPECT_EQ(DocDump(), dumpOfStore(m_firefox));
    EXPECT_NE(Child(Root(), "Bookmarks Toolbar"), nullptr);

    // Save asks for a name and writes a bookmark file, which reads back the same.
    const std::string saved = m_start / "firefox.html";
    m_prompts.fileNames = {QString::fromStdString(saved)};
    ASSERT_TRUE(Frame().dispatch(CommandId::FileSave));
    EXPECT_EQ(Doc().pathName(), saved);
    EXPECT_EQ(Doc().title(), "firefox.html");
    EXPECT_EQ(ReadFile(saved).rfind("<!DOCTYPE NETSCAPE-Bookmark-file-1>", 0), 0U);
    const std::string dump = DocDump();
    Start({QString::fromStdString(saved)});
    EXPECT_EQ(DocDump(), dump);
    EXPECT_EQ(stateOf(m_firefox), m_firefoxBefore);
}

TEST_F(BrowserStoresTest, a_file_chosen_by_hand_is_read_and_a_bad_one_is_refused) {
    Start({QString::fromStdString(MakeFile("mine.html", "<DL><DT><A HREF=\"a\">kept</A></DL>"))});
    const std::string before = DocDump();
    const std::string bad = MakeFile("Bookmarks", "{\"not\": \"chromium\"}");
    m_prompts.fileNames = {QString::fromStdString(bad)};
    QAction* choose = Item(Submenu("Open &Browser Bookmarks"),
                           QCoreApplication::translate("browserStores", "Choose &File..."));
    ASSERT_NE(choose, nullptr);
    choose->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Stores().reading(); }, 10000));
    QApplication::processEvents();
    ASSERT_EQ(m_prompts.errors.size(), 1U);
    EXPECT_TRUE(m_prompts.errors[0].contains(
        QCoreApplication::translate("browserStores", "it is not a Chromium bookmarks file")));
    EXPECT_EQ(DocDump(), before);
    EXPECT_EQ(Doc().title(), "mine.html");

    m_prompts.fileNames = {QString::fromStdString(Bookmarks())};
    choose->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Stores().reading(); }, 10000));
    QApplication::processEvents();
    EXPECT_EQ(m_prompts.errors.size(), 1U);
    EXPECT_EQ(DocDump(), dumpOfStore(Bookmarks()));
    EXPECT_EQ(Doc().storeSource().chromiumProfile, m_chromium);
    EXPECT_EQ(Doc().storeSource().bookmarksBytes, ReadFile(Bookmarks()));
    EXPECT_EQ(Doc().title(), QString::fromStdString(stores::storeTitle(Bookmarks())));
    EXPECT_EQ(stateOf(m_chromium), m_chromiumBefore);
}

TEST_F(BrowserStoresTest,
       a_chromium_profile_is_written_back_unless_the_browser_runs_or_it_changed) {
    Start();
    OpenProfile("Chromium - Work");
    ASSERT_EQ(Doc().storeSource().chromiumProfile, m_chromium);
    const std::string original = ReadFile(Bookmarks());
    QAction* writeBack = FileItem("&Write Back to Browser");
    ASSERT_NE(writeBack, nullptr);

    // A browser that runs with the profile: nothing is written, nothing asked.
    lockChromium(::getpid());
    writeBack->trigger();
    ASSERT_EQ(m_prompts.errors.size(), 1U);
    EXPECT_TRUE(m_prompts.errors[0].contains("Chromium - Work"));
    EXPECT_TRUE(m_prompts.confirmationsAsked.empty());
    EXPECT_EQ(stateOf(m_chromium), m_chromiumBefore);

    // A stale lock is no running browser. The document's change goes back.
    ::unlink((m_userData + "/SingletonLock").c_str());
    lockChromium(999999999);
    Folder* bar = tree().childItem(Root());
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(Child(bar, "Toolbar folder"), nullptr);
    Doc().renameFolder(Child(bar, "Toolbar folder"), "Renamed folder");
    writeBack->trigger();
    ASSERT_EQ(m_prompts.confirmationsAsked.size(), 1U);
    EXPECT_TRUE(m_prompts.confirmationsAsked[0].contains("Bookmarks.pinbox-bak"));
    ASSERT_EQ(m_prompts.messages.size(), 1U) << m_prompts.errors.back().toStdString();
    EXPECT_TRUE(m_prompts.messages[0].contains("Chromium - Work"));
    EXPECT_EQ(ReadFile(m_chromium + "/Bookmarks.pinbox-bak"), original);
    EXPECT_NE(ReadFile(Bookmarks()), original);
    EXPECT_EQ(dumpOfStore(Bookmarks()), DocDump());
    EXPECT_EQ(Doc().storeSource().bookmarksBytes, ReadFile(Bookmarks()));

    // The browser changed the file since: asked, and No leaves it.
    const std::string changed = ReadFile(Bookmarks()) + "\n";
    WriteFile(Bookmarks(), changed);
    m_prompts.confirmations = {true, false};
    writeBack->trigger();
    ASSERT_EQ(m_prompts.confirmationsAsked.size(), 3U);
    EXPECT_EQ(
        m_prompts.confirmationsAsked[2],
        QCoreApplication::translate("browserStores", kChangedSinceRead).arg("Chromium - Work"));
    EXPECT_EQ(ReadFile(Bookmarks()), changed);
    // Yes writes it all the same.
    m_prompts.confirmations = {true, true};
    writeBack->trigger();
    EXPECT_EQ(m_prompts.messages.size(), 2U);
    EXPECT_EQ(dumpOfStore(Bookmarks()), DocDump());
}

TEST_F(BrowserStoresTest, any_document_goes_into_a_profile_chosen_and_separators_are_told) {
    Start();
    OpenProfile("Firefox - default-release");
    const std::string firefox = DocDump();
    m_prompts.choices = {0};
    FileItem("&Write Back to Browser")->trigger();
    ASSERT_EQ(m_prompts.confirmationsAsked.size(), 2U);
    EXPECT_TRUE(m_prompts.confirmationsAsked[0].contains("Chromium - Work"));
    ASSERT_EQ(m_prompts.messages.size(), 1U);
    EXPECT_TRUE(m_prompts.messages[0].contains(
        QCoreApplication::translate("browserStores", kSeparatorsLeft, nullptr, 3)));
    EXPECT_TRUE(FileExists(m_chromium + "/Bookmarks.pinbox-bak"));
    EXPECT_NE(ReadFile(Bookmarks()), m_chromiumBefore.at("Bookmarks").first);
    EXPECT_EQ(stateOf(m_firefox), m_firefoxBefore);
    EXPECT_EQ(DocDump(), firefox);

    // Cancelled: nothing written.
    const std::string now = ReadFile(Bookmarks());
    FileItem("&Write Back to Browser")->trigger();
    EXPECT_EQ(ReadFile(Bookmarks()), now);
}

TEST_F(BrowserStoresTest, saved_for_firefox_restore_reads_back_whole_and_tells_the_steps) {
    Start();
    OpenProfile("Firefox - default-release");
    const std::string target = m_start / "restore.json";
    m_prompts.fileNames = {QString::fromStdString(target)};
    FileItem("Save for Firefox Res&tore...")->trigger();
    ASSERT_TRUE(m_prompts.errors.empty());
    ASSERT_EQ(m_prompts.messages.size(), 1U);
    EXPECT_EQ(m_prompts.messages[0], QCoreApplication::translate("browserStores", kRestoreSteps)
                                         .arg(QString::fromStdString(target)));
    EXPECT_TRUE(m_prompts.messages[0].contains(QString::fromStdString(target)));
    // The restore file keeps each icon's address, not its picture.
    const std::regex icon(R"( @ICON="[^"]*")");
    EXPECT_EQ(std::regex_replace(dumpOfStore(target), icon, ""),
              std::regex_replace(DocDump(), icon, ""));
    EXPECT_TRUE(Doc().pathName().empty());
    EXPECT_FALSE(Doc().isModified());

    // A folder that cannot take the file: the error, no file.
    m_prompts.fileNames = {QString::fromStdString(m_start / "missing/restore.json")};
    FileItem("Save for Firefox Res&tore...")->trigger();
    EXPECT_EQ(m_prompts.errors.size(), 1U);
    EXPECT_FALSE(FileExists(m_start / "missing/restore.json"));
}

TEST_F(BrowserStoresTest, every_export_format_has_its_item_and_leaves_the_document_as_it_is) {
    const std::string file = MakeFile("marks.html", ReadFile(fixture("firefox-export.html")));
    Start({QString::fromStdString(file)});
    QMenu* exports = Submenu("&Export");
    ASSERT_NE(exports, nullptr);
    emit exports->aboutToShow();
    ASSERT_EQ(exports->actions().size(), static_cast<qsizetype>(exportFormats().size()));
    for (std::size_t i = 0; i < exportFormats().size(); ++i) {
        const ExportFormatInfo& info = exportFormats()[i];
        const std::string target = m_start / (std::string("out") + info.extension);
        m_prompts.fileNames = {QString::fromStdString(target)};
        exports->actions()[static_cast<qsizetype>(i)]->trigger();
        std::optional<std::string> expected =
            exportText(info.format, tree(), Root(), currentSysColors());
        ASSERT_TRUE(expected);
        EXPECT_EQ(ReadFile(target), *expected) << info.name;
    }
    EXPECT_TRUE(m_prompts.errors.empty());
    EXPECT_EQ(Doc().pathName(), file);
    EXPECT_FALSE(Doc().isModified());
}

TEST_F(BrowserStoresTest, an_xbel_file_opens_as_a_document_and_is_saved_back_as_xbel) {
    const std::string file = MakeFile("marks.html", ReadFile(fixture("firefox-export.html")));
    Start({QString::fromStdString(file)});
    const std::string xbel = m_start / "marks.xbel";
    m_prompts.fileNames = {QString::fromStdString(xbel)};
    Submenu("&Export")->actions().front()->trigger();
    ASSERT_TRUE(FileExists(xbel));
    const std::string exported = ReadFile(xbel);

    Start({QString::fromStdString(xbel)});
    EXPECT_TRUE(m_prompts.errors.empty());
    EXPECT_EQ(Doc().fileFormat().kind, BookmarkFileKind::Xbel);
    EXPECT_NE(Child(Root(), "Bookmarks Toolbar"), nullptr);
    // Saved where it came from: XBEL again, the same bytes.
    Doc().renameFolder(Child(Root(), "Bookmarks Toolbar"), "Toolbar");
    ASSERT_TRUE(Frame().dispatch(CommandId::FileSave));
    EXPECT_EQ(ReadFile(xbel).rfind("<?xml", 0), 0U);
    EXPECT_NE(ReadFile(xbel).find("<title>Toolbar</title>"), std::string::npos);
    // Saved as a bookmark file by its name, and as XBEL again by its name.
    const std::string html = m_start / "again.html";
    m_prompts.fileNames = {QString::fromStdString(html)};
    ASSERT_TRUE(Frame().dispatch(CommandId::FileSaveAs));
    EXPECT_EQ(ReadFile(html).rfind("<!DOCTYPE NETSCAPE-Bookmark-file-1>", 0), 0U);
    const std::string back = m_start / "back.xbel";
    m_prompts.fileNames = {QString::fromStdString(back)};
    ASSERT_TRUE(Frame().dispatch(CommandId::FileSaveAs));
    EXPECT_EQ(ReadFile(back).rfind("<?xml", 0), 0U);
    EXPECT_NE(exported, ReadFile(back));
}

// A Chromium Bookmarks file of `count` bookmarks on the bar.
std::string largeBookmarks(int count) {
    std::string json = R"({"roots":{"bookmark_bar":{"children":[)";
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            json += ',';
        }
        const std::string n = std::to_string(i);
        json += R"({"date_added":"13344475600000000","guid":"00000000-0000-4000-8000-)" +
                std::string(12 - n.size(), '0') + n + R"(","id":")" + std::to_string(i + 10) +
                R"(","name":"Page )" + n + R"(","type":"url","url":"https://example.org/)" + n +
                R"("})";
    }
    json += R"(],"date_added":"0","guid":"0bc5d13f-2cba-5d74-951f-3f233fe6c908","id":"1",)"
            R"("name":"Bookmarks bar","type":"folder"},)"
            R"("other":{"children":[],"id":"2","name":"Other bookmarks","type":"folder"},)"
            R"("synced":{"children":[],"id":"3","name":"Mobile bookmarks","type":"folder"}},)"
            R"("version":1})";
    return json;
}

TEST_F(BrowserStoresTest, a_long_read_shows_its_progress_and_cancelled_changes_nothing) {
    const std::string file = MakeFile("mine.html", "<DL><DT><A HREF=\"a\">kept</A></DL>");
    Start({QString::fromStdString(file)});
    const std::string before = DocDump();
    const std::string large = m_start / "Bookmarks";
    WriteFile(large, largeBookmarks(300000));
    // The read runs on: the window goes on answering, and the progress
    // shows once the delay is over.
    Stores().setProgressDelay(0);
    Stores().openStore(large, "Large");
    ASSERT_TRUE(Stores().reading());
    ASSERT_TRUE(QTest::qWaitFor([&] { return Stores().progressDialog() != nullptr; }, 5000));
    QProgressDialog* progress = Stores().progressDialog();
    EXPECT_TRUE(progress->isVisible());
    EXPECT_TRUE(progress->labelText().contains("Large"));
    QAbstractButton* cancel = progress->findChild<QAbstractButton*>();
    ASSERT_NE(cancel, nullptr);
    cancel->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Stores().reading(); }, 10000));
    QApplication::processEvents();
    EXPECT_EQ(Stores().progressDialog(), nullptr);
    EXPECT_TRUE(m_prompts.errors.empty());
    EXPECT_EQ(DocDump(), before);
    EXPECT_EQ(Doc().pathName(), file);

    // Not cancelled, the same read gives the document.
    Stores().openStore(large, "Large");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Stores().reading(); }, 20000));
    QApplication::processEvents();
    EXPECT_EQ(Doc().title(), "Large");
    Folder* bar = tree().childItem(Root());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(tree().itemData(bar)->m_itemList.size(), 300000U);
}

} // namespace
} // namespace pinbox::test
