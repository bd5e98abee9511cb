/*
 * A judge is fed scripted answers for one address, and the tests check both the requests it asks
 * for and the verdict it reaches. It works as a loop driven from outside: while it is not done,
 * the caller reads method() and address(), then reports a status or a failure, and the judge
 * either names the next request or finishes. The scripts therefore fix the number and order of
 * requests as well as the result. Nothing goes over a network.
 */
#include "links/LinkJudge.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace {

struct JudgeCase {
    const char* name;
    const char* address;
    // Each step: the request the judge must ask for, then what it gets:
    // "HEAD http://a/ 301 http://b/" or "GET http://a/ !timeout".
    std::vector<const char*> steps;
    LinkResult expected;
};

// The search runs over the enumerators from 0 to Network, so Network has to stay the last one for
// new errors to be found. A misspelt name in a script is reported as a failure of the test and not
// passed over.
LinkError errorNamed(const std::string& name) {
    for (int i = 0; i <= static_cast<int>(LinkError::Network); ++i) {
        if (linkErrorName(static_cast<LinkError>(i)) == name) {
            return static_cast<LinkError>(i);
        }
    }
    ADD_FAILURE() << "no error " << name;
    return LinkError::Network;
}

// An ASSERT in here leaves this function only, so the caller's loop still runs its remaining
// cases. The traces name the case and the step that failed.
void runCase(const JudgeCase& test) {
    SCOPED_TRACE(test.name);
    LinkJudge judge(test.address);
    for (const char* step : test.steps) {
        SCOPED_TRACE(step);
        ASSERT_FALSE(judge.done());
        std::istringstream in(step);
        std::string method, address, answer, location;
        in >> method >> address >> answer >> location;
        EXPECT_EQ(judge.method() == LinkMethod::Head ? "HEAD" : "GET", method);
        EXPECT_EQ(judge.address(), address);
        if (answer[0] == '!') {
            judge.fail(errorNamed(answer.substr(1)));
        } else {
            judge.answer(std::stoi(answer), location);
        }
    }
    ASSERT_TRUE(judge.done());
    EXPECT_EQ(judge.result().state, test.expected.state);
    EXPECT_EQ(judge.result().status, test.expected.status);
    EXPECT_EQ(judge.result().movedTo, test.expected.movedTo);
    // Together with the done() checks this proves that the judge wanted neither more nor fewer
    // requests than the script has.
    EXPECT_EQ(judge.requests(), static_cast<int>(test.steps.size()));
}

using S = LinkState;

// A HEAD answer that may be due to the method is checked by a GET to the same address: here 400,
// 403, 404, 405, 410, 500, 501 and a reset. The answer to the GET then decides, so 500 followed by
// 503 is stored as "503". 401 and 429 are final at once and count as Blocked, not as failures.
// Refused, timeout, tls and unknown-host are final too, since asking again by GET would only
// repeat the wait or the error.
TEST(LinkJudge, ReadsEachKindOfAnswer) {
    const std::vector<JudgeCase> cases = {
        {"ok", "http://a/", {"HEAD http://a/ 200"}, {S::Ok, "200", ""}},
        {"no content is an answer", "http://a/", {"HEAD http://a/ 204"}, {S::Ok, "204", ""}},
        {"the fragment is not sent", "http://a/p#top", {"HEAD http://a/p 200"}, {S::Ok, "200", ""}},
        {"HEAD not allowed, GET answers",
         "http://a/",
         {"HEAD http://a/ 405", "GET http://a/ 200"},
         {S::Ok, "200", ""}},
        {"HEAD not implemented",
         "http://a/",
         {"HEAD http://a/ 501", "GET http://a/ 200"},
         {S::Ok, "200", ""}},
        {"HEAD forbidden, GET answers",
         "http://a/",
         {"HEAD http://a/ 403", "GET http://a/ 200"},
         {S::Ok, "200", ""}},
        {"HEAD dropped, GET answers",
         "http://a/",
         {"HEAD http://a/ !reset", "GET http://a/ 200"},
         {S::Ok, "200", ""}},
        {"gone is asked again by GET",
         "http://a/",
         {"HEAD http://a/ 404", "GET http://a/ 404"},
         {S::Gone, "404", ""}},
        {"410", "http://a/", {"HEAD http://a/ 410", "GET http://a/ 410"}, {S::Gone, "410", ""}},
        {"server error",
         "http://a/",
         {"HEAD http://a/ 500", "GET http://a/ 503"},
         {S::Failing, "503", ""}},
        {"login is not dead", "http://a/", {"HEAD http://a/ 401"}, {S::Blocked, "401", ""}},
        {"rate limit is not dead", "http://a/", {"HEAD http://a/ 429"}, {S::Blocked, "429", ""}},
        {"forbidden to GET too",
         "http://a/",
         {"HEAD http://a/ 403", "GET http://a/ 403"},
         {S::Blocked, "403", ""}},
        {"other client errors fail, named",
         "http://a/",
         {"HEAD http://a/ 400", "GET http://a/ 418"},
         {S::Failing, "418", ""}},
        {"refused", "http://a/", {"HEAD http://a/ !refused"}, {S::Failing, "refused", ""}},
        {"timeout is not asked twice",
         "http://a/",
         {"HEAD http://a/ !timeout"},
         {S::Failing, "timeout", ""}},
        {"tls", "https://a/", {"HEAD https://a/ !tls"}, {S::Failing, "tls", ""}},
        {"unknown host",
         "http://a/",
         {"HEAD http://a/ !unknown-host"},
         {S::Failing, "unknown-host", ""}},
        {"reset twice",
         "http://a/",
         {"HEAD http://a/ !reset", "GET http://a/ !reset"},
         {S::Failing, "reset", ""}},
    };
    for (const JudgeCase& test : cases) {
        runCase(test);
    }
}

