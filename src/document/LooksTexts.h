#pragma once

#include <QCoreApplication>
#include <QString>

// Texts of how the window looks: the column headings, separators, entry
// colours and the questions that name what they change.
namespace looks {

inline QString tr(const char* text) {
    return QCoreApplication::translate("looks", text);
}

inline constexpr const char* kTitleColumn = QT_TRANSLATE_NOOP("looks", "Title");
// What a separator row says to assistive technology instead of its title.
inline constexpr const char* kSeparator = QT_TRANSLATE_NOOP("looks", "Separator");
inline constexpr const char* kMenuThemeColours =
    QT_TRANSLATE_NOOP("looks", "T&heme Colours for Bookmarks");
// The questions before a deletion of rows: %1 is the title, or the count.
inline constexpr const char* kAskDeleteNamed = QT_TRANSLATE_NOOP("looks", "Delete “%1”?");
inline constexpr const char* kAskDeleteSeparator =
    QT_TRANSLATE_NOOP("looks", "Delete the separator?");
inline constexpr const char* kAskDeleteCount = QT_TRANSLATE_NOOP("looks", "Delete %1 items?");

} // namespace looks
