/*
 * Tests LinkChecker against loopback servers, looking at both ends: the results it reports and the
 * requests the servers counted. The server paths choose the answers, and a delay on "/slow" makes
 * requests overlap so that limits, pausing and stopping can be seen. runCheck() drives most of the
 * cases; where a check goes on after runCheck() has returned, the test connects its own recorder.
 * Jobs are known by their position in the address list.
 */
#include "CheckRun.h"
#include "LoopbackServer.h"

#include <QTcpServer>

#include <gtest/gtest.h>

#include <memory>

namespace {

using S = LinkState;

// Short enough for the timeout case, long enough for loopback answers.
LinkCheckSettings testSettings() {
    LinkCheckSettings settings;
    settings.timeoutMs = 500;
    settings.recheck.restMs = 10;
    return settings;
}

// LinkResult holds std::string, so expected addresses are converted here.
std::string local(const LoopbackServer& server, const QString& path) {
    return server.url(path).toStdString();
}

// A port on 127.0.0.1 where nothing listens.
quint16 closedPort() {
    QTcpServer server;
    // Port 0 lets the system pick a free port. Closing the socket again leaves a number at which a
    // connection is refused.
    server.listen(QHostAddress::LocalHost, 0);
    quint16 port = server.serverPort();
    server.close();
    return port;
}

TEST(LinkChecker, GivesEachKindOfAnswerItsResult) {
    LoopbackServer server;
    // The server speaks only plain HTTP, so the handshake gets no TLS answer and must end as
    // "tls".
    const QString https = QStringLiteral("https://127.0.0.1:%1/ok").arg(server.port());
    const QString refused = QStringLiteral("http://127.0.0.1:%1/ok").arg(closedPort());
    struct Case {
        QString address;
        LinkResult expected;
    };
    // Only permanent redirects, 301 and 308, give a new address. In a chain from a 301 to a 302,
    // the address after the 301 is kept and not the final "/ok", because the second step is
    // temporary. The fragment of the bookmark survives a move although the server never sees it.
    const std::vector<Case> cases = {
        {server.url("/ok"), {S::Ok, "200", ""}},
        {server.url("/nohead"), {S::Ok, "200", ""}},
        {server.url("/moved301?to=/ok"), {S::Moved, "301", local(server, "/ok")}},
        {server.url("/moved308?to=/ok#part"), {S::Moved, "308", local(server, "/ok#part")}},
        {server.url("/moved301?to=/ok#keep"), {S::Moved, "301", local(server, "/ok#keep")}},
        {server.url("/moved308?to=/ok") + "#old", {S::Moved, "308", local(server, "/ok#old")}},
        {server.url("/moved301?to=/moved302?to=/ok"),
         {S::Moved, "301", local(server, "/moved302?to=/ok")}},
        {server.url("/moved302?to=/ok"), {S::Elsewhere, "302", ""}},
        {server.url("/moved307?to=/ok"), {S::Elsewhere, "307", ""}},
        {server.url("/loop-a"), {S::Failing, "redirect-loop", ""}},
        {server.url("/404"), {S::Gone, "404", ""}},
        {server.url("/410"), {S::Gone, "410", ""}},
        {server.url("/500"), {S::Failing, "500", ""}},
        {server.url("/flaky"), {S::Ok, "200", ""}},
        {server.url("/401"), {S::Blocked, "401", ""}},
        {server.url("/429"), {S::Blocked, "429", ""}},
        {server.url("/silent"), {S::Failing, "timeout", ""}},
        {server.url("/reset"), {S::Failing, "reset", ""}},
        {https, {S::Failing, "tls", ""}},
        {refused, {S::Failing, "refused", ""}},
        {"http:///nohost", {S::Failing, "bad-address", ""}},
    };
    QStringList addresses;
    for (const Case& test : cases) {
        addresses << test.address;
    }
    LinkChecker checker(testSettings());
    CheckRun run = runCheck(checker, addresses);
    ASSERT_TRUE(run.finished);
    EXPECT_FALSE(run.stopped);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].address.toStdString());
        // Checked before the lookup, since operator[] would add an empty result for a job that
        // never reported.
        ASSERT_EQ(run.results.count(static_cast<int>(i)), 1u);
        const LinkResult& result = run.results[static_cast<int>(i)];
        EXPECT_EQ(result.state, cases[i].expected.state);
        EXPECT_EQ(result.status, cases[i].expected.status);
        EXPECT_EQ(result.movedTo, cases[i].expected.movedTo);
    }
    ServerCounts& counts = server.counts();
    // HEAD refused, then GET; the flaky page failed HEAD and GET, and
    // answered when it was checked again after the pass.
    EXPECT_EQ(counts.byPath["/nohead"], 2);
    EXPECT_EQ(counts.byPath["/flaky"], 3);
    // The loop was given up within the redirects allowed.
    EXPECT_LE(counts.byPath["/loop-a"] + counts.byPath["/loop-b"], 11 * 2);
    // A gone page was asked again after the pass too: HEAD and GET, twice.
    EXPECT_EQ(counts.byPath["/404"], 4);
    // Logins are asked once, not hammered.
    EXPECT_EQ(counts.byPath["/401"], 1);
    // The header was collected from the requests the server could read, so HEAD, GET and
    // redirected requests are covered alike.
    for (const QByteArray& agent : counts.userAgents) {
        EXPECT_TRUE(agent.startsWith("Pinbox/")) << agent.constData();
    }
    // Without this the loop above would pass even if no request had carried the header.
    EXPECT_FALSE(counts.userAgents.isEmpty());
    // Progress counts every job, and ends with none left.
    ASSERT_FALSE(run.progress.empty());
    // Progress is reported before the first result as well: with these 21 addresses it goes from
    // (0, 21) to (21, 0).
    EXPECT_EQ(run.progress.front(), std::make_pair(0, static_cast<int>(cases.size())));
    EXPECT_EQ(run.progress.back(), std::make_pair(static_cast<int>(cases.size()), 0));
}

