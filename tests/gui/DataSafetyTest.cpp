#include "AppFixture.h"
#include "RecoveryChild.h"

#include "document/BookmarkDocument.h"
#include "document/CommandIds.h"
#include "document/Resource.h"
#include "framework/ErrorText.h"
#include "framework/SafetyTexts.h"
#include "framework/TestSeams.h"
#include "list/BookmarkListPane.h"
#include "model/BookmarkWriter.h"
#include "platform/RecoveryStore.h"
#include "window/MainWindow.h"
#include "window/PinboxApp.h"
#include "window/RecoveryKeeper.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QEvent>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/file.h>
#include <unistd.h>

namespace {

using pinbox::test::AppFixture;
using pinbox::test::readFile;
using pinbox::test::ScriptedPrompts;
using pinbox::test::writeFile;

const std::string kOurs = "<DL><p>\n<DT><A HREF=\"http://one/\">one</A>\n</DL><p>\n";
const std::string kTheirs = "<DL><p>\n<DT><A HREF=\"http://theirs/\">theirs</A>\n</DL><p>\n";
const std::string kOld = "<DL><p>\n<DT><A HREF=\"http://old/\">old</A>\n</DL><p>\n";

// Makes a change as a person does: a new bookmark in the list.
void Change(MainWindow& frame) {
    frame.setActiveView(frame.listPane());
    ASSERT_TRUE(frame.dispatch(CommandId::NewBookmark));
    QApplication::processEvents();
}

bool waitFor(const std::function<bool()>& done) {
    QDeadlineTimer deadline(10000);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return done();
}

class DataSafetyTest : public AppFixture {
protected:
    void SetUp() override {
        m_file = makeFile("marks.htm", kOurs);
        start({QString::fromStdString(m_file)});
        ASSERT_EQ(listTitles(), std::vector<std::string>{"one"});
    }
    QString changedText() const {
        return safety::tr(safety::kChangedOnDisk).arg(QString::fromStdString(m_file));
    }
    void activate() {
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(&mainWindow(), &activate);
        QApplication::processEvents();
    }
    std::string recoveryFolder() const { return m_state / "Pinbox/recovery"; }
    std::size_t recoveryFiles() const {
        std::size_t count = 0;
        if (std::filesystem::exists(recoveryFolder())) {
            for (const auto& entry : std::filesystem::directory_iterator(recoveryFolder())) {
                count += entry.path().extension() == ".html" ? 1 : 0;
            }
        }
        return count;
    }

