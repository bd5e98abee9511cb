#pragma once

#include "model/Entities.h"

#include <QString>

#include <string>
#include <string_view>

// A field of the model as the window shows it: references decoded. What the
// user types goes back through EncodeEntities; a field left as shown keeps
// its bytes (compared as shown, so that bytes that are no UTF-8 survive).
inline QString shownText(std::string_view stored) {
    if (stored.find('&') == std::string_view::npos) {
        return QString::fromUtf8(stored.data(), static_cast<qsizetype>(stored.size()));
    }
    return QString::fromStdString(decodeEntities(stored));
}

// A title or folder name as the panes show it: references decoded and each
// line break a space, so that a name read over two lines stays one line.
inline QString shownTitle(std::string_view stored) {
    if (stored.find_first_of("&\r\n") == std::string_view::npos) {
        return QString::fromUtf8(stored.data(), static_cast<qsizetype>(stored.size()));
    }
    return QString::fromStdString(shownOnOneLine(stored));
}
