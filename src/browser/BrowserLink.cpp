// The browser link: asks a running browser over the DDE-style client for the
// page it shows and inserts it as a bookmark of the folder the list shows.

#include "app/MainFrame.h"
#include "app/PinboxApp.h"
#include "app/Resource.h"
#include "browser/ReplyFields.h"
#include "diag/DebugLog.h"
#include "framework/Colors.h"
#include "list/BrowseView.h"
#include "model/BookmarkItem.h"
#include "model/Entities.h"

#include <cstring>

namespace {

constexpr const char* kTopic = "WWW_GetWindowInfo";
constexpr const char* kItem = "0xFFFFFFFF"; // the browser's most recently active window
constexpr std::uint32_t kRequestTimeout = 20000;

} // namespace

void CMainFrame::RegisterBrowserCommands() {
    OnCommand(ID_INSERT_BROWSER_BOOKMARK, [this] { OnInsertBrowserBookmark(); });
}

HDDEDATA CMainFrame::DdeCallback(unsigned, unsigned, HCONV, HSZ, HSZ, HDDEDATA, std::uintptr_t,
                                 std::uintptr_t) {
    return nullptr;
}

void CMainFrame::OnInsertBrowserBookmark() {
    std::string title;
    std::string address;
    // Netscape's heir first; the other service only when it opened no conversation.
    if (GetURL("NETSCAPE", address, title) < 0 && GetURL("IEXPLORE", address, title) < 0) {
        return;
    }
    if (g_pBrowseView == nullptr) {
        return;
    }
    auto* entry = new CBookmarkItem(CurrentSysColors());
    // Text from outside the file: "a < b" must read back as it was.
    entry->m_strURL = EncodeEntities(address);
    entry->m_szTitle = EncodeEntities(title); // titles of any length are kept whole
    g_pBrowseView->InsertEntry(entry);
}

std::int32_t CMainFrame::GetURL(const char* service, std::string& address, std::string& title) {
    if (m_pinbox.m_nDebugLevel != 0) {
        DebugPrintf(1, "=>%s()\n", "GetURL");
    }
    if (m_pinbox.m_nDebugLevel != 0) {
        DebugPrintf(1, "GetDDEConv(WWW_GetWindowInfo)\n");
    }
    HCONV conv = GetDDEConv(service, kTopic);
    if (conv == nullptr) {
        return E_FAIL;
    }

    if (m_pinbox.m_nDebugLevel != 0) {
        DebugPrintf(1, "DdeCreateStringHandle(0xFFFFFFFF)\n");
    }
    HSZ item = DdeCreateStringHandle(m_dwDdeInst, kItem, CP_WINANSI);
    if (m_pinbox.m_nDebugLevel != 0) {
        DebugPrintf(1, "DdeClientTransaction()\n");
    }
    HDDEDATA data = DdeClientTransaction(nullptr, 0, conv, item, CF_TEXT, XTYP_REQUEST,
                                         kRequestTimeout, nullptr);
    if (m_pinbox.m_nDebugLevel != 0) {
        DebugPrintf(1, "DdeFreeStringHandle()\n");
    }
    DdeFreeStringHandle(m_dwDdeInst, item);

    if (data != nullptr) {
        if (m_pinbox.m_nDebugLevel != 0) {
            DebugPrintf(1, "DdeAccessData()\n");
        }
        std::uint32_t size = 0;
        const char* text = reinterpret_cast<const char*>(DdeAccessData(data, &size));
        if (text != nullptr) {
            // The text ends at its NUL; the whole reply is read, however long.
            std::string reply(text, ::strnlen(text, size));
            if (m_pinbox.m_nDebugLevel != 0) {
                DebugPrintf(1, "szURL_Titles=/%s/\n", reply.c_str());
            }
            pinbox::ReplyFields fields = pinbox::ReadReplyFields(reply);
            if (fields.address) {
                address = *fields.address;
            }
            if (fields.title) {
                title = *fields.title;
            }
            DdeUnaccessData(data);
        }
    }
    DdeFreeDataHandle(data);
    DdeDisconnect(conv);
    if (m_pinbox.m_nDebugLevel != 0) {
        DebugPrintf(1, "<=%s()\n", "GetURL");
    }
    return 0;
}

HCONV CMainFrame::GetDDEConv(const char* service, const char* topic) {
    HSZ hszService = DdeCreateStringHandle(m_dwDdeInst, service, CP_WINANSI);
    HSZ hszTopic = DdeCreateStringHandle(m_dwDdeInst, topic, CP_WINANSI);
    HCONV conv = DdeConnect(m_dwDdeInst, hszService, hszTopic, nullptr);
    DdeFreeStringHandle(m_dwDdeInst, hszService);
    DdeFreeStringHandle(m_dwDdeInst, hszTopic);
    return conv;
}

void CMainFrame::StripQuotes(std::string* text) {
    if (text != nullptr) {
        pinbox::StripQuotes(*text);
    }
}
