#include "browser/ReplyFields.h"

#include <algorithm>

namespace pinbox {

void StripQuotes(std::string& text) {
    if (text.empty() || text.front() != '"') {
        return;
    }
    text.erase(0, 1);
    if (!text.empty()) {
        text.pop_back();
    }
}

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Where the next field could start after the comma at `comma`: past blanks.
std::size_t AfterSeparator(std::string_view text, std::size_t comma) {
    std::size_t next = comma + 1;
    while (next < text.size() && IsBlank(text[next])) {
        ++next;
    }
    return next;
}

// A quote at `at` closes a quoted field when the text ends after it, or a
// comma follows, then blanks, then a quote or the end.
bool IsClosingQuote(std::string_view text, std::size_t at) {
    if (text[at] != '"') {
        return false;
    }
    std::size_t next = at + 1;
    if (next == text.size()) {
        return true;
    }
    if (text[next] != ',') {
        return false;
    }
    std::size_t start = AfterSeparator(text, next);
    return start == text.size() || text[start] == '"';
}

} // namespace

std::optional<std::string_view> NextReplyField(std::string_view& rest) {
    std::size_t start = rest.find_first_not_of(',');
    if (start == std::string_view::npos) {
        rest = {};
        return std::nullopt;
    }
    rest.remove_prefix(start);
    std::size_t firstComma = std::min(rest.find(','), rest.size());

    if (rest.front() == '"') {
        for (std::size_t at = 1; at < rest.size(); ++at) {
            if (IsClosingQuote(rest, at)) {
                std::string_view field = rest.substr(0, at + 1);
                rest.remove_prefix(at + 1);
                return field;
            }
            if (rest[at] == ',' && at + 1 < rest.size() && rest[at + 1] == '"' &&
                !IsClosingQuote(rest, at + 1)) {
                break; // the next field opens here
            }
        }
    }
    std::string_view field = rest.substr(0, firstComma);
    rest.remove_prefix(firstComma);
    return field;
}

ReplyFields ReadReplyFields(std::string_view reply) {
    ReplyFields fields;
    std::string_view rest = reply;
    if (std::optional<std::string_view> first = NextReplyField(rest)) {
        fields.address.emplace(*first);
        StripQuotes(*fields.address);
        if (std::optional<std::string_view> second = NextReplyField(rest)) {
            fields.title.emplace(*second);
            StripQuotes(*fields.title);
        }
    }
    return fields;
}

} // namespace pinbox
