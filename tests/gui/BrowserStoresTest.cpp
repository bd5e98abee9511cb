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
    for (const std::string& name : names(folder)) {
        struct stat info {};
        // Directories are left out, as is a name that stat() cannot follow, such as a symbolic
        // link without a target.
        if (::stat((folder + "/" + name).c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
            // The time is one number of nanoseconds, so 2 s and 5 ns give 2000000005. With it, a
            // file rewritten with the very same bytes still counts as changed.
            state[name] = {readFile(folder + "/" + name),
                           info.st_mtim.tv_sec * 1000000000LL + info.st_mtim.tv_nsec};
        }
    }
    return state;
}

// What a store or file holds, read as the tool reads it.
std::string dumpOfStore(const std::string& path) {
    // Reads into a fresh tree with a root and theme colours like the application's, so that the
    // dump can be compared with docDump() as text.
    FolderTree tree;
    const ThemeColors colors = currentThemeColors();
    Folder* root = ::insertFolder(tree, strings::kRootFolder, FolderKind::Root, kTopLevel, colors);
    stores::StoreResult read = stores::readBrowserStore(path, tree, root, colors);
    // EXPECT and not ASSERT, because an ASSERT cannot leave a function that returns a value. After
    // a failed read the dump shows what the tree holds by then.
    EXPECT_TRUE(read.status.ok) << path << ": " << read.status.reason;
    return dumpTree(tree, root);
}

// Builds two Firefox profiles and one Chromium profile in temporary directories and drives the
// File menu's browser commands on them. The profiles are made in the constructor, so they are in
// place before a test calls start(). A test then compares stateOf() with the snapshots to see
// whether a profile was touched.
class BrowserStoresTest : public AppFixture {
protected:
    BrowserStoresTest() {
        const char* home = std::getenv("HOME");
        m_savedHome = home != nullptr ? home : "";
        ::setenv("HOME", m_home.path().c_str(), 1);
        // Firefox's profile in its usual place, Chromium's in the
        // configuration directory the fixture gives the application.
        const std::string firefox = m_home / ".mozilla";
        ::mkdir(firefox.c_str(), 0700);
        ::mkdir((firefox + "/firefox").c_str(), 0700);
        m_firefox = firefox + "/firefox/abcd.default-release";
        ::mkdir(m_firefox.c_str(), 0700);
        // IsRelative=1 makes Path count from the folder of profiles.ini. The second name has an
        // ampersand, which a menu would take for a shortcut mark unless it is doubled.
        writeFile(firefox + "/firefox/profiles.ini",
                  "[Profile0]\nName=default-release\nIsRelative=1\n"
                  "Path=abcd.default-release\nDefault=1\n\n"
                  "[Profile1]\nName=Work & Play\nIsRelative=1\nPath=efgh.work\n\n"
                  "[General]\nVersion=2\n");
        ::mkdir((firefox + "/firefox/efgh.work").c_str(), 0700);
        writeFile(firefox + "/firefox/efgh.work/places.sqlite",
                  readFile(fixture("firefox-places.sqlite")));
        writeFile(m_firefox + "/places.sqlite", readFile(fixture("firefox-places.sqlite")));
        writeFile(m_firefox + "/favicons.sqlite", readFile(fixture("firefox-favicons.sqlite")));
        m_userData = m_config / "chromium";
        ::mkdir(m_userData.c_str(), 0700);
        m_chromium = m_userData + "/Default";
        ::mkdir(m_chromium.c_str(), 0700);
        // Chromium keeps the display names of its profiles in Local State, so the menu can say
        // "Chromium - Work" for a folder named Default.
        writeFile(m_userData + "/Local State", readFile(fixture("chromium-Local-State")));
        writeFile(m_chromium + "/Bookmarks", readFile(fixture("chromium-Bookmarks")));
        // Taken after the last file is written; an earlier snapshot would differ from the profile
        // even if the program left it alone.
        m_firefoxBefore = stateOf(m_firefox);
        m_chromiumBefore = stateOf(m_chromium);
    }
    ~BrowserStoresTest() override {
        // The application must end while HOME still names the temporary directory and that
        // directory still exists.
        stop();
        ::setenv("HOME", m_savedHome.c_str(), 1);
    }

