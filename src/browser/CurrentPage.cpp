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

std::optional<BrowserPage> CurrentPage(unsigned instance, bool log) {
    BrowserPage page;
    // A service whose conversation opened but gave no data still ends the search, because GetURL
    // reports the conversation and not the reply. The page then comes back with both fields empty,
    // which callers must tell apart from nullopt.
    if (!GetURL(instance, "NETSCAPE", page.address, page.title, log) &&
        !GetURL(instance, "IEXPLORE", page.address, page.title, log)) {
        return std::nullopt;
    }
    return page;
}

// Fields missing from the reply leave the caller's strings as they were, so pass empty strings
// when absence must show as empty.
bool GetURL(unsigned instance, const char* service, std::string& address, std::string& title,
            bool log) {
    if (log) {
        DebugPrintf(1, "=>%s()\n", "GetURL");
    }
    if (log) {
        DebugPrintf(1, "GetDDEConv(WWW_GetWindowInfo)\n");
    }
    HCONV conv = GetDDEConv(instance, service, kTopic);
    if (conv == nullptr) {
        return false;
    }

    if (log) {
        DebugPrintf(1, "DdeCreateStringHandle(0xFFFFFFFF)\n");
    }
    HSZ item = DdeCreateStringHandle(instance, kItem, CP_WINANSI);
    if (log) {
        DebugPrintf(1, "DdeClientTransaction()\n");
    }
    HDDEDATA data = DdeClientTransaction(nullptr, 0, conv, item, CF_TEXT, XTYP_REQUEST,
                                         kRequestTimeout, nullptr);
    if (log) {
        DebugPrintf(1, "DdeFreeStringHandle()\n");
    }
    // The item handle is needed just for the request, so it is freed here on the one path that
    // reaches it, whether or not data came back.
    DdeFreeStringHandle(instance, item);

    if (data != nullptr) {
        if (log) {
            DebugPrintf(1, "DdeAccessData()\n");
        }
        std::uint32_t size = 0;
        const char* text = reinterpret_cast<const char*>(DdeAccessData(data, &size));
        if (text != nullptr) {
            // The text ends at its NUL; the whole reply is read, however long.
            std::string reply(text, ::strnlen(text, size));
            if (log) {
                DebugPrintf(1, "szURL_Titles=/%s/\n", reply.c_str());
            }
            ReplyFields fields = ReadReplyFields(reply);
            if (fields.address) {
                address = *fields.address;
            }
            if (fields.title) {
                title = *fields.title;
            }
            // The text pointer belongs to the data handle. The reply was copied into a string of
            // its own above, so the access can end here and the handle be freed below.
            DdeUnaccessData(data);
        }
    }
    DdeFreeDataHandle(data);
    DdeDisconnect(conv);
    if (log) {
        DebugPrintf(1, "<=%s()\n", "GetURL");
    }
    return true;
}

HCONV GetDDEConv(unsigned instance, const char* service, const char* topic) {
    HSZ hszService = DdeCreateStringHandle(instance, service, CP_WINANSI);
    HSZ hszTopic = DdeCreateStringHandle(instance, topic, CP_WINANSI);
    // Both name handles are freed after the attempt, connected or not, so a null result leaves the
    // caller nothing to release; a conversation is the caller's to disconnect.
    HCONV conv = DdeConnect(instance, hszService, hszTopic, nullptr);
    DdeFreeStringHandle(instance, hszService);
    DdeFreeStringHandle(instance, hszTopic);
    return conv;
}

} // namespace pinbox
