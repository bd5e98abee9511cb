/*
 * Checks the main window around the life of a document: a save that is refused, a file named at
 * start-up, the file dialogs, exceptions in event handlers, and the window placement kept in the
 * ini file. Several tests call start() and stop() more than once, because they check what one run
 * leaves for the next. Questions are answered by scripted prompts, except in the dialog test,
 * where zero timers work the real dialogs from inside their event loops.
 */
#include "AppFixture.h"

#include "document/BookmarkDocument.h"
#include "document/CommandIds.h"
#include "document/Resource.h"
#include "framework/TestSeams.h"
#include "platform/IniFile.h"
#include "window/MainWindow.h"
#include "window/PinboxApp.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using pinbox::test::AppFixture;

const char* const kFile = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
                          "<DL><p>\n"
                          "<DT><A HREF=\"http://first/\">First</A>\n"
                          "</DL><p>\n";

class FrameTest : public AppFixture {
protected:
    std::string windowPos() {
        // The fallback text makes a missing entry show up as "(none)" in a failed comparison.
        return readIniString("Settings", "WindowPos", "(none)", 512, iniPath());
    }
    // Call it before start(), since the window takes its placement from the ini file as it opens.
    void storeWindowPos(const std::string& text) {
        ASSERT_TRUE(writeIniString("Settings", "WindowPos", text, iniPath()));
    }
};

// As an ordinary user while asked for a name, so that a file of mode 0444 is
// one the user may not write; the answer is given with the privileges back.
class ReadOnlyPrompts : public pinbox::test::ScriptedPrompts {
public:
    QString askSaveFileName(QWidget* parent, const QString& proposed, const QString& filter,
                            const QString& extension) override {
        // Counted before anything else, so that the test can tell an error shown ahead of the
        // question from one shown after it.
        errorsBeforeAsking.push_back(errors.size());
        if (dropped) {
            EXPECT_EQ(::seteuid(0), 0);
            dropped = false;
        }
        return ScriptedPrompts::askSaveFileName(parent, proposed, filter, extension);
    }
    // Root may write a file whatever its mode, so the refusal could not be provoked as root. Only
    // the effective id changes, which is what allows the return to 0 later. An ordinary user needs
    // no change, and `dropped` stays false.
    void drop() {
        if (::geteuid() == 0) {
            ASSERT_EQ(::seteuid(65534), 0);
            dropped = true;
        }
    }
    // Covers a test that ends without the question being asked; the tests after it would otherwise
    // run under the lowered id.
    ~ReadOnlyPrompts() override {
        if (dropped) {
            EXPECT_EQ(::seteuid(0), 0);
        }
    }

    std::vector<std::size_t> errorsBeforeAsking;
    bool dropped = false;
};