    BrowserStoreCommands& stores() const { return *mainWindow().storeCommands(); }
    QMenu* fileMenu() const { return mainWindow().menuBar()->actions().front()->menu(); }
    QMenu* submenu(const char* title) const {
        // Looks the title up through the same translation context as the program, so the search
        // does not depend on the language of the run.
        const QString text = QCoreApplication::translate("browserStores", title);
        for (QAction* action : fileMenu()->actions()) {
            if (action->menu() != nullptr && action->text() == text) {
                return action->menu();
            }
        }
        // Records the failure and returns null, since an ASSERT cannot be used in a function with
        // a result; a caller that checks the pointer can stop there.
        ADD_FAILURE() << "no submenu " << title;
        return nullptr;
    }
    // The submenu's item named `text`, as it is when the menu opens.
    QAction* actionNamed(QMenu* menu, const QString& text) const {
        // The menu is not really opened here, so the signal is sent by hand to let the program
        // bring the items up to date before they are searched.
        emit menu->aboutToShow();
        for (QAction* action : menu->actions()) {
            if (action->text() == text) {
                return action;
            }
        }
        ADD_FAILURE() << "no item " << text.toStdString();
        return nullptr;
    }
    QAction* fileItem(const char* title) const {
        return actionNamed(fileMenu(), QCoreApplication::translate("browserStores", title));
    }
    // Opens the profile labelled `label` from the menu and waits for the read.
    void openProfile(const char* label) {
        // The label is compared with the item's raw text, so an ampersand in a profile's name has
        // to be given doubled.
        QAction* item = actionNamed(submenu("Open &Browser Bookmarks"), QString::fromUtf8(label));
        ASSERT_NE(item, nullptr);
        item->trigger();
        // The trigger merely starts the read. The wait keeps the event loop turning until it ends,
        // or fails after ten seconds.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !stores().reading(); }, 10000));
        QApplication::processEvents();
    }
    std::string bookmarks() const { return m_chromium + "/Bookmarks"; }
    std::string docDump() const { return dumpTree(tree(), Root()); }
    // Chromium marks a profile in use by a symbolic link whose target is the host's name, a dash
    // and the process number, as in "box-42". The target need not exist as a file. The call fails
    // when a lock is already there, so a test removes the old one first.
    void lockChromium(long pid) const {
        // One byte less than the array is offered to gethostname(), so the zero at the end stays
        // even when the name is cut off.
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
    start();
    QMenu* open = submenu("Open &Browser Bookmarks");
    ASSERT_NE(open, nullptr);
    emit open->aboutToShow();
    QStringList items;
    for (QAction* action : open->actions()) {
        if (!action->isSeparator()) {
            items << action->text();
        }
    }
    // The ampersand of "Work & Play" comes back doubled, so that the menu shows it as a character.
    EXPECT_EQ(items,
              (QStringList{"Firefox - default-release", "Firefox - Work && Play", "Chromium - Work",
                           QCoreApplication::translate("browserStores", "Choose &File...")}));

    openProfile("Firefox - default-release");
    EXPECT_TRUE(m_prompts.errors.empty());
    EXPECT_EQ(document().title(), "Firefox - default-release");
    EXPECT_TRUE(caption().startsWith("Firefox - default-release"));
    // Without a path the document is untitled, which is why the Save below asks for a name.
    EXPECT_TRUE(document().pathName().empty());
    EXPECT_FALSE(document().isModified());
    EXPECT_EQ(document().storeSource().path, m_firefox);
    EXPECT_TRUE(document().storeSource().chromiumProfile.empty());
    EXPECT_EQ(docDump(), dumpOfStore(m_firefox));
    EXPECT_NE(child(Root(), "Bookmarks Toolbar"), nullptr);

    // Save asks for a name and writes a bookmark file, which reads back the same.
    const std::string saved = m_start / "firefox.html";
    m_prompts.fileNames = {QString::fromStdString(saved)};
    ASSERT_TRUE(mainWindow().dispatch(CommandId::FileSave));
    EXPECT_EQ(document().pathName(), saved);
    EXPECT_EQ(document().title(), "firefox.html");
    // rfind() with position 0 looks at the start of the text alone, so a result of 0 means that
    // the file begins with this line.
    EXPECT_EQ(readFile(saved).rfind("<!DOCTYPE NETSCAPE-Bookmark-file-1>", 0), 0U);
    const std::string dump = docDump();
    // The dump is taken before the restart, because start() replaces the application and the
    // document with it.
    start({QString::fromStdString(saved)});
    EXPECT_EQ(docDump(), dump);
    // Opening and saving left the profile's bytes and file times as they were.
    EXPECT_EQ(stateOf(m_firefox), m_firefoxBefore);
}

TEST_F(BrowserStoresTest, a_file_chosen_by_hand_is_read_and_a_bad_one_is_refused) {
    start({QString::fromStdString(makeFile("mine.html", "<DL><DT><A HREF=\"a\">kept</A></DL>"))});
    const std::string before = docDump();
    // Well-formed JSON that lacks the bookmark roots, so the refusal is about the content and not
    // about the syntax or the file's name.
    const std::string bad = makeFile("Bookmarks", "{\"not\": \"chromium\"}");
    m_prompts.fileNames = {QString::fromStdString(bad)};
    QAction* choose = actionNamed(submenu("Open &Browser Bookmarks"),
                                  QCoreApplication::translate("browserStores", "Choose &File..."));
    ASSERT_NE(choose, nullptr);
    choose->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !stores().reading(); }, 10000));
    QApplication::processEvents();
    ASSERT_EQ(m_prompts.errors.size(), 1U);
    EXPECT_TRUE(m_prompts.errors[0].contains(
        QCoreApplication::translate("browserStores", "it is not a Chromium bookmarks file")));
    // The refused file must leave the open document in place, with its title and its bookmarks.
    EXPECT_EQ(docDump(), before);
    EXPECT_EQ(document().title(), "mine.html");

    m_prompts.fileNames = {QString::fromStdString(bookmarks())};
    choose->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !stores().reading(); }, 10000));
    QApplication::processEvents();
    // Still the one error of the bad file; the second read added none.
    EXPECT_EQ(m_prompts.errors.size(), 1U);
    EXPECT_EQ(docDump(), dumpOfStore(bookmarks()));
    // A file chosen by hand inside a profile is tied to that profile, just as if it had been
    // opened from the menu.
    EXPECT_EQ(document().storeSource().chromiumProfile, m_chromium);
    // The bytes are kept exactly as read. The write-back can compare them with the file to learn
    // whether the browser has changed it since.
    EXPECT_EQ(document().storeSource().bookmarksBytes, readFile(bookmarks()));
    EXPECT_EQ(document().title(), QString::fromStdString(stores::storeTitle(bookmarks())));
    EXPECT_EQ(stateOf(m_chromium), m_chromiumBefore);
}

