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
