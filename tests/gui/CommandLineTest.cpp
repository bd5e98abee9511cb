#include "AppFixture.h"

#include "document/BookmarkDocument.h"
#include "document/CommandIds.h"
#include "document/Resource.h"
#include "window/MainWindow.h"
#include "window/PinboxApp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using pinbox::test::AppFixture;
using pinbox::test::ProgramRun;
using pinbox::test::runProgram;
using pinbox::test::TempDir;

class CommandLineTest : public AppFixture {};

// A file named on the command line that cannot be read gets the message that
// File Open gives for it, and the window starts with a new document.
TEST_F(CommandLineTest, AFileThatCannotBeReadIsReportedAsOpenReportsIt) {
    const std::string missing = m_start / "gone.htm";
    const std::string folder = m_start / "a-folder.htm";
    std::filesystem::create_directory(folder);
    for (const std::string& path : {missing, folder}) {
        SCOPED_TRACE(path);
        m_prompts.errors.clear();
        start({QString::fromStdString(path)});
        ASSERT_EQ(m_prompts.errors.size(), 1u);
        EXPECT_TRUE(m_prompts.errors[0].contains(QString::fromStdString(path)));
        EXPECT_TRUE(document().pathName().empty());
        EXPECT_FALSE(document().isModified());

        m_prompts.fileNames = {QString::fromStdString(path)};
        EXPECT_TRUE(mainWindow().dispatch(CommandId::FileOpen));
        ASSERT_EQ(m_prompts.errors.size(), 2u);
        EXPECT_EQ(m_prompts.errors[1], m_prompts.errors[0]);
        stop();
    }
}

// The program itself, run as a user runs it. Help and the version need no
// display; an option it does not know ends it with status 2.
TEST(PinboxCommandLine, AnswersHelpAndVersionAndRefusesWhatItDoesNotKnow) {
    TempDir dir;
    const std::string noDisplay = "env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY ";
    const std::string offscreen = "env QT_QPA_PLATFORM=offscreen ";
    const struct {
        std::string command;
        int status;
        std::string outHas;
        std::string errHas;
    } cases[] = {
        {noDisplay + PINBOX_PATH " --help", 0, "[FILE]", ""},
        {noDisplay + PINBOX_PATH " -h", 0, "--version", ""},
        {noDisplay + PINBOX_PATH " --version", 0, "pinbox " PINBOX_VERSION "\n", ""},
        {offscreen + PINBOX_PATH " --bogus", 2, "", "pinbox: Unknown option 'bogus'."},
        {offscreen + PINBOX_PATH " one.htm two.htm", 2, "", "Try 'pinbox --help'"},
    };
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.command);
        ProgramRun run = runProgram(dir, expected.command);
        EXPECT_EQ(run.status, expected.status) << run.err;
        EXPECT_NE(run.out.find(expected.outHas), std::string::npos) << run.out;
        EXPECT_NE(run.err.find(expected.errHas), std::string::npos) << run.err;
        if (expected.status != 0) {
            EXPECT_TRUE(run.out.empty()) << run.out;
        }
    }
}

} // namespace
