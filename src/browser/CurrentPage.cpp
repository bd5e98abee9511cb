// The browser link's steps: asking a running browser over the DDE-style
// client for the page it shows.

#include "browser/CurrentPage.h"

#include "browser/ReplyFields.h"
#include "diag/DebugLog.h"

#include <cstdint>
#include <cstring>

namespace pinbox {

namespace {

constexpr const char* kTopic = "WWW_GetWindowInfo";
constexpr const char* kItem = "0xFFFFFFFF"; // the browser's most recently active window
constexpr std::uint32_t kRequestTimeout = 20000;

} // namespace

std::optional<BrowserPage> currentPage(unsigned instance, bool log) {
    BrowserPage page;
    if (!getURL(instance, "NETSCAPE", page.address, page.title, log) &&
        !getURL(instance, "IEXPLORE", page.address, page.title, log)) {
        return std::nullopt;
    }
    return page;
}

bool getURL(unsigned instance, const char* service, std::string& address, std::string& title,
            bool log) {
    if (log) {
        debugPrintf(1, "=>%s()\n", "GetURL");
    }
    if (log) {
        debugPrintf(1, "GetDDEConv(WWW_GetWindowInfo)\n");
    }
    HCONV conv = ddeConv(instance, service, kTopic);
    if (conv == nullptr) {
        return false;
    }

    if (log) {
        debugPrintf(1, "DdeCreateStringHandle(0xFFFFFFFF)\n");
    }
    HSZ item = ddeCreateStringHandle(instance, kItem, CP_WINANSI);
    if (log) {
        debugPrintf(1, "DdeClientTransaction()\n");
    }
    HDDEDATA data = ddeClientTransaction(nullptr, 0, conv, item, CF_TEXT, XTYP_REQUEST,
                                         kRequestTimeout, nullptr);
    if (log) {
        debugPrintf(1, "DdeFreeStringHandle()\n");
    }
    ddeFreeStringHandle(instance, item);

    if (data != nullptr) {
        if (log) {
            debugPrintf(1, "DdeAccessData()\n");
        }
        std::uint32_t size = 0;
        const char* text = reinterpret_cast<const char*>(ddeAccessData(data, &size));
        if (text != nullptr) {
            // The text ends at its NUL; the whole reply is read, however long.
            std::string reply(text, ::strnlen(text, size));
            if (log) {
                debugPrintf(1, "szURL_Titles=/%s/\n", reply.c_str());
            }
            ReplyFields fields = readReplyFields(reply);
            if (fields.address) {
                address = *fields.address;
            }
            if (fields.title) {
                title = *fields.title;
            }
            ddeUnaccessData(data);
        }
    }
    ddeFreeDataHandle(data);
    ddeDisconnect(conv);
    if (log) {
        debugPrintf(1, "<=%s()\n", "GetURL");
    }
    return true;
}

HCONV ddeConv(unsigned instance, const char* service, const char* topic) {
    HSZ hszService = ddeCreateStringHandle(instance, service, CP_WINANSI);
    HSZ hszTopic = ddeCreateStringHandle(instance, topic, CP_WINANSI);
    HCONV conv = ddeConnect(instance, hszService, hszTopic, nullptr);
    ddeFreeStringHandle(instance, hszService);
    ddeFreeStringHandle(instance, hszTopic);
    return conv;
}

} // namespace pinbox