TEST(LinkChecker, AsksOneServerAtMostTwiceAtOnce) {
    LoopbackServer server;
    // Each answer takes 60 ms, long enough for requests to overlap and well below the timeout of
    // 500 ms.
    server.setDelay(60);
    QStringList addresses;
    for (int i = 0; i < 12; ++i) {
        // The number makes the addresses differ, as equal ones would be fetched once and the count
        // of 12 would not be reached.
        addresses << server.url(QStringLiteral("/slow?n=%1").arg(i));
    }
    LinkChecker checker(testSettings());
    CheckRun run = runCheck(checker, addresses);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.results.size(), 12u);
    EXPECT_EQ(server.counts().requests, 12);
    // Exactly two: more would break the limit, and fewer would mean that the checker does not work
    // in parallel.
    EXPECT_EQ(server.counts().maxInFlight, 2);
}

TEST(LinkChecker, AsksAtMostEightAtOnceInAll) {
    // Shared by all the servers, so that maxInFlight covers them together. It is declared first
    // because the servers hold a pointer to it and must be destroyed before it.
    ServerCounts counts;
    std::vector<std::unique_ptr<LoopbackServer>> servers;
    QStringList addresses;
    for (int s = 0; s < 6; ++s) {
        servers.push_back(std::make_unique<LoopbackServer>(&counts));
        servers.back()->setDelay(60);
        for (int i = 0; i < 4; ++i) {
            addresses << servers.back()->url(QStringLiteral("/slow?n=%1").arg(i));
        }
    }
    LinkChecker checker(testSettings());
    CheckRun run = runCheck(checker, addresses);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.results.size(), 24u);
    // Two for each of six servers would allow 12 at once, so a maximum of 8 can come only from the
    // limit over all servers.
    EXPECT_EQ(counts.maxInFlight, 8);
}

TEST(LinkChecker, FetchesAnAddressMetTwiceOnce) {
    LoopbackServer server;
    LinkChecker checker(testSettings());
    // Jobs 0 and 2 share an address. Both must get a result, though the server sees a single
    // request for it.
    CheckRun run = runCheck(checker, {server.url("/ok"), server.url("/404"), server.url("/ok")});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.results.size(), 3u);
    EXPECT_EQ(run.results[2].state, S::Ok);
    EXPECT_EQ(server.counts().byPath["/ok"], 1);
}

