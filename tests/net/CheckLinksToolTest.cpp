// pinbox-tool check-links against a server of the test's own.

#include "CheckRun.h"
#include "LoopbackServer.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

// What one run of the tool left behind. A status of -1 stands for a run without an exit code of
// its own: the tool did not start, ran out of time or crashed. It matches none of the codes 0, 1
// and 2 that the tests expect, so such a run fails their checks.
struct ToolRun {
    int status = -1;
    QString out;
    QString err;
};

// Runs the tool while the event loop serves its requests; gives up after
// 20 seconds.
ToolRun runTool(const QStringList& arguments) {
    QProcess process;
    QEventLoop loop;
    // The loop has to run here instead of a blocking waitForFinished(), because m_server lives in
    // this same thread. With the thread blocked, the tool's requests would go unanswered and it
    // would report timeouts.
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    process.start(QStringLiteral(PINBOX_TOOL_PATH), QStringList{"check-links"} + arguments);
    if (!process.waitForStarted(5000)) {
        return {};
    }
    loop.exec();
    // Still running means that the timer ended the loop, not the tool. The process is killed and
    // waited for, so that none is left over when `process` is destroyed.
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(5000);
        return {};
    }
    ToolRun run;
    // exitCode() means something only after a normal exit, so a crash is turned into -1.
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// A file that cannot be opened reads as empty bytes, the same as an empty file. That is why the
// test of the backup asks for a size above zero.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// WriteOnly truncates, so a test can replace the file that SetUp() wrote. The ASSERT macros leave
// only this helper: a failed write marks the test as failed, but the caller goes on.
void writeAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// A bookmark file of every kind of answer, "@" standing for the server.
const char* const kFile = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
                          "<TITLE>Bookmarks</TITLE>\n"
                          "<DL><p>\n"
                          "<DT><A HREF=\"@/ok\" ADD_DATE=\"1\">Fine</A>\n"
                          "<DT><A HREF=\"@/moved301?to=/ok#top\">Moved &amp; kept</A>\n"
                          "<DT><H3>News</H3>\n"
                          "<DL><p>\n"
                          "<DT><A HREF=\"@/moved302?to=/ok\">Today's</A>\n"
                          "<DT><A HREF=\"@/404\">Gone</A>\n"
                          "<DT><A HREF=\"@/500\">Broken</A>\n"
                          "<DT><A HREF=\"@/401\">Login</A>\n"
                          "<DT><A HREF=\"ftp://files.example/\">Files</A>\n"
                          "</DL><p>\n"
                          "<DT><A HREF=\"javascript:void(0)\">Script</A>\n"
                          "</DL><p>\n";

// Gives each test its own directory, server and bookmark file. The request counts therefore start
// at zero, and the addresses carry the port that this server was given.
class CheckLinksTool : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_path = m_dir.filePath("bookmarks.htm");
        QByteArray text(kFile);
        text.replace("@", QStringLiteral("http://127.0.0.1:%1").arg(m_server.port()).toUtf8());
        writeAll(m_path, text);
    }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.port()); }

    QTemporaryDir m_dir;
    LoopbackServer m_server;
    QString m_path;
};

TEST_F(CheckLinksTool, PrintsOneLinePerProblem) {
    const QByteArray before = readAll(m_path);
    ToolRun run = runTool({m_path, "--timeout", "5"});
    // Status 1 tells that problems were found. The error output is added to the message because it
    // says why a run went otherwise.
    ASSERT_EQ(run.status, 1) << run.err.toStdString();
    const QString b = base();
    // Three of the six http bookmarks are problems. The 302 and the 401 are left out along with
    // the page that is fine. The title is printed decoded, "Moved & kept", and the new address
    // keeps the "#top" of the old one although the server's Location is only "/ok".
    EXPECT_EQ(run.out.toStdString(),
              ("moved 301\t" + b + "/moved301?to=/ok#top\tBookmark\tMoved & kept\t" + b +
               "/ok#top\n"
               "gone 404\t" +
               b + "/404\tBookmark/News\tGone\n" + "failing 500\t" + b +
               "/500\tBookmark/News\tBroken\n")
                  .toStdString());
    EXPECT_TRUE(run.err.contains("2 skipped as not http or https")) << run.err.toStdString();
    // Nothing was written.
    EXPECT_EQ(readAll(m_path), before);
    EXPECT_FALSE(QFile::exists(m_dir.filePath("bookmarks.bak")));
}

