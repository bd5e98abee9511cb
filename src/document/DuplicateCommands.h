/*
 * Keeps the English wording for finding, merging and listing duplicates as constants, and
 * translates it on demand. QT_TRANSLATE_NOOP only marks a literal for Qt's translation tools and
 * leaves it unchanged, so each constant is still the source text. Code passes a constant through
 * tr() when it needs the text to show, and fills in any numbered markers after that.
 */
#pragma once

#include <QCoreApplication>
#include <QString>

// The texts of the duplicates, translated in the context "duplicates".
namespace duplicateTexts {

// The source text is itself the key of the lookup, together with the context, so the context here
// must match the one in the macros. Where no translation is installed, Qt gives back the English
// text.
inline QString tr(const char* source) {
    return QCoreApplication::translate("duplicates", source);
}

// In a menu text the ampersand makes the next letter the access key, here D, and is not shown
// itself.
inline constexpr const char* kMenuFindDuplicates =
    QT_TRANSLATE_NOOP("duplicates", "Find &Duplicates");
inline constexpr const char* kMenuMergeFile = QT_TRANSLATE_NOOP("duplicates", "&Merge File...");
inline constexpr const char* kMenuCompareAddresses =
    QT_TRANSLATE_NOOP("duplicates", "Compare &Addresses");
inline constexpr const char* kMenuKeepOne = QT_TRANSLATE_NOOP("duplicates", "&Keep One");
inline constexpr const char* kMenuKeepOldest = QT_TRANSLATE_NOOP("duplicates", "The &Oldest");
inline constexpr const char* kMenuKeepNewest = QT_TRANSLATE_NOOP("duplicates", "The &Newest");
inline constexpr const char* kMenuKeepInFolder =
    QT_TRANSLATE_NOOP("duplicates", "The One in This Bookmark's &Folder");
inline constexpr const char* kMenuMerge = QT_TRANSLATE_NOOP("duplicates", "&Merge");
inline constexpr const char* kMenuMergeWithTitle =
    QT_TRANSLATE_NOOP("duplicates", "Merge with This &Title");
// The access key is the o, not the N.
inline constexpr const char* kMenuNotDuplicate =
    QT_TRANSLATE_NOOP("duplicates", "N&ot a Duplicate");
inline constexpr const char* kMenuAllGroups = QT_TRANSLATE_NOOP("duplicates", "&All Groups");
inline constexpr const char* kMenuClose = QT_TRANSLATE_NOOP("duplicates", "&Close Duplicates");

// The address options, in the order of kAddressOptionNames.
inline constexpr const char* kOptionTexts[] = {
    QT_TRANSLATE_NOOP("duplicates", "&http and https as the Same"),
    QT_TRANSLATE_NOOP("duplicates", "Ignore a Leading &www."),
    QT_TRANSLATE_NOOP("duplicates", "&Query Parameters in Any Order"),
    QT_TRANSLATE_NOOP("duplicates", "Ignore &Tracking Parameters"),
    QT_TRANSLATE_NOOP("duplicates", "Ignore &index.html, index.htm and index.php"),
};

// The names of the changes, as the undo and redo items show them.
inline constexpr const char* kCmdKeepOne = QT_TRANSLATE_NOOP("duplicates", "Keep One");
// Free of an ampersand, as the name becomes part of an undo or redo item. For the translator it is
// a different text from "&Merge" and needs its own entry.
inline constexpr const char* kCmdMerge = QT_TRANSLATE_NOOP("duplicates", "Merge");
inline constexpr const char* kCmdNotDuplicate = QT_TRANSLATE_NOOP("duplicates", "Not a Duplicate");
// The same text in the same context as kMergeFileTitle, so both share one translation.
inline constexpr const char* kCmdMergeFile = QT_TRANSLATE_NOOP("duplicates", "Merge File");

// The view.
inline constexpr const char* kAccView = QT_TRANSLATE_NOOP("duplicates", "Duplicates");
inline constexpr const char* kMenuGroups = QT_TRANSLATE_NOOP("duplicates", "Duplicate &Groups");
inline constexpr const char* kColumnTitle = QT_TRANSLATE_NOOP("duplicates", "Title");
inline constexpr const char* kColumnFolder = QT_TRANSLATE_NOOP("duplicates", "Folder");
inline constexpr const char* kColumnAddress = QT_TRANSLATE_NOOP("duplicates", "Address");
inline constexpr const char* kColumnAdded = QT_TRANSLATE_NOOP("duplicates", "Date Added");
inline constexpr const char* kGroupRow = QT_TRANSLATE_NOOP("duplicates", "%1 bookmarks");
// Numbered markers let a translation change their order. With 3 and 7 it reads "3 groups of
// duplicates, 7 bookmarks".
inline constexpr const char* kSummary =
    QT_TRANSLATE_NOOP("duplicates", "%1 groups of duplicates, %2 bookmarks");
inline constexpr const char* kNoDuplicates = QT_TRANSLATE_NOOP("duplicates", "No duplicates.");

// Merge File.
inline constexpr const char* kMergeFileTitle = QT_TRANSLATE_NOOP("duplicates", "Merge File");
inline constexpr const char* kUnderNewFolder =
    QT_TRANSLATE_NOOP("duplicates", "Under a new folder named after the file");
inline constexpr const char* kIntoMatchingFolders =
    QT_TRANSLATE_NOOP("duplicates", "Into the folders of the same path");
inline constexpr const char* kLeaveOutKnown =
    QT_TRANSLATE_NOOP("duplicates", "Leave out bookmarks whose address is already here");
inline constexpr const char* kMergeKnown =
    QT_TRANSLATE_NOOP("duplicates", "Merge them into the bookmark already here");
// QString::arg fills the lowest marker left, so chained calls must give the numbers in this order:
// 12, 3, 1, 2 and 4 read "12 bookmarks added, 3 left out, 1 merged; 2 folders added, 4 matched."
inline constexpr const char* kMergeSummary = QT_TRANSLATE_NOOP(
    "duplicates", "%1 bookmarks added, %2 left out, %3 merged; %4 folders added, %5 matched.");

} // namespace duplicateTexts
