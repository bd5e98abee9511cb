#pragma once

#include <string>

class FrameWindow;
class BookmarkDocument;

// What the frame hands each pane it makes: the document the pane shows, the
// frame its commands and menus go through, the settings file and the debug
// level of the moment.
struct PaneContext {
    BookmarkDocument& doc;
    FrameWindow& frame;
    const std::string& iniFile;
    const int& debugLevel;
};

// Writes an integer option into a settings file; false when it could not.
[[nodiscard]] bool WritePrivateProfileInt(const char* section, const char* key, int value,
                                          const std::string& file);
