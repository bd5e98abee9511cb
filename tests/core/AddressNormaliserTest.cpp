/*
 * Checks the key by which two addresses count as the same page. The first test asks whether the
 * keys of a pair agree, once with the options off and once with them all on; where only the
 * options bring them together, a third normaliser shows that a single option does it. Agreement
 * alone would not notice a key that is wrong in the same way on both sides, so the second test
 * spells some keys out in full. The last covers blank input and escapes that cannot be decoded.
 */
#include "duplicates/AddressNormaliser.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The flags are set by position, so a flag added to AddressOptions needs a value here too; left
// out, it would take its default and the checks with all options on would no longer cover it.
AddressOptions all() {
    return {true, true, true, true, true};
}

TEST(AddressNormaliser, AddressesThatMeanTheSamePageShareAKey) {
    struct Case {
        std::string a;
        std::string b;
        bool same;             // without options
        bool sameWithAll;      // with every option on
        // Read only in rows where `same` is false and `sameWithAll` is true; in the others `none`
        // just fills the place.
        AddressOptions enough; // the one option that is enough, when it takes one
    };
    const AddressOptions none;
    AddressOptions scheme;
    scheme.sameScheme = true;
    AddressOptions www;
    www.ignoreWww = true;
    AddressOptions order;
    order.anyQueryOrder = true;
    AddressOptions tracking;
    tracking.ignoreTracking = true;
    AddressOptions index;
    index.ignoreIndexPage = true;
    const Case cases[] = {
        // Always: case of scheme and host, default ports, empty path, escapes,
        // fragment, trailing slash, character references.
        {"HTTP://Example.COM/a", "http://example.com/a", true, true, none},
        {"http://example.com/Path", "http://example.com/path", false, false, none},
        {"http://example.com:80/a", "http://example.com/a", true, true, none},
        {"https://example.com:443/a", "https://example.com/a", true, true, none},
        {"https://example.com:0443/", "https://example.com", true, true, none},
        {"http://example.com:443/a", "http://example.com/a", false, false, none},
        {"http://example.com:8080/a", "http://example.com/a", false, false, none},
        {"http://example.com:/a", "http://example.com/a", true, true, none},
        {"http://example.com", "http://example.com/", true, true, none},
        {"http://example.com?q=1", "http://example.com/?q=1", true, true, none},
        {"http://example.com/%7Euser/%61b", "http://example.com/~user/ab", true, true, none},
        {"http://example.com/a%2fb", "http://example.com/a%2Fb", true, true, none},
        {"http://example.com/a%2Fb", "http://example.com/a/b", false, false, none},
        {"http://example.com/a?x=%7e", "http://example.com/a?x=~", true, true, none},
        {"http://example.com/a#top", "http://example.com/a", true, true, none},
        {"http://example.com/a?q#x", "http://example.com/a?q", true, true, none},
        {"http://example.com/a/", "http://example.com/a", true, true, none},
        {"http://example.com/a/?q=1", "http://example.com/a?q=1", true, true, none},
        {"http://example.com/a?", "http://example.com/a", true, true, none},
        {"http://example.com/a?b=1&amp;c=2", "http://example.com/a?b=1&c=2", true, true, none},
        {"  http://example.com/a\t", "http://example.com/a", true, true, none},
        {"http://User@Example.com/", "http://User@example.com/", true, true, none},
        {"http://user@example.com/", "http://USER@example.com/", false, false, none},
        {"http://[::1]:80/", "http://[::1]/", true, true, none},
        {"http://[::1]/", "http://[::2]/", false, false, none},
        // Each option.
        {"http://example.com/a", "https://example.com/a", false, true, scheme},
        {"http://example.com:80/", "https://example.com:443/", false, true, scheme},
        {"http://www.example.com/a", "http://example.com/a", false, true, www},
        {"http://WWW.example.com/a", "http://example.com/a", false, true, www},
        {"http://wwwexample.com/", "http://example.com/", false, false, none},
        {"http://example.com/?a=1&b=2", "http://example.com/?b=2&a=1", false, true, order},
        {"http://example.com/?a=1&&b=2", "http://example.com/?b=2&a=1", false, true, order},
        {"http://example.com/?a=1&a=2", "http://example.com/?a=2&a=1", false, true, order},
        {"http://example.com/?a=1&b=2", "http://example.com/?a=1&b=3", false, false, none},
        {"http://example.com/p?utm_source=x&id=3&fbclid=9", "http://example.com/p?id=3", false,
         true, tracking},
        {"http://example.com/p?gclid=1&UTM_medium=m", "http://example.com/p", false, true,
         tracking},
        {"http://example.com/p?utm_=1", "http://example.com/p", false, false, none},
        {"http://example.com/p?fbclidx=1", "http://example.com/p", false, false, none},
        {"http://example.com/a/index.html", "http://example.com/a/", false, true, index},
        {"http://example.com/index.htm", "http://example.com", false, true, index},
        {"http://example.com/Index.PHP?x=1", "http://example.com/?x=1", false, true, index},
        {"http://example.com/myindex.html", "http://example.com/", false, false, none},
        {"http://example.com/index.html5", "http://example.com/", false, false, none},
        // Not web addresses: exactly, after references are decoded.
        {"javascript:alert(1)", "javascript:alert(1)", true, true, none},
        {"javascript:a(&quot;x&quot;)", "javascript:a(\"x\")", true, true, none},
        {"javascript:alert(1)", "JavaScript:alert(1)", false, false, none},
        {"place:sort=8&maxResults=10", "place:maxResults=10&sort=8", false, false, none},
        {"data:text/plain,A", "data:text/plain,a", false, false, none},
        {"ftp://Example.com/", "ftp://example.com/", false, false, none},
        {"http:example.com", "http://example.com/", false, false, none},
        {"example.com", "http://example.com/", false, false, none},
    };
    const AddressNormaliser plain;
    const AddressNormaliser every(all());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a + " | " + c.b);
        // Two truth values are compared, so a pair that must stay apart is checked as strictly as
        // one that must meet.
        EXPECT_EQ(plain.keyOf(c.a) == plain.keyOf(c.b), c.same);
        EXPECT_EQ(every.keyOf(c.a) == every.keyOf(c.b), c.sameWithAll);
        // For the http and https row, `enough` has only sameScheme set, so the other four options
        // cannot be what joins the two keys.
        if (c.sameWithAll && !c.same) {
            const AddressNormaliser one(c.enough);
            EXPECT_EQ(one.keyOf(c.a), one.keyOf(c.b)) << "the one option is enough";
        }
    }
}

