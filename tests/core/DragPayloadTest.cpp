/*
 * Pins down the text form of a list of rows: decimal numbers, each followed by a comma, so no rows
 * give an empty string. Reading is more forgiving than writing: a piece that does not parse whole
 * is dropped and the pieces around it are still kept, in order.
 */
#include "model/DragPayload.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(DragPayload, EachRowIsFollowedByAComma) {
    const std::pair<std::vector<int>, const char*> cases[] = {
        {{1, 4, 7}, "1,4,7,"},         {{0, 3, 12}, "0,3,12,"}, {{4}, "4,"}, {{}, ""},
        {{2147483647}, "2147483647,"},
    };
    for (const auto& [rows, text] : cases) {
        EXPECT_EQ(makeDragPayload(rows), text);
    }
}

TEST(DragPayload, ParsingSkipsEmptyAndMalformedPieces) {
    const std::pair<std::string, std::vector<long>> cases[] = {
        {"1,4,7,", {1, 4, 7}},
        {"1,3", {1, 3}},
        {",,2,,", {2}},
        {"", {}},
        {"x,5,", {5}},
        {"5x,6,", {6}}, // not read as 5
        {" 7,8,", {8}}, // no spaces in the format
        {"-1,0,", {-1, 0}},
        {std::string("7,\0"
                     "9,",
                     5),
         {7}},                            // the text ends at its NUL
        {"99999999999999999999,3,", {3}}, // too large for a row
    };
    for (const auto& [text, rows] : cases) {
        EXPECT_EQ(parseDragPayload(text), rows) << text;
    }
}

TEST(DragPayload, WhatIsMadeParsesBack) {
    // The digit count changes between 9 and 10 and between 99 and 100, which tests the splitting.
    // Parsing yields long, hence the copy into a vector of int below.
    const std::vector<int> rows = {0, 9, 10, 99, 100, 12345};
    std::vector<long> parsed = parseDragPayload(makeDragPayload(rows));
    EXPECT_EQ(std::vector<int>(parsed.begin(), parsed.end()), rows);
}

} // namespace
