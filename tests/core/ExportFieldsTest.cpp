/*
 * Checks the conversion of single field values: ISO dates to and from seconds, dates held in a
 * tag's attributes, and colours as #rrggbb. The readers give an empty optional for malformed text,
 * so accepted forms stand beside near misses.
 */
#include "formats/ExportFields.h"

#include <gtest/gtest.h>

namespace {

TEST(ExportFields, IsoDatesReadAndWritten) {
    EXPECT_EQ(isoDate(0), "1970-01-01T00:00:00Z");
    EXPECT_EQ(isoDate(1700000300), "2023-11-14T22:18:20Z");
    // An offset is taken off to reach UTC: 07:18:20+09:00 on the 15th is 22:18:20 on the 14th. A
    // fraction is cut and not rounded, so .999 adds nothing, but a point without digits is
    // refused.
    const struct {
        const char* text;
        std::optional<std::int64_t> seconds;
    } cases[] = {
        {"2023-11-14T22:18:20Z", 1700000300},
        {"2023-11-14T22:18:20", 1700000300},
        {"2023-11-14 22:18:20Z", 1700000300},
        {"2023-11-14T22:18:20.999Z", 1700000300},
        {"2023-11-15T07:18:20+09:00", 1700000300},
        {"2023-11-14T20:18:20-0200", 1700000300},
        {"2023-11-14", std::nullopt},
        {"2023-13-14T22:18:20Z", std::nullopt},
        {"2023-11-14T22:18:20Zjunk", std::nullopt},
        {"2023-11-14T22:18:20.Z", std::nullopt},
        {"1700000300", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parseIsoDate(c.text), c.seconds) << c.text;
    }
}

TEST(ExportFields, DatesAndColoursOfTheModel) {
    // The attribute's name is matched in either letter case.
    EXPECT_EQ(dateAttribute(" ADD_DATE=\"1700000300\"", "add_date"), 1700000300);
    EXPECT_EQ(dateAttribute(" ADD_DATE=\"-5\"", "ADD_DATE"), std::nullopt);
    EXPECT_EQ(dateAttribute(" ADD_DATE=\"17x\"", "ADD_DATE"), std::nullopt);
    EXPECT_EQ(dateAttribute(" ADD_DATE", "ADD_DATE"), std::nullopt);
    // Milli- and microseconds, as some exporters write them.
    EXPECT_EQ(dateAttribute(" ADD_DATE=\"1700000300123\"", "ADD_DATE"), 1700000300);
    EXPECT_EQ(dateAttribute(" ADD_DATE=\"1700000300123456\"", "ADD_DATE"), 1700000300);
    // This value stays in seconds, while 1700000300123, one digit longer, is divided by 1000.
    EXPECT_EQ(dateAttribute(" ADD_DATE=\"253402300799\"", "ADD_DATE"), 253402300799);
    EXPECT_EQ(dateAttribute(" ADD_DATE=\"9223372036854775807\"", "ADD_DATE"), std::nullopt);
    // Red is the lowest byte of the number: 0x11 comes first in the text.
    EXPECT_EQ(colourName(0x00332211), "#112233");
    EXPECT_EQ(parseColourName("#112233"), 0x00332211u);
    EXPECT_EQ(parseColourName("#11223"), std::nullopt);
    EXPECT_EQ(parseColourName("#11223g"), std::nullopt);
}

} // namespace