TEST_F(BrowserStoresTest,
       a_chromium_profile_is_written_back_unless_the_browser_runs_or_it_changed) {
    start();
    openProfile("Chromium - Work");
    ASSERT_EQ(document().storeSource().chromiumProfile, m_chromium);
    const std::string original = readFile(bookmarks());
    QAction* writeBack = fileItem("&Write Back to Browser");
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
    // This number lies above the largest process number Linux gives out, 4194304, so no process
    // can have it.
    lockChromium(999999999);
    Folder* bar = tree().firstChild(Root());
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(child(bar, "Toolbar folder"), nullptr);
    // Gives the document a difference from the profile, so that the write-back below has to change
    // the file.
    document().renameFolder(child(bar, "Toolbar folder"), "Renamed folder");
    writeBack->trigger();
    // No answer is scripted here, so the prompts say yes to the one question asked.
    ASSERT_EQ(m_prompts.confirmationsAsked.size(), 1U);
    EXPECT_TRUE(m_prompts.confirmationsAsked[0].contains("Bookmarks.pinbox-bak"));
    ASSERT_EQ(m_prompts.messages.size(), 1U) << m_prompts.errors.back().toStdString();
    EXPECT_TRUE(m_prompts.messages[0].contains("Chromium - Work"));
    EXPECT_EQ(readFile(m_chromium + "/Bookmarks.pinbox-bak"), original);
    EXPECT_NE(readFile(bookmarks()), original);
    EXPECT_EQ(dumpOfStore(bookmarks()), docDump());
    // After a write the remembered bytes are those of the new file; otherwise the next write-back
    // would take the program's own change for the browser's.
    EXPECT_EQ(document().storeSource().bookmarksBytes, readFile(bookmarks()));

    // The browser changed the file since: asked, and No leaves it.
    const std::string changed = readFile(bookmarks()) + "\n";
    writeFile(bookmarks(), changed);
    // The first answer is for the usual question and the second for the one about the changed
    // file.
    m_prompts.confirmations = {true, false};
    writeBack->trigger();
    // One question from the first write and two from this one, so the new warning is at index 2.
    ASSERT_EQ(m_prompts.confirmationsAsked.size(), 3U);
    EXPECT_EQ(
        m_prompts.confirmationsAsked[2],
        QCoreApplication::translate("browserStores", kChangedSinceRead).arg("Chromium - Work"));
    EXPECT_EQ(readFile(bookmarks()), changed);
    // Yes writes it all the same.
    m_prompts.confirmations = {true, true};
    writeBack->trigger();
    // The refused write gave no message, so this is the second success after the first write-back.
    EXPECT_EQ(m_prompts.messages.size(), 2U);
    EXPECT_EQ(dumpOfStore(bookmarks()), docDump());
}

