#pragma once

#include <string>
#include <string_view>

// The comparisons the user can turn on beyond the ones that always hold.
struct AddressOptions {
    bool sameScheme = false;      // http and https as the same
    bool ignoreWww = false;       // a leading "www." of the host ignored
    bool anyQueryOrder = false;   // query parameters compared in any order
    bool ignoreTracking = false;  // utm_*, fbclid and gclid parameters ignored
    bool ignoreIndexPage = false; // a final index.html, index.htm or index.php ignored

    friend bool operator==(const AddressOptions&, const AddressOptions&) = default;
};

// Each option by the names it goes by outside: its key in the settings file
// and its flag on the command line.
struct AddressOptionName {
    const char* settingsKey;
    const char* flag;
    bool AddressOptions::*option;
};

inline constexpr AddressOptionName kAddressOptionNames[] = {
    {"SameScheme", "--same-scheme", &AddressOptions::sameScheme},
    {"IgnoreWww", "--ignore-www", &AddressOptions::ignoreWww},
    {"AnyQueryOrder", "--any-query-order", &AddressOptions::anyQueryOrder},
    {"IgnoreTracking", "--ignore-tracking", &AddressOptions::ignoreTracking},
    {"IgnoreIndexPage", "--ignore-index-page", &AddressOptions::ignoreIndexPage},
};

// Turns a bookmark's address, as the file holds it, into the text that two
// addresses meaning the same page share. Character references are decoded
// first. Web addresses (http and https) have their scheme and host lowered,
// the default port dropped, an empty path made "/", percent-encoded
// unreserved characters decoded and the other escapes' hex digits raised,
// the fragment and a trailing "/" of the path dropped, and then what the
// options ask. Any other address is compared as it stands once decoded.
class AddressNormaliser {
public:
    explicit AddressNormaliser(const AddressOptions& options = {}) : m_options(options) {}

    const AddressOptions& options() const { return m_options; }

    // The key of `address`; empty when the address is never compared (it is
    // empty or blank).
    std::string keyOf(std::string_view address) const;
    // The same into `key`, reusing its storage.
    void keyOf(std::string_view address, std::string& key) const;

private:
    void webKey(std::string_view scheme, std::string_view rest, std::string& key) const;
    void appendQuery(std::string_view query, std::string& key) const;

    AddressOptions m_options;
};
