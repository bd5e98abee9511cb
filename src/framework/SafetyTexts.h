#pragma once

#include <QCoreApplication>
#include <QString>

// The questions and notes of the file's safety: a file changed behind the
// window's back, a save cut short, a backup that cannot be made, unsaved
// work kept through a crash.
namespace safety {

inline constexpr const char* kContext = "safety";

inline QString tr(const char* text) {
    return QCoreApplication::translate(kContext, text);
}

// %1: the file.
inline constexpr const char* kChangedOnDisk = QT_TRANSLATE_NOOP(
    "safety", "%1\nthe file was changed by another program: reload it, or save over it");
inline constexpr const char* kReload = QT_TRANSLATE_NOOP("safety", "Reload it");
inline constexpr const char* kSaveOver = QT_TRANSLATE_NOOP("safety", "Save over it");

// %1: the file, %2: the copy of its old content.
inline constexpr const char* kInterrupted = QT_TRANSLATE_NOOP(
    "safety", "%1\nAn earlier save of this file was cut short. Its old content is kept in %2.");
inline constexpr const char* kRestoreOld = QT_TRANSLATE_NOOP("safety", "Restore the old content");
inline constexpr const char* kKeepAsItIs = QT_TRANSLATE_NOOP("safety", "Keep the file as it is");

// %1: why no backup can be made (the file and the reason).
inline constexpr const char* kAskWithoutBackup =
    QT_TRANSLATE_NOOP("safety", "%1\n\nSave without a backup?");

// %1: the file, or kUntitledDocument; %2: when the copy was written.
inline constexpr const char* kRecoveryFound =
    QT_TRANSLATE_NOOP("safety", "Pinbox stopped before the changes to %1 were saved. A copy of "
                                "them was kept at %2.");
inline constexpr const char* kUntitledDocument =
    QT_TRANSLATE_NOOP("safety", "a document never saved");
inline constexpr const char* kOpenCopy = QT_TRANSLATE_NOOP("safety", "Open the copy");
inline constexpr const char* kDiscardCopy = QT_TRANSLATE_NOOP("safety", "Discard it");

} // namespace safety