TEST_F(BrowserStoresTest, any_document_goes_into_a_profile_chosen_and_separators_are_told) {
    start();
    openProfile("Firefox - default-release");
    const std::string firefox = docDump();
    // Takes the first profile offered, which the first question then names as "Chromium - Work". A
    // document read from Firefox has no Chromium profile of its own to go back to.
    m_prompts.choices = {0};
    fileItem("&Write Back to Browser")->trigger();
    ASSERT_EQ(m_prompts.confirmationsAsked.size(), 2U);
    EXPECT_TRUE(m_prompts.confirmationsAsked[0].contains("Chromium - Work"));
    ASSERT_EQ(m_prompts.messages.size(), 1U);
    // The 3 is the number of separators left out; it also picks the plural form of the translated
    // text.
    EXPECT_TRUE(m_prompts.messages[0].contains(
        QCoreApplication::translate("browserStores", kSeparatorsLeft, nullptr, 3)));
    EXPECT_TRUE(fileExists(m_chromium + "/Bookmarks.pinbox-bak"));
    EXPECT_NE(readFile(bookmarks()), m_chromiumBefore.at("Bookmarks").first);
    EXPECT_EQ(stateOf(m_firefox), m_firefoxBefore);
    // The separators are missing from the written file alone; the open document still has them.
    EXPECT_EQ(docDump(), firefox);

    // Cancelled: nothing written.
    const std::string now = readFile(bookmarks());
    // The one scripted choice is used up, so the choice of a profile is now cancelled.
    fileItem("&Write Back to Browser")->trigger();
    EXPECT_EQ(readFile(bookmarks()), now);
}

