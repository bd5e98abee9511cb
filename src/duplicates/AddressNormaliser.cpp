#include "duplicates/AddressNormaliser.h"

#include "model/Entities.h"
#include "model/TagAttributes.h"

#include <algorithm>
#include <vector>

namespace {

// ASCII only, whatever the locale, and defined for bytes above 0x7F too, which the standard
// isalpha is not when char is signed.
bool isAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

int hexValue(char c) {
    if (isDigit(c)) {
        return c - '0';
    }
    c = lower(c);
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// A plain loop: addresses are short, and memchr costs more to start than
// such a search takes.
std::size_t findChar(std::string_view text, char c, std::size_t from = 0) {
    for (std::size_t i = from; i < text.size(); ++i) {
        if (text[i] == c) {
            return i;
        }
    }
    return std::string_view::npos;
}

bool isUnreserved(char c) {
    return isAlpha(c) || isDigit(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

// Blanks and control characters around an address are no part of it.
std::string_view trimmed(std::string_view text) {
    // Without the cast, bytes above 0x7F would be negative where char is signed and count as
    // blanks, cutting UTF-8 letters off the ends.
    auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Appends `text` with escapes of unreserved characters undone and the hex
// digits of the others in capitals, so that equal bytes mean equal text.
void appendEscapesNormalised(std::string_view text, std::string& out) {
    while (!text.empty()) {
        std::size_t percent = findChar(text, '%');
        out.append(text.substr(0, percent));
        if (percent == std::string_view::npos) {
            return;
        }
        text.remove_prefix(percent);
        // An escape needs two characters after its "%". When they are missing or not hex digits,
        // the "%" is kept as plain text and the scan goes on right behind it, so "100%" stays
        // "100%".
        int high = text.size() > 2 ? hexValue(text[1]) : -1;
        int low = text.size() > 2 ? hexValue(text[2]) : -1;
        if (high < 0 || low < 0) {
            out += '%';
            text.remove_prefix(1);
            continue;
        }
        char decoded = static_cast<char>(high * 16 + low);
        // "%7e" becomes "~", but "%2f" becomes "%2F" and stays escaped, since a decoded "/" would
        // change how the path divides.
        if (isUnreserved(decoded)) {
            out += decoded;
        } else {
            constexpr char kHex[] = "0123456789ABCDEF";
            out += '%';
            out += kHex[high];
            out += kHex[low];
        }
        text.remove_prefix(3);
    }
}

// `text` with its character references decoded into `out`; `amp` is where
// the first "&" is. The "&amp;" of a query is decoded here, anything else as
// the window decodes it.
void decodeReferences(std::string_view text, std::size_t amp, std::string& out) {
    out.assign(text.substr(0, amp));
    while (amp != std::string_view::npos) {
        std::string_view rest = text.substr(amp);
        // The first "&" that does not begin "&amp;" sends all the text from there on to
        // decodeEntities, later "&amp;" included.
        if (!rest.starts_with("&amp;")) {
            out += decodeEntities(rest);
            return;
        }
        out += '&';
        std::size_t next = findChar(text, '&', amp + 5);
        // 5 is the length of "&amp;". In "x=1&amp;y=2" amp is 3 and no other "&" follows, so
        // everything from position 8, "y=2", is appended and the loop ends.
        out.append(text.substr(amp + 5, next == std::string_view::npos ? next : next - amp - 5));
        amp = next;
    }
}

bool endsWithNoCase(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && equalsNoCase(text.substr(text.size() - end.size()), end);
}

bool isTracking(std::string_view parameter) {
    // Only the name before "=" counts. A bare "utm_" with nothing after it is no tracking
    // parameter.
    std::string_view name = parameter.substr(0, findChar(parameter, '='));
    return (name.size() > 4 && equalsNoCase(name.substr(0, 4), "utm_")) ||
           equalsNoCase(name, "fbclid") || equalsNoCase(name, "gclid");
}

} // namespace

std::string AddressNormaliser::keyOf(std::string_view address) const {
    std::string key;
    keyOf(address, key);
    return key;
}

void AddressNormaliser::keyOf(std::string_view address, std::string& key) const {
    // Cleared before address is read, so address must not be a view into key.
    key.clear();
    // Kept from call to call, as most addresses with a reference hold one.
    thread_local std::string decoded;
    if (std::size_t amp = findChar(address, '&'); amp != std::string_view::npos) {
        decodeReferences(address, amp, decoded);
        // From here on address points into the buffer of this thread, which is valid until the
        // next call overwrites it; the key gets copies only.
        address = decoded;
    }
    address = trimmed(address);
    if (address.empty()) {
        return;
    }
    std::size_t colon = 0;
    if (isAlpha(address[0])) {
        colon = 1;
        while (colon < address.size() &&
               (isAlpha(address[colon]) || isDigit(address[colon]) || address[colon] == '+' ||
                address[colon] == '-' || address[colon] == '.')) {
            ++colon;
        }
    }
    std::string_view scheme = address.substr(0, colon);
    bool web = colon < address.size() && address[colon] == ':' &&
               (equalsNoCase(scheme, "http") || equalsNoCase(scheme, "https")) &&
               address.substr(colon + 1, 2) == "//";
    if (!web) {
        key.assign(address);
        return;
    }
    webKey(scheme, address.substr(colon + 3), key);
}

void AddressNormaliser::webKey(std::string_view scheme, std::string_view rest,
                               std::string& key) const {
    // keyOf lets only "http" and "https" through, in any case, so the length tells them apart.
    const bool secure = scheme.size() == 5;
    std::size_t authorityEnd = 0;
    while (authorityEnd < rest.size() && rest[authorityEnd] != '/' && rest[authorityEnd] != '?' &&
           rest[authorityEnd] != '#') {
        ++authorityEnd;
    }
    std::string_view authority = rest.substr(0, authorityEnd);
    std::string_view remainder = rest.substr(authorityEnd);
    // The fragment goes before the query is looked for, because a "?" behind "#" belongs to the
    // fragment: "/a#b?c" has the path "/a" and no query.
    remainder = remainder.substr(0, findChar(remainder, '#'));
    std::size_t queryAt = findChar(remainder, '?');
    std::string_view path = remainder.substr(0, queryAt);
    std::string_view query =
        queryAt == std::string_view::npos ? std::string_view() : remainder.substr(queryAt + 1);

    // The last "@" ends the user part, which keeps its "@" and its case in the key.
    std::size_t at = authority.rfind('@');
    std::string_view userInfo =
        at == std::string_view::npos ? std::string_view() : authority.substr(0, at + 1);
    std::string_view hostPort = at == std::string_view::npos ? authority : authority.substr(at + 1);
    // A port follows the last ":" that is not inside an IPv6 literal.
    std::size_t portColon = hostPort.rfind(':');
    std::size_t bracket = hostPort.rfind(']');
    if (portColon != std::string_view::npos && bracket != std::string_view::npos &&
        portColon < bracket) {
        // In "[::1]" the last ":" is part of the address; in "[::1]:8080" it follows the bracket
        // and starts the port.
        portColon = std::string_view::npos;
    }
    std::string_view host = hostPort.substr(0, portColon);
    std::string_view port =
        portColon == std::string_view::npos ? std::string_view() : hostPort.substr(portColon + 1);
    if (!port.empty() && std::all_of(port.begin(), port.end(), isDigit)) {
        while (port.size() > 1 && port.front() == '0') {
            port.remove_prefix(1);
        }
        if (port == (secure ? "443" : "80")) {
            port = {};
        }
    }
    if (m_options.ignoreWww && host.size() > 4 && equalsNoCase(host.substr(0, 4), "www.")) {
        host.remove_prefix(4);
    }

    key.append(m_options.sameScheme || secure ? "https" : "http");
    key.append("://");
    key.append(userInfo);
    std::size_t hostStart = key.size();
    key.append(host);
    std::transform(key.begin() + static_cast<std::ptrdiff_t>(hostStart), key.end(),
                   key.begin() + static_cast<std::ptrdiff_t>(hostStart), lower);
    if (!port.empty()) {
        key += ':';
        key.append(port);
    }
    std::size_t pathStart = key.size();
    appendEscapesNormalised(path, key);
    if (key.size() == pathStart) {
        key += '/';
    }
    if (m_options.ignoreIndexPage) {
        std::string_view normalised(key.data() + pathStart, key.size() - pathStart);
        for (std::string_view page : {"/index.html", "/index.htm", "/index.php"}) {
            if (endsWithNoCase(normalised, page)) {
                // Keeps the page's leading "/": "/a/index.html" shrinks to "/a/", and the next
                // step makes it "/a". The path is compared after its escapes are undone, so
                // "index%2Ehtml" matches too.
                key.resize(key.size() - page.size() + 1);
                break;
            }
        }
    }
    // The root "/" stays, and only one slash is dropped, so "/a//" becomes "/a/".
    if (key.size() - pathStart > 1 && key.back() == '/') {
        key.pop_back();
    }
    appendQuery(query, key);
}

void AddressNormaliser::appendQuery(std::string_view query, std::string& key) const {
    if (query.empty()) {
        return;
    }
    std::string normalised;
    // Done before the split, so that tracking names are recognised even when escaped. An escaped
    // "&" stays "%26" and does not divide a parameter.
    appendEscapesNormalised(query, normalised);
    if (!m_options.anyQueryOrder && !m_options.ignoreTracking) {
        key += '?';
        key.append(normalised);
        return;
    }
    // Views into normalised, which must stay unchanged while they are in use.
    std::vector<std::string_view> parameters;
    std::string_view rest = normalised;
    while (!rest.empty()) {
        std::size_t amp = findChar(rest, '&');
        std::string_view parameter = rest.substr(0, amp);
        rest = amp == std::string_view::npos ? std::string_view() : rest.substr(amp + 1);
        if (!parameter.empty() && !(m_options.ignoreTracking && isTracking(parameter))) {
            parameters.push_back(parameter);
        }
    }
    if (m_options.anyQueryOrder) {
        std::sort(parameters.begin(), parameters.end());
    }
    // The "?" is written only with the first parameter left, so a query of nothing but ignored
    // ones gives the same key as no query.
    char separator = '?';
    for (std::string_view parameter : parameters) {
        key += separator;
        key.append(parameter);
        separator = '&';
    }
}
