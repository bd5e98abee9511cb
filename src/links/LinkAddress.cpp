/*
 * Cuts addresses apart by searching for their separators, without decoding or validating anything.
 * The view returned by withoutFragment() points into the caller's text and must not outlive it,
 * while keepFragment() and hostKey() build new strings.
 */
#include "links/LinkAddress.h"

#include "model/TagAttributes.h"

namespace {

// Empty when there is no colon, which matches neither web scheme.
std::string_view schemeOf(std::string_view address) {
    std::size_t colon = address.find(':');
    return colon == std::string_view::npos ? std::string_view() : address.substr(0, colon);
}

// ASCII only, so the locale has no say and other bytes stay as they are.
char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

bool isWebAddress(std::string_view address) {
    std::string_view scheme = schemeOf(address);
    return equalsNoCase(scheme, "http") || equalsNoCase(scheme, "https");
}

std::string_view withoutFragment(std::string_view address) {
    // Without a "#", find() gives npos and substr() keeps the whole address.
    return address.substr(0, address.find('#'));
}

std::string keepFragment(std::string_view target, std::string_view original) {
    std::string result(target);
    std::size_t hash = original.find('#');
    // A target ending in "/new" and an original ending in "/old#top" give "/new#top"; a target
    // ending in "/new#a" stays as it is.
    if (target.find('#') == std::string_view::npos && hash != std::string_view::npos) {
        result.append(original.substr(hash));
    }
    return result;
}

std::string hostKey(std::string_view address) {
    std::string_view scheme = schemeOf(address);
    std::string_view rest = address;
    if (std::size_t colon = address.find(':'); colon != std::string_view::npos) {
        rest = address.substr(colon + 1);
    }
    while (!rest.empty() && rest.front() == '/') {
        rest.remove_prefix(1);
    }
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#\\"));
    // User information is dropped up to the last "@", so different logins to one server share a
    // key.
    std::size_t at = authority.rfind('@');
    if (at != std::string_view::npos) {
        authority.remove_prefix(at + 1);
    }
    // The port follows the last ":" that is not inside an IPv6 address.
    std::size_t colon = authority.rfind(':');
    std::size_t bracket = authority.rfind(']');
    std::string_view host = authority;
    std::string_view port;
    // "[::1]" has its last colon inside the bracket and stays whole, while "[::1]:81" splits into
    // host and port 81.
    if (colon != std::string_view::npos && (bracket == std::string_view::npos || colon > bracket)) {
        host = authority.substr(0, colon);
        port = authority.substr(colon + 1);
    }
    // Also reached for a bare trailing colon. "Host" under https gives "host:443", the same key as
    // with the port written out.
    if (port.empty()) {
        port = equalsNoCase(scheme, "https") ? "443" : "80";
    }
    std::string key;
    key.reserve(host.size() + 1 + port.size());
    for (char c : host) {
        key.push_back(lower(c));
    }
    key.push_back(':');
    key.append(port);
    return key;
}
