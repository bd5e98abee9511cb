#pragma once

#include <QCoreApplication>
#include <QUrl>

#include <string_view>

class QWidget;

namespace addresses {
inline constexpr const char* kContext = "addresses";
inline constexpr const char* kAskOpen = QT_TRANSLATE_NOOP(
    "addresses", "This address is not a web or FTP address. Opening it may open a local file "
                 "or run a program:\n\n%1\n\nOpen it?");
} // namespace addresses

// Whether the desktop may be handed `url` without asking: web and FTP
// addresses only, whatever a bookmark file says.
bool opensWithoutAsking(const QUrl& url);

// Opens a bookmark's stored address as the detail pane shows it (character
// references decoded). Any scheme but http, https and ftp is opened only after
// the person says yes to the address named in full; No is the default.
void openAddress(QWidget* parent, std::string_view stored);
