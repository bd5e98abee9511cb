/*
 * Translates between the forms a check's outcome takes: status code, error, stored status text and
 * state. Codes are judged in one place, which stored statuses pass through as well, so a number
 * read back from the file means the same as a fresh answer. The table of error names serves both
 * directions, for writing an error and for recognising it again.
 */
#include "links/LinkResult.h"

#include <array>
#include <charconv>

namespace {

// In the order of LinkError.
constexpr std::array<std::string_view, 11> kErrorNames = {"refused",
                                                          "timeout",
                                                          "tls",
                                                          "unknown-host",
                                                          "reset",
                                                          "redirect-loop",
                                                          "too-many-redirects",
                                                          "bad-redirect",
                                                          "proxy",
                                                          "bad-address",
                                                          "network"};

} // namespace

std::string_view linkErrorName(LinkError error) {
    // The enumerator's value is the index: Reset is 4 and gives "reset". A new error needs its
    // name at the same place in the table.
    return kErrorNames[static_cast<std::size_t>(error)];
}

LinkState stateOfCode(int code) {
    if (code >= 200 && code < 300) {
        return LinkState::Ok;
    }
    switch (code) {
    case 301:
    case 308:
        return LinkState::Moved;
    case 302:
    case 303:
    case 307:
        return LinkState::Elsewhere;
    case 404:
    case 410:
        return LinkState::Gone;
    // A login, a refusal, a proxy's login, a rate limit, a legal block: the
    // page is likely there for a person in a browser.
    case 401:
    case 403:
    case 407:
    case 429:
    case 451:
        return LinkState::Blocked;
    // Takes in server errors such as 500, and also codes like 304 or 100 that are no final page.
    default:
        return LinkState::Failing;
    }
}

std::optional<LinkState> stateOfStatus(std::string_view status) {
    int code = 0;
    const char* end = status.data() + status.size();
    auto [next, error] = std::from_chars(status.data(), end, code);
    // Only a text that is a number to its end counts as a code: "404" does, "404 " goes on to the
    // names and matches none.
    if (!status.empty() && error == std::errc() && next == end) {
        // "99" and "1000" are numbers but have no three digits, so they are no status.
        if (code < 100 || code > 999) {
            return std::nullopt;
        }
        return stateOfCode(code);
    }
    for (std::string_view name : kErrorNames) {
        if (status == name) {
            // All errors share one state; which it was stays readable in the status text.
            return LinkState::Failing;
        }
    }
    return std::nullopt;
}

std::string_view linkStateName(LinkState state) {
    switch (state) {
    case LinkState::Ok:
        return "ok";
    case LinkState::Moved:
        return "moved";
    case LinkState::Elsewhere:
        return "elsewhere";
    case LinkState::Gone:
        return "gone";
    case LinkState::Failing:
        return "failing";
    case LinkState::Blocked:
        return "blocked";
    }
    // Reached only by a value outside the enumerators.
    return "failing";
}