TEST(LinkJudge, FollowsRedirects) {
    const std::vector<JudgeCase> cases = {
        {"301 moves",
         "http://a/old",
         {"HEAD http://a/old 301 https://a/new", "HEAD https://a/new 200"},
         {S::Moved, "301", "https://a/new"}},
        {"308 moves and keeps the fragment",
         "http://a/old#part",
         {"HEAD http://a/old 308 http://b/new", "HEAD http://b/new 200"},
         {S::Moved, "308", "http://b/new#part"}},
        {"the target's own fragment wins",
         "http://a/old#part",
         {"HEAD http://a/old 301 http://b/new#other", "HEAD http://b/new 200"},
         {S::Moved, "301", "http://b/new#other"}},
        {"302 is only elsewhere",
         "http://a/",
         {"HEAD http://a/ 302 http://a/today", "HEAD http://a/today 200"},
         {S::Elsewhere, "302", ""}},
        {"303",
         "http://a/",
         {"HEAD http://a/ 303 http://a/x", "HEAD http://a/x 200"},
         {S::Elsewhere, "303", ""}},
        {"307",
         "http://a/",
         {"HEAD http://a/ 307 http://a/x", "HEAD http://a/x 200"},
         {S::Elsewhere, "307", ""}},
        {"permanent then temporary: moved as far as it is permanent",
         "http://a/",
         {"HEAD http://a/ 301 https://a/", "HEAD https://a/ 302 https://a/login",
          "HEAD https://a/login 200"},
         {S::Moved, "301", "https://a/"}},
        {"temporary then permanent is no move",
         "http://a/",
         {"HEAD http://a/ 302 http://b/", "HEAD http://b/ 301 http://c/", "HEAD http://c/ 200"},
         {S::Elsewhere, "302", ""}},
        {"moved to a login page is still a move",
         "http://a/",
         {"HEAD http://a/ 301 http://b/", "HEAD http://b/ 401"},
         {S::Moved, "301", "http://b/"}},
        {"moved to nothing is gone",
         "http://a/",
         {"HEAD http://a/ 301 http://b/", "HEAD http://b/ 404", "GET http://b/ 404"},
         {S::Gone, "404", ""}},
        {"a GET's redirect is followed by HEAD",
         "http://a/",
         {"HEAD http://a/ 405", "GET http://a/ 301 http://b/", "HEAD http://b/ 200"},
         {S::Moved, "301", "http://b/"}},
        {"a loop",
         "http://a/",
         {"HEAD http://a/ 302 http://b/", "HEAD http://b/ 302 http://a/",
          "HEAD http://a/ 302 http://b/", "HEAD http://b/ 302 http://a/"},
         {S::Failing, "redirect-loop", ""}},
        {"a redirect to itself",
         "http://a/",
         {"HEAD http://a/ 301 http://a/", "HEAD http://a/ 301 http://a/#x"},
         {S::Failing, "redirect-loop", ""}},
        {"a login that sets a cookie and comes back is no loop",
         "http://a/",
         {"HEAD http://a/ 302 http://a/login", "HEAD http://a/login 302 http://a/",
          "HEAD http://a/ 200"},
         {S::Elsewhere, "302", ""}},
        {"a redirect without an address",
         "http://a/",
         {"HEAD http://a/ 301"},
         {S::Failing, "bad-redirect", ""}},
    };
    for (const JudgeCase& test : cases) {
        runCase(test);
    }
}

// Each page has its own number, so the rule against loops cannot end the chain first.
TEST(LinkJudge, FollowsTenRedirectsAndNoMore) {
    auto page = [](int i) { return "http://a/" + std::to_string(i); };
    // Ten redirects reach the page.
    LinkJudge judge(page(0));
    for (int i = 0; i < 10; ++i) {
        // This stops the test at the first wrong address, as the answers after it would belong to
        // other requests.
        ASSERT_EQ(judge.address(), page(i));
        judge.answer(301, page(i + 1));
    }
    ASSERT_FALSE(judge.done());
    judge.answer(200);
    EXPECT_EQ(judge.result(), (LinkResult{S::Moved, "301", page(10)}));

    // An eleventh is not followed.
    LinkJudge endless(page(0));
    // The bound of 20 keeps a judge that never gives up from hanging the test.
    for (int i = 0; i < 20 && !endless.done(); ++i) {
        endless.answer(301, page(i + 1));
    }
    ASSERT_TRUE(endless.done());
    EXPECT_EQ(endless.result().status, "too-many-redirects");
    // The pages 0 to 10 are asked for, 11 requests. The answer of page 10 would be the eleventh
    // redirect and ends the check.
    EXPECT_EQ(endless.requests(), 11);
}

// A late answer or failure changes neither the result nor the count of requests.
TEST(LinkJudge, IgnoresAnswersOnceDone) {
    LinkJudge judge("http://a/");
    judge.answer(200);
    judge.answer(404);
    judge.fail(LinkError::Timeout);
    EXPECT_EQ(judge.result(), (LinkResult{S::Ok, "200", ""}));
    EXPECT_EQ(judge.requests(), 1);
}

} // namespace