TEST_F(BrowserStoresTest, saved_for_firefox_restore_reads_back_whole_and_tells_the_steps) {
    start();
    openProfile("Firefox - default-release");
    const std::string target = m_start / "restore.json";
    m_prompts.fileNames = {QString::fromStdString(target)};
    fileItem("Save for Firefox Res&tore...")->trigger();
    ASSERT_TRUE(m_prompts.errors.empty());
    ASSERT_EQ(m_prompts.messages.size(), 1U);
    EXPECT_EQ(m_prompts.messages[0], QCoreApplication::translate("browserStores", kRestoreSteps)
                                         .arg(QString::fromStdString(target)));
    EXPECT_TRUE(m_prompts.messages[0].contains(QString::fromStdString(target)));
    // The restore file keeps each icon's address, not its picture.
    const std::regex icon(R"( @ICON="[^"]*")");
    // The icon attribute is cut from both dumps, up to its closing quote, so everything else must
    // still agree.
    EXPECT_EQ(std::regex_replace(dumpOfStore(target), icon, ""),
              std::regex_replace(docDump(), icon, ""));
    // Saving for Restore is an export: the document does not take the file's name, and its
    // modified state stays as it was.
    EXPECT_TRUE(document().pathName().empty());
    EXPECT_FALSE(document().isModified());

    // A folder that cannot take the file: the error, no file.
    m_prompts.fileNames = {QString::fromStdString(m_start / "missing/restore.json")};
    // The folder "missing" is not created anywhere, so opening the target for writing must fail.
    fileItem("Save for Firefox Res&tore...")->trigger();
    EXPECT_EQ(m_prompts.errors.size(), 1U);
    EXPECT_FALSE(fileExists(m_start / "missing/restore.json"));
}

TEST_F(BrowserStoresTest, every_export_format_has_its_item_and_leaves_the_document_as_it_is) {
    const std::string file = makeFile("marks.html", readFile(fixture("firefox-export.html")));
    start({QString::fromStdString(file)});
    QMenu* exports = submenu("&Export");
    ASSERT_NE(exports, nullptr);
    emit exports->aboutToShow();
    // The loop below pairs items and formats by index, so the menu must have one item for each
    // format, in the same order and without separators.
    ASSERT_EQ(exports->actions().size(), static_cast<qsizetype>(exportFormats().size()));
    for (std::size_t i = 0; i < exportFormats().size(); ++i) {
        const ExportFormatInfo& info = exportFormats()[i];
        const std::string target = m_start / (std::string("out") + info.extension);
        m_prompts.fileNames = {QString::fromStdString(target)};
        exports->actions()[static_cast<qsizetype>(i)]->trigger();
        // The expected text comes from a direct call on the same tree, so this checks that each
        // item runs its own format and writes the text unchanged, not that the format itself is
        // right.
        std::optional<std::string> expected =
            exportText(info.format, tree(), Root(), currentThemeColors());
        ASSERT_TRUE(expected);
        EXPECT_EQ(readFile(target), *expected) << info.name;
    }
    EXPECT_TRUE(m_prompts.errors.empty());
    EXPECT_EQ(document().pathName(), file);
    EXPECT_FALSE(document().isModified());
}

TEST_F(BrowserStoresTest, an_xbel_file_opens_as_a_document_and_is_saved_back_as_xbel) {
    const std::string file = makeFile("marks.html", readFile(fixture("firefox-export.html")));
    start({QString::fromStdString(file)});
    const std::string xbel = m_start / "marks.xbel";
    m_prompts.fileNames = {QString::fromStdString(xbel)};
    // The first Export item is the XBEL one; the file it writes is opened as XBEL below.
    submenu("&Export")->actions().front()->trigger();
    ASSERT_TRUE(fileExists(xbel));
    const std::string exported = readFile(xbel);

    start({QString::fromStdString(xbel)});
    EXPECT_TRUE(m_prompts.errors.empty());
    // The kind found at opening stays with the document, and the plain Save further down uses it
    // to write XBEL again.
    EXPECT_EQ(document().fileFormat().kind, BookmarkFileKind::Xbel);
    EXPECT_NE(child(Root(), "Bookmarks Toolbar"), nullptr);
    // Saved where it came from: XBEL again, the same bytes.
    document().renameFolder(child(Root(), "Bookmarks Toolbar"), "Toolbar");
    ASSERT_TRUE(mainWindow().dispatch(CommandId::FileSave));
    EXPECT_EQ(readFile(xbel).rfind("<?xml", 0), 0U);
    EXPECT_NE(readFile(xbel).find("<title>Toolbar</title>"), std::string::npos);
    // Saved as a bookmark file by its name, and as XBEL again by its name.
    const std::string html = m_start / "again.html";
    // Save As takes the format from the name's ending, so the same document becomes HTML here and
    // XBEL in the next step.
    m_prompts.fileNames = {QString::fromStdString(html)};
    ASSERT_TRUE(mainWindow().dispatch(CommandId::FileSaveAs));
    EXPECT_EQ(readFile(html).rfind("<!DOCTYPE NETSCAPE-Bookmark-file-1>", 0), 0U);
    const std::string back = m_start / "back.xbel";
    m_prompts.fileNames = {QString::fromStdString(back)};
    ASSERT_TRUE(mainWindow().dispatch(CommandId::FileSaveAs));
    EXPECT_EQ(readFile(back).rfind("<?xml", 0), 0U);
    // The folder was renamed after the export, so equal bytes would mean that the change was lost.
    EXPECT_NE(exported, readFile(back));
}

// A Chromium Bookmarks file of `count` bookmarks on the bar.
std::string largeBookmarks(int count) {
    std::string json = R"({"roots":{"bookmark_bar":{"children":[)";
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            json += ',';
        }
        const std::string n = std::to_string(i);
        // The number is padded with zeros to the 12 digits of the guid's last group, so 42 ends it
        // as 000000000042. The ids start at 10 to stay clear of the roots' ids 1, 2 and 3.
        json += R"({"date_added":"13344475600000000","guid":"00000000-0000-4000-8000-)" +
                std::string(12 - n.size(), '0') + n + R"(","id":")" + std::to_string(i + 10) +
                R"(","name":"Page )" + n + R"(","type":"url","url":"https://example.org/)" + n +
                R"("})";
    }
    // Closes the bar's list of children and adds the other two roots, both empty, to complete the
    // file.
    json += R"(],"date_added":"0","guid":"0bc5d13f-2cba-5d74-951f-3f233fe6c908","id":"1",)"
            R"("name":"Bookmarks bar","type":"folder"},)"
            R"("other":{"children":[],"id":"2","name":"Other bookmarks","type":"folder"},)"
            R"("synced":{"children":[],"id":"3","name":"Mobile bookmarks","type":"folder"}},)"
            R"("version":1})";
    return json;
}

