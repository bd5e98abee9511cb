#include "AppFixture.h"

#include "app/MainFrame.h"
#include "app/PinboxApp.h"
#include "app/PinboxDoc.h"

#include <QApplication>

namespace {

using pinbox::test::AppFixture;

const char* const kFile = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
                          "<DL><p>\n"
                          "<DT><A HREF=\"http://first/\">First</A>\n"
                          "</DL><p>\n";

class FrameTest : public AppFixture {};

TEST_F(FrameTest, ANamedFileThatCannotBeOpenedLeavesTheUntitledDocument) {
    Start();
    const std::string last = MakeFile("last.htm", kFile);
    ASSERT_EQ(m_app->OpenDocumentFile(last), CWinApp::OpenResult::Opened);
    Stop();

    const std::string missing = m_start / "no/such/x.htm";
    Start({QString::fromStdString(missing)});
    ASSERT_EQ(m_prompts.errors.size(), 1u);
    EXPECT_TRUE(m_prompts.errors[0].contains(QString::fromStdString(missing)));
    EXPECT_EQ(Doc().GetPathName(), "");
    EXPECT_EQ(Caption(), QStringLiteral("無題 - Pinbox"));
    EXPECT_EQ(m_app->RecentFiles()[0], last);
    Stop();

    // A named file that opens is the one shown, not the last one.
    const std::string named = MakeFile("named.htm", kFile);
    Start({QString::fromStdString(named)});
    EXPECT_EQ(Doc().GetPathName(), named);
    EXPECT_EQ(m_prompts.errors.size(), 1u);
}

} // namespace
