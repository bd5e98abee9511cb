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
    ID_EDIT_COPY = 57634,
    ID_EDIT_CUT = 57635,
    ID_EDIT_PASTE = 57637,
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
    ID_COPY_ADDRESS = 32800,
    ID_SORT_BY_NAME = 32810,
    ID_SORT_BY_URL = 32811,
    ID_SORT_SUBFOLDERS = 32812,
    ID_VIEW_URL_COLUMN = 32813,
    ID_QUICK_SEARCH = 32814,
    ID_SHOW_FOLDER = 32815,

    IDC_EDIT_URL = 1000,
    IDC_EDIT_COMMENT = 1001,
    IDC_BUTTON_UPDATE = 1003,
};

// The list's view types, numbered as the ListStyleID setting stores them.
enum class ListViewType : int { LargeIcons = 0, SmallIcons = 1, List = 2, Details = 3 };

// Texts of the program, in the language it was made in.
namespace strings {
inline constexpr const char* kAppTitle = "Pinbox";
inline constexpr const char* kRootFolder = "Bookmark";
inline constexpr const char* kListColumns = "URL,L,";
// The details view's second column, and the search field's placeholder.
inline constexpr const char* kUrlColumn = "ｱﾄﾞﾚｽ";
inline constexpr const char* kFolderColumn = "ﾌｫﾙﾀﾞ";
inline constexpr const char* kSearchPlaceholder = "検索";
inline constexpr const char* kUntitled = "無題";
inline constexpr const char* kNewFolder = "新しいﾌｫﾙﾀﾞ";
inline constexpr const char* kNewBookmark = "新しいﾌﾞｯｸﾏｰｸ";
// The file dialogs' filters, separated by ";;"; the first is chosen at first.
inline constexpr const char* kFileFilter = "Pinboxﾌｧｲﾙ(*.htm *.html);;すべてのﾌｧｲﾙ (*)";
inline constexpr const char* kDefaultExtension = ".htm";
inline constexpr const char* kUpdateButton = "更新(&U)";

// What assistive technology calls the window's parts.
inline constexpr const char* kAccFolderPane = "ﾌｫﾙﾀﾞ";
inline constexpr const char* kAccListPane = "ﾌﾞｯｸﾏｰｸ";
inline constexpr const char* kAccSearchField = "ﾌﾞｯｸﾏｰｸの検索";
inline constexpr const char* kAccDetailPane = "ﾌﾞｯｸﾏｰｸの詳細";
inline constexpr const char* kAccUrlBox = "ｱﾄﾞﾚｽ";
inline constexpr const char* kAccCommentBox = "ｺﾒﾝﾄ";
inline constexpr const char* kAccUpdateButton = "更新";
inline constexpr const char* kAccUpdateDescription = "選択したﾌﾞｯｸﾏｰｸのｱﾄﾞﾚｽとｺﾒﾝﾄを更新します";
// The details list's first column, which shows the titles, and the editor
// of a title.
inline constexpr const char* kAccTitleColumn = "ﾀｲﾄﾙ";
// The editor of a folder's name in the tree.
inline constexpr const char* kAccFolderNameEditor = "ﾌｫﾙﾀﾞ名";
// A row's description, its parts joined by kAccListJoin; %1 is a colour.
inline constexpr const char* kAccSeparator = "区切り線";
inline constexpr const char* kAccTextColour = "文字色 %1";
inline constexpr const char* kAccBackColour = "背景色 %1";
inline constexpr const char* kAccHasComment = "ｺﾒﾝﾄあり";
inline constexpr const char* kAccListJoin = "、";
// A folder's description: %1 its level (the root's is 1), %2 its bookmarks.
inline constexpr const char* kAccFolderDescription = "ﾚﾍﾞﾙ %1、ﾌﾞｯｸﾏｰｸ %2 件";
// Colours heard by name (as 0xBBGGRR); any other is heard as "#RRGGBB".
struct NamedColour {
    unsigned colour;
    const char* name;
};
inline constexpr NamedColour kAccColourNames[] = {
    {0x000000, "黒"},   {0xFFFFFF, "白"},    {0x0000FF, "赤"},   {0x00FF00, "緑"},
    {0xFF0000, "青"},   {0x00FFFF, "黄"},    {0xFFFF00, "水色"}, {0xFF00FF, "赤紫"},
    {0x808080, "灰色"}, {0xC0C0C0, "銀色"},  {0x000080, "栗色"}, {0x008000, "深緑"},
    {0x800000, "紺"},   {0x008080, "ｵﾘｰﾌﾞ"}, {0x800080, "紫"},   {0x808000, "青緑"},
    {0x00A5FF, "橙"},   {0xCBC0FF, "ﾋﾟﾝｸ"},  {0x2A2AA5, "茶色"},
};
inline constexpr const char* kAccPanes = "ﾍﾟｲﾝ";
// The handles between the folder and list panes, and the list and detail panes.
inline constexpr const char* kAccFolderListHandle = "ﾌｫﾙﾀﾞとﾌﾞｯｸﾏｰｸの境界";
inline constexpr const char* kAccListDetailHandle = "ﾌﾞｯｸﾏｰｸと詳細の境界";

// The main menu.
inline constexpr const char* kMenuFile = "ﾌｧｲﾙ(&F)";
inline constexpr const char* kMenuNew = "新規作成(&N)";
inline constexpr const char* kMenuOpen = "開く(&O)...";
inline constexpr const char* kMenuSave = "上書き保存(&S)";
inline constexpr const char* kMenuSaveAs = "名前を付けて保存(&A)...";
inline constexpr const char* kMenuReopen = "ｴﾝｺｰﾃﾞｨﾝｸﾞを指定して開き直す";
// The encodings offered for reopening, in the order of their command ids.
inline constexpr const char* kReopenEncodings[] = {"UTF-8", "Shift_JIS", "EUC-JP", "Windows-1252"};
inline constexpr const char* kMenuLoadLastFile = "最後に開いたﾌｧｲﾙを自動的に開く(&L)";
inline constexpr const char* kMenuRecentFiles = "最近使ったﾌｧｲﾙ";
inline constexpr const char* kMenuExit = "終了(&X)";
inline constexpr const char* kMenuEdit = "編集(&E)";
inline constexpr const char* kMenuUndo = "元に戻す(&U)";
inline constexpr const char* kMenuRedo = "やり直し(&R)";
inline constexpr const char* kMenuCut = "切り取り(&T)";
inline constexpr const char* kMenuCopy = "コピー(&C)";
inline constexpr const char* kMenuPaste = "貼り付け(&P)";
inline constexpr const char* kMenuEditFind = "検索(&F)...";
inline constexpr const char* kMenuView = "表示(&V)";
inline constexpr const char* kMenuViewList = "一覧(&L)";
inline constexpr const char* kMenuViewDetails = "詳細(&D)";
inline constexpr const char* kMenuUrlColumn = "ｱﾄﾞﾚｽ列(&U)";
inline constexpr const char* kMenuTopMost = "常に前面に表示(&T)";
inline constexpr const char* kMenuUseImage = "次回にｱｲｺﾝを表示(&I)";
inline constexpr const char* kMenuHelp = "ﾍﾙﾌﾟ(&H)";
inline constexpr const char* kMenuAbout = "ﾊﾞｰｼﾞｮﾝ情報(&A)...";

// The context menus.
inline constexpr const char* kFolderMenu = "ﾌｫﾙﾀﾞ";
inline constexpr const char* kListMenu = "ﾌﾞｯｸﾏｰｸ";
inline constexpr const char* kMenuInsertBrowserBookmark = "ﾌﾞﾗｳｻﾞで表示中のﾌﾞｯｸﾏｰｸを挿入(&A)";
// Not (&F), which find has in the same menu.
inline constexpr const char* kMenuNewSubfolder = "新しいｻﾌﾞﾌｫﾙﾀﾞ(&N)";
inline constexpr const char* kMenuFind = "検索(&F)";
inline constexpr const char* kMenuDelete = "削除(&D)";
inline constexpr const char* kMenuNewBookmark = "新しいﾌﾞｯｸﾏｰｸ(&B)";
inline constexpr const char* kMenuNewSeparator = "新しい区切り線(&S)";
inline constexpr const char* kMenuTextColor = "文字色設定(C)...";
inline constexpr const char* kMenuBackColor = "文字背景色設定(&R)...";
inline constexpr const char* kMenuCopyAddress = "ｱﾄﾞﾚｽをｺﾋﾟｰ";
inline constexpr const char* kMenuSort = "並べ替え(&S)";
inline constexpr const char* kMenuSortByName = "名前順";
inline constexpr const char* kMenuSortByUrl = "ｱﾄﾞﾚｽ順";
inline constexpr const char* kMenuSortSubfolders = "ｻﾌﾞﾌｫﾙﾀﾞも";
inline constexpr const char* kMenuShowFolder = "ﾌｫﾙﾀﾞを表示";

// The names of the changes, as the Edit menu shows them.
inline constexpr const char* kCmdNewBookmark = "新しいﾌﾞｯｸﾏｰｸ";
inline constexpr const char* kCmdNewSeparator = "新しい区切り線";
inline constexpr const char* kCmdNewSubfolder = "新しいｻﾌﾞﾌｫﾙﾀﾞ";
inline constexpr const char* kCmdDelete = "削除";
inline constexpr const char* kCmdDeleteFolder = "ﾌｫﾙﾀﾞの削除";
inline constexpr const char* kCmdRenameFolder = "ﾌｫﾙﾀﾞ名の変更";
inline constexpr const char* kCmdEditTitle = "ﾀｲﾄﾙの変更";
inline constexpr const char* kCmdTextColor = "文字色の設定";
inline constexpr const char* kCmdBackColor = "文字背景色の設定";
inline constexpr const char* kCmdUpdate = "URLとｺﾒﾝﾄの更新";
inline constexpr const char* kCmdMoveEntry = "ﾌﾞｯｸﾏｰｸの移動";
inline constexpr const char* kCmdCopyEntry = "ﾌﾞｯｸﾏｰｸのｺﾋﾟｰ";
inline constexpr const char* kCmdMoveFolder = "ﾌｫﾙﾀﾞの移動";
inline constexpr const char* kCmdDropFiles = "ﾌｧｲﾙのﾄﾞﾛｯﾌﾟ";
inline constexpr const char* kCmdCut = "切り取り";
inline constexpr const char* kCmdPaste = "貼り付け";
inline constexpr const char* kCmdSort = "並べ替え";
inline constexpr const char* kCmdInsertBrowserPage = "ﾌﾞﾗｳｻﾞのﾍﾟｰｼﾞの挿入";

// The questions before a deletion.
inline constexpr const char* kAskDeleteFolder = "ﾌｫﾙﾀﾞ「%1」とその中身をすべて削除しますか?";
inline constexpr const char* kAskDeleteRows = "選択した%1個の項目を削除しますか?";
} // namespace strings
