#include "AppFixture.h"

#include "diag/DebugLog.h"
#include "list/BookmarkListPane.h"
#include "platform/IniFile.h"
#include "window/MainWindow.h"
#include "window/PinboxApp.h"
#include "window/SettingsLocation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using pinbox::test::AppFixture;
using pinbox::test::readFile;
using pinbox::test::TempDir;
using pinbox::test::writeFile;

class SettingsPlaceTest : public AppFixture {};

// An older version's settings, with a comment and a section of its own that
// the program does not know, and CR LF lines: carried over byte for byte.
const std::string kOldSettings = "; kept by hand\r\n"
                                 "[Settings]\r\n"
                                 "ListStyleID=1\r\n"
                                 "\r\n"
                                 "[Mine]\r\n"
                                 "Key = spaced value\r\n";

// What start-up leaves of them: it adds its options to [Settings] but keeps
// the rest as it was.
void expectKept(const std::string& bytes) {
    EXPECT_EQ(bytes.rfind("; kept by hand\r\n[Settings]\r\nListStyleID=1\r\n", 0), 0u) << bytes;
    EXPECT_NE(bytes.find("\r\n\r\n[Mine]\r\nKey = spaced value\r\n"), std::string::npos) << bytes;
}

// Settings go to the configuration folder; the start directory gets nothing.
TEST_F(SettingsPlaceTest, SettingsAreKeptInTheConfigurationFolder) {
    start();
    EXPECT_EQ(m_app->m_iniFile, iniPath());
    ASSERT_TRUE(close());
    stop();
    EXPECT_TRUE(std::filesystem::exists(iniPath()));
    EXPECT_FALSE(std::filesystem::exists(m_start / "Pinbox.ini"));
}

// An old Pinbox.ini in the start directory is read once into the new place
// and left alone; once the new file is there, the old one is not read again.
TEST_F(SettingsPlaceTest, AnOldFileInTheStartDirectoryIsCarriedOverOnce) {
    std::filesystem::remove(iniPath());
    writeFile(m_start / "Pinbox.ini", kOldSettings);
    {
        // Carried over before anything is read from it, byte for byte.
        PinboxApp app;
        EXPECT_EQ(readFile(iniPath()), kOldSettings);
    }
    start();
    expectKept(readFile(iniPath()));
    EXPECT_EQ(listPane().viewType(), ListViewType::SmallIcons);
    stop();
    EXPECT_EQ(readFile(m_start / "Pinbox.ini"), kOldSettings);

    writeFile(m_start / "Pinbox.ini", "[Settings]\r\nListStyleID=0\r\n");
    start();
    EXPECT_EQ(listPane().viewType(), ListViewType::SmallIcons);
    stop();
    EXPECT_EQ(readFile(iniPath()).find("ListStyleID=0"), std::string::npos);
}

// --settings, and the environment variable, name another file; neither the
// configuration folder nor the start directory is used then.
TEST_F(SettingsPlaceTest, AnotherSettingsFileCanBeChosen) {
    std::filesystem::remove(iniPath());
    writeFile(m_start / "Pinbox.ini", "[Settings]\r\nListStyleID=0\r\n");
    TempDir elsewhere;
    const struct {
        const char* name;
        bool byOption;
    } cases[] = {{"--settings", true}, {kSettingsVariable, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string chosen = elsewhere / (std::string(c.name) + ".ini");
        writeFile(chosen, kOldSettings);
        if (c.byOption) {
            start({}, chosen);
        } else {
            ::setenv(kSettingsVariable, chosen.c_str(), 1);
            start();
        }
        EXPECT_EQ(m_app->m_iniFile, chosen);
        EXPECT_EQ(listPane().viewType(), ListViewType::SmallIcons);
        ASSERT_TRUE(close());
        stop();
        ::unsetenv(kSettingsVariable);
        expectKept(readFile(chosen));
        EXPECT_FALSE(std::filesystem::exists(iniPath()));
    }
}

// DEBUG.INI is read from the configuration folder and the log goes to the
// state folder.
TEST_F(SettingsPlaceTest, TheDebugLogSwitchAndLogLiveInTheUsersFolders) {
    writeFile(m_config / "Pinbox/DEBUG.INI", "[Pinbox]\nDebugLevel=1\n");
    start();
    EXPECT_EQ(m_app->m_debugLevel, 1);
    debugPrintf(1, "%s", "hello");
    stop();
    TempDir empty;
    int off = 0;
    debugInitInDirectory(empty.path(), "Pinbox", &off);
    EXPECT_NE(readFile(m_state / "Pinbox/Pinbox.LOG").find("hello"), std::string::npos);
}

} // namespace