TEST_F(FrameTest, SavingAFileThatMayNotBeWrittenSaysWhyThenAsksForAName) {
    start();
    ReadOnlyPrompts prompts;
    seams().prompts = &prompts;
    const std::string path = makeFile("locked.htm", kFile);
    // Opens the directory to every user, so that the file's own mode is what forbids the write,
    // not the way to it.
    ASSERT_EQ(::chmod(m_start.path().c_str(), 0777), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    ASSERT_EQ(m_app->openDocumentFile(path), DocumentApp::OpenResult::Opened);
    // Leaves the document modified, so that the cleared flag after the save means something.
    document().updateTitle(true);
    const std::string copy = m_start / "copy.htm";
    prompts.fileNames = {QString::fromStdString(copy)};

    prompts.drop();
    EXPECT_TRUE(mainWindow().dispatch(CommandId::FileSave));
    ASSERT_EQ(prompts.errors.size(), 1u);
    EXPECT_TRUE(prompts.errors[0].contains(QString::fromStdString(path)))
        << prompts.errors[0].toStdString();
    // The message must give the cause, that writing is not permitted, as well as the path.
    EXPECT_TRUE(prompts.errors[0].contains(QStringLiteral("書き込みが許可されていません")));
    // The reason came before the question.
    EXPECT_EQ(prompts.errorsBeforeAsking, (std::vector<std::size_t>{1}));
    // The document now belongs to the copy, while the locked file keeps its old content.
    EXPECT_EQ(document().pathName(), copy);
    EXPECT_FALSE(document().isModified());
    EXPECT_EQ(pinbox::test::readFile(path), kFile);
    EXPECT_NE(pinbox::test::readFile(copy).find("http://first/"), std::string::npos);

    // Cancelling the question leaves the document as it was.
    ASSERT_EQ(m_app->openDocumentFile(path), DocumentApp::OpenResult::Opened);
    document().updateTitle(true);
    // The first question gave the privileges back, so they must be dropped again. The only
    // scripted file name has been used, and this question therefore counts as cancelled. The error
    // list is not cleared in between, hence two entries.
    prompts.drop();
    mainWindow().dispatch(CommandId::FileSave);
    EXPECT_EQ(prompts.errors.size(), 2u);
    EXPECT_EQ(document().pathName(), path);
    EXPECT_TRUE(document().isModified());
    prompts.saveAnswers = {Prompts::Answer::No};
    // Stopped here explicitly, while the local `prompts` that the seams point to still exists.
    stop();
}

TEST_F(FrameTest, ANamedFileThatCannotBeOpenedLeavesTheUntitledDocument) {
    start();
    const std::string last = makeFile("last.htm", kFile);
    ASSERT_EQ(m_app->openDocumentFile(last), DocumentApp::OpenResult::Opened);
    stop();

    // The directories in this path do not exist either, so opening it must fail.
    const std::string missing = m_start / "no/such/x.htm";
    start({QString::fromStdString(missing)});
    ASSERT_EQ(m_prompts.errors.size(), 1u);
    EXPECT_TRUE(m_prompts.errors[0].contains(QString::fromStdString(missing)));
    EXPECT_EQ(document().pathName(), "");
    EXPECT_EQ(caption(), QStringLiteral("無題 - Pinbox"));
    // The failed name must not enter the recent files; the file from the previous run is still
    // first.
    EXPECT_EQ(m_app->recentFiles()[0], last);
    stop();

    // A named file that opens is the one shown, not the last one.
    const std::string named = makeFile("named.htm", kFile);
    start({QString::fromStdString(named)});
    EXPECT_EQ(document().pathName(), named);
    // Errors add up across restarts, so a count still at one means that this start reported none.
    EXPECT_EQ(m_prompts.errors.size(), 1u);
}

// The real file dialogs, answered through their widgets.
TEST_F(FrameTest, FileDialogsOfferBookmarkFilesOfBothExtensionsAndAllFiles) {
    start();
    Prompts dialogs;
    const QStringList expected = {QStringLiteral("Pinboxﾌｧｲﾙ(*.htm *.html)"),
                                  QStringLiteral("XBELﾌｧｲﾙ (*.xbel *.xml)"),
                                  QStringLiteral("すべてのﾌｧｲﾙ (*)")};
    QStringList offered;
    // The dialog blocks its caller, so the timer has to be set first and fires within the dialog's
    // own loop. Rejecting it makes the call return an empty name.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        offered = dialog->nameFilters();
        dialog->reject();
    });
    EXPECT_TRUE(dialogs.askOpenFileName(&mainWindow(), m_app->m_fileFilter).isEmpty());
    EXPECT_EQ(offered, expected);

    const struct {
        const char* typed;
        // The default extension is added only where none was typed: marks becomes marks.htm, while
        // marks.html and notes.txt stay as they are.
        const char* saved;
    } cases[] = {{"marks", "marks.htm"}, {"marks.html", "marks.html"}, {"notes.txt", "notes.txt"}};
    for (const auto& c : cases) {
        offered.clear();
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            offered = dialog->nameFilters();
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            // The field starts with the proposed name, which would otherwise be mixed with the
            // typed one.
            name->clear();
            QTest::keyClicks(name, QString::fromUtf8(c.typed));
            QTest::keyClick(name, Qt::Key_Return);
        });
        QString chosen =
            dialogs.askSaveFileName(&mainWindow(), QString::fromStdString(m_start / "untitled"),
                                    m_app->m_fileFilter, m_app->m_defaultExtension);
        EXPECT_EQ(chosen.toStdString(), m_start / c.saved) << c.typed;
        EXPECT_EQ(offered, expected);
    }
}

// What standard error receives while `body` runs.
template <class Body> std::string CaptureStderr(const pinbox::test::TempDir& directory, Body body) {
    const std::string path = directory / "stderr.txt";
    int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Keeps a second descriptor to the real standard error, needed to put it back once `body` is
    // done.
    int saved = ::dup(STDERR_FILENO);
    ::dup2(file, STDERR_FILENO);
    body();
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    ::close(file);
    return pinbox::test::readFile(path);
}