TEST_F(BrowserStoresTest, a_long_read_shows_its_progress_and_cancelled_changes_nothing) {
    const std::string file = makeFile("mine.html", "<DL><DT><A HREF=\"a\">kept</A></DL>");
    start({QString::fromStdString(file)});
    const std::string before = docDump();
    const std::string large = m_start / "Bookmarks";
    // So many bookmarks make the read last long enough for the dialog to appear and be cancelled
    // before the read is over.
    writeFile(large, largeBookmarks(300000));
    // The read runs on: the window goes on answering, and the progress
    // shows once the delay is over.
    stores().setProgressDelay(0);
    stores().openStore(large, "Large");
    ASSERT_TRUE(stores().reading());
    ASSERT_TRUE(QTest::qWaitFor([&] { return stores().progressDialog() != nullptr; }, 5000));
    QProgressDialog* progress = stores().progressDialog();
    EXPECT_TRUE(progress->isVisible());
    EXPECT_TRUE(progress->labelText().contains("Large"));
    // The progress dialog has a single button, Cancel, so the first one found is the right one.
    QAbstractButton* cancel = progress->findChild<QAbstractButton*>();
    ASSERT_NE(cancel, nullptr);
    cancel->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !stores().reading(); }, 10000));
    QApplication::processEvents();
    // The dialog is gone once the read has ended, so the pointer taken above must not be used from
    // here on.
    EXPECT_EQ(stores().progressDialog(), nullptr);
    EXPECT_TRUE(m_prompts.errors.empty());
    EXPECT_EQ(docDump(), before);
    EXPECT_EQ(document().pathName(), file);

    // Not cancelled, the same read gives the document.
    stores().openStore(large, "Large");
    // The whole file is read this time, hence the longer limit than after the cancel.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !stores().reading(); }, 20000));
    QApplication::processEvents();
    EXPECT_EQ(document().title(), "Large");
    Folder* bar = tree().firstChild(Root());
    ASSERT_NE(bar, nullptr);
    // Every bookmark of the file has arrived, so the cancelled read before it left nothing behind
    // that cuts this one short or adds to it.
    EXPECT_EQ(tree().contentsOf(bar)->m_itemList.size(), 300000U);
}

} // namespace
} // namespace pinbox::test
