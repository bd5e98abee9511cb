/*
 * Lays out a temporary folder as a scenario describes, runs a save in it and then judges the whole
 * folder. The constructor writes the old text, the older backup and any links; save() sends
 * newText through saveFileSafely. The caller then picks the check that fits the outcome:
 * expectSaved, expectUnchanged, or expectRecoverableAfterKill, which may itself restore the
 * target. Each check compares file contents and also the folder's listing with expectedNames, so a
 * stray file fails the test too.
 */
#include "SaveScenario.h"

#include "model/BookmarkWriter.h"
#include "platform/SafeSave.h"
#include "platform/SaveJournal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace pinbox::test {

namespace {

// More than one buffer of every copy the save makes.
std::string lines(const char* text, int count) {
    // The number makes each line different, so a lost or repeated block shows up. With the counts
    // used below, the old text is 100890 bytes and the new one 187890.
    std::string lines;
    for (int i = 0; i < count; ++i) {
        lines += text + std::to_string(i) + "\n";
    }
    return lines;
}

// Differs from both texts, so a backup left alone can be told from one the save made.
constexpr const char* kOlderBackup = "the older backup\n";

// Whether the file at `path` holds `expected`; says which text it holds when
// not, without printing a file of many lines.
testing::AssertionResult holds(const std::string& path, const std::string& expected,
                               const SaveSetUp& setUp) {
    // A missing file is compared as this placeholder, so it fails even when `expected` is empty,
    // and the message then says "something else" with 9 bytes.
    const std::string now = fileExists(path) ? readFile(path) : std::string("(no file)");
    if (now == expected) {
        return testing::AssertionSuccess();
    }
    const char* which = now == setUp.oldText   ? "the old text"
                        : now == setUp.newText ? "the new text"
                                               : nullptr;
    return testing::AssertionFailure()
           << path << " holds " << (which != nullptr ? which : "something else") << " ("
           << now.size() << " bytes), not the " << expected.size() << " bytes expected";
}

std::string nameOf(const std::string& path) {
    return path.substr(path.rfind('/') + 1);
}

} // namespace

// m_target and m_requested are built from m_dir, so m_dir must stay declared before them in the
// class. The environment variable is set for the whole process: of two set-ups alive at once, the
// later one's state folder would serve both.
SaveSetUp::SaveSetUp(const SaveScenario& scenario)
    : oldText(lines("an old line ", 6000)), newText(lines("the new content, line ", 7000)),
      m_scenario(scenario), m_target(m_dir / "x.htm"),
      m_requested(scenario.throughLink ? m_dir / "l.htm" : m_target) {
    // Journals of files in folders that take no new file go here.
    ::setenv("XDG_STATE_HOME", m_state.path().c_str(), 1);
    // The link's text is relative, so it resolves inside m_dir to the target.
    if (scenario.throughLink) {
        EXPECT_EQ(::symlink("x.htm", m_requested.c_str()), 0);
    }
    // The backup path is derived from the name saved to: through the link it comes from l.htm, not
    // from x.htm.
    if (scenario.exists) {
        writeFile(m_target, oldText);
        writeFile(backupPathFor(m_requested), kOlderBackup);
    }
    // Needs the target to be there already, so a hard-linked scenario must also set `exists`.
    if (scenario.hardLinked) {
        EXPECT_EQ(::link(m_target.c_str(), (m_dir / "y.htm").c_str()), 0);
    }
    // Comes last, because no file or link can be made in the folder once its write permission is
    // gone.
    if (scenario.closedFolder) {
        EXPECT_EQ(::chmod(m_dir.path().c_str(), 0555), 0);
    }
}

SaveSetUp::~SaveSetUp() {
    ::chmod(m_dir.path().c_str(), 0700); // so that it can be removed
}

// An empty backup path is how a save without a backup is asked for.
IoResult SaveSetUp::save() const {
    return saveFileSafely(
        m_requested, [&](TextFileWriter& file) { file.writeRaw(newText); },
        m_scenario.backup ? backupPathFor(m_requested) : std::string());
}