TEST(AddressNormaliser, KeysReadAsAddresses) {
    struct Case {
        std::string address;
        std::string key;
    };
    // In the second row the host goes to lower case, :443 goes as the default port, the path keeps
    // its case but loses its last slash, %7e becomes "~", &amp;amp; becomes a plain ampersand, %2f
    // becomes %2F and the fragment goes.
    const Case cases[] = {
        {"HTTP://Example.COM", "http://example.com/"},
        {"https://Example.com:443/A/b/?q=%7e&amp;r=%2f#frag", "https://example.com/A/b?q=~&r=%2F"},
        {"http://example.com:08080", "http://example.com:8080/"},
        {"javascript:void(0)", "javascript:void(0)"},
    };
    const AddressNormaliser plain;
    for (const Case& c : cases) {
        EXPECT_EQ(plain.keyOf(c.address), c.key) << c.address;
    }
    EXPECT_EQ(AddressNormaliser(all()).keyOf("http://www.example.com/index.html?b=2&utm_x=1&a=1"),
              "https://example.com/?a=1&b=2");
}

TEST(AddressNormaliser, EmptyAndBlankAddressesHaveNoKey) {
    const AddressNormaliser plain;
    for (const char* address : {"", "   ", "\t\n"}) {
        EXPECT_EQ(plain.keyOf(address), "") << '"' << address << '"';
    }
    // A broken escape stays as it is.
    EXPECT_EQ(plain.keyOf("http://example.com/%4"), "http://example.com/%4");
    // Two kinds of broken escape in one address: "%zz" has no hex digits after the percent sign
    // and the last "%" has nothing after it. Both are copied unchanged.
    EXPECT_EQ(plain.keyOf("http://example.com/%zz%"), "http://example.com/%zz%");
}

} // namespace
