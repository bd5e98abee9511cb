#pragma once

#include "platform/IoResult.h"

namespace pinbox::stores {

// Why a browser's store gave no document, as fixed English phrases (the
// `cause` of the result) that a window can put in the user's language.
inline constexpr const char* kNotFirefoxDatabase = "it is not a Firefox bookmarks database";
inline constexpr const char* kDamagedDatabase = "the database is damaged or only partly written";
inline constexpr const char* kNotChromiumFile = "it is not a Chromium bookmarks file";
inline constexpr const char* kNoStoreInFolder = "the folder holds no browser bookmarks";
inline constexpr const char* kKeptChanging = "the browser kept changing it while it was read";
inline constexpr const char* kCancelled = "reading was cancelled";
inline constexpr const char* kNotAStore = "it is not a browser's bookmarks";

// A failure for one of the causes above; `detail`, when given, is added to
// the reason for the log and the command line.
IoResult storeFailure(const char* cause, const std::string& detail = {});

// A warning that does not stop the read.
inline constexpr const char* kChecksumMismatch =
    "the file's checksum does not match its bookmarks: it was changed by another program";

} // namespace pinbox::stores
