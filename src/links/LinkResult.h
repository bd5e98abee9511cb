#pragma once

#include <optional>
#include <string>
#include <string_view>

// What a check found of one address.
enum class LinkState {
    Ok,        // answered
    Moved,     // a permanent redirect to a new address
    Elsewhere, // a temporary redirect: the old address is still the one to keep
    Gone,      // 404 or 410
    Failing,   // a server error or no answer: named by the status
    Blocked,   // a login, a refusal or a rate limit: the page may well be there
};

// Why no answer came, by the names the file stores.
enum class LinkError {
    Refused,          // nothing listens
    Timeout,          // no full answer in time
    Tls,              // the secure connection could not be made
    UnknownHost,      // the name resolves to nothing
    Reset,            // the connection was closed or reset before an answer
    RedirectLoop,     // the redirects come back to where they were
    TooManyRedirects, // more than the redirects followed
    BadRedirect,      // a redirect that names no address
    Proxy,            // the proxy failed
    BadAddress,       // the address cannot be fetched as it stands
    Network,          // any other failure of the connection
};

struct LinkResult {
    LinkState state = LinkState::Ok;
    // The answer's status code ("200", "404"; the redirect's for moved and
    // elsewhere) or an error's name ("timeout"): what the file keeps.
    std::string status;
    std::string movedTo; // moved only: the new address

    friend bool operator==(const LinkResult&, const LinkResult&) = default;
};

std::string_view linkErrorName(LinkError error);

// What a final answer with this status code means, when no redirect led to
// it.
LinkState stateOfCode(int code);

// What a stored status means; nothing for text that is no status.
std::optional<LinkState> stateOfStatus(std::string_view status);

// Gone and failing addresses are checked again, and may end up dead.
inline bool isFailure(LinkState state) {
    return state == LinkState::Gone || state == LinkState::Failing;
}

// Moved, gone and failing addresses are what a check reports.
inline bool isProblem(LinkState state) {
    return state == LinkState::Moved || isFailure(state);
}

// A short English word for the state: "ok", "moved", "elsewhere", "gone",
// "failing", "blocked".
std::string_view linkStateName(LinkState state);
