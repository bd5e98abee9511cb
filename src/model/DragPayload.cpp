/*
 * Turns the row numbers of a drag into comma-ended decimal text and back, dropping on the way in
 * what does not parse whole.
 */
#include "model/DragPayload.h"

#include <charconv>

std::string makeDragPayload(const std::vector<int>& rows) {
    std::string text;
    for (int row : rows) {
        text += std::to_string(row);
        text += ',';
    }
    return text;
}

std::vector<long> parseDragPayload(std::string_view text) {
    // With no NUL, find gives npos and substr keeps the whole text.
    text = text.substr(0, text.find('\0'));
    std::vector<long> rows;
    while (!text.empty()) {
        std::size_t comma = text.find(',');
        std::string_view piece = text.substr(0, comma);
        // In "1,4," the rest after the second comma is empty, which ends the loop.
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
        long row = 0;
        auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), row);
        // A half-read piece would name a row nobody chose.
        if (!piece.empty() && error == std::errc() && end == piece.data() + piece.size()) {
            rows.push_back(row);
        }
    }
    return rows;
}
