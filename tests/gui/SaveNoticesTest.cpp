// What a save asks and tells besides its errors: the name of an untitled
// document, a declaration of another charset, a backup that could not be kept.

#include "AppFixture.h"

#include "document/BookmarkDocument.h"
#include "document/CommandIds.h"
#include "document/Resource.h"
#include "list/BookmarkListPane.h"
#include "window/MainWindow.h"
#include "window/PinboxApp.h"

#include <sys/stat.h>

namespace {

using pinbox::test::AppFixture;
using pinbox::test::readFile;

const char* const kFile = "<DL><p>\n<DT><A HREF=\"http://one/\">one</A>\n</DL><p>\n";

class SaveNoticesTest : public AppFixture {
protected:
    void TearDown() override {
        if (m_app != nullptr && document().isModified()) {
            m_prompts.saveAnswers = {Prompts::Answer::No};
        }
    }
    void save() {
        mainWindow().setActiveView(nullptr);
        mainWindow().dispatch(CommandId::FileSave);
    }
};

// After New, Save asks for a name as Save As does, and a file named as the
// untitled document is neither overwritten nor taken for the open document.
TEST_F(SaveNoticesTest, AnUntitledDocumentHasNoPathAndSaveAsksForAName) {
    start();
    const std::string untitled = makeFile("無題", kFile);
    mainWindow().dispatch(CommandId::FileNew);
    EXPECT_TRUE(document().pathName().empty());
    EXPECT_EQ(caption(), QStringLiteral("無題 - Pinbox"));
    // Cancelled: nothing is written.
    save();
    EXPECT_EQ(readFile(untitled), kFile);
    EXPECT_TRUE(document().pathName().empty());
    // A name given: the document is saved there and takes it.
    const std::string named = m_start / "named.htm";
    m_prompts.fileNames = {QString::fromStdString(named)};
    save();
    EXPECT_TRUE(m_prompts.fileNames.empty());
    EXPECT_EQ(readFile(untitled), kFile);
    EXPECT_NE(readFile(named).find("<DL>"), std::string::npos);
    EXPECT_EQ(document().pathName(), named);
    // A file named "無題" opens as any other.
    mainWindow().dispatch(CommandId::FileNew);
    ASSERT_EQ(m_app->openDocumentFile(untitled), DocumentApp::OpenResult::Opened);
    EXPECT_EQ(document().pathName(), untitled);
    EXPECT_EQ(listTitles(), std::vector<std::string>{"one"});
}

// A file reopened in another encoding than its META line declares is told
// of once, before its first save, and the saved file declares the encoding
// it is written in.
TEST_F(SaveNoticesTest, AReopenInAnotherEncodingIsToldOnceBeforeTheFirstSave) {
    start();
    const std::string path =
        makeFile("declared.htm", "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; "
                                 "charset=Shift_JIS\">\n<DL><p>\n<DT><A HREF=\"http://x/\">"
                                 "caf\xC3\xA9</A>\n</DL><p>\n");
    ASSERT_EQ(m_app->openDocumentFile(path), DocumentApp::OpenResult::Opened);
    save();
    EXPECT_TRUE(m_prompts.errors.empty()) << "the file is read as it declares";
    mainWindow().dispatch(CommandId::ReopenFirst); // UTF-8
    EXPECT_TRUE(m_prompts.errors.empty()) << "nothing is said before a save";
    save();
    ASSERT_EQ(m_prompts.errors.size(), 1U);
    EXPECT_TRUE(m_prompts.errors[0].contains(QStringLiteral("UTF-8")))
        << m_prompts.errors[0].toStdString();
    EXPECT_NE(readFile(path).find("charset=UTF-8"), std::string::npos);
    save();
    EXPECT_EQ(m_prompts.errors.size(), 1U) << "said once";
}

// A backup that cannot be kept stops the save until the person agrees to go
// on without it; then the message says the file has no backup.
TEST_F(SaveNoticesTest, ASaveThatKeepsNoBackupAsksAndThenSaysSo) {
    start();
    const std::string path = makeFile("kept.htm", kFile);
    // A folder where the backup would go: the old file cannot become it.
    const std::string backup = m_start / "kept.bak";
    ASSERT_EQ(::mkdir(backup.c_str(), 0755), 0);
    makeFile("kept.bak/inside", "x");
    ASSERT_EQ(m_app->openDocumentFile(path), DocumentApp::OpenResult::Opened);
    for (bool goOn : {false, true}) {
        SCOPED_TRACE(goOn);
        m_prompts.errors.clear();
        m_prompts.confirmationsAsked.clear();
        m_prompts.confirmations = {goOn};
        save();
        ASSERT_EQ(m_prompts.confirmationsAsked.size(), 1U);
        EXPECT_TRUE(m_prompts.confirmationsAsked[0].contains(QString::fromStdString(path)));
        if (!goOn) {
            // The person chose not to save: nothing more is said, and the file
            // stays as it was.
            EXPECT_TRUE(m_prompts.errors.empty());
            EXPECT_EQ(pinbox::test::readFile(path), kFile);
            continue;
        }
        ASSERT_EQ(m_prompts.errors.size(), 1U);
        const std::string said = m_prompts.errors[0].toStdString();
        EXPECT_NE(said.find("保存されましたが"), std::string::npos) << said;
    }
}

} // namespace
