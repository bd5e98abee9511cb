/*
 * Checks the Base64 encoder against known pairs of bytes and digits, padding included.
 */
#include "stores/IconData.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

using pinbox::stores::appendBase64;

TEST(IconData, Base64IsThatOfRfc4648) {
    // The standard's own examples: every length of the last group.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [bytes, digits] : cases) {
        // Starts non-empty to show that the digits are appended and the text already there is
        // kept.
        std::string out = "x";
        appendBase64(out, bytes);
        EXPECT_EQ(out, std::string("x") + digits) << bytes;
    }
    // Every digit, from bytes of every high and low value.
    std::string out;
    // The length is given because the first byte is zero and would end a plain literal. 48 bytes
    // make 64 digits without padding: 00 10 83 splits into the six-bit values 0, 1, 2, 3, which
    // give "ABCD".
    appendBase64(out, std::string("\x00\x10\x83\x10\x51\x87\x20\x92\x8b\x30\xd3\x8f\x41\x14\x93"
                                  "\x51\x55\x97\x61\x96\x9b\x71\xd7\x9f\x82\x18\xa3\x92\x59\xa7"
                                  "\xa2\x9a\xab\xb2\xdb\xaf\xc3\x1c\xb3\xd3\x5d\xb7\xe3\x9e\xbb"
                                  "\xf3\xdf\xbf",
                                  48));
    EXPECT_EQ(out, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/");
}

} // namespace
