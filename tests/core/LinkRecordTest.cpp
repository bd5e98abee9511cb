/*
 * The result of a link check is kept as attributes in a bookmark's attribute text, and these tests
 * cover writing it, reading it back and what follows from it. storeLinkResult edits the text in
 * place, readLinkRecord turns it into a record, and the record answers for its state, for being
 * dead and for being recent. The state is not stored but worked out from the status each time.
 * Removing an attribute, on which a clean text depends, is tested last.
 */
#include "links/LinkRecord.h"
#include "model/TagAttributes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using S = LinkState;

// A status is either exactly three digits or a known error name; anything else, such as "20",
// "2000" or "200x", has no state. Client errors without a meaning of their own, like 418, count as
// Failing.
TEST(LinkStatus, StoredStatusesReadBackAsTheirState) {
    struct Case {
        const char* status;
        std::optional<LinkState> state;
    };
    const std::vector<Case> cases = {
        {"200", S::Ok},
        {"204", S::Ok},
        {"301", S::Moved},
        {"308", S::Moved},
        {"302", S::Elsewhere},
        {"303", S::Elsewhere},
        {"307", S::Elsewhere},
        {"404", S::Gone},
        {"410", S::Gone},
        {"401", S::Blocked},
        {"403", S::Blocked},
        {"429", S::Blocked},
        {"500", S::Failing},
        {"503", S::Failing},
        {"418", S::Failing},
        {"timeout", S::Failing},
        {"refused", S::Failing},
        {"tls", S::Failing},
        {"unknown-host", S::Failing},
        {"reset", S::Failing},
        {"redirect-loop", S::Failing},
        {"", std::nullopt},
        {"ok", std::nullopt},
        {"20", std::nullopt},
        {"2000", std::nullopt},
        {"200x", std::nullopt},
        {"-200", std::nullopt},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(stateOfStatus(test.status), test.state) << test.status;
    }
}

// The first failure also writes LINK_FAILED_SINCE with the time of the check. A good answer takes
// that attribute out again and replaces the other two where they stand, so repeated checks do not
// make the text grow. Attributes of other kinds keep their place and value.
TEST(LinkRecord, StoresAResultAmongTheOtherAttributes) {
    std::string attributes = " ADD_DATE=\"1\" ICON=\"data:x\"";
    storeLinkResult(attributes, {S::Gone, "404", ""}, 1000);
    EXPECT_EQ(attributes, " ADD_DATE=\"1\" ICON=\"data:x\" LINK_CHECKED=\"1000\" "
                          "LINK_STATUS=\"404\" LINK_FAILED_SINCE=\"1000\"");
    LinkRecord record = readLinkRecord(attributes);
    EXPECT_EQ(record.checked, 1000);
    EXPECT_EQ(record.status, "404");
    EXPECT_EQ(record.failingSince, 1000);
    EXPECT_EQ(record.state(), S::Gone);
    EXPECT_FALSE(isDead(record));

    // Answering again forgets the failure, in place.
    storeLinkResult(attributes, {S::Ok, "200", ""}, 2000);
    EXPECT_EQ(attributes, " ADD_DATE=\"1\" ICON=\"data:x\" LINK_CHECKED=\"2000\" "
                          "LINK_STATUS=\"200\"");
}

TEST(LinkRecord, KeepsTheMovedAddressEncoded) {
    std::string attributes;
    // The & and the quotes would break the attribute if written as they are. They are stored as
    // references and come back as plain text.
    const std::string target = "https://b/?a=1&b=\"2\"#f";
    storeLinkResult(attributes, {S::Moved, "301", target}, 5);
    EXPECT_EQ(attributes, " LINK_CHECKED=\"5\" LINK_STATUS=\"301\" "
                          "LINK_MOVED=\"https://b/?a=1&amp;b=&quot;2&quot;#f\"");
    LinkRecord record = readLinkRecord(attributes);
    EXPECT_EQ(record.movedTo, target);
    EXPECT_EQ(record.result(), (LinkResult{S::Moved, "301", target}));

    // A result without a new address removes the old LINK_MOVED, so an outdated target cannot be
    // offered later.
    storeLinkResult(attributes, {S::Elsewhere, "302", ""}, 6);
    EXPECT_EQ(attributes, " LINK_CHECKED=\"6\" LINK_STATUS=\"302\"");
    // A move whose address was lost is not offered.
    EXPECT_EQ(readLinkRecord(" LINK_CHECKED=\"6\" LINK_STATUS=\"301\"").state(), S::Elsewhere);
}

