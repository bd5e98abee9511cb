/*
 * Checks the function that cuts the text between two markers out of a source and returns what
 * follows the end marker. A table holds sources, markers and results; the loop turns its null
 * pointers into empty optionals before the call.
 */
#include "model/ExtractText.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* source; // null: no source
    const char* start;
    const char* end;
    const char* altEnd; // null: none
    const char* text;   // what lands in the destination
    const char* rest;   // null: no result
};

TEST(extractText, CutsBetweenMarkersAndGivesTheRest) {
    // The alternative end serves where the end marker is not found: "nospace;" is cut at ";" and
    // leaves an empty rest, which is not the same as no result.
    const Case cases[] = {
        {"<DT><A HREF=x>", "<DT>", " ", nullptr, "<A", "HREF=x>"},
        {"a=\"addr\" b=\"c\"", "=\"", "\"", nullptr, "addr", " b=\"c\""},
        {"no start here", "<DT>", " ", nullptr, "", nullptr},
        {"<DT>nospace", "<DT>", " ", nullptr, "", nullptr},
        {"<DT>nospace;", "<DT>", " ", ";", "nospace", ""},
        {"<DT>a b;", "<DT>", " ", ";", "a", "b;"},
        {"<DD>", "<DD", ">", nullptr, "", ""},
        // The end marker is looked for only after the start marker.
        {" <DT>x y", "<DT>", " ", nullptr, "x", "y"},
        {nullptr, "<DT>", " ", nullptr, "", nullptr},
    };
    for (const Case& c : cases) {
        // Filled beforehand, so that a row expecting "" proves that a failed search clears the
        // destination.
        std::string destination = "stale";
        std::optional<std::string_view> source;
        if (c.source != nullptr) {
            source = c.source;
        }
        std::optional<std::string_view> alt;
        if (c.altEnd != nullptr) {
            alt = c.altEnd;
        }
        std::optional<std::string_view> rest =
            extractText(destination, source, c.start, c.end, alt);
        SCOPED_TRACE(c.source != nullptr ? c.source : "(no source)");
        EXPECT_EQ(destination, c.text);
        // Must stop the test on a mismatch, as the comparison below would otherwise read a null
        // c.rest.
        ASSERT_EQ(rest.has_value(), c.rest != nullptr);
        if (rest) {
            EXPECT_EQ(*rest, c.rest);
        }
    }
}

} // namespace
