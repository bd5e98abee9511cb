/*
 * Texts that a save shows, translated in a context of their own.
 */
#pragma once

#include <QCoreApplication>

// What a save tells or asks beyond its errors.
namespace saving {
// Must equal the literal in each QT_TRANSLATE_NOOP here: the marks cannot use this constant, as
// the translation tools read only literals.
inline constexpr const char* kContext = "saving";
inline constexpr const char* kAskWithoutBackup =
    QT_TRANSLATE_NOOP("saving", "%1\n\nSave the file without keeping a backup of it?");
// One arg call fills both places of %1.
inline constexpr const char* kOtherCharset = QT_TRANSLATE_NOOP(
    "saving", "The file's header declares another encoding than %1, the one it is read and "
              "written in. So that browsers read it as Pinbox does, the saved file will "
              "declare %1.");

inline QString tr(const char* text) {
    return QCoreApplication::translate(kContext, text);
}
} // namespace saving
