/*
 * Writes options to an INI file and reads them back, then checks that a file that cannot be
 * written brings one warning however many writes to it fail. WarningLog swaps in a Qt message
 * handler that copies warnings into a global list, so each test creates it before its first write.
 */
#include "../core/TestFiles.h"

#include "framework/SettingsWrite.h"
#include "platform/IniFile.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <string>

namespace {

using pinbox::test::fileExists;
using pinbox::test::TempDir;

// Global because a Qt message handler is a plain function with no room for an object pointer; two
// WarningLogs at once would share it.
QStringList g_warnings;

void keepWarning(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtWarningMsg) {
        g_warnings.push_back(text);
    }
}

// Collects the warnings logged while it lives.
class WarningLog {
public:
    // Cleared here, so a test does not count warnings left by the one before.
    WarningLog() : m_previous(qInstallMessageHandler(keepWarning)) { g_warnings.clear(); }
    ~WarningLog() { qInstallMessageHandler(m_previous); }
    const QStringList& lines() const { return g_warnings; }

private:
    QtMessageHandler m_previous;
};

TEST(SettingsWrite, AWrittenOptionReadsBackAndLogsNothing) {
    TempDir dir;
    const std::string ini = dir / "Pinbox.ini";
    WarningLog log;
    writeSetting("Settings", "TopMost", 1, ini);
    writeSetting("Settings", "WindowPos", "0:1:-1", ini);
    EXPECT_EQ(readIniInt("Settings", "TopMost", 0, ini), 1);
    EXPECT_EQ(readIniString("Settings", "WindowPos", "", 64, ini), "0:1:-1");
    EXPECT_TRUE(log.lines().isEmpty());
}

TEST(SettingsWrite, AFileThatCannotBeWrittenIsLoggedOnceAndLeftAlone) {
    TempDir dir;
    // In a directory that does not exist: no write can make it.
    const std::string ini = dir / "missing/Pinbox.ini";
    const std::string other = dir / "gone/Pinbox.conf";
    WarningLog log;
    writeSetting("Settings", "TopMost", 1, ini);
    writeSetting("Settings", "UseImage", 0, ini);
    writeSetting("Settings", "WindowPos", "0:1", ini);
    // Three failed writes with three different keys give one line: the count goes by file, not by
    // key.
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_TRUE(log.lines().front().contains(QString::fromStdString(ini)));
    EXPECT_FALSE(fileExists(ini));
    // Another file is told of on its own.
    writeSetting("Recent File List", "File1", "/tmp/a.htm", other);
    ASSERT_EQ(log.lines().size(), 2);
    EXPECT_TRUE(log.lines().back().contains(QString::fromStdString(other)));
}

} // namespace
