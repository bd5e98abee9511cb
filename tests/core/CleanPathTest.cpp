/*
 * Runs a table of paths through cleanAbsolutePath and compares the cleaned, absolute result.
 */
#include "platform/CleanPath.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

namespace {

TEST(CleanPath, NamesFromTheRootWithoutDotsOrDoubledSlashes) {
    char here[4096];
    ASSERT_NE(::getcwd(here, sizeof here), nullptr);
    // Relative cases are expected under the directory the test is run from, so it is read and not
    // fixed.
    const std::string cwd = here;
    struct Case {
        std::string given;
        std::string clean;
    };
    // A ".." at the root stays there, and an empty path stays empty.
    const Case cases[] = {
        {"/a/b.htm", "/a/b.htm"},
        {"/a//b/./c.htm", "/a/b/c.htm"},
        {"/a/b/../c.htm", "/a/c.htm"},
        {"/../a.htm", "/a.htm"},
        {"/a/b/", "/a/b"},
        {"/", "/"},
        {"b.htm", cwd + "/b.htm"},
        {"./sub/../b.htm", cwd + "/b.htm"},
        // The system's bytes, whatever they are: no UTF-8 needed.
        {"/old/caf\xE9.htm", "/old/caf\xE9.htm"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pinbox::cleanAbsolutePath(c.given), c.clean) << c.given;
    }
}

} // namespace