// The older backup counts whenever the target was there at first, even if the scenario asks for no
// backup.
std::vector<std::string> SaveSetUp::expectedNames(bool saved, bool backedUp) const {
    std::vector<std::string> names;
    if (m_scenario.exists || saved) {
        names.push_back("x.htm");
    }
    if (m_scenario.exists || backedUp) {
        names.push_back(nameOf(backupPathFor(m_requested)));
    }
    if (m_scenario.hardLinked) {
        names.push_back("y.htm");
    }
    if (m_scenario.throughLink) {
        names.push_back("l.htm");
    }
    std::sort(names.begin(), names.end());
    return names;
}

// For a scenario without a target, the empty text means that nothing was replaced and so no backup
// is due.
void SaveSetUp::expectSaved(const IoResult& saved) const {
    expectSaved(saved, m_scenario.exists ? oldText : std::string());
}

void SaveSetUp::expectSaved(const IoResult& saved, const std::string& replaced) const {
    // Leaves only this function when it fails; the calling test goes on.
    ASSERT_TRUE(saved.ok) << saved.reason;
    EXPECT_TRUE(holds(m_target, newText, *this));
    if (m_scenario.hardLinked) {
        EXPECT_TRUE(holds(m_dir / "y.htm", newText, *this));
    }
    // A file that a killed save made has a backup once it is replaced.
    const bool backedUp = m_scenario.backup && (m_scenario.exists || !replaced.empty());
    // Replace must still have the older backup, ReplaceWithBackup must have the replaced text, and
    // NewFile with nothing replaced must have no backup at all.
    if (m_scenario.exists || backedUp) {
        EXPECT_TRUE(holds(backupPathFor(m_requested),
                          backedUp ? replaced : std::string(kOlderBackup), *this))
            << saved.warning;
    }
    // The folder is listed before the search for a journal, since that search removes spares and
    // would hide one left behind.
    EXPECT_EQ(names(m_dir.path()), expectedNames(true, backedUp)) << saved.warning;
    EXPECT_FALSE(findInterruptedSave(m_requested).has_value());
}

// The older backup must survive even when a backup was asked for. For a new file, the expected
// list of names is empty.
void SaveSetUp::expectUnchanged() const {
    if (m_scenario.exists) {
        EXPECT_TRUE(holds(m_target, oldText, *this));
        EXPECT_TRUE(holds(backupPathFor(m_requested), kOlderBackup, *this));
    }
    if (m_scenario.hardLinked) {
        EXPECT_TRUE(holds(m_dir / "y.htm", oldText, *this));
    }
    EXPECT_EQ(names(m_dir.path()), expectedNames(false, false));
    EXPECT_FALSE(findInterruptedSave(m_requested).has_value());
}

std::string SaveSetUp::current() const {
    return fileExists(m_target) ? readFile(m_target) : std::string();
}

// A journal found means the target may be half written, so it is restored first and the checks
// below then see the old text. With no journal, the target must already be wholly old or wholly
// new.
bool SaveSetUp::expectRecoverableAfterKill() const {
    std::optional<InterruptedSave> found = findInterruptedSave(m_requested);
    if (found) {
        EXPECT_EQ(found->target, m_target);
        EXPECT_TRUE(holds(found->journal, oldText, *this));
        IoResult restored = restoreInterruptedSave(m_requested);
        EXPECT_TRUE(restored.ok) << restored.reason;
        EXPECT_TRUE(holds(m_target, oldText, *this));
        if (m_scenario.hardLinked) {
            EXPECT_TRUE(holds(m_dir / "y.htm", oldText, *this));
        }
        EXPECT_FALSE(findInterruptedSave(m_requested).has_value());
    }
    const std::string now = current();
    const bool saved = now == newText;
    EXPECT_TRUE(saved || now == (m_scenario.exists ? oldText : std::string()))
        << "the file is neither old nor new: " << now.size() << " bytes";
    if (m_scenario.hardLinked) {
        EXPECT_TRUE(holds(m_dir / "y.htm", now, *this));
    }
    // Backup and target must agree: the backup holds the old text only if the target holds the new
    // one, and stays the older backup if the target is old or was restored.
    if (m_scenario.exists) {
        EXPECT_TRUE(holds(backupPathFor(m_requested),
                          saved && m_scenario.backup ? oldText : std::string(kOlderBackup), *this));
    }
    // The look for a journal removed any spare the save left.
    EXPECT_EQ(names(m_dir.path()), expectedNames(saved, false));
    return found.has_value();
}

} // namespace pinbox::test
