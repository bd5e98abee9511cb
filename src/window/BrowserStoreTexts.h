#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

// The texts of the browser stores' and the export's menu items and messages.
namespace storeTexts {

inline constexpr const char* kContext = "browserStores";

inline QString tr(const char* source) {
    return QCoreApplication::translate(kContext, source);
}

inline constexpr const char* kMenuOpenBrowser =
    QT_TRANSLATE_NOOP("browserStores", "Open &Browser Bookmarks");
inline constexpr const char* kMenuChooseFile =
    QT_TRANSLATE_NOOP("browserStores", "Choose &File...");
inline constexpr const char* kMenuNoProfiles =
    QT_TRANSLATE_NOOP("browserStores", "&No browser profiles found");
inline constexpr const char* kMenuWriteBack =
    QT_TRANSLATE_NOOP("browserStores", "&Write Back to Browser");
inline constexpr const char* kMenuFirefoxRestore =
    QT_TRANSLATE_NOOP("browserStores", "Save for Firefox Res&tore...");
inline constexpr const char* kMenuExport = QT_TRANSLATE_NOOP("browserStores", "&Export");

// The export formats' items and the filters of their save dialogs.
inline constexpr const char* kFormatXbel = QT_TRANSLATE_NOOP("browserStores", "&XBEL...");
inline constexpr const char* kFormatCsv = QT_TRANSLATE_NOOP("browserStores", "&CSV...");
inline constexpr const char* kFormatMarkdown = QT_TRANSLATE_NOOP("browserStores", "&Markdown...");
inline constexpr const char* kFormatJson = QT_TRANSLATE_NOOP("browserStores", "&JSON...");
inline constexpr const char* kFilterFiles = QT_TRANSLATE_NOOP("browserStores", "%1 files (*%2)");
inline constexpr const char* kXbelFilter =
    QT_TRANSLATE_NOOP("browserStores", "XBEL files (*.xbel *.xml)");
inline constexpr const char* kStoreFilter = QT_TRANSLATE_NOOP(
    "browserStores", "Browser bookmarks (places.sqlite Bookmarks);;All files (*)");
inline constexpr const char* kFirefoxFilter =
    QT_TRANSLATE_NOOP("browserStores", "Firefox bookmark backups (*.json)");

inline constexpr const char* kReading =
    QT_TRANSLATE_NOOP("browserStores", "Reading the bookmarks of %1...");
inline constexpr const char* kCancel = QT_TRANSLATE_NOOP("browserStores", "Cancel");
inline constexpr const char* kChooseProfile =
    QT_TRANSLATE_NOOP("browserStores", "Write the bookmarks into which browser profile?");
inline constexpr const char* kNoChromiumProfile =
    QT_TRANSLATE_NOOP("browserStores", "No profile of Chromium or a browser of its family "
                                       "was found to write the bookmarks into.");
inline constexpr const char* kConfirmWriteBack =
    QT_TRANSLATE_NOOP("browserStores", "Replace the bookmarks of %1 with this document's?\n"
                                       "Its present Bookmarks file is kept as %2.");
inline constexpr const char* kBrowserRunning = QT_TRANSLATE_NOOP(
    "browserStores", "%1 is running with this profile. Close the browser first, then write the "
                     "bookmarks back. Nothing was written.");
inline constexpr const char* kChangedSinceRead = QT_TRANSLATE_NOOP(
    "browserStores", "The bookmarks of %1 changed since they were read: the browser has run "
                     "meanwhile. Replace them all the same?");
inline constexpr const char* kWrittenBack =
    QT_TRANSLATE_NOOP("browserStores", "The bookmarks were written back to %1.");
inline constexpr const char* kSeparatorsLeft = QT_TRANSLATE_NOOP(
    "browserStores", "%n separator(s) were left out: Chromium's bookmarks have none.");
inline constexpr const char* kAccountLeft = QT_TRANSLATE_NOOP(
    "browserStores", "The synced (account) bookmarks were left to the browser, which keeps "
                     "them with the account.");
inline constexpr const char* kRestoreSteps = QT_TRANSLATE_NOOP(
    "browserStores", "Saved for Firefox to restore. To replace Firefox's bookmarks with it:\n"
                     "1. In Firefox, open Bookmarks > Manage Bookmarks (the Library).\n"
                     "2. Choose Import and Backup > Restore > Choose File...\n"
                     "3. Pick %1 and confirm: it replaces every bookmark.");
inline constexpr const char* kChecksumWarning = QT_TRANSLATE_NOOP(
    "browserStores", "The file's checksum does not match its bookmarks: it was changed by "
                     "another program. Everything in it was read.");

// `filters` (separated by ";;") with XBEL's before the last, "All files".
inline QString withXbelFilter(const QString& filters) {
    QStringList list = filters.split(QStringLiteral(";;"));
    list.insert(list.size() > 1 ? list.size() - 1 : list.size(), tr(kXbelFilter));
    return list.join(QStringLiteral(";;"));
}

// `filters` with those of the formats a file is opened from as a new
// document before the last: JSON, CSV and Markdown.
inline QString withImportFilters(const QString& filters) {
    QStringList list = filters.split(QStringLiteral(";;"));
    const std::pair<const char*, const char*> formats[] = {
        {"JSON", ".json"}, {"CSV", ".csv"}, {"Markdown", ".md *.markdown"}};
    for (auto [name, extensions] : formats) {
        list.insert(list.size() > 1 ? list.size() - 1 : list.size(),
                    tr(kFilterFiles).arg(QLatin1String(name), QLatin1String(extensions)));
    }
    return list.join(QStringLiteral(";;"));
}

// The causes of a store that gives no document.
inline constexpr const char* kCauses[] = {
    QT_TRANSLATE_NOOP("browserStores", "it is not a Firefox bookmarks database"),
    QT_TRANSLATE_NOOP("browserStores", "the database is damaged or only partly written"),
    QT_TRANSLATE_NOOP("browserStores", "it is not a Chromium bookmarks file"),
    QT_TRANSLATE_NOOP("browserStores", "the folder holds no browser bookmarks"),
    QT_TRANSLATE_NOOP("browserStores", "the browser kept changing it while it was read"),
    QT_TRANSLATE_NOOP("browserStores", "reading was cancelled"),
    QT_TRANSLATE_NOOP("browserStores", "it is not a browser's bookmarks"),
};

} // namespace storeTexts