TEST_F(FrameTest, AnExceptionEscapingAnEventHandlerIsReportedAndTheWindowGoesOn) {
    start();
    QObject sender;
    sender.setObjectName(QStringLiteral("dropper"));
    bool laterRan = false;
    const std::string text = CaptureStderr(m_start, [&] {
        // A zero timer with a context object arrives as a queued call on that object, which is why
        // the report names MetaCall and "dropper". One handler throws a standard exception, whose
        // text is reported, and one an int, which has no text. The third shows that later events
        // are still handled.
        QTimer::singleShot(0, &sender, [] { throw std::runtime_error("the row is gone"); });
        QTimer::singleShot(0, &sender, [] { throw 42; });
        QTimer::singleShot(0, &sender, [&] { laterRan = true; });
        QApplication::processEvents();
        QApplication::processEvents();
    });
    EXPECT_NE(
        text.find(
            "pinbox: an exception escaped the handling of event MetaCall by QObject \"dropper\": "),
        std::string::npos)
        << text;
    EXPECT_NE(text.find(": the row is gone\n"), std::string::npos) << text;
    EXPECT_NE(text.find(": an exception of an unknown type\n"), std::string::npos) << text;
    EXPECT_TRUE(laterRan);
    EXPECT_TRUE(mainWindow().isVisible());
    ASSERT_TRUE(close());
}

TEST_F(FrameTest, ClosingMaximisedKeepsTheNormalPlacementAcrossRestarts) {
    start();
    mainWindow().move(300, 50);
    mainWindow().resize(240, 500);
    QApplication::processEvents();
    mainWindow().showMaximized();
    QApplication::processEvents();
    ASSERT_TRUE(close());
    stop();
    // The last four numbers are left, top, right and bottom of the normal window, not the
    // maximised one: 300 + 240 = 540 and 50 + 500 = 550.
    EXPECT_EQ(windowPos(), "0:3:-1:-1:-1:-1:300:50:540:550");

    // Two rounds, because a run that starts maximised must also save the normal rectangle it was
    // given rather than the one it fills.
    for (int restart = 0; restart < 2; ++restart) {
        start();
        EXPECT_TRUE(mainWindow().isMaximized());
        ASSERT_TRUE(close());
        stop();
        EXPECT_EQ(windowPos(), "0:3:-1:-1:-1:-1:300:50:540:550") << restart;
    }
    start();
    mainWindow().showNormal();
    QApplication::processEvents();
    EXPECT_EQ(mainWindow().pos(), QPoint(300, 50));
    EXPECT_EQ(mainWindow().size(), QSize(240, 500));
}

TEST_F(FrameTest, APlacementOffEveryScreenMovesOntoTheNearestKeepingItsSizeWhereItFits) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // QRect::right() is left + width - 1, so one is added to get the edge just past the area: a
    // width of 1000 from 0 gives 999, then 1000. A 300-wide window moved fully on therefore starts
    // at `right - 300`.
    const int right = area.right() + 1;
    const int bottom = area.bottom() + 1;
    const struct {
        QRect stored;
        QRect shown;
    } cases[] = {
        // Beyond the bottom right, the left, the top: moved wholly on.
        {{QPoint(right + 2000, bottom + 1500), QSize(300, 400)},
         {QPoint(right - 300, bottom - 400), QSize(300, 400)}},
        {{QPoint(area.left() - 5000, area.top() + 20), QSize(300, 400)},
         {QPoint(area.left(), area.top() + 20), QSize(300, 400)}},
        {{QPoint(area.left() + 40, area.top() - 3000), QSize(300, 400)},
         {QPoint(area.left() + 40, area.top()), QSize(300, 400)}},
        // Larger than the screen: shrunk to it.
        {{QPoint(right + 10, area.top()), QSize(area.width() + 50, area.height() + 50)},
         {area.topLeft(), area.size()}},
        // On the screen but larger than it: brought within it.
        {{area.topLeft() + QPoint(40, 30), QSize(area.width() + 300, area.height() + 200)},
         {area.topLeft(), area.size()}},
        // Partly off, but reachable: left where it is.
        {{QPoint(right - 120, area.top() + 30), QSize(300, 400)},
         {QPoint(right - 120, area.top() + 30), QSize(300, 400)}},
    };
    for (const auto& c : cases) {
        char text[128];
        // Right and bottom are stored as left + width and top + height, not as QRect::right() and
        // bottom(), which would each be one less and shrink the window by a pixel.
        std::snprintf(text, sizeof text, "0:1:-1:-1:-1:-1:%d:%d:%d:%d", c.stored.left(),
                      c.stored.top(), c.stored.left() + c.stored.width(),
                      c.stored.top() + c.stored.height());
        storeWindowPos(text);
        start();
        EXPECT_EQ(QRect(mainWindow().pos(), mainWindow().size()), c.shown) << text;
        stop();
    }
}

} // namespace
