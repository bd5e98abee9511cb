#pragma once

// Command ids, as the menus, accelerators and context menus use them.
enum : int {
    ID_FILE_NEW = 57600,
    ID_FILE_OPEN = 57601,
    ID_FILE_SAVE = 57603,
    ID_FILE_SAVE_AS = 57604,
    ID_FILE_MRU_FILE1 = 57616,
    ID_FILE_MRU_FILE4 = 57619,
    ID_APP_ABOUT = 57664,
    ID_APP_EXIT = 57665,
    ID_NEXT_PANE = 57680,
    ID_PREV_PANE = 57681,

    ID_INSERT_BROWSER_BOOKMARK = 32772,
    ID_DELETE = 32773,
    ID_NEW_SUBFOLDER = 32774,
    ID_NEW_BOOKMARK = 32775,
    ID_LOAD_LAST_FILE = 32778,
    ID_TOP_MOST = 32779,
    ID_NEW_SEPARATOR = 32780,
    ID_VIEW_LARGEICON = 32781,
    ID_VIEW_SMALLICON = 32782,
    ID_VIEW_LIST = 32783,
    ID_VIEW_DETAILS = 32784,
    ID_USE_IMAGE = 32785,
    ID_FIND = 32786,
    ID_TEXT_COLOR = 32787,
    ID_BACK_COLOR = 32789,
    // Reopen the file in one of the encodings of kReopenEncodings.
    ID_REOPEN_FIRST = 32790,
    ID_REOPEN_LAST = 32793,

    IDC_EDIT_URL = 1000,
    IDC_EDIT_COMMENT = 1001,
    IDC_BUTTON_UPDATE = 1003,
};

// List-view style bits kept by the list pane.
enum : unsigned {
    LVS_ICON = 0x0000,
    LVS_REPORT = 0x0001,
    LVS_SMALLICON = 0x0002,
    LVS_LIST = 0x0003,
    LVS_TYPEMASK = 0x0003,
    LVS_SHOWSELALWAYS = 0x0008,
    LVS_EDITLABELS = 0x0200,
    LVS_NOLABELWRAP = 0x0080,
    LVS_AUTOARRANGE = 0x0100,
};

// Texts of the program, in the language it was made in.
namespace strings {
inline constexpr const char* kAppTitle = "Pinbox";
inline constexpr const char* kRootFolder = "Bookmark";
inline constexpr const char* kListColumns = "URL,L,";
inline constexpr const char* kUntitled = "無題";
inline constexpr const char* kNewFolder = "新しいﾌｫﾙﾀﾞ";
inline constexpr const char* kNewBookmark = "新しいﾌﾞｯｸﾏｰｸ";
inline constexpr const char* kFileFilter = "Pinboxﾌｧｲﾙ(*.htm)";
inline constexpr const char* kDefaultExtension = ".htm";
inline constexpr const char* kUpdateButton = "更新";
inline constexpr const char* kReopenMenu = "ｴﾝｺｰﾃﾞｨﾝｸﾞを指定して開き直す";
// The encodings offered for reopening, in the order of their command ids.
inline constexpr const char* kReopenEncodings[] = {"UTF-8", "Shift_JIS", "EUC-JP", "Windows-1252"};
} // namespace strings
