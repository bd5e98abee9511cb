#pragma once

#include "platform/DdeClient.h"

#include <optional>
#include <string>

namespace pinbox {

// The page a running browser shows, as its reply gave it; a field the reply
// did not carry is empty.
struct BrowserPage {
    std::string address;
    std::string title;
};

// Asks one browser service of the client instance for the page of its most
// recently active window. True when a conversation was opened; `address` and
// `title` then take the reply's fields that are present. Each step is logged
// when `log` is set.
bool getURL(unsigned instance, const char* service, std::string& address, std::string& title,
            bool log);
HCONV ddeConv(unsigned instance, const char* service, const char* topic);

// Netscape's heir first, the other service only when the first opened no
// conversation; nothing when neither did.
std::optional<BrowserPage> currentPage(unsigned instance, bool log);

} // namespace pinbox