TEST(LinkChecker, PausesResumesAndStops) {
    LoopbackServer server;
    server.setDelay(40);
    QStringList addresses;
    for (int i = 0; i < 20; ++i) {
        addresses << server.url(QStringLiteral("/slow?n=%1").arg(i));
    }
    LinkChecker checker(testSettings());
    // Paused as soon as the first result comes.
    QObject::connect(&checker, &LinkChecker::checked, &checker, [&checker] {
        // done() already includes the result being reported. Testing for exactly 1 keeps the
        // second result from pausing again, and later ones from undoing the resume().
        if (checker.done() == 1) {
            checker.pause();
        }
    });
    // Running into the limit is intended here, as a paused check does not finish. Its 600 ms leave
    // ample time for the second request, which takes 40 ms.
    CheckRun paused = runCheck(checker, addresses, 600);
    EXPECT_FALSE(paused.finished);
    EXPECT_TRUE(checker.isPaused());
    EXPECT_TRUE(checker.isRunning());
    // The request running beside the first finished; nothing started since.
    const int asked = server.counts().requests;
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(paused.results.size(), 2u);
    spin(200);
    EXPECT_EQ(server.counts().requests, asked);
    EXPECT_EQ(checker.done(), 2);
    EXPECT_EQ(checker.left(), 18);

    // Resumed, it goes on to the end.
    CheckRun rest;
    // runCheck() dropped its connections when it returned, so the remaining results need a
    // recorder of their own. It sees only what comes after the pause: 20 less 2 makes 18.
    QObject scope;
    QObject::connect(&checker, &LinkChecker::checked, &scope,
                     [&rest](int job, const LinkResult& result) { rest.results[job] = result; });
    bool finished = false;
    // A finish reported as stopped leaves the flag false, and the test then fails after the wait
    // of at most two seconds.
    QObject::connect(&checker, &LinkChecker::finished, &scope,
                     [&finished](bool stopped) { finished = !stopped; });
    checker.resume();
    for (int i = 0; i < 100 && !finished; ++i) {
        spin(20);
    }
    EXPECT_TRUE(finished);
    EXPECT_EQ(rest.results.size(), 18u);
    // Twenty requests for twenty addresses: resuming repeated none of those answered before the
    // pause.
    EXPECT_EQ(server.counts().requests, 20);
    EXPECT_FALSE(checker.isRunning());
}

TEST(LinkChecker, StopEndsTheCheckAtOnce) {
    LoopbackServer server;
    server.setDelay(40);
    QStringList addresses;
    for (int i = 0; i < 20; ++i) {
        addresses << server.url(QStringLiteral("/slow?n=%1").arg(i));
    }
    // Last in the list, so the stop comes long before its turn.
    addresses << server.url("/silent");
    LinkChecker checker(testSettings());
    // This slot is connected before those of runCheck(), so stop() is called before the third
    // result is recorded. The signal still reaches the recorder afterwards, which is why three
    // results are expected and not two.
    QObject::connect(&checker, &LinkChecker::checked, &checker, [&checker] {
        if (checker.done() == 3) {
            checker.stop();
        }
    });
    CheckRun run = runCheck(checker, addresses, 3000);
    ASSERT_TRUE(run.finished);
    EXPECT_TRUE(run.stopped);
    EXPECT_FALSE(checker.isRunning());
    EXPECT_EQ(run.results.size(), 3u);
    const int asked = server.counts().requests;
    // Gives a request started after the stop the time to show up in the count.
    spin(200);
    EXPECT_EQ(server.counts().requests, asked);
    EXPECT_LT(asked, 10);

    // The same checker starts again from nothing.
    CheckRun again = runCheck(checker, {server.url("/ok")});
    // The earlier stop must not stick, and the new job's result must not mix with the old ones.
    ASSERT_TRUE(again.finished);
    EXPECT_EQ(again.results.size(), 1u);
}

TEST(LinkChecker, AnEmptyListFinishesAtOnce) {
    LinkChecker checker(testSettings());
    // No answer will ever arrive to end this check, so the checker itself has to report the
    // finish.
    CheckRun run = runCheck(checker, {}, 1000);
    EXPECT_TRUE(run.finished);
    EXPECT_FALSE(run.stopped);
    EXPECT_TRUE(run.results.empty());
}

} // namespace