TEST_F(CheckLinksTool, WritesTheResultsAndGoesOnFromThemTheNextTime) {
    ToolRun first = runTool({m_path, "--write"});
    ASSERT_EQ(first.status, 1) << first.err.toStdString();
    const QByteArray written = readAll(m_path);
    EXPECT_TRUE(
        written.contains("<A HREF=\"" + base().toUtf8() + "/ok\" ADD_DATE=\"1\" LINK_CHECKED=\""));
    // The title is escaped again on writing, so "&amp;" must come back as it was read.
    EXPECT_TRUE(written.contains("LINK_STATUS=\"301\" LINK_MOVED=\"" + base().toUtf8() +
                                 "/ok#top\">Moved &amp; kept</A>"));
    EXPECT_TRUE(written.contains("LINK_STATUS=\"404\" LINK_FAILED_SINCE=\""));
    EXPECT_FALSE(written.contains("<A HREF=\"ftp://files.example/\" LINK_"));
    // The file replaced is kept, as the window's save keeps it.
    EXPECT_EQ(readAll(m_dir.filePath("bookmarks.bak")).size() > 0, true);

    // Checked within the day: nothing is asked, and the same is said.
    const int asked = m_server.counts().requests;
    ToolRun second = runTool({m_path, "--write"});
    // The status is still 1 although nothing was fetched: problems known from the stored results
    // count as well.
    EXPECT_EQ(second.status, 1);
    EXPECT_EQ(second.out, first.out);
    EXPECT_EQ(m_server.counts().requests, asked);
    // A run with nothing new to store leaves the file the same byte for byte, even with --write.
    EXPECT_EQ(readAll(m_path), written);

    // --all asks again.
    ToolRun all = runTool({m_path, "--all"});
    EXPECT_EQ(all.out, first.out);
    EXPECT_GT(m_server.counts().requests, asked);
}

TEST_F(CheckLinksTool, CallsAFailureOfTwoDaysDead) {
    // Failed three days ago and not checked since.
    const QByteArray file = "<DL><p>\n<DT><A HREF=\"" + base().toUtf8() +
                            "/410\" LINK_CHECKED=\"1000\" LINK_STATUS=\"410\" "
                            "LINK_FAILED_SINCE=\"1000\">Old</A>\n</DL><p>\n";
    writeAll(m_path, file);
    ToolRun run = runTool({m_path, "--json"});
    // The stored check is old enough for the tool to ask again, which "checkedNow" confirms below.
    // The 410 it gets then continues the failure that began at LINK_FAILED_SINCE, and this makes
    // the link dead at once.
    ASSERT_EQ(run.status, 1) << run.err.toStdString();
    nlohmann::json report = nlohmann::json::parse(run.out.toStdString());
    ASSERT_EQ(report["links"].size(), 1u);
    const nlohmann::json& link = report["links"][0];
    EXPECT_EQ(link["state"], "gone");
    // The status is a string, since it can also be a word such as "timeout" or "reset".
    EXPECT_EQ(link["status"], "410");
    EXPECT_EQ(link["dead"], true);
    EXPECT_EQ(link["problem"], true);
    EXPECT_EQ(link["title"], "Old");
    EXPECT_EQ(link["checkedNow"], true);
    EXPECT_EQ(report["complete"], true);
    // The run before had no --write, so this one starts from the same stored attributes. In the
    // text output "dead" takes the place of "gone".
    ToolRun text = runTool({m_path});
    EXPECT_TRUE(text.out.startsWith("dead 410\t")) << text.out.toStdString();
}

