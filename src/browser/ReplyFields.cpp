#include "browser/ReplyFields.h"

#include <algorithm>

namespace pinbox {

void stripQuotes(std::string& text) {
    if (text.empty() || text.front() != '"') {
        return;
    }
    text.erase(0, 1);
    if (!text.empty()) {
        text.pop_back();
    }
}

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// Where the next field could start after the comma at `comma`: past blanks.
std::size_t afterSeparator(std::string_view text, std::size_t comma) {
    std::size_t next = comma + 1;
    while (next < text.size() && isBlank(text[next])) {
        ++next;
    }
    return next;
}

// A quote at `at` closes a quoted field when the text ends after it, or a
// comma follows, then blanks, then a quote or the end.
bool isClosingQuote(std::string_view text, std::size_t at) {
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
    std::size_t start = afterSeparator(text, next);
    return start == text.size() || text[start] == '"';
}

// Where a quoted field with doubled quotes inside ends: past its closing
// quote, when every other quote in it is one of a pair; 0 when it is not such
// a field.
std::size_t doubledQuotesEnd(std::string_view text) {
    for (std::size_t at = 1; at < text.size(); ++at) {
        if (text[at] != '"') {
            continue;
        }
        if (at + 1 < text.size() && text[at + 1] == '"') {
            ++at; // one quote, written twice
            continue;
        }
        return isClosingQuote(text, at) ? at + 1 : 0;
    }
    return 0;
}

} // namespace

void undoubleQuotes(std::string& text) {
    std::size_t to = 0;
    for (std::size_t from = 0; from < text.size(); ++from, ++to) {
        text[to] = text[from];
        if (text[from] == '"' && from + 1 < text.size() && text[from + 1] == '"') {
            ++from;
        }
    }
    text.resize(to);
}

std::optional<std::string_view> nextReplyField(std::string_view& rest, bool* doubledQuotes) {
    if (doubledQuotes != nullptr) {
        *doubledQuotes = false;
    }
    std::size_t start = rest.find_first_not_of(',');
    if (start == std::string_view::npos) {
        rest = {};
        return std::nullopt;
    }
    rest.remove_prefix(start);
    std::size_t firstComma = std::min(rest.find(','), rest.size());

    if (std::size_t end = rest.front() == '"' ? doubledQuotesEnd(rest) : 0; end != 0) {
        std::string_view field = rest.substr(0, end);
        rest.remove_prefix(end);
        if (doubledQuotes != nullptr) {
            *doubledQuotes = true;
        }
        return field;
    }
    if (rest.front() == '"') {
        for (std::size_t at = 1; at < rest.size(); ++at) {
            if (isClosingQuote(rest, at)) {
                std::string_view field = rest.substr(0, at + 1);
                rest.remove_prefix(at + 1);
                return field;
            }
            if (rest[at] == ',' && at + 1 < rest.size() && rest[at + 1] == '"' &&
                !isClosingQuote(rest, at + 1)) {
                break; // the next field opens here
            }
        }
    }
    std::string_view field = rest.substr(0, firstComma);
    rest.remove_prefix(firstComma);
    return field;
}

ReplyFields readReplyFields(std::string_view reply) {
    ReplyFields fields;
    std::string_view rest = reply;
    auto next = [&rest](std::optional<std::string>& field) {
        bool doubled = false;
        std::optional<std::string_view> text = nextReplyField(rest, &doubled);
        if (!text) {
            return false;
        }
        field.emplace(*text);
        stripQuotes(*field);
        if (doubled) {
            undoubleQuotes(*field);
        }
        return true;
    };
    if (next(fields.address)) {
        next(fields.title);
    }
    return fields;
}

} // namespace pinbox