// The time that counts is the one between the first failure of an unbroken run and the latest
// check, not the time up to the present. One second short of a day is not enough; exactly a day
// is. Blocked is an answer from the server and ends the run, so the failure on day 13 starts a new
// one.
TEST(LinkRecord, IsDeadOnlyAfterFailingOnTwoDays) {
    const std::int64_t day = kLinkDay;
    std::string attributes;
    storeLinkResult(attributes, {S::Failing, "timeout", ""}, 10 * day);
    EXPECT_FALSE(isDead(readLinkRecord(attributes)));
    // Failing again the same day, even as something else, is still the first day.
    storeLinkResult(attributes, {S::Gone, "404", ""}, 10 * day + day - 1);
    EXPECT_EQ(readLinkRecord(attributes).failingSince, 10 * day);
    EXPECT_FALSE(isDead(readLinkRecord(attributes)));
    // A day after the first failure.
    storeLinkResult(attributes, {S::Gone, "404", ""}, 11 * day);
    EXPECT_TRUE(isDead(readLinkRecord(attributes)));
    // An answer in between starts the count again.
    storeLinkResult(attributes, {S::Blocked, "429", ""}, 12 * day);
    storeLinkResult(attributes, {S::Gone, "404", ""}, 13 * day);
    EXPECT_EQ(readLinkRecord(attributes).failingSince, 13 * day);
    EXPECT_FALSE(isDead(readLinkRecord(attributes)));
}

// A time that is missing, not a number, negative or too large for the type reads as 0, never
// checked. With now at 100000, 13600 is 86400 seconds old and no longer recent, while 13601 is
// 86399 old and still is. A time ahead of now is not recent either, or a wrong clock could hold
// off checks for a long while.
TEST(LinkRecord, ReadsDamagedAttributesAsNeverChecked) {
    struct Case {
        const char* attributes;
        std::int64_t checked;
        bool recent;
    };
    const std::int64_t now = 100000;
    const std::vector<Case> cases = {
        {"", 0, false},
        {" LINK_CHECKED=\"abc\" LINK_STATUS=\"200\"", 0, false},
        {" LINK_CHECKED=\"-5\" LINK_STATUS=\"200\"", 0, false},
        {" LINK_CHECKED=\"99999999999999999999999\"", 0, false},
        {" link_checked=\"99000\" link_status=\"200\"", 99000, true},
        {" LINK_CHECKED=\"13600\"", 13600, false}, // a day before
        {" LINK_CHECKED=\"13601\"", 13601, true},
        {" LINK_CHECKED=\"200000\"", 200000, false}, // the clock went back
    };
    for (const Case& test : cases) {
        LinkRecord record = readLinkRecord(test.attributes);
        EXPECT_EQ(record.checked, test.checked) << test.attributes;
        EXPECT_EQ(checkedRecently(record, now), test.recent) << test.attributes;
    }
    // A status needs a time beside it: without LINK_CHECKED even a valid 404 gives no state.
    EXPECT_EQ(readLinkRecord(" LINK_STATUS=\"404\"").state(), std::nullopt);
    EXPECT_EQ(readLinkRecord(" LINK_CHECKED=\"1\" LINK_STATUS=\"what\"").state(), std::nullopt);
}

// The name matches in either case and only as a whole, so AB and BA stay, and so does a B inside
// another value. Values in double quotes, single quotes or none are removed with the name, as is a
// name without a value. The space before an attribute goes with it, line breaks included, so no
// gap is left behind.
TEST(TagAttributes, RemoveTakesOutEveryAttributeOfTheName) {
    struct Case {
        const char* before;
        const char* after;
    };
    const std::vector<Case> cases = {
        {" A=\"1\" B=\"2\" C=\"3\"", " A=\"1\" C=\"3\""},
        {" B=\"2\"", ""},
        {" A=\"1\"\n  b='2' B=3 C", " A=\"1\" C"},
        {" A=\"1\" B", " A=\"1\""},
        {" AB=\"1\" BA=\"2\"", " AB=\"1\" BA=\"2\""},
        {" A=\"B=1\"", " A=\"B=1\""},
        {" A=\"1\" /", " A=\"1\" /"},
        {"", ""},
    };
    for (const Case& test : cases) {
        std::string attributes = test.before;
        removeAttribute(attributes, "B");
        EXPECT_EQ(attributes, test.after) << test.before;
    }
}

} // namespace