TEST_F(CheckLinksTool, JsonListsEveryBookmarkAndWhatWasSkipped) {
    ToolRun run = runTool({m_path, "--json"});
    ASSERT_EQ(run.status, 1) << run.err.toStdString();
    nlohmann::json report = nlohmann::json::parse(run.out.toStdString());
    // Six http bookmarks are listed; the ftp and javascript ones appear under "skipped". A
    // folder's own bookmarks come before those of its subfolders, so index 1 is the 301, index 2
    // the 302, which is the first in News, and index 5 the 401.
    ASSERT_EQ(report["links"].size(), 6u);
    EXPECT_EQ(report["links"][1]["state"], "moved");
    EXPECT_EQ(report["links"][1]["movedTo"], base().toStdString() + "/ok#top");
    EXPECT_EQ(report["links"][2]["state"], "elsewhere");
    EXPECT_EQ(report["links"][2]["problem"], false);
    EXPECT_EQ(report["links"][5]["state"], "blocked");
    EXPECT_EQ(report["links"][5]["folder"], "Bookmark/News");
    ASSERT_EQ(report["skipped"].size(), 2u);
    // The same order holds here: the script stands after News in the file but belongs to the outer
    // folder, so it precedes "Files".
    EXPECT_EQ(report["skipped"][0]["address"], "javascript:void(0)");
    EXPECT_EQ(report["skipped"][1]["title"], "Files");
}

TEST_F(CheckLinksTool, ExitsZeroWhenAllAreFine) {
    writeAll(m_path, "<DL><p>\n<DT><A HREF=\"" + base().toUtf8() + "/ok\">a</A>\n<DT><A HREF=\"" +
                         base().toUtf8() + "/nohead\">b</A>\n</DL><p>\n");
    // "/nohead" refuses HEAD with 405 and answers GET with 200, so it must not count as a problem.
    ToolRun run = runTool({m_path});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty());
}

TEST_F(CheckLinksTool, AnInterruptedCheckKeepsWhatItFound) {
    writeAll(m_path, "<DL><p>\n<DT><A HREF=\"" + base().toUtf8() + "/ok\">a</A>\n<DT><A HREF=\"" +
                         base().toUtf8() + "/silent\">b</A>\n</DL><p>\n");
    // runTool() cannot be used, as the tool has to be stopped halfway. The timeout of 60 seconds
    // keeps "/silent" pending for longer than the wait below can last.
    QProcess process;
    process.start(QStringLiteral(PINBOX_TOOL_PATH),
                  {"check-links", m_path, "--write", "--timeout", "60"});
    ASSERT_TRUE(process.waitForStarted(5000));
    // Until both were asked and the first answered.
    for (int i = 0; i < 250 && m_server.counts().byPath["/silent"] == 0; ++i) {
        // Each turn also lets the server answer, for at most 250 times 20 ms, or five seconds.
        spin(20);
    }
    ASSERT_EQ(m_server.counts().byPath["/silent"], 1);
    // Leaves time for the answer to "/ok" to reach the tool before it is told to end.
    spin(100);
    process.terminate();
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    // A process that has already ended sent its signal before the connection above was made, and
    // the loop would then wait out its full ten seconds.
    if (process.state() != QProcess::NotRunning) {
        loop.exec();
    }
    ASSERT_EQ(process.state(), QProcess::NotRunning);
    EXPECT_EQ(process.exitCode(), 130);
    const QByteArray written = readAll(m_path);
    EXPECT_TRUE(written.contains("/ok\" LINK_CHECKED=\"")) << written.constData();
    // The address still waiting gets no attributes, so the interruption is not stored as a failure
    // of the link.
    EXPECT_FALSE(written.contains("/silent\" LINK_")) << written.constData();
    EXPECT_TRUE(QString::fromUtf8(process.readAllStandardError()).contains("stopped; 1 of 2"));
}

TEST_F(CheckLinksTool, RefusesWhatItCannotDo) {
    // A wrong command line gives 2: no file, an unknown option, a timeout of zero or two files. A
    // file that cannot be read gives 1, so status 1 alone does not prove that links have problems.
    EXPECT_EQ(runTool({}).status, 2);
    EXPECT_EQ(runTool({m_path, "--frobnicate"}).status, 2);
    EXPECT_EQ(runTool({m_path, "--timeout", "0"}).status, 2);
    EXPECT_EQ(runTool({m_path, m_path}).status, 2);
    ToolRun missing = runTool({m_dir.filePath("none.htm")});
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(missing.err.contains("none.htm")) << missing.err.toStdString();
    EXPECT_EQ(m_server.counts().requests, 0);
}

} // namespace
