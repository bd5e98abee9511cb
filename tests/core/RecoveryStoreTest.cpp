#include "ModelHelpers.h"
#include "TestFiles.h"

#include "model/BookmarkReader.h"
#include "model/BookmarkWriter.h"
#include "model/TreeDump.h"
#include "platform/RecoveryStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using pinbox::test::kColors;
using pinbox::test::names;
using pinbox::test::TempDir;

// Sets an environment variable for as long as it lives.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name)) {
            m_old = old;
        }
        value != nullptr ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;
    ~ScopedEnv() { m_old ? ::setenv(m_name, m_old->c_str(), 1) : ::unsetenv(m_name); }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(RecoveryStore, LivesInTheUsersStateFolder) {
    ScopedEnv home("HOME", "/home/someone");
    {
        ScopedEnv state("XDG_STATE_HOME", "/var/state-of/someone");
        EXPECT_EQ(pinbox::RecoveryStore::defaultFolder(), "/var/state-of/someone/Pinbox/recovery");
    }
    for (const char* ignored : {static_cast<const char*>(nullptr), "", "relative/state"}) {
        ScopedEnv state("XDG_STATE_HOME", ignored);
        EXPECT_EQ(pinbox::RecoveryStore::defaultFolder(),
                  "/home/someone/.local/state/Pinbox/recovery");
    }
}

// A process with unsaved work dies: its copies, in the file's own encoding,
// are there for the next start, which opens one and turns the other down.
TEST(RecoveryStore, CopiesOfACrashedProcessAreListedOpenedAndDiscarded) {
    TempDir dir;
    TempDir state;
    const std::string folder = state / "recovery";
    const std::string document = dir / "bookmarks.htm";
    pinbox::test::Model model;
    BookmarkFileFormat format;
    ASSERT_TRUE(readBookmarkFile(std::string(PINBOX_TEST_DATA_DIR) + "/encodings/shift_jis.htm",
                                 model.tree, model.root, kColors, &format));
    const std::string dump = dumpTree(model.tree, model.root);

    pid_t child = ::fork();
    if (child == 0) {
        pinbox::RecoveryStore store(folder);
        auto body = [&](pinbox::TextFileWriter& file) {
            writeBookmarkFileBody(file, model.tree, model.root, kColors, format);
        };
        const bool written = store.write(document, body).ok && store.write("", body).ok &&
                             store.write(document, body).ok; // written again a while later
        // While the process runs, its copies are its own.
        const bool hidden = pinbox::RecoveryStore(folder).list().empty();
        ::_exit(written && hidden ? 0 : 1); // no clean exit: the copies stay
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    pinbox::RecoveryStore store(folder);
    std::vector<pinbox::RecoveryCopy> copies = store.list();
    ASSERT_EQ(copies.size(), 2u);
    std::sort(copies.begin(), copies.end(),
              [](const auto& a, const auto& b) { return a.originalPath < b.originalPath; });
    EXPECT_EQ(copies[0].originalPath, ""); // never saved
    EXPECT_EQ(copies[1].originalPath, document);
    EXPECT_TRUE(copies[1].identity.exists);
    for (const pinbox::RecoveryCopy& copy : copies) {
        pinbox::test::Model opened;
        BookmarkFileFormat openedFormat;
        ASSERT_TRUE(
            readBookmarkFile(copy.copyPath, opened.tree, opened.root, kColors, &openedFormat));
        EXPECT_EQ(openedFormat.encoding, "Shift_JIS");
        EXPECT_EQ(dumpTree(opened.tree, opened.root), dump);
    }
    // Nothing was ever written beside the document.
    EXPECT_EQ(names(dir.path()), std::vector<std::string>{});

    ASSERT_TRUE(store.discard(copies[0]).ok);
    ASSERT_EQ(store.list().size(), 1u);
    ASSERT_TRUE(store.discard(copies[1]).ok);
    EXPECT_TRUE(store.list().empty());
    EXPECT_EQ(names(folder), std::vector<std::string>{});
}

// A save or a clean exit removes the copy it no longer needs.
TEST(RecoveryStore, ACopyIsRemovedOnceTheDocumentIsSaved) {
    TempDir state;
    pinbox::RecoveryStore store(state / "recovery");
    ASSERT_TRUE(
        store
            .write("/some/file.htm",
                   [](pinbox::TextFileWriter& file) { file.writeRaw("<DL><p>\r\n</DL><p>\r\n"); })
            .ok);
    EXPECT_EQ(names(state / "recovery").size(), 2u);
    ASSERT_TRUE(store.discard("/some/file.htm").ok);
    EXPECT_EQ(names(state / "recovery"), std::vector<std::string>{});
}

// A copy kept apart is listed again as it was, and a new copy of the same
// file does not replace it.
TEST(RecoveryStore, ACopySetAsideOutlivesANewCopyOfTheSameFile) {
    TempDir state;
    const auto body = [](const char* text) {
        return [text](pinbox::TextFileWriter& file) { file.writeRaw(text); };
    };
    {
        pinbox::RecoveryStore crashed(state / "recovery");
        ASSERT_TRUE(crashed.write("/some/file.htm", body("old work")).ok);
    }
    pinbox::RecoveryStore store(state / "recovery");
    std::vector<pinbox::RecoveryCopy> copies = store.list();
    ASSERT_EQ(copies.size(), 1u);
    ASSERT_TRUE(store.setAside(copies[0]).ok);
    ASSERT_TRUE(store.write("/some/file.htm", body("new work")).ok);

    copies = store.list();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].originalPath, "/some/file.htm");
    EXPECT_EQ(pinbox::test::readFile(copies[0].copyPath), "old work");
    ASSERT_TRUE(store.discard("/some/file.htm").ok);
    ASSERT_TRUE(store.discard(copies[0]).ok);
    EXPECT_EQ(names(state / "recovery"), std::vector<std::string>{});
}

} // namespace