    std::string m_file;
};

// A file changed by another program since it was read is not overwritten
// unasked: the save says so, and the person reloads it, saves over it, or
// leaves both as they are.
TEST_F(DataSafetyTest, ASaveOverAFileChangedOnDiskAsksFirst) {
    const struct {
        const char* name;
        int answer;
        std::string file;   // what the file holds afterwards ("" for our new version)
        bool modified;      // the document afterwards
        std::string backup; // the .bak afterwards ("" for none)
    } cases[] = {
        {"save over it", 1, "", false, kTheirs},
        {"reload it", 0, kTheirs, false, ""},
        {"cancel", -1, kTheirs, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(m_file, kOurs);
        std::filesystem::remove(backupPathFor(m_file));
        start({QString::fromStdString(m_file)});
        Change(mainWindow());
        writeFile(m_file, kTheirs);
        m_prompts.choicesAsked.clear();
        m_prompts.choices = {c.answer};
        mainWindow().dispatch(CommandId::FileSave);
        // Asked once: the window does not ask again of the same change.
        activate();
        ASSERT_EQ(m_prompts.choicesAsked.size(), 1u);
        EXPECT_EQ(m_prompts.choicesAsked[0], changedText());
        EXPECT_TRUE(m_prompts.errors.empty());
        EXPECT_EQ(document().isModified(), c.modified);
        if (c.file.empty()) {
            EXPECT_NE(readFile(m_file).find("http://one/"), std::string::npos);
            EXPECT_EQ(listTitles().size(), 2u);
        } else {
            EXPECT_EQ(readFile(m_file), c.file);
        }
        if (c.answer == 0) {
            EXPECT_EQ(listTitles(), std::vector<std::string>{"theirs"});
        }
        if (c.backup.empty()) {
            EXPECT_FALSE(std::filesystem::exists(backupPathFor(m_file)));
        } else {
            EXPECT_EQ(readFile(backupPathFor(m_file)), c.backup);
        }
        stop();
    }
}

// The change is told when the window is next activated, once; the window's
// own saves are no change.
TEST_F(DataSafetyTest, AChangeOnDiskIsToldWhenTheWindowIsActivated) {
    Change(mainWindow());
    mainWindow().dispatch(CommandId::FileSave);
    activate();
    EXPECT_TRUE(m_prompts.choicesAsked.empty());

    writeFile(m_file, kTheirs);
    m_prompts.choices = {0};
    activate();
    ASSERT_EQ(m_prompts.choicesAsked.size(), 1u);
    EXPECT_EQ(m_prompts.choicesAsked[0], changedText());
    EXPECT_EQ(listTitles(), std::vector<std::string>{"theirs"});
    EXPECT_FALSE(document().isModified());
    activate();
    EXPECT_EQ(m_prompts.choicesAsked.size(), 1u);

    // Saved over from the question: the file is ours, theirs in the backup.
    Change(mainWindow());
    writeFile(m_file, kOld);
    m_prompts.choices = {1};
    activate();
    ASSERT_EQ(m_prompts.choicesAsked.size(), 2u);
    EXPECT_NE(readFile(m_file).find("http://theirs/"), std::string::npos);
    EXPECT_EQ(readFile(backupPathFor(m_file)), kOld);
    EXPECT_FALSE(document().isModified());

    // Cancelled: asked once, and the next save asks again.
    Change(mainWindow());
    writeFile(m_file, kTheirs + "\n");
    activate();
    activate();
    EXPECT_EQ(m_prompts.choicesAsked.size(), 3u);
    m_prompts.choices = {-1};
    mainWindow().dispatch(CommandId::FileSave);
    EXPECT_EQ(m_prompts.choicesAsked.size(), 4u);
    EXPECT_EQ(readFile(m_file), kTheirs + "\n");

    // A file removed is a change too.
    std::filesystem::remove(m_file);
    activate();
    EXPECT_EQ(m_prompts.choicesAsked.size(), 5u);
}

// In the active window the change is told as soon as the file is written.
TEST_F(DataSafetyTest, AChangeOnDiskIsToldAtOnceInTheActiveWindow) {
    mainWindow().activateWindow();
    QApplication::setActiveWindow(&mainWindow());
    ASSERT_TRUE(waitFor([&] { return mainWindow().isActiveWindow(); }));
    QApplication::processEvents();
    m_prompts.choicesAsked.clear();
    m_prompts.choices = {0};
    writeFile(m_file, kTheirs);
    ASSERT_TRUE(waitFor([&] { return !m_prompts.choicesAsked.empty(); }));
    EXPECT_EQ(m_prompts.choicesAsked[0], changedText());
    EXPECT_EQ(listTitles(), std::vector<std::string>{"theirs"});
}

// What a save cut short left (the file's old content in its journal) is
// offered when the file is opened: restored, kept as it is, or asked about
// again at the next save.
TEST_F(DataSafetyTest, ASaveCutShortIsOfferedBackAtOpen) {
    stop();
    const std::string journal = m_start / ".marks.htm.pinbox-journal";
    const QString asked = safety::tr(safety::kInterrupted)
                              .arg(QString::fromStdString(m_file), QString::fromStdString(journal));
    const struct {
        const char* name;
        int answer;
        std::string title;
        bool journalLeft;
    } cases[] = {
        {"restore the old content", 0, "old", false},
        {"keep the file as it is", 1, "one", false},
        {"cancel", -1, "one", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(m_file, kOurs);
        writeFile(journal, kOld);
        m_prompts.choicesAsked.clear();
        m_prompts.choices = {c.answer};
        start({QString::fromStdString(m_file)});
        ASSERT_EQ(m_prompts.choicesAsked.size(), 1u);
        EXPECT_EQ(m_prompts.choicesAsked[0], asked);
        EXPECT_EQ(listTitles(), std::vector<std::string>{c.title});
        EXPECT_EQ(std::filesystem::exists(journal), c.journalLeft);
        if (c.journalLeft) {
            // The save refuses to overwrite what may be the only whole copy,
            // and asks again.
            Change(mainWindow());
            m_prompts.choices = {1};
            EXPECT_TRUE(mainWindow().dispatch(CommandId::FileSave));
            EXPECT_EQ(m_prompts.choicesAsked.size(), 2u);
            EXPECT_FALSE(std::filesystem::exists(journal));
            EXPECT_FALSE(document().isModified());
            EXPECT_TRUE(m_prompts.errors.empty());
        }
        stop();
    }
}

// A backup that cannot be made stops the save until the person agrees to go
// on without one, and then the save says that it kept none.
TEST_F(DataSafetyTest, ASaveThatCannotKeepABackupAsksAndTells) {
    // A folder with something in it where the backup goes: no file can
    // take its name.
    std::filesystem::create_directories(backupPathFor(m_file) + "/inside");
    Change(mainWindow());
    m_prompts.confirmations = {false};
    mainWindow().dispatch(CommandId::FileSave);
    ASSERT_EQ(m_prompts.confirmationsAsked.size(), 1u);
    EXPECT_TRUE(m_prompts.confirmationsAsked[0].endsWith(
        safety::tr(safety::kAskWithoutBackup).arg(QString()).trimmed()));
    EXPECT_EQ(readFile(m_file), kOurs);
    EXPECT_TRUE(document().isModified());
    EXPECT_TRUE(m_prompts.errors.empty());

    m_prompts.confirmations = {true};
    mainWindow().dispatch(CommandId::FileSave);
    EXPECT_EQ(m_prompts.confirmationsAsked.size(), 2u);
    EXPECT_NE(readFile(m_file), kOurs);
    EXPECT_FALSE(document().isModified());
    ASSERT_EQ(m_prompts.errors.size(), 1u);
    EXPECT_TRUE(m_prompts.errors[0].startsWith(QString::fromStdString(m_file) + u'\n'));
    EXPECT_GT(m_prompts.errors[0].size(), m_file.size() + 1);
}

// A file that another process is saving is not written: the save says it
// is being saved elsewhere.
TEST_F(DataSafetyTest, AFileBeingSavedElsewhereIsSaidToBe) {
    const int held = ::open(m_file.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    Change(mainWindow());
    mainWindow().dispatch(CommandId::FileSave);
    ::close(held);
    const pinbox::IoResult busy = pinbox::IoResult::refusal(
        "cannot save the file", "it is being saved elsewhere", pinbox::IoResult::Kind::Busy);
    ASSERT_EQ(m_prompts.errors.size(), 1u);
    EXPECT_TRUE(m_prompts.errors[0].contains(errorText(busy))) << m_prompts.errors[0].toStdString();
    EXPECT_EQ(readFile(m_file), kOurs);
    EXPECT_TRUE(document().isModified());
    EXPECT_TRUE(mainWindow().dispatch(CommandId::FileSave));
    EXPECT_FALSE(document().isModified());
}

// While the document is modified, a recovery copy follows a few seconds
// after the last change; a save, an undo back to the saved state and a clean
// exit each remove it.
TEST_F(DataSafetyTest, ARecoveryCopyFollowsUnsavedChangesAndGoesWithThem) {
    RecoveryKeeper& keeper = *m_app->recoveryKeeper();
    keeper.setDelay(50);
    Change(mainWindow());
    ASSERT_TRUE(waitFor([&] { return keeper.writes() == 1; }));
    ASSERT_EQ(recoveryFiles(), 1u);
    // Never beside the file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_start.path()),
                            std::filesystem::directory_iterator()),
              1);

    mainWindow().dispatch(CommandId::FileSave);
    EXPECT_EQ(recoveryFiles(), 0u);

    Change(mainWindow());
    ASSERT_TRUE(waitFor([&] { return keeper.writes() == 2; }));
    EXPECT_EQ(recoveryFiles(), 1u);
    mainWindow().undoAction()->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(document().isModified());
    EXPECT_EQ(recoveryFiles(), 0u);

    Change(mainWindow());
    ASSERT_TRUE(waitFor([&] { return keeper.writes() == 3; }));
    EXPECT_EQ(recoveryFiles(), 1u);
    stop();
    EXPECT_EQ(recoveryFiles(), 0u);
}

// A window killed with unsaved changes leaves its recovery copy; the next
// start offers it: opened, it is the document with the changes, not yet
// saved; discarded, it is gone for good.
TEST_F(DataSafetyTest, AKilledWindowsChangesAreOfferedAtTheNextStart) {
    stop();
    const struct {
        const char* name;
        bool untitled;
        int answer;
    } cases[] = {
        {"a file, opened", false, 0},
        {"a file, discarded", false, 1},
        {"a new document, opened", true, 0},
        {"a file, asked about later", false, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(m_file, kOurs);
        const std::string command = "/proc/" + std::to_string(::getpid()) +
                                    "/exe --recovery-child " + (c.untitled ? "" : m_file) +
                                    " >/dev/null 2>&1";
        const int status = std::system(command.c_str());
        // The shell reports a child killed by SIGKILL as 128 + 9.
        ASSERT_TRUE(WIFEXITED(status)) << status;
        ASSERT_EQ(WEXITSTATUS(status), 128 + SIGKILL);
        ASSERT_EQ(recoveryFiles(), 1u);
        EXPECT_EQ(readFile(m_file), kOurs);

        m_prompts.choicesAsked.clear();
        m_prompts.choices = {c.answer};
        start();
        ASSERT_EQ(m_prompts.choicesAsked.size(), 1u);
        const QString original =
            c.untitled ? safety::tr(safety::kUntitledDocument) : QString::fromStdString(m_file);
        EXPECT_TRUE(m_prompts.choicesAsked[0].startsWith(
            safety::tr(safety::kRecoveryFound).section(u'%', 0, 0) + original))
            << m_prompts.choicesAsked[0].toStdString();
        if (c.answer == 0) {
            EXPECT_TRUE(document().isModified());
            EXPECT_EQ(document().pathName(), c.untitled ? std::string() : m_file);
            EXPECT_EQ(listTitles().size(), c.untitled ? 1u : 2u);
            EXPECT_EQ(readFile(m_file), kOurs);
            // Held by this run now: a clean exit removes it.
            EXPECT_EQ(recoveryFiles(), 1u);
        } else if (c.answer == 1) {
            EXPECT_FALSE(document().isModified());
            EXPECT_EQ(recoveryFiles(), 0u);
        } else {
            // Kept, and this run's own copy of the same file does not take
            // its place; the next start asks again, and it is opened.
            stop();
            start({QString::fromStdString(m_file)});
            m_app->recoveryKeeper()->setDelay(50);
            Change(mainWindow());
            Change(mainWindow());
            ASSERT_TRUE(waitFor([&] { return m_app->recoveryKeeper()->writes() == 1; }));
            EXPECT_EQ(recoveryFiles(), 2u);
            stop();
            m_prompts.choicesAsked.clear();
            m_prompts.choices = {0};
            start();
            ASSERT_EQ(m_prompts.choicesAsked.size(), 1u);
            EXPECT_EQ(listTitles().size(), 2u);
            EXPECT_EQ(recoveryFiles(), 1u);
        }
        stop();
        EXPECT_EQ(recoveryFiles(), 0u);
        m_prompts.choicesAsked.clear();
        start();
        EXPECT_TRUE(m_prompts.choicesAsked.empty());
        stop();
    }
}

} // namespace

void runRecoveryChild(const std::string& file) {
    ScriptedPrompts prompts;
    seams().prompts = &prompts;
    PinboxApp app;
    QStringList arguments;
    if (!file.empty()) {
        arguments << QString::fromStdString(file);
    }
    if (!app.initInstance(arguments)) {
        std::_Exit(2);
    }
    QApplication::processEvents();
    app.recoveryKeeper()->setDelay(50);
    Change(*app.mainFrame());
    if (!waitFor([&] { return app.recoveryKeeper()->writes() > 0; })) {
        std::_Exit(3);
    }
    std::raise(SIGKILL);
    std::_Exit(4);
}
