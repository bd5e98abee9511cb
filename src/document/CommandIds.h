#pragma once

#include "framework/CommandId.h"

// Every command of the program. Each has one QAction, made once by the
// window and shared by the menu bar, the context menus and the shortcuts.
// Runs of like commands stand together, from their First to their Last.
// Nothing stores these values: settings and files name what a command
// chose, never the command.
enum class CommandId : int {
    // File menu.
    FileNew = 1,
    FileOpen,
    FileSave,
    FileSaveAs,
    MergeFile,
    OpenStoreFile,
    // The profiles found, in order.
    OpenProfileFirst,
    OpenProfileLast = OpenProfileFirst + 79,
    WriteBackToBrowser,
    SaveForFirefoxRestore,
    // One for each export format.
    ExportFirst,
    ExportLast = ExportFirst + 16,
    // Reopen the file in one of the encodings of strings::kReopenEncodings.
    ReopenFirst,
    ReopenLast = ReopenFirst + 3,
    LoadLastFile,
    RecentFile1,
    RecentFile4 = RecentFile1 + 3,
    Exit,

    // Edit menu and the context menus. The undo stack keeps the states of
    // undo and redo itself.
    Undo,
    Redo,
    Cut,
    Copy,
    Paste,
    Find,
    Delete,
    NewSubfolder,
    NewBookmark,
    NewSeparator,
    InsertBrowserPage,
    TextColour,
    BackColour,
    CopyAddress,
    SortByName,
    SortByAddress,
    SortSubfolders,
    ShowFolder,
    Open,
    Rename,
    MoveUp,
    MoveDown,

    // Duplicates: finding them, what can be done with their groups, the
    // address options.
    FindDuplicates,
    CloseDuplicates,
    // On the selected groups.
    KeepOldest,
    KeepNewest,
    KeepInFolder,
    MergeGroup,
    NotDuplicate,
    // The merge of the current bookmark's group, with its title.
    MergeWithTitle,
    // The same on every group at once.
    KeepOldestAll,
    KeepNewestAll,
    KeepInFolderAll,
    MergeAll,
    NotDuplicateAll,
    // The address options, in the order of kAddressOptionNames.
    AddressOptionFirst,
    AddressOptionLast = AddressOptionFirst + 4,

    // The link check.
    CheckLinksFile,
    CheckLinksFolder,
    CheckLinksSubfolders,
    // Option: also those checked within the day.
    CheckAllLinks,
    UpdateAddress,
    LinkProblemsOnly,
    PauseLinkCheck,
    StopLinkCheck,

    // View menu. The four view styles stand in the order of ListViewType.
    ViewLargeIcons,
    ViewSmallIcons,
    ViewList,
    ViewDetails,
    AddressColumn,
    ThemeColours,
    TopMost,
    UseImage,
    // Gives the keyboard to the handles between the panes.
    MoveSplitter,

    // Help menu.
    About,

    // Keys with no menu item.
    NextPane,
    PreviousPane,
    QuickSearch,
    MenuBar,
};
