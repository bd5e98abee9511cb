// File names stay the system's bytes from the command line to the recent
// list, which keeps them from the root.

#include "AppFixture.h"

#include "document/BookmarkDocument.h"
#include "document/Resource.h"
#include "platform/IniFile.h"
#include "window/MainWindow.h"
#include "window/PinboxApp.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

using pinbox::test::AppFixture;

const char* const kFile = "<DL><p>\n<DT><A HREF=\"http://one/\">one</A>\n</DL><p>\n";

class FileNamesTest : public AppFixture {
protected:
    void TearDown() override {
        if (m_app != nullptr && document().isModified()) {
            m_prompts.saveAnswers = {Prompts::Answer::No};
        }
    }
    // Where the recent list is kept: the user's configuration, not the
    // start folder.
    std::string profile() const { return m_config / "Pinbox/Pinbox.conf"; }
    void startWith(const std::vector<std::string>& files) {
        stop();
        m_app = std::make_unique<PinboxApp>();
        ASSERT_TRUE(m_app->initInstanceWithFiles(files));
    }
};

// A name that is no UTF-8, given relative to the start folder, opens, and
// the recent list keeps it from the root, so that it opens again from
// anywhere.
TEST_F(FileNamesTest, ANameThatIsNoUtf8OpensAndIsKeptFromTheRoot) {
    ASSERT_EQ(::mkdir((m_start / "sub").c_str(), 0755), 0);
    const std::string name = "caf\xE9 \xFF.htm";
    const std::string path = makeFile(name, kFile);
    for (const std::string& given : {name, "./sub/../" + name}) {
        SCOPED_TRACE(given);
        startWith({given});
        EXPECT_EQ(document().pathName(), path);
        EXPECT_EQ(listTitles(), std::vector<std::string>{"one"});
        EXPECT_EQ(m_app->recentFiles()[0], path);
    }
    stop();
    EXPECT_EQ(readIniString("Recent File List", "File1", "", 4096, profile()), path);
    // Started from another folder, the last file opens again.
    ASSERT_EQ(::chdir((m_start / "sub").c_str()), 0);
    startWith({});
    EXPECT_EQ(document().pathName(), path);
    EXPECT_EQ(listTitles(), std::vector<std::string>{"one"});
    ASSERT_EQ(::chdir(m_start.path().c_str()), 0);
}

// An entry an older version stored relative is dropped: nobody knows the
// folder it was relative to.
TEST_F(FileNamesTest, ARelativeRecentEntryIsDropped) {
    const std::string kept = makeFile("kept.htm", kFile);
    makeFile("relative.htm", kFile);
    ::mkdir((m_config / "Pinbox").c_str(), 0755);
    ASSERT_TRUE(writeIniString("Recent File List", "File1", "relative.htm", profile()));
    ASSERT_TRUE(writeIniString("Recent File List", "File2", kept, profile()));
    startWith({});
    EXPECT_EQ(m_app->recentFiles()[0], kept);
    EXPECT_EQ(m_app->recentFiles()[1], "");
}

} // namespace
