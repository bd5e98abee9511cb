/*
 * Holds the program's visible texts and a few fixed names as compile-time constants.
 * QT_TRANSLATE_NOOP only marks a literal for the translation tools and leaves the English in
 * place, so a constant turns into the user's language only when it goes through tr at the moment
 * of use. The context in each mark and the one tr looks up must both be "strings", or the lookup
 * misses and the English comes back. Texts with %1 or %2 need their values put in after
 * translation, so that a translation can move the markers.
 */
#pragma once

#include "document/CommandIds.h"

#include <QCoreApplication>
#include <QString>

// The list's view types, numbered as the ListStyleID setting stores them.
enum class ListViewType : int { LargeIcons = 0, SmallIcons = 1, List = 2, Details = 3 };

// Texts of the program. The QT_TRANSLATE_NOOP ones are shown through Tr, in
// the user's language (translations/); the others are names and file
// contents that stay as they are.
namespace strings {
inline constexpr const char* kAppTitle = "Pinbox";
// Must not go through tr. The same word is marked for translation as kListMenu, in the same
// context, so a lookup would find that entry and change this name with the user's language.
inline constexpr const char* kRootFolder = "Bookmark";
inline constexpr const char* kListColumns = "URL,L,";

// `text`, one of the translated constants below, in the user's language.
inline QString tr(const char* text) {
    // The English text is itself the key of the lookup: rewording a constant loses its
    // translations until the translation files have the new wording too. Without an installed
    // translation for it, the text comes back as it is. Each call looks the text up afresh, so a
    // string fetched before a change of language keeps the old one.
    return QCoreApplication::translate("strings", text);
}

// The details view's second column, and the search field's placeholder.
inline constexpr const char* kUrlColumn = QT_TRANSLATE_NOOP("strings", "Address");
// Has the same literal as kFolderMenu, and with one context and no disambiguating comment the two
// share a single translation. The same goes for kUrlColumn and kAccUrlBox, and for kNewBookmark
// and kCmdNewBookmark. To translate such a pair differently, the marks and tr would have to tell
// them apart.
inline constexpr const char* kFolderColumn = QT_TRANSLATE_NOOP("strings", "Folder");
inline constexpr const char* kSearchPlaceholder = QT_TRANSLATE_NOOP("strings", "Search");
inline constexpr const char* kUntitled = QT_TRANSLATE_NOOP("strings", "Untitled");
inline constexpr const char* kNewFolder = QT_TRANSLATE_NOOP("strings", "New Folder");
inline constexpr const char* kNewBookmark = QT_TRANSLATE_NOOP("strings", "New Bookmark");
// The file dialogs' filters, separated by ";;"; the first is chosen at first.
inline constexpr const char* kFileFilter =
    QT_TRANSLATE_NOOP("strings", "Pinbox files (*.htm *.html);;All files (*)");
// Includes its dot, and is one of the two endings that the first filter above accepts, so the two
// have to change together.
inline constexpr const char* kDefaultExtension = ".htm";
// The "&" makes the letter after it the shortcut of the button. It is part of the text to
// translate, so each language can pick a letter of its own.
inline constexpr const char* kUpdateButton = QT_TRANSLATE_NOOP("strings", "&Update");

// What assistive technology calls the window's parts.
inline constexpr const char* kAccFolderPane = QT_TRANSLATE_NOOP("strings", "Folders");
inline constexpr const char* kAccListPane = QT_TRANSLATE_NOOP("strings", "Bookmarks");
inline constexpr const char* kAccSearchField = QT_TRANSLATE_NOOP("strings", "Search bookmarks");
inline constexpr const char* kAccClearSearch = QT_TRANSLATE_NOOP("strings", "Clear search");
inline constexpr const char* kAccDetailPane = QT_TRANSLATE_NOOP("strings", "Bookmark details");
inline constexpr const char* kAccUrlBox = QT_TRANSLATE_NOOP("strings", "Address");
inline constexpr const char* kAccCommentBox = QT_TRANSLATE_NOOP("strings", "Comment");
// Differs from kUpdateButton by having no "&", which only means something in a drawn label. The
// two are separate texts to translate for that reason.
inline constexpr const char* kAccUpdateButton = QT_TRANSLATE_NOOP("strings", "Update");
inline constexpr const char* kAccUpdateDescription =
    QT_TRANSLATE_NOOP("strings", "Updates the address and comment of the selected bookmark");
// The details list's first column, which shows the titles, and the editor
// of a title.
inline constexpr const char* kAccTitleColumn = QT_TRANSLATE_NOOP("strings", "Title");
// The editor of a folder's name in the tree.
inline constexpr const char* kAccFolderNameEditor = QT_TRANSLATE_NOOP("strings", "Folder name");
// A row's description, its parts joined by kAccListJoin; %1 is a colour.
inline constexpr const char* kAccSeparator = QT_TRANSLATE_NOOP("strings", "Separator");
// %1 takes the colour's name already translated, or its "#RRGGBB" form, so red text gives "Text
// Red".
inline constexpr const char* kAccTextColour = QT_TRANSLATE_NOOP("strings", "Text %1");
inline constexpr const char* kAccBackColour = QT_TRANSLATE_NOOP("strings", "Background %1");
inline constexpr const char* kAccHasComment = QT_TRANSLATE_NOOP("strings", "Has a comment");
// Translated because languages separate the parts of a list differently. In English, "Text Red"
// and "Has a comment" join to "Text Red, Has a comment". The space after the comma belongs to the
// text, and a translation has to bring its own.
inline constexpr const char* kAccListJoin = QT_TRANSLATE_NOOP("strings", ", ");
// A folder's description: %1 its level (the root's is 1), %2 its bookmarks.
inline constexpr const char* kAccFolderDescription =
    QT_TRANSLATE_NOOP("strings", "Level %1, bookmarks: %2");
// Colours heard by name (as 0xBBGGRR); any other is heard as "#RRGGBB".
struct NamedColour {
    // Red is in the lowest byte, the reverse of the "#RRGGBB" order, so a value taken from a web
    // colour needs its first and last bytes swapped. Orange, "#FFA500", stands here as 0x00A5FF,
    // and brown, "#A52A2A", as 0x2A2AA5.
    unsigned colour;
    // The English name, still to be passed through tr before it is used.
    const char* name;
};
// No colour appears twice, so a search by value gives the same name whatever the order of the
// rows. Keep that when adding one. Each name needs its own QT_TRANSLATE_NOOP, because the
// translation tools collect literals only where they stand inside the mark.
inline constexpr NamedColour kAccColourNames[] = {
    {0x000000, QT_TRANSLATE_NOOP("strings", "Black")},
    {0xFFFFFF, QT_TRANSLATE_NOOP("strings", "White")},
    {0x0000FF, QT_TRANSLATE_NOOP("strings", "Red")},
    {0x00FF00, QT_TRANSLATE_NOOP("strings", "Green")},
    {0xFF0000, QT_TRANSLATE_NOOP("strings", "Blue")},
    {0x00FFFF, QT_TRANSLATE_NOOP("strings", "Yellow")},
    {0xFFFF00, QT_TRANSLATE_NOOP("strings", "Cyan")},
    {0xFF00FF, QT_TRANSLATE_NOOP("strings", "Magenta")},
    {0x808080, QT_TRANSLATE_NOOP("strings", "Grey")},
    {0xC0C0C0, QT_TRANSLATE_NOOP("strings", "Silver")},
    {0x000080, QT_TRANSLATE_NOOP("strings", "Maroon")},
    {0x008000, QT_TRANSLATE_NOOP("strings", "Dark green")},
    {0x800000, QT_TRANSLATE_NOOP("strings", "Navy")},
    {0x008080, QT_TRANSLATE_NOOP("strings", "Olive")},
    {0x800080, QT_TRANSLATE_NOOP("strings", "Purple")},
    {0x808000, QT_TRANSLATE_NOOP("strings", "Teal")},
    {0x00A5FF, QT_TRANSLATE_NOOP("strings", "Orange")},
    {0xCBC0FF, QT_TRANSLATE_NOOP("strings", "Pink")},
    {0x2A2AA5, QT_TRANSLATE_NOOP("strings", "Brown")},
};
inline constexpr const char* kAccPanes = QT_TRANSLATE_NOOP("strings", "Panes");
// The handles between the folder and list panes, and the list and detail panes.
inline constexpr const char* kAccFolderListHandle =
    QT_TRANSLATE_NOOP("strings", "Border between folders and bookmarks");
inline constexpr const char* kAccListDetailHandle =
    QT_TRANSLATE_NOOP("strings", "Border between bookmarks and details");
inline constexpr const char* kAccMenuBar = QT_TRANSLATE_NOOP("strings", "Menu bar");

// The main menu.
inline constexpr const char* kMenuFile = QT_TRANSLATE_NOOP("strings", "&File");
// The letters after "&" differ within the File entries (N, O, S, A, R, L, F, X), and likewise
// within the Edit and the View ones. Qt only moves between entries that share a letter instead of
// running one, so a new entry needs a letter that is still free in its menu, in the translations
// as well.
inline constexpr const char* kMenuNew = QT_TRANSLATE_NOOP("strings", "&New");
inline constexpr const char* kMenuOpen = QT_TRANSLATE_NOOP("strings", "&Open...");
inline constexpr const char* kMenuSave = QT_TRANSLATE_NOOP("strings", "&Save");
inline constexpr const char* kMenuSaveAs = QT_TRANSLATE_NOOP("strings", "Save &As...");
// The encoding names that follow carry no translation mark, unlike this heading.
inline constexpr const char* kMenuReopen = QT_TRANSLATE_NOOP("strings", "&Reopen with Encoding");
// The encodings offered for reopening, in the order of their command ids.
inline constexpr const char* kReopenEncodings[] = {"UTF-8", "Shift_JIS", "EUC-JP", "Windows-1252"};
inline constexpr const char* kMenuLoadLastFile =
    QT_TRANSLATE_NOOP("strings", "Open the &Last File at Start");
inline constexpr const char* kMenuRecentFiles = QT_TRANSLATE_NOOP("strings", "Recent &Files");
inline constexpr const char* kMenuExit = QT_TRANSLATE_NOOP("strings", "E&xit");
inline constexpr const char* kMenuEdit = QT_TRANSLATE_NOOP("strings", "&Edit");
inline constexpr const char* kMenuUndo = QT_TRANSLATE_NOOP("strings", "&Undo");
inline constexpr const char* kMenuRedo = QT_TRANSLATE_NOOP("strings", "&Redo");
// Takes T because kMenuCopy has C among the Edit entries.
inline constexpr const char* kMenuCut = QT_TRANSLATE_NOOP("strings", "Cu&t");
inline constexpr const char* kMenuCopy = QT_TRANSLATE_NOOP("strings", "&Copy");
inline constexpr const char* kMenuPaste = QT_TRANSLATE_NOOP("strings", "&Paste");
inline constexpr const char* kMenuEditFind = QT_TRANSLATE_NOOP("strings", "&Find...");
inline constexpr const char* kMenuView = QT_TRANSLATE_NOOP("strings", "&View");
inline constexpr const char* kMenuViewList = QT_TRANSLATE_NOOP("strings", "&List");
inline constexpr const char* kMenuViewDetails = QT_TRANSLATE_NOOP("strings", "&Details");
inline constexpr const char* kMenuUrlColumn = QT_TRANSLATE_NOOP("strings", "&Address Column");
inline constexpr const char* kMenuTopMost = QT_TRANSLATE_NOOP("strings", "Always on &Top");
inline constexpr const char* kMenuUseImage = QT_TRANSLATE_NOOP("strings", "Show &Icons Next Time");
inline constexpr const char* kMenuMoveSplitter =
    QT_TRANSLATE_NOOP("strings", "&Move the Pane Borders");
inline constexpr const char* kMenuHelp = QT_TRANSLATE_NOOP("strings", "&Help");
inline constexpr const char* kMenuAbout = QT_TRANSLATE_NOOP("strings", "&About Pinbox...");

// The context menus.
inline constexpr const char* kFolderMenu = QT_TRANSLATE_NOOP("strings", "Folder");
inline constexpr const char* kListMenu = QT_TRANSLATE_NOOP("strings", "Bookmark");
inline constexpr const char* kMenuInsertBrowserBookmark =
    QT_TRANSLATE_NOOP("strings", "&Add the Browser's Current Page");
// Not (&F), which find has in the same menu.
inline constexpr const char* kMenuNewSubfolder = QT_TRANSLATE_NOOP("strings", "&New Subfolder");
inline constexpr const char* kMenuFind = QT_TRANSLATE_NOOP("strings", "&Find");
inline constexpr const char* kMenuDelete = QT_TRANSLATE_NOOP("strings", "&Delete");
inline constexpr const char* kMenuNewBookmark = QT_TRANSLATE_NOOP("strings", "New &Bookmark");
inline constexpr const char* kMenuNewSeparator = QT_TRANSLATE_NOOP("strings", "New &Separator");
inline constexpr const char* kMenuTextColor = QT_TRANSLATE_NOOP("strings", "Te&xt Color...");
inline constexpr const char* kMenuBackColor = QT_TRANSLATE_NOOP("strings", "Background Colo&r...");
inline constexpr const char* kMenuCopyAddress = QT_TRANSLATE_NOOP("strings", "Cop&y Address");
inline constexpr const char* kMenuSort = QT_TRANSLATE_NOOP("strings", "&Sort");
inline constexpr const char* kMenuSortByName = QT_TRANSLATE_NOOP("strings", "By &Name");
inline constexpr const char* kMenuSortByUrl = QT_TRANSLATE_NOOP("strings", "By &Address");
inline constexpr const char* kMenuSortSubfolders =
    QT_TRANSLATE_NOOP("strings", "&Include Subfolders");
inline constexpr const char* kMenuShowFolder = QT_TRANSLATE_NOOP("strings", "Show in &Folder");

// The names of the changes, as the Edit menu shows them.
inline constexpr const char* kCmdNewBookmark = QT_TRANSLATE_NOOP("strings", "New Bookmark");
// These names have no "&", as they name a change instead of being entries to pick by letter. A
// QUndoCommand takes its text as a finished QString, so a name has to go through tr before the
// command is made, and the command then keeps the language of that moment.
inline constexpr const char* kCmdNewSeparator = QT_TRANSLATE_NOOP("strings", "New Separator");
inline constexpr const char* kCmdNewSubfolder = QT_TRANSLATE_NOOP("strings", "New Subfolder");
// Not the same text as kMenuDelete, whose "&" makes it a separate entry to translate.
inline constexpr const char* kCmdDelete = QT_TRANSLATE_NOOP("strings", "Delete");
inline constexpr const char* kCmdDeleteFolder = QT_TRANSLATE_NOOP("strings", "Delete Folder");
inline constexpr const char* kCmdRenameFolder = QT_TRANSLATE_NOOP("strings", "Rename Folder");
inline constexpr const char* kCmdEditTitle = QT_TRANSLATE_NOOP("strings", "Edit Title");
inline constexpr const char* kCmdTextColor = QT_TRANSLATE_NOOP("strings", "Text Color");
inline constexpr const char* kCmdBackColor = QT_TRANSLATE_NOOP("strings", "Background Color");
inline constexpr const char* kCmdUpdate =
    QT_TRANSLATE_NOOP("strings", "Update Address and Comment");
inline constexpr const char* kCmdMoveEntry = QT_TRANSLATE_NOOP("strings", "Move Bookmarks");
inline constexpr const char* kCmdCopyEntry = QT_TRANSLATE_NOOP("strings", "Copy Bookmarks");
inline constexpr const char* kCmdMoveFolder = QT_TRANSLATE_NOOP("strings", "Move Folder");
inline constexpr const char* kCmdDropFiles = QT_TRANSLATE_NOOP("strings", "Drop Files");
inline constexpr const char* kCmdCut = QT_TRANSLATE_NOOP("strings", "Cut");
inline constexpr const char* kCmdPaste = QT_TRANSLATE_NOOP("strings", "Paste");
inline constexpr const char* kCmdSort = QT_TRANSLATE_NOOP("strings", "Sort");
inline constexpr const char* kCmdInsertBrowserPage =
    QT_TRANSLATE_NOOP("strings", "Insert the Browser's Page");

// The questions before a deletion.
inline constexpr const char* kAskDeleteFolder =
    QT_TRANSLATE_NOOP("strings", "Delete the folder “%1” and everything in it?");
inline constexpr const char* kAskDeleteRow =
    QT_TRANSLATE_NOOP("strings", "Delete the selected item?");
// %1 is the number of rows. tr passes no count to the translator, so one wording has to serve
// every number this is used for, and a single row has its own text above.
inline constexpr const char* kAskDeleteRows =
    QT_TRANSLATE_NOOP("strings", "Delete the %1 selected items?");

// The find dialog's word when nothing more is found.
inline constexpr const char* kFindNotFound = QT_TRANSLATE_NOOP("strings", "Not found");
} // namespace strings
